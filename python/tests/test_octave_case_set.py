# SPDX-License-Identifier: BSD-3-Clause
"""The modules' case set (the fuzz seeds and the generated calls of the
case-set programs, inputs of every class, shape and value) run through
GNU Octave's modules and through mexcluster._core: every output the same
bits, every refusal the same identifier and text.

The case-set programs (BUILD_DIR/fuzz/caseset_NAME, from the native build)
write the inputs of each call (fuzz/case_inputs.md); the test reads them
into numpy arrays, passes them to the binding, and hands the same arrays to
Octave through a MAT file."""

from __future__ import annotations

import os
import struct
import subprocess
from pathlib import Path

import numpy as np
import pytest
import scipy.io
import scipy.sparse

from mexcluster import _core
from mexcluster._errors import MexclusterError
from octave_bridge import ROOT, run_octave

# Each module and the outputs the binding returns (hiertree without its
# working copy, as a host's call with four outputs).
OUTPUTS = {
    "medoidpart": 9, "medoidswap": 9, "medoiddata": 8, "nearestmedoid": 4, "nearestdist": 5, "clustersums": 2,
    "hiertree": 4, "singletree": 4, "fuzzypart": 5, "fuzzypartexp": 5, "binsplit": 3, "mixdiss": 1,
    "pairdist": 1, "robscale": 1, "robskew": 1, "ellipsehull": 3, "mdsprep": 1,
}
GENERATED = 300

DTYPES = {
    "double": np.float64, "single": np.float32, "int8": np.int8, "uint8": np.uint8, "int16": np.int16,
    "uint16": np.uint16, "int32": np.int32, "uint32": np.uint32, "int64": np.int64, "uint64": np.uint64,
    "logical": np.bool_, "char": np.uint16,
}


def caseset_folder() -> Path:
    folder = Path(os.environ.get("MEXCLUSTER_CASESET_DIR", ROOT / "build" / "fuzz"))
    if not (folder / "caseset_medoidpart").exists():
        raise FileNotFoundError(f"no case-set programs in {folder}: build the native tree (cmake --build build)")
    return folder


class Reader:
    def __init__(self, data: bytes) -> None:
        self.data, self.at = data, 0

    def take(self, count: int) -> bytes:
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def word(self, size: int) -> int:
        return int.from_bytes(self.take(size), "little")

    def text(self) -> str:
        return self.take(self.word(4)).decode()


def read_array(r: Reader):
    """One input as the Python user holds it: its class's dtype, its shape,
    column-major values; sparse as scipy's; char as one-character text."""
    name = r.text()
    complex_, sparse = r.take(1)[0], r.take(1)[0]
    dims, rows, cols = r.word(4), r.word(8), r.word(8)
    shape = (rows, cols // 2, 2) if dims == 3 else (rows, cols)
    if sparse:
        return scipy.sparse.csc_matrix((rows, cols), dtype=bool if name == "logical" else np.float64)
    dtype = np.dtype(DTYPES[name])
    count = rows * cols
    values = np.frombuffer(r.take(count * dtype.itemsize), dtype=dtype.newbyteorder("<")).astype(dtype)
    if complex_:
        values = values + 1j * np.frombuffer(r.take(count * 8), dtype="<f8")
    values = values.reshape(shape, order="F")
    if name == "char":
        values = np.vectorize(chr, otypes=["U1"])(values) if count else np.zeros(shape, dtype="U1")
    return np.asfortranarray(values)


def read_cases(module: str, folder: Path, tmp: Path) -> list[tuple[str, list]]:
    inputs = tmp / f"{module}.bin"
    subprocess.run([str(folder / f"caseset_{module}"), "--generated", str(GENERATED), "--inputs", str(inputs),
                    str(ROOT / "fuzz" / "corpus" / module)], check=True, capture_output=True, timeout=600)
    r = Reader(inputs.read_bytes())
    cases = []
    while r.at < len(r.data):
        label = r.text()
        r.word(4)  # the output count: both hosts give every output here
        cases.append((label, [read_array(r) for _ in range(r.word(4))]))
    return cases


def python_outcome(module: str, inputs: list):
    try:
        return ("outputs", getattr(_core, module)(*inputs))
    except MexclusterError as refusal:
        return ("refused", refusal.identifier, str(refusal))


# Octave puts the module's name in front of a module's error text.
OCTAVE_RUN = """
results = cell(numel(cases), 1);
refused = false(numel(cases), 1);
for c = 1:numel(cases)
  in = cases{c};
  try
    out = cell(1, outputs);
    [out{:}] = feval(module, in{:});
    results{c} = out;
  catch err
    text = err.message;
    if strncmp(text, [module ': '], numel(module) + 2)
      text = text(numel(module) + 3:end);
    end
    results{c} = {err.identifier, text};
    refused(c) = true;
  end
end
"""


def same_bits(octave_value, python_value) -> bool:
    a = np.asarray(octave_value)
    b = np.asarray(python_value)
    if b.ndim == 1:
        b = b.reshape(1, -1)
    if a.shape != b.shape or a.dtype != b.dtype:
        return False
    if a.dtype.kind == "f":
        a = np.where(np.isnan(a), np.nan, a)
        b = np.where(np.isnan(b), np.nan, b)
    return a.tobytes() == b.tobytes()


def differences(module: str, cases, octave_results, octave_refused) -> list[str]:
    found = []
    for (label, inputs), theirs, refused in zip(cases, octave_results, octave_refused):
        ours = python_outcome(module, inputs)
        theirs = list(np.asarray(theirs, dtype=object).ravel())
        if refused or ours[0] == "refused":
            octave_side = ("refused", str(theirs[0]), str(theirs[1])) if refused else ("outputs",)
            python_side = ours if ours[0] == "refused" else ("outputs",)
            if octave_side != python_side:
                found.append(f"{label}: Octave {octave_side}, Python {python_side}")
            continue
        if len(theirs) != len(ours[1]):
            found.append(f"{label}: {len(theirs)} outputs in Octave, {len(ours[1])} in Python")
        for index, (a, b) in enumerate(zip(theirs, ours[1])):
            if not same_bits(a, b):
                found.append(f"{label}: output {index + 1} differs: Octave {np.asarray(a)!r}, Python {b!r}")
    return found


def as_cell(inputs: list) -> np.ndarray:
    cell = np.empty((1, len(inputs)), dtype=object)
    for i, value in enumerate(inputs):
        cell[0, i] = value
    return cell


@pytest.mark.parametrize("module", sorted(OUTPUTS))
def test_every_case_gives_octaves_bits_and_refusals(module, tmp_path):
    cases = read_cases(module, caseset_folder(), tmp_path)
    assert len(cases) >= GENERATED // 2  # the calls too costly for a fuzz run are left out
    cell = np.empty((len(cases), 1), dtype=object)
    for c, (_, inputs) in enumerate(cases):
        cell[c, 0] = as_cell(inputs)
    octave = run_octave(OCTAVE_RUN, inputs={"cases": cell, "module": module, "outputs": OUTPUTS[module]},
                        outputs=["results", "refused"])
    results = list(np.asarray(octave["results"], dtype=object).ravel())
    refused = list(np.asarray(octave["refused"]).ravel())
    assert len(results) == len(cases)
    found = differences(module, cases, results, refused)
    assert not found, f"{len(found)} of {len(cases)} cases differ:\n" + "\n".join(found[:10])
