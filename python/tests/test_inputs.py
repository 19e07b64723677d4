# SPDX-License-Identifier: BSD-3-Clause
"""What users pass, as the bindings take it: any float or integer dtype and
layout, never modified, copied at most once; other dtypes refused."""

from __future__ import annotations

import numpy as np
import pytest

from mexcluster import Refusal, TypeRefusal, _core
from mexcluster._inputs import as_doubles, thread_count

BASE = np.arange(1, 25, dtype=np.int64).reshape(6, 4) % 7


def layouts():
    """The same 6 x 4 values in every dtype and storage a user may hold."""
    for dtype in (np.float64, np.float32, np.float16, np.int8, np.uint16, np.int32, np.int64, np.uint64):
        values = BASE.astype(dtype)
        yield f"{np.dtype(dtype).name}-C", np.ascontiguousarray(values)
        yield f"{np.dtype(dtype).name}-F", np.asfortranarray(values)
        yield f"{np.dtype(dtype).name}-strided", np.repeat(values, 3, axis=1)[:, ::3]
    yield "float64-reversed", np.ascontiguousarray(BASE[::-1].astype(float))[::-1]
    yield "float64-big-endian", BASE.astype(">f8")


@pytest.mark.parametrize("label, value", list(layouts()), ids=[label for label, _ in layouts()])
def test_every_layout_gives_the_same_bits_with_one_copy_at_most(label, value):
    reference = _core.pairdist(np.asfortranarray(BASE, dtype=float), 1)[0]
    value.flags.writeable = False
    before = value.copy()
    copies = _core._input_copies()
    converted = as_doubles(value, "X", "pairwise_distances")
    result = _core.pairdist(converted, 1)[0]
    binding_copies = _core._input_copies() - copies
    layer_copies = 0 if np.shares_memory(converted, value) else 1
    assert np.array_equal(result, reference)
    assert np.array_equal(value, before) and not value.flags.writeable
    assert layer_copies + binding_copies <= 1
    assert binding_copies == 0
    # Already float64 in column-major order: passed on as it is.
    if value.dtype == np.float64 and value.flags.f_contiguous:
        assert converted is value


def test_one_dimensional_inputs_stay_one_dimensional_and_uncopied():
    x = np.arange(10.0)
    assert as_doubles(x, "x", "robust_scale") is x
    strided = np.arange(20.0)[::2]
    converted = as_doubles(strided, "x", "robust_scale")
    assert converted.flags.c_contiguous and not np.shares_memory(converted, strided)


@pytest.mark.parametrize(
    "value, kind",
    [(np.array([True, False]), "bool"), (np.array([1, None], dtype=object), "object"), (np.array(["a"]), "text"),
     (np.array([1 + 2j]), "complex"), (np.array(["2020-01-01"], dtype="datetime64[D]"), "datetime")],
)
def test_dtypes_that_are_not_numbers_are_refused_by_name(value, kind):
    with pytest.raises(TypeRefusal) as caught:
        as_doubles(value, "X", "pairwise_distances")
    assert caught.value.identifier == "mexcluster:pairwise_distances:notNumeric"
    assert str(caught.value) == f"X must hold numbers (a float or integer dtype), not {kind} values."


def test_dimensions_outside_those_allowed_are_refused():
    with pytest.raises(Refusal) as caught:
        as_doubles(np.zeros((2, 2, 2)), "X", "pairwise_distances")
    assert caught.value.identifier == "mexcluster:pairwise_distances:badDimensions"
    assert as_doubles(np.float64(3), "x", "robust_scale", ndim=(0, 1)).shape == ()


@pytest.mark.parametrize("threads, kind", [(-2, Refusal), (2.0, TypeRefusal), (None, TypeRefusal), (False, TypeRefusal)])
def test_thread_counts_are_whole_numbers_from_zero(threads, kind):
    with pytest.raises(kind) as caught:
        thread_count(threads, "fuzzy_clustering")
    assert caught.value.identifier == "mexcluster:fuzzy_clustering:badThreadCount"
    assert thread_count(np.uint8(3), "fuzzy_clustering") == 3
