# SPDX-License-Identifier: BSD-3-Clause
"""The Octave layer's results for the dissimilarity, robust, geometry and comparison tests: the
fields of the struct ``out`` that a piece of Octave code fills, through the Octave bridge."""

from __future__ import annotations

from typing import Any

from octave_bridge import run_octave as run_in_octave


def run_octave(code: str, **inputs: Any) -> dict[str, Any]:
    """The fields of ``out`` after CODE runs with INPUTS defined (texts as str, numbers as arrays of
    their Octave shape)."""
    fields = run_in_octave("out = struct();\n" + code, inputs=inputs, outputs=["out"])["out"]
    return fields.reshape(-1)[0]    # a 1-by-1 struct array
