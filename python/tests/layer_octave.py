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


def assert_octave_refusals(cases: list, setup: str = "") -> None:
    """Each case (a Python call, the same call in Octave) raises the
    identifier and text with which the Octave layer refuses it; SETUP are
    Octave lines run first."""
    lines = [setup]
    for k, (_, octave) in enumerate(cases):
        lines.append(f"try\n  {octave};\n  id{k} = 'none'; text{k} = 'none';\ncatch e\n"
                     f"  id{k} = e.identifier; text{k} = e.message;\nend")
    names = [f"{kind}{k}" for k in range(len(cases)) for kind in ("id", "text")]
    expected = run_octave("\n".join(lines), names)
    differing = []
    for k, (call, octave) in enumerate(cases):
        theirs = (expected[f"id{k}"], expected[f"text{k}"])
        assert theirs[0] != "none", f"the Octave layer refuses no call of {octave}"
        try:
            call()
            ours = ("none", "none")
        except (ValueError, TypeError) as error:
            ours = (getattr(error, "identifier", type(error).__name__), str(error))
        if ours != theirs:
            differing.append(f"{octave}\n  Python: {ours}\n  Octave: {theirs}")
    assert not differing, "\n".join(differing)
