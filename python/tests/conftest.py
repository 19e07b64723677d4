# SPDX-License-Identifier: BSD-3-Clause
"""Shared pieces of the package's tests: the data sets of the repository and
the Octave bridge (octave_bridge.py beside this file)."""

from __future__ import annotations

import sys
from pathlib import Path

import numpy as np
import pytest

TESTS = Path(__file__).resolve().parent
if str(TESTS) not in sys.path:
    sys.path.insert(0, str(TESTS))

from octave_bridge import ROOT, run_octave  # noqa: E402

DATA = ROOT / "data"


@pytest.fixture(scope="session")
def iris() -> np.ndarray:
    """The four measurements of the 150 iris flowers (data/iris.csv)."""
    return np.loadtxt(DATA / "iris.csv", delimiter=",", skiprows=1, usecols=(0, 1, 2, 3))


@pytest.fixture(scope="session")
def octave():
    """run_octave, for tests that compare with the Octave layer (they fail,
    never skip, when Octave or its modules are missing)."""
    return run_octave
