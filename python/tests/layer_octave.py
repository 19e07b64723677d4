"""The Octave layer's results for the tests of the clustering functions,
through the Octave bridge, read as attribute objects: structs as objects
with fields, struct arrays as lists of them, arrays squeezed (a 1-by-1
value a number), as the tests compare them field by field.
"""

from __future__ import annotations

import types

import numpy as np

from octave_bridge import ROOT, run_octave as _bridge_run

IRIS = ROOT / "data" / "iris.csv"


def _readable(value):
    if isinstance(value, dict):
        return types.SimpleNamespace(**{name: _readable(item) for name, item in value.items()})
    if isinstance(value, np.ndarray) and value.dtype == object:
        items = [_readable(item) for item in value.reshape(-1, order="F")]
        return items[0] if len(items) == 1 else items
    if isinstance(value, np.ndarray):
        value = np.squeeze(value)
        return value.item() if value.ndim == 0 else value
    return value


def run_octave(script: str, names: list[str]) -> dict:
    """Run SCRIPT in Octave with the layer and its modules and return the
    variables NAMES."""
    return {name: _readable(value) for name, value in _bridge_run(script, outputs=names).items()}


def iris_octave() -> str:
    """Octave lines that read the iris measurements into X (150-by-4)."""
    return f"X = dlmread('{IRIS}', ',', 1, 0); X = X(:, 1:4);"


def iris_numpy() -> np.ndarray:
    return np.loadtxt(IRIS, delimiter=",", skiprows=1, usecols=(0, 1, 2, 3))
