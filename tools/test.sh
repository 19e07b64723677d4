#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The test command, in two tiers.
#
#   tools/test.sh          the full tier, what CI runs: installs what is
#                          missing (once, for every step), builds everything
#                          and runs every test: the unit and gateway tests,
#                          the export checks, the GNU Octave tests and the
#                          installs (package, cmake --install, the README's
#                          steps); the guide's figures and the numbers it
#                          quotes (tools/figures.sh); the whole suite again
#                          under the address, undefined-behaviour and leak
#                          sanitizers; the threaded routines under
#                          ThreadSanitizer; the case set compared across
#                          thread counts, compilers, C++ libraries and
#                          machines (tools/platforms.sh); and a short fuzz run
#                          of every gateway (FUZZ_SECONDS each, default 30; 0
#                          skips it).
#   tools/test.sh --fast   the daily tier: installs what the native tests
#                          need, checks the format, builds natively and runs
#                          the tests labelled fast (ctest -L fast): the unit,
#                          gateway and export tests, the fuzz replays and the
#                          Octave module, layer and plot suites.
#
# Installing and building go to logs in LOG_DIR (default build-logs/); a
# suite's log is shown when it fails. Every suite that runs to its end is
# run even when an earlier one failed, and the last line counts the tests
# of all of them: "N passed, N failed". The exit status is 0 only when none
# failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
logs=${LOG_DIR:-$root/build-logs}
fuzz_seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc 2>/dev/null || echo 2)
fast=0
case ${1:-} in
--fast) fast=1 ;;
'') ;;
*)
  echo "usage: tools/test.sh [--fast]" >&2
  exit 2
  ;;
esac
mkdir -p "$logs"
passed=0
failed=0

# show_log LOG: the end of a log, after a failure.
show_log() {
  echo "-- last lines of $1:" >&2
  tail -60 "$1" >&2
}

# ctest_counts LOG...: "passed failed" summed over every ctest summary in the logs.
ctest_counts() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$@" 2>/dev/null |
    awk '{ f += $1; t += $2 } END { printf "%d %d\n", t - f, f }'
}

# gtest_counts LOG: "passed failed" summed over the GoogleTest summaries in LOG.
gtest_counts() {
  sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1 0/p; s/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/0 \1/p' "$1" |
    awk '{ p += $1; f += $2 } END { printf "%d %d\n", p, f }'
}

# tally LABEL PASSED FAILED STATUS: adds a suite's counts; a suite that failed
# without a failing test (a build, a comparison) counts as one failure.
tally() {
  local label=$1 p=$2 f=$3 status=$4
  if ((status != 0 && f == 0)); then
    f=1
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  echo "== $label: $p passed, $f failed"
}

# step LOG COMMAND...: runs a preparing step into LOG; on failure shows it.
step() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    show_log "$log"
    return 1
  fi
}

# The full tier installs what every step needs here, once; the scripts it
# calls then leave out their own installing (SKIP_INSTALL=1).
if ((fast)); then
  deps=test
  labels=(-L fast)
  tier="fast tier: "
else
  deps=all
  labels=()
  tier=
fi
echo "== ${tier}installing, checking the format and building (log: $logs/build.log)"
: >"$logs/build.log"
if step "$logs/build.log" "$root/tools/install_deps.sh" "$deps" &&
  step "$logs/build.log" "$root/tools/format.sh" --check &&
  step "$logs/build.log" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMEXLIB_TESTS=ON -DMEXLIB_WERROR=ON &&
  step "$logs/build.log" cmake --build "$build" -j"$jobs"; then
  ctest --test-dir "$build" --output-on-failure -j"$jobs" "${labels[@]}" >"$logs/tests.log" 2>&1
  status=$?
  ((status == 0)) || show_log "$logs/tests.log"
  read -r p f < <(ctest_counts "$logs/tests.log")
  tally "unit, gateway, export and Octave tests (log: $logs/tests.log)" "$p" "$f" "$status"

  if ((!fast)); then
    echo "== the guide's figures and the numbers it quotes (log: $logs/figures.log)"
    MODULE_DIR="$build/octave-modules" "$root/tools/figures.sh" "$build/figures" >"$logs/figures.log" 2>&1
    status=$?
    ((status == 0)) || show_log "$logs/figures.log"
    tally "the guide's figures" $((status == 0)) $((status != 0)) "$status"
  fi
else
  tally "build" 0 1 1
fi

if ((fast)); then
  echo "$passed passed, $failed failed"
  ((failed == 0))
  exit
fi
export SKIP_INSTALL=1

echo "== sanitizer build (log: $logs/sanitize.log)"
BUILD_DIR="$root/build-asan" "$root/tools/sanitize.sh" >"$logs/sanitize.log" 2>&1
status=$?
((status == 0)) || show_log "$logs/sanitize.log"
read -r p f < <(ctest_counts "$logs/sanitize.log")
tally "the same under the sanitizers" "$p" "$f" "$status"

echo "== threaded routines under ThreadSanitizer (log: $logs/tsan.log)"
BUILD_DIR="$root/build-tsan" "$root/tools/tsan.sh" >"$logs/tsan.log" 2>&1
status=$?
((status == 0)) || show_log "$logs/tsan.log"
read -r p f < <(gtest_counts "$logs/tsan.log")
tally "the threaded tests under ThreadSanitizer" "$p" "$f" "$status"

echo "== other platforms: thread counts, no compiler hints, clang++/libc++, ARM64 (qemu), Windows (wine) (log: $logs/platforms.log)"
platform_builds="$root/build-platforms"
rm -f "$platform_builds"/*/test.log
PLATFORM_BUILDS="$platform_builds" NATIVE_BUILD="$build" "$root/tools/platforms.sh" >"$logs/platforms.log" 2>&1
status=$?
((status == 0)) || show_log "$logs/platforms.log"
read -r p f < <(ctest_counts "$platform_builds"/*/test.log)
# Each platform's case-set comparison counts as one test, and each fault
# the script reports besides failed tests (a case set that differs or did
# not run to its end, a module exporting more than mexFunction) as one
# failure.
compared=$(grep -c 'cases compared' "$logs/platforms.log")
faults=$(grep '^\*\* platforms:' "$logs/platforms.log" | grep -vc 'tests failed')
tally "the tests on other platforms and their case sets" $((p + compared)) $((f + faults)) "$status"

if ((fuzz_seconds > 0)); then
  echo "== fuzzing every gateway for ${fuzz_seconds}s (log: $logs/fuzz.log)"
  BUILD_DIR="$root/build-fuzz" "$root/tools/fuzz.sh" "$fuzz_seconds" >"$logs/fuzz.log" 2>&1
  status=$?
  ((status == 0)) || show_log "$logs/fuzz.log"
  tally "fuzz targets without a finding" "$(grep -c ': no finding' "$logs/fuzz.log")" \
    "$(grep -c ': FINDING' "$logs/fuzz.log")" "$status"
fi

echo "$passed passed, $failed failed"
((failed == 0))
