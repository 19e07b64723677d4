# SPDX-License-Identifier: BSD-3-Clause
"""No generated call of a binding crashes the interpreter: the calls of
never_crash_calls.py run in a process of their own, each returning or
raising the package's refusals; a crash there fails here, naming the call."""

from __future__ import annotations

import os
import signal
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def test_generated_calls_of_every_binding_return_or_refuse(tmp_path):
    log = tmp_path / "last_call.txt"
    env = dict(os.environ, NEVER_CRASH_LOG=str(log))
    env.setdefault("NEVER_CRASH_EXAMPLES", "300")
    run = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-x", str(HERE / "never_crash_calls.py")],
        capture_output=True, text=True, env=env, timeout=1500, cwd=HERE.parent,
    )
    last = log.read_text() if log.exists() else "(none)"
    if run.returncode < 0:
        raise AssertionError(f"the calls ended by {signal.Signals(-run.returncode).name}; last call: {last}")
    assert run.returncode == 0, f"{run.stdout[-4000:]}\n{run.stderr[-2000:]}\nlast call: {last}"
    assert "19 passed" in run.stdout, run.stdout[-2000:]
