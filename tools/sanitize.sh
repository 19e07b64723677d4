#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The whole test suite (without the GNU Octave tests) built with g++'s
# address and undefined-behaviour sanitizers in build-asan/ (BUILD_DIR to
# change it); leaks are checked at every test's exit. Exits non-zero on any
# failure or sanitizer report. SKIP_INSTALL=1 leaves out the dependency
# check (tools/test.sh has made it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-asan}
jobs=$(nproc 2>/dev/null || echo 2)

[[ ${SKIP_INSTALL:-0} == 1 ]] || "$root/tools/install_deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMEXLIB_SANITIZE=ON -DMEXLIB_WERROR=ON -DMEXLIB_OCTAVE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j"$jobs"
