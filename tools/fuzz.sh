#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Fuzzes every module gateway: tools/fuzz.sh [SECONDS] [MODULE...]
# Builds the libFuzzer targets with clang++ in build-fuzz/ (BUILD_DIR to
# change it), runs each for SECONDS (default 30) and exits non-zero on a
# finding; the input that caused it stays in build-fuzz/findings/MODULE/.
# SKIP_INSTALL=1 leaves out the dependency check (tools/test.sh has made it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-30}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

[[ ${SKIP_INSTALL:-0} == 1 ]] || "$root/tools/install_deps.sh" fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DMEXLIB_WERROR=ON \
      -DMEXLIB_FUZZ=ON -DMEXLIB_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all

if (($# > 0)); then
  modules=("$@")
else
  modules=()
  for t in "$build"/fuzz/fuzz_*; do
    [[ -x $t ]] && modules+=("${t##*/fuzz_}")
  done
fi
((${#modules[@]} > 0)) || { echo "no fuzz target built" >&2; exit 1; }

# A creation the host cannot serve fails like a real host's out-of-memory
# (the call is refused) instead of ending the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:max_allocation_size_mb=2048:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() { # run_one MODULE: fuzz it; the exit status tells whether it found something
  local m=$1 work="$build/corpus/$m" found="$build/findings/$m"
  mkdir -p "$work" "$found" "$build/logs"
  local dirs=("$work" "$root/fuzz/corpus/$m")
  [[ -d $root/fuzz/regressions/$m ]] && dirs+=("$root/fuzz/regressions/$m")
  "$build/fuzz/fuzz_$m" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
    -artifact_prefix="$found/" -print_final_stats=1 "${dirs[@]}" >"$build/logs/$m.log" 2>&1
}

declare -A pids
for m in "${modules[@]}"; do
  [[ -x $build/fuzz/fuzz_$m ]] || { echo "no fuzz target for $m" >&2; exit 1; }
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  run_one "$m" &
  pids[$m]=$!
done

status=0
for m in "${modules[@]}"; do
  if wait "${pids[$m]}"; then
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$m.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $m: no finding in ${seconds}s, $runs executions"
  else
    status=1
    echo "fuzz $m: FINDING (log $build/logs/$m.log)"
    grep -aE '^\*\*\*|ERROR:|SUMMARY:|Test unit written|runtime error' "$build/logs/$m.log" | head -8 | sed 's/^/  /'
  fi
done
exit $status
