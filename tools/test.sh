#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs what is missing, builds everything and runs every test: the unit
# and gateway tests, the export checks and the GNU Octave tests; the
# guide's figures and the numbers it quotes (tools/figures.sh); then the
# whole suite again under the address, undefined-behaviour and leak
# sanitizers; the case set compared across thread counts, compilers, C++
# libraries and machines (tools/platforms.sh); and a short fuzz run of
# every gateway (FUZZ_SECONDS each, default 30; 0 skips it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FUZZ_SECONDS:-30}

"$root/tools/install_deps.sh" test
"$root/tools/format.sh" --check
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMEXLIB_TESTS=ON -DMEXLIB_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
MODULE_DIR="$build/octave" "$root/tools/figures.sh" "$build/figures"

echo "== sanitizer build"
BUILD_DIR="$root/build-asan" "$root/tools/sanitize.sh"

echo "== threaded routines under ThreadSanitizer"
BUILD_DIR="$root/build-tsan" "$root/tools/tsan.sh"

echo "== other platforms: thread counts, no compiler hints, clang++/libc++, ARM64 (qemu), Windows (wine)"
NATIVE_BUILD="$build" "$root/tools/platforms.sh"

if ((fuzz_seconds > 0)); then
  echo "== fuzzing every gateway for ${fuzz_seconds}s"
  BUILD_DIR="$root/build-fuzz" "$root/tools/fuzz.sh" "$fuzz_seconds"
fi
