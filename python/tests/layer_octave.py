"""Runs an Octave script with the library's Octave modules and the MATLAB
layer on the path, and returns the named variables it leaves behind.

A test that needs Octave fails when Octave or the built modules are
missing; nothing is skipped.
"""

from __future__ import annotations

import os
import pathlib
import subprocess
import tempfile

import scipy.io

ROOT = pathlib.Path(__file__).resolve().parents[2]


def module_directory() -> pathlib.Path:
    """The folder of the Octave modules of the build tree."""
    build = pathlib.Path(os.environ.get("MEXCLUSTER_BUILD_DIR", ROOT / "build"))
    return build / "octave-modules"


def run_octave(script: str, names: list[str]) -> dict:
    """Run SCRIPT and return the variables NAMES (scipy.io.loadmat's
    reading of Octave's -v7 file, structs as attribute objects)."""
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "out.mat"
        quoted = ", ".join(f"'{n}'" for n in names)
        program = (
            f"addpath('{ROOT / 'matlab'}'); addpath('{module_directory()}');\n"
            f"{script}\nsave('-v7', '{out}', {quoted});\n"
        )
        done = subprocess.run(["octave-cli", "--no-gui", "-q", "--eval", program], capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"Octave failed:\n{done.stderr}")
        return scipy.io.loadmat(out, squeeze_me=True, struct_as_record=False, chars_as_strings=True)


IRIS = ROOT / "data" / "iris.csv"


def iris_octave() -> str:
    """Octave lines that read the iris measurements into X (150-by-4)."""
    return f"X = dlmread('{IRIS}', ',', 1, 0); X = X(:, 1:4);"


def iris_numpy():
    import numpy as np

    return np.loadtxt(IRIS, delimiter=",", skiprows=1, usecols=(0, 1, 2, 3))
