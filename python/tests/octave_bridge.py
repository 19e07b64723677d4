# SPDX-License-Identifier: BSD-3-Clause
"""Runs Octave code with the library's Octave modules and analysis layer on
the path, and gives its results back as numpy arrays: what the tests use to
compare a Python function with its MATLAB-language twin, bit for bit.

    from octave_bridge import run_octave, OctaveRefusal
    out = run_octave("[m, s] = robscale_pair(x);", inputs={"x": x}, outputs=["m", "s"])

Inputs and outputs cross through a MAT file (version 5, which stores every
double and integer exactly): numpy arrays (a 1-D array arrives as a row, as
scipy writes it), numbers, strings, and dicts of them as structs. Outputs
come back as numpy arrays with their Octave shape (rows stay 1 x N), cell
arrays as object arrays, structs as dicts.

An error in the code raises OctaveRefusal with Octave's identifier and
message. Octave missing, or the modules not built, raise OctaveUnavailable:
a test that needs Octave fails then, it is never skipped.

The modules are taken from MEXCLUSTER_OCTAVE_MODULES (tools/python_tests.sh
and ctest set it), else from build/octave-modules of the checkout.
"""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
from pathlib import Path
from typing import Any, Iterable, Mapping

import numpy as np
import scipy.io

ROOT = Path(__file__).resolve().parents[2]

__all__ = ["run_octave", "OctaveRefusal", "OctaveUnavailable", "module_folder", "ROOT"]


class OctaveUnavailable(RuntimeError):
    """Octave or the library's Octave modules cannot be found."""


class OctaveRefusal(Exception):
    """The Octave code raised an error: identifier and message as Octave has them."""

    def __init__(self, identifier: str, message: str) -> None:
        super().__init__(f"{identifier}: {message}")
        self.identifier = identifier
        self.message = message


def module_folder() -> Path:
    """The folder of the built Octave modules (NAME.mex)."""
    folder = Path(os.environ.get("MEXCLUSTER_OCTAVE_MODULES", ROOT / "build" / "octave-modules"))
    if not any(folder.glob("*.mex")):
        raise OctaveUnavailable(
            f"no Octave modules in {folder}: build them (cmake --build build) "
            "or set MEXCLUSTER_OCTAVE_MODULES"
        )
    return folder


def _octave() -> str:
    found = shutil.which("octave-cli")
    if found is None:
        raise OctaveUnavailable("octave-cli is not installed (tools/install_deps.sh test)")
    return found


def _quoted(path: Path) -> str:
    return "'" + str(path).replace("'", "''") + "'"


def _unwrap(value: Any) -> Any:
    """scipy's reading of a struct as a dict, of a string as str."""
    if isinstance(value, scipy.io.matlab.mat_struct):
        return {name: _unwrap(getattr(value, name)) for name in value._fieldnames}
    if isinstance(value, np.ndarray) and value.dtype.kind == "U" and value.size <= 1:
        return str(value[0]) if value.size else ""
    if isinstance(value, np.ndarray) and value.dtype == object:
        unwrapped = np.empty(value.shape, dtype=object)
        for index, item in np.ndenumerate(value):
            unwrapped[index] = _unwrap(item)
        return unwrapped
    return value


def run_octave(
    code: str,
    inputs: Mapping[str, Any] | None = None,
    outputs: Iterable[str] = (),
    *,
    paths: Iterable[Path | str] = (),
    timeout: float = 600,
) -> dict[str, Any]:
    """Runs code in octave-cli with the inputs as variables and returns the
    named outputs. paths are added to Octave's path before the library's."""
    octave = _octave()
    modules = module_folder()
    names = list(outputs)
    with tempfile.TemporaryDirectory(prefix="octave_bridge_") as folder:
        work = Path(folder)
        given = work / "inputs.mat"
        taken = work / "outputs.mat"
        failure = work / "failure.txt"
        scipy.io.savemat(given, dict(inputs or {}), format="5", oned_as="row")
        script = "\n".join(
            [f"addpath({_quoted(Path(p))});" for p in paths]
            + [
                f"addpath({_quoted(ROOT / 'matlab')});",
                # Last added comes first: the modules before their help files.
                f"addpath({_quoted(modules)});",
                f"load({_quoted(given)});",
                "try",
                code,
                "catch bridge_error__",
                f"  bridge_file__ = fopen({_quoted(failure)}, 'w');",
                "  fprintf(bridge_file__, '%s\\n%s', bridge_error__.identifier, bridge_error__.message);",
                "  fclose(bridge_file__);",
                "  exit(0);",
                "end",
                f"save('-v7', {_quoted(taken)}" + "".join(f", '{n}'" for n in names) + ");" if names else "",
            ]
        )
        (work / "bridge_script.m").write_text(script)
        run = subprocess.run(
            [octave, "--norc", "--no-gui", "--quiet", "--no-window-system", str(work / "bridge_script.m")],
            capture_output=True,
            text=True,
            timeout=timeout,
            cwd=work,
        )
        if failure.exists():
            identifier, _, message = failure.read_text().partition("\n")
            raise OctaveRefusal(identifier, message)
        if run.returncode != 0:
            raise RuntimeError(f"octave-cli ended with {run.returncode}:\n{run.stdout}\n{run.stderr}")
        if not names:
            return {}
        read = scipy.io.loadmat(taken, squeeze_me=False, struct_as_record=False, mat_dtype=False)
        return {n: _unwrap(read[n]) for n in names}
