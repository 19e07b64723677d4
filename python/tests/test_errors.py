# SPDX-License-Identifier: BSD-3-Clause
"""The exceptions: a module's refusal by kind, and the layer's renaming."""

from __future__ import annotations

import pickle

import numpy as np
import pytest

from mexcluster import OutOfMemory, Refusal, TypeRefusal, _core
from mexcluster._errors import module_call, module_refusal


def test_refusals_are_value_or_type_errors_by_their_reason():
    assert isinstance(module_refusal("pairdist:badMetric", "t"), ValueError)
    for identifier in ("pairdist:dataNotRealDouble", "mixdiss:countsSparse", "robskew:wrongInputCount"):
        error = module_refusal(identifier, "t")
        assert isinstance(error, TypeError) and not isinstance(error, ValueError)
    copy = pickle.loads(pickle.dumps(module_refusal("pairdist:badMetric", "text")))
    assert (type(copy), copy.identifier, str(copy)) == (Refusal, "pairdist:badMetric", "text")


def test_a_module_refusal_comes_back_under_the_layer_functions_name():
    with pytest.raises(Refusal) as caught:
        with module_call("hierarchical_clustering"):
            _core.hiertree(1, np.zeros(1), 1, 1)
    assert caught.value.identifier == "mexcluster:hierarchical_clustering:outOfMemory"
    assert str(caught.value) == (
        "hierarchical_clustering: the input is too large for this host "
        "(hiertree said: At least two objects required.)."
    )
    with pytest.raises(OutOfMemory) as memory:
        with module_call("monothetic_clustering"):
            _core.binsplit(2**31 - 1, 0, np.zeros(0))
    assert memory.value.identifier == "mexcluster:monothetic_clustering:outOfMemory"


def test_the_layers_own_errors_pass_unchanged():
    own = TypeRefusal("mexcluster:robust_scale:badAxis", "axis must be 0, 1 or None.")
    with pytest.raises(TypeRefusal) as caught:
        with module_call("robust_scale"):
            raise own
    assert caught.value is own
    with pytest.raises(KeyError):
        with module_call("robust_scale"):
            raise KeyError("not a refusal")
