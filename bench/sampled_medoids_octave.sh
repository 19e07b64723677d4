#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# mexcluster.sampled_medoid_clustering in GNU Octave on N normal points in
# 5 dimensions (default N = 10^6), K = 10, the default samples: the call's
# time (tic/toc, best of ROUNDS) and the peak resident memory of the whole
# Octave process (/usr/bin/time -v), beside that of the same process
# without the call (Octave with the data alone). Then, on the first SUBSET
# points (default 10^4), the mean dissimilarity of the sampled medoids
# against that of the full method (mexcluster.medoid_clustering), both
# over the subset, and their times.
# Usage: bench/sampled_medoids_octave.sh [N]
# Environment: ROUNDS (default 3), SUBSET (default 10000, 0 to skip),
# MODULE_DIR (a folder of modules built by build_modules; default: build
# them in a temporary folder), MEXCLUSTER_THREADS as for the modules.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-1000000}
rounds=${ROUNDS:-3}
subset=${SUBSET:-10000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
module_dir=${MODULE_DIR:-}
if [[ -z $module_dir ]]; then
  module_dir=$tmp/modules
  octave-cli --norc --quiet --eval "addpath('$root/matlab'); build_modules('$module_dir');" >/dev/null
fi
path="addpath('$root/matlab'); addpath('$module_dir');"
data="randn('state', 20); X = randn($n, 5);"

peak() { # peak resident kB of an octave-cli run of the code $1
  /usr/bin/time -v octave-cli --norc --quiet --eval "$1" 2> "$tmp/time.txt" > "$tmp/out.txt"
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$tmp/time.txt"
}

base=$(peak "$path $data mexcluster.internal.sample_objects(0, 10, 2, 1);")
with=$(peak "$path $data
  best = Inf;
  for r = 1:$rounds
    tic; s = mexcluster.sampled_medoid_clustering(X, 10); best = min(best, toc);
  end
  fprintf('%.6f %.10g %d\n', best, s.objective, s.sample_size);")
read -r seconds objective size < "$tmp/out.txt"
echo "sampled_medoid_clustering n=$n p=5 k=10 samples=5 size=$size: best of $rounds ${seconds} s," \
     "objective $objective, peak RSS ${with} kB (Octave with the data alone ${base} kB, difference $((with - base)) kB)"

if ((subset > 0)); then
  octave-cli --norc --quiet --eval "$path $data
    Y = X(1:$subset, :);
    tic; s = mexcluster.sampled_medoid_clustering(Y, 10); ts = toc;
    tic; f = mexcluster.medoid_clustering(Y, 10); tf = toc;
    fprintf('subset n=%d: sampled objective %.10g in %.3f s, full objective %.10g in %.2f s, ratio %.4f\n', ...
            $subset, s.objective, ts, f.objective_swap, tf, s.objective / f.objective_swap);"
fi
