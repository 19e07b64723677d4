#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the benchmarks in build-bench/ (BUILD_DIR to change it) and runs
# them all: every module through its gateway (time per call, peak scratch),
# robscale and robskew against std::sort up to n = 10^7, mixdiss against its
# literal twin, every routine against its literal twin, classical scaling
# in Octave (bench/classical_scaling_timing.m), and the peers
# (fastcluster, scipy, statsmodels) on the same data. What is missing is
# installed with apt-get when run as root (libbenchmark-dev, python3-numpy,
# python3-scipy, python3-fastcluster, python3-statsmodels).
#
#   tools/bench.sh                      everything
#   tools/bench.sh --benchmark_filter=mixdiss   arguments go to module_bench
#   SKIP_PEERS=1 / SKIP_ROBUST=1 / SKIP_LITERAL=1 / SKIP_OCTAVE=1   leave out those parts
#   SKIP_THREADS=1   leaves out medoidpart and fuzzypart against the thread count
# The peer table has the embedded host's figures and GNU Octave's side by
# side: Octave's call (tic/toc around the call alone), Octave's floor (the
# null module bench/null_output.cpp creating and filling a result of the
# same size, handed back or freed as the module's is, timed in alternating
# rounds with the call), and the ratios to the peer end to end and above
# that floor.
# The outputs are also kept in build-bench/results/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
jobs=${JOBS:-2}
python=/usr/bin/python3 # Debian's, where the peers are installed

"$root/tools/install_deps.sh" build
missing=()
[[ -e /usr/include/benchmark/benchmark.h ]] || missing+=(libbenchmark-dev)
for module in numpy scipy fastcluster statsmodels; do
  "$python" -c "import $module" 2>/dev/null || missing+=("python3-$module")
done
if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "please install these Debian packages: ${missing[*]}" >&2
    exit 1
  fi
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMEXLIB_BENCH=ON -DMEXLIB_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target module_bench peer_timing robust_scaling mixdiss_timing literal_vs_fast thread_scaling

results=$build/results
mkdir -p "$results"
echo "== commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown), $(date -u '+%Y-%m-%d %H:%M UTC')" | tee "$results/when.txt"

echo "== modules through their gateways"
"$build/bench/module_bench" --benchmark_out="$results/module_bench.json" --benchmark_out_format=json "$@" \
  | tee "$results/module_bench.txt"
"$python" "$root/bench/results_table.py" "$results/module_bench.json" | tee "$results/module_table.md"

if [[ -z ${SKIP_ROBUST:-} ]]; then
  echo "== robscale and robskew routines against std::sort"
  "$build/bench/robust_scaling" | tee "$results/robust_scaling.txt"
fi

echo "== mixdiss all-numeric routine against its literal twin, complete and with codes"
"$build/bench/mixdiss_timing" 5000 3 0 | tee "$results/mixdiss_timing.txt"
"$build/bench/mixdiss_timing" 5000 3 1 | tee -a "$results/mixdiss_timing.txt"

if [[ -z ${SKIP_THREADS:-} ]]; then
  echo "== medoidpart and fuzzypart against the thread count (outputs compared across the counts)"
  "$build/bench/thread_scaling" medoidpart 10000 10 3 1 2 4 8 | tee "$results/thread_scaling.md"
  "$build/bench/thread_scaling" fuzzypart 4000 4 2 1 8 | tee -a "$results/thread_scaling.md"
fi

if [[ -z ${SKIP_LITERAL:-} ]]; then
  echo "== every routine against its literal twin (the literal ones take minutes)"
  "$build/bench/literal_vs_fast" | tee "$results/literal_vs_fast.md"
fi

if [[ -z ${SKIP_OCTAVE:-} ]] && command -v octave-cli >/dev/null 2>&1; then
  echo "== classical scaling: the two leading coordinates against the complete eigendecomposition"
  scaling_dir=$build/octave-scaling
  octave-cli --norc --no-gui --quiet --eval "addpath('$root/matlab'); build_modules('$scaling_dir');" >/dev/null
  octave-cli --norc --no-gui --quiet --eval \
    "addpath('$root/bench'); addpath('$root/matlab'); addpath('$scaling_dir'); classical_scaling_timing();" \
    | tee "$results/classical_scaling.txt"
fi

if [[ -z ${SKIP_PEERS:-} ]]; then
  octave_args=()
  if [[ -z ${SKIP_OCTAVE:-} ]] && command -v octave-cli >/dev/null 2>&1; then
    echo "== the modules built by Octave's mex, and the host's floor"
    octave_dir=$build/octave
    octave-cli --norc --no-gui --quiet --eval "addpath('$root/matlab'); build_modules('$octave_dir');" >/dev/null
    (cd "$octave_dir" && mkoctfile --mex -O2 -o null_output.mex "$root/bench/null_output.cpp")
    octave_args=(--octave "$octave_dir")
  fi
  echo "== peers on the same data, through the embedded host and in Octave"
  "$python" "$root/bench/peers.py" --timing "$build/bench/peer_timing" "${octave_args[@]}" | tee "$results/peers.md"
fi
