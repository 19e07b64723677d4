# SPDX-License-Identifier: BSD-3-Clause
"""Generated calls of every function of mexcluster._core: any dtype, shape,
stride and value (NaN, Inf, huge, empty), counts that fit the arrays and
counts that do not, too many and too few inputs. Every call must return
its outputs or raise Refusal, TypeRefusal or MemoryError, nothing else.

Run by test_never_crash.py in a process of its own, so that a crash is a
failure of that test instead of the end of the test run; before each call
its arguments are written to the file named by NEVER_CRASH_LOG, so that the
call a crash ended is known.
"""

from __future__ import annotations

import os

import numpy as np
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

from mexcluster import Refusal, TypeRefusal, _core

# Each module's input count; pairdist and nearestdist take one more optional.
INPUTS = {
    "medoidpart": 3, "medoidswap": 4, "medoiddata": 7, "nearestmedoid": 6, "nearestdist": 3, "clustersums": 8,
    "hiertree": 4, "singletree": 7, "fuzzypart": 3, "fuzzypartexp": 4, "binsplit": 3, "mixdiss": 7,
    "pairdist": 2, "robscale": 1, "robskew": 1, "ellipsehull": 1, "mdsprep": 3,
    "packed_from_condensed": 2, "condensed_from_packed_pairs": 2,
}

EXAMPLES = int(os.environ.get("NEVER_CRASH_EXAMPLES", "300"))
LOG = os.environ.get("NEVER_CRASH_LOG")

special_floats = st.sampled_from([0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 4.0, np.nan, np.inf, -np.inf, 1e308, -1e308,
                                  5e-324, 2.0**31, -(2.0**31), 46341.0, 65537.0])
floats = st.one_of(special_floats, st.floats(allow_nan=True, allow_infinity=True))
small_counts = st.integers(min_value=-2, max_value=9)
dtypes = st.sampled_from([np.float64, np.float64, np.float64, np.float32, np.int8, np.int32, np.int64, np.uint64,
                          np.bool_, np.complex128, np.float16, ">f8"])


@st.composite
def arrays(draw):
    dtype = np.dtype(draw(dtypes))
    shape = draw(hnp.array_shapes(min_dims=0, max_dims=3, min_side=0, max_side=7))
    if dtype.kind in "fc":
        values = draw(hnp.arrays(np.float64, shape, elements=floats))
        with np.errstate(over="ignore", invalid="ignore"):
            values = np.asarray(values.astype(dtype) * (1j if dtype.kind == "c" else 1), dtype=dtype)
    elif dtype.kind == "b":
        values = draw(hnp.arrays(dtype, shape, elements=st.booleans()))
    else:
        info = np.iinfo(dtype)
        values = draw(hnp.arrays(dtype, shape, elements=st.integers(int(info.min), int(info.max))))
    layout = draw(st.sampled_from(["as is", "fortran", "reversed", "strided", "read-only"]))
    if layout == "fortran":
        values = np.asfortranarray(values)
    elif layout == "reversed" and values.ndim >= 1:
        values = values[::-1]
    elif layout == "strided" and values.ndim >= 1:
        values = np.repeat(values, 2, axis=0)[::2]
    elif layout == "read-only":
        values = np.array(values)
        values.flags.writeable = False
    return values


# One argument: a count or code, an array, or something that is not a number.
arguments = st.one_of(
    small_counts,
    small_counts.map(float),
    floats,
    st.booleans(),
    arrays(),
    st.sampled_from([None, "text", [1.0, 2.0], {"a": 1}, 10**400, -(10**400)]),
)


def laid_out(draw, values):
    """values (a float64 matrix or vector) in a storage drawn at random."""
    layout = draw(st.sampled_from(["C", "F", "strided", "read-only", "int"]))
    if layout == "F":
        return np.asfortranarray(values)
    if layout == "strided" and values.ndim >= 1:
        return np.repeat(values, 2, axis=0)[::2]
    if layout == "read-only":
        values = values.copy()
        values.flags.writeable = False
        return values
    if layout == "int" and np.all(np.isfinite(values)) and np.all(np.abs(values) < 2**31):
        return values.astype(np.int32)
    return np.ascontiguousarray(values)


def values(draw, shape, pool):
    return laid_out(draw, np.array(draw(st.lists(pool, min_size=int(np.prod(shape)), max_size=int(np.prod(shape)))),
                                   dtype=float).reshape(shape))


ties = st.sampled_from([0.0, 1.0, 1.0, 2.0, 3.0, 0.5])
wild = st.one_of(ties, floats)
binary = st.sampled_from([0.0, 1.0, 1.0, 0.0, 2.0, np.nan])
type_codes = st.sampled_from([1.0, 2.0, 3.0, 4.0, 4.0, 4.0, 0.0, np.nan])
flags = st.sampled_from([1.0, 1.0, 1.0, 1.0, 0.0, -1.0, np.nan])


def off(draw, count):
    """count, or now and then one more or less."""
    return max(0, count + draw(st.sampled_from([0, 0, 0, 0, 0, 0, 0, 1, -1])))


def description(draw, p):
    return (values(draw, (off(draw, p),), wild), values(draw, (off(draw, p),), flags),
            values(draw, (off(draw, p),), type_codes))


def well_formed(draw, module):
    """Inputs the module takes, sized to each other, with wild values."""
    n = draw(st.integers(min_value=1, max_value=9))
    k = draw(st.integers(min_value=1, max_value=n))
    p = draw(st.integers(min_value=0, max_value=4))
    slots = 1 + n * (n - 1) // 2
    metric = float(draw(st.integers(min_value=-1, max_value=13)))
    if module in ("medoidpart", "fuzzypart"):
        return [off(draw, n), k, values(draw, (off(draw, slots),), wild)]
    if module == "medoidswap":
        start = draw(st.lists(st.integers(min_value=1, max_value=draw(st.sampled_from([n, n, n + 1]))), min_size=k, max_size=k))
        return [n, k, values(draw, (slots,), wild), np.array(start, dtype=float)]
    if module == "fuzzypartexp":
        return [n, k, values(draw, (slots,), wild), draw(wild)]
    if module == "hiertree":
        return [n, values(draw, (off(draw, slots),), wild), draw(st.integers(-1, 6)), draw(st.integers(0, 2))]
    if module == "binsplit":
        return [n, p, values(draw, (p, off(draw, n)), binary)]
    if module in ("mixdiss", "singletree"):
        return [n, p, values(draw, (off(draw, n), p), wild), *description(draw, p), metric]
    if module == "medoiddata":
        return [n, k, values(draw, (n, p), wild), *description(draw, p), metric]
    if module == "clustersums":
        clustering = draw(st.lists(st.integers(min_value=draw(st.sampled_from([1, 1, 1, 0])), max_value=k), min_size=n, max_size=n))
        return [n, k, values(draw, (n, p), wild), *description(draw, p), metric, np.array(clustering, float)]
    if module == "nearestmedoid":
        medoids = draw(st.lists(st.integers(min_value=0, max_value=n + 1), min_size=k, max_size=k))
        return [values(draw, (n, p), wild), np.array(medoids, float), *description(draw, p), metric]
    if module == "nearestdist":
        extra = [values(draw, (draw(st.integers(0, p + 1)), draw(st.integers(0, p + 1))), wild)] if draw(
            st.booleans()) else []
        return [values(draw, (n, p), wild), values(draw, (k, off(draw, p)), wild), metric, *extra]
    if module == "pairdist":
        extra = [values(draw, (draw(st.integers(0, p + 1)),), wild)] if draw(st.booleans()) else []
        return [values(draw, (n, p), wild), metric, *extra]
    if module in ("robscale", "robskew"):
        return [values(draw, (n, draw(st.integers(0, 3))), wild)]
    if module == "ellipsehull":
        return [values(draw, (n, p), wild)]
    if module in ("packed_from_condensed", "condensed_from_packed_pairs"):
        return [values(draw, (off(draw, n * (n - 1) // 2),), wild), draw(st.sampled_from([n, n, -1, 10**30]))]
    if module == "mdsprep":
        return [values(draw, (off(draw, n), n), wild), n, draw(st.integers(0, 2))]
    raise AssertionError(f"no well-formed inputs for {module}")


@st.composite
def calls(draw, module):
    if draw(st.booleans()):
        args = well_formed(draw, module)
    else:
        count = INPUTS[module] + draw(st.sampled_from([0, 0, 0, 0, 0, 0, 1, -1, 2]))
        args = [draw(arguments) for _ in range(max(count, 0))]
    threads = draw(st.sampled_from([0, 1, 2, 3, 16]))
    return args, threads


def call_returns_or_refuses(module, call):
    args, threads = call
    if LOG:
        with open(LOG, "w") as log:
            log.write(f"{module}({', '.join(map(repr, args))}, threads={threads})\n")
    try:
        outputs = getattr(_core, module)(*args, threads=threads)
    except (Refusal, TypeRefusal, MemoryError):
        return
    if module in ("packed_from_condensed", "condensed_from_packed_pairs"):
        assert isinstance(outputs, np.ndarray)  # one array, not a module's tuple
    else:
        assert isinstance(outputs, tuple) and all(isinstance(o, np.ndarray) for o in outputs)


def make_test(module):
    @settings(max_examples=EXAMPLES, deadline=None, database=None,
              suppress_health_check=list(HealthCheck))
    @given(call=calls(module))
    def test(call):
        call_returns_or_refuses(module, call)

    test.__name__ = f"test_{module}_returns_or_refuses"
    return test


for _module in INPUTS:
    globals()[f"test_{_module}_returns_or_refuses"] = make_test(_module)
