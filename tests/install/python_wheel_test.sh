#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# python_wheel_test.sh ROOT: installs the Python package as a user would,
# on a copy of the checkout ROOT (its committed files, nothing built):
# - `python3 -m build --no-isolation --wheel ./python` makes a wheel, which
#   goes into a fresh virtual environment (system site packages for numpy
#   and scipy) with pip, offline;
# - `pip install --no-build-isolation ./python` into another fresh one.
# In each, a smoke test runs from outside the source tree: the package
# imported from the environment, a module call with its worked example, a
# refusal with its identifier, and the layer's conversion of inputs.
set -euo pipefail
root=$1
python=/usr/bin/python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "python_wheel_test: $*" >&2; exit 1; }

copy=$tmp/checkout
mkdir -p "$copy"
(cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$copy")
export MEXCLUSTER_BUILD_JOBS=${MEXCLUSTER_BUILD_JOBS:-4}

smoke() { # smoke VENV: the smoke test with VENV's interpreter, from $tmp/elsewhere
  mkdir -p "$tmp/elsewhere"
  (cd "$tmp/elsewhere" && "$1/bin/python" - "$1" <<'PY') || fail "smoke test in $1 failed"
import sys
import numpy as np
import mexcluster
from mexcluster import Refusal, _core
from mexcluster._inputs import as_doubles

venv = sys.argv[1]
assert mexcluster.__file__.startswith(venv), mexcluster.__file__
medoids, clustering = _core.medoidpart(4, 2, np.array([0, 1, 1, 5, 2, 6, 6.0]))[3:6:2]
assert medoids.tolist() == [1, 4] and clustering.tolist() == [1, 1, 1, 2], (medoids, clustering)
try:
    _core.hiertree(1, np.zeros(1), 1, 1)
except Refusal as refusal:
    assert refusal.identifier == "hiertree:tooFewObjects", refusal.identifier
else:
    raise AssertionError("hiertree(1, ...) was not refused")
x = as_doubles(np.arange(6, dtype=np.int8).reshape(3, 2), "X", "smoke")
assert _core.pairdist(x, 1)[0].shape == (3,)
print("smoke test passed:", mexcluster.__file__)
PY
}

# A wheel, installed into a fresh environment.
"$python" -m build --no-isolation --wheel --outdir "$tmp/dist" "$copy/python" >"$tmp/build.log" 2>&1 ||
  { tail -40 "$tmp/build.log" >&2; fail "python3 -m build failed"; }
wheel=$(ls "$tmp"/dist/mexcluster-*.whl) || fail "no wheel made"
"$python" -m venv --system-site-packages "$tmp/wheel-env"
"$tmp/wheel-env/bin/pip" install --no-index --no-deps --quiet "$wheel" || fail "pip could not install $wheel"
smoke "$tmp/wheel-env"

# The checkout's folder, installed offline with Debian's build packages.
"$python" -m venv --system-site-packages "$tmp/source-env"
"$tmp/source-env/bin/pip" install --no-index --no-build-isolation --quiet "$copy/python" >"$tmp/pip.log" 2>&1 ||
  { tail -40 "$tmp/pip.log" >&2; fail "pip install --no-build-isolation ./python failed"; }
smoke "$tmp/source-env"
echo "python_wheel_test: wheel and source installs passed"
