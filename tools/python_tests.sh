#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The Python package's development loop: builds mexcluster._core in place
# (python/mexcluster/_core*.so, objects under BUILD_DIR/python/) from the
# repository's routines with the project's flags (python/setup.py), then
# runs pytest on python/tests and the examples of the package's docstrings
# under Debian's /usr/bin/python3. Arguments go to pytest (for example
# -k medoid, or a test file).
#
# The tests that compare with GNU Octave take its modules from
# MEXCLUSTER_OCTAVE_MODULES (default: BUILD_DIR/octave-modules, what the
# native build makes); ctest sets it to the folder its Octave tests use.
# The case-set comparison runs the native build's case-set programs
# (MEXCLUSTER_CASESET_DIR, default BUILD_DIR/fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
python=/usr/bin/python3 # Debian's, where numpy, scipy and pybind11 are installed
mkdir -p "$build/python"
log=$build/python/build.log
if ! (cd "$root/python" &&
  MEXCLUSTER_BUILD_JOBS=${MEXCLUSTER_BUILD_JOBS:-4} "$python" setup.py -q build_ext --inplace \
    --build-temp "$build/python/objects") >"$log" 2>&1; then
  tail -60 "$log" >&2
  echo "python_tests: building mexcluster._core failed (log: $log)" >&2
  exit 1
fi
export PYTHONPATH="$root/python${PYTHONPATH:+:$PYTHONPATH}"
export MEXCLUSTER_OCTAVE_MODULES=${MEXCLUSTER_OCTAVE_MODULES:-$build/octave-modules}
export MEXCLUSTER_CASESET_DIR=${MEXCLUSTER_CASESET_DIR:-$build/fuzz}
cd "$root/python"
exec "$python" -m pytest -q -p no:cacheprovider --doctest-modules mexcluster tests "$@"
