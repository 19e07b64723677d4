# SPDX-License-Identifier: BSD-3-Clause
"""The Octave layer's results for the dissimilarity, robust, geometry and comparison tests: the
fields of the struct ``out`` that a piece of Octave code fills, through the Octave bridge."""

from __future__ import annotations

from typing import Any

import numpy as np

from octave_bridge import ROOT
from octave_bridge import run_octave as run_in_octave


def run_octave(code: str, **inputs: Any) -> dict[str, Any]:
    """The fields of ``out`` after CODE runs with INPUTS defined (texts as str, numbers as arrays of
    their Octave shape)."""
    fields = run_in_octave("out = struct();\n" + code, inputs=inputs, outputs=["out"])["out"]
    return fields.reshape(-1)[0]    # a 1-by-1 struct array


def same_bits(a: Any, b: Any) -> bool:
    """Whether A and B hold the same doubles bit for bit (two matrices of one shape, or the same
    values in order)."""
    a = np.asarray(a, dtype=np.float64)
    b = np.asarray(b, dtype=np.float64)
    if a.ndim == 2 and b.ndim == 2 and a.shape != b.shape:
        return False
    a, b = a.reshape(-1), b.reshape(-1)
    return a.shape == b.shape and np.array_equal(a.view(np.uint64), b.view(np.uint64))


def iris() -> np.ndarray:
    """The four measurements of the 150 iris flowers of data/iris.csv."""
    return np.loadtxt(ROOT / "data" / "iris.csv", delimiter=",", skiprows=1, usecols=(0, 1, 2, 3))
