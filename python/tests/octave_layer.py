# SPDX-License-Identifier: BSD-3-Clause
"""Runs a piece of Octave code with the built Octave modules and the analysis layer on the path,
its inputs and outputs passed through a binary MAT file (doubles keep every bit)."""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import numpy as np
import scipy.io

ROOT = Path(__file__).resolve().parents[2]


def module_dir() -> Path:
    build = Path(os.environ.get("MEXCLUSTER_BUILD_DIR", ROOT / "build"))
    return build / "octave-modules"


def run_octave(code: str, **inputs: object) -> dict[str, np.ndarray]:
    """The variables CODE leaves in the struct ``out`` after running with INPUTS defined."""
    octave = shutil.which("octave-cli")
    assert octave is not None, "octave-cli is needed for the comparison with the Octave layer"
    modules = module_dir()
    assert (modules / "mixdiss.mex").exists(), f"the Octave modules are not built in {modules}"
    with tempfile.TemporaryDirectory() as work:
        given = Path(work) / "in.mat"
        taken = Path(work) / "out.mat"
        scipy.io.savemat(given, {k: v for k, v in inputs.items()}, long_field_names=True)
        script = (f"addpath('{ROOT / 'matlab'}'); addpath('{modules}');\n"
                  f"load('{given}');\nout = struct();\n{code}\nsave('-mat7-binary', '{taken}', '-struct', 'out');\n")
        result = subprocess.run([octave, "--no-gui", "--quiet", "--eval", script], capture_output=True, text=True,
                                timeout=600)
        assert result.returncode == 0, result.stderr
        loaded = scipy.io.loadmat(taken, squeeze_me=False)
    return {k: v for k, v in loaded.items() if not k.startswith("__")}
