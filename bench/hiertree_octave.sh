#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# hiertree in GNU Octave against fastcluster, end to end: the same 5-D
# normal points, the call alone timed (tic/toc in Octave, perf_counter in
# Python), best of ROUNDS, the module built with mkoctfile as a user builds
# it. Usage: bench/hiertree_octave.sh [N...]   (default 5000 10000)
# Environment: ROUNDS (default 3), MODULE_DIR (a folder holding a built
# hiertree.mex; default: build one in a temporary folder), OUTPUTS (the
# number of outputs asked for, default 4), MODES (default "1 2": 1 the
# five linkages, 2 divisive too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-3}
outputs=${OUTPUTS:-4}
sizes=("$@")
((${#sizes[@]})) || sizes=(5000 10000)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
module_dir=${MODULE_DIR:-}
if [[ -z $module_dir ]]; then
  module_dir=$tmp
  (cd "$root" && mkoctfile --mex -O2 -std=c++17 -ffp-contract=off -ftree-vectorize -I"$root" \
    -o "$tmp/hiertree.mex" hier/hiertree_gateway.cpp hier/build_hierarchy.cpp hier/single_linkage_tree.cpp common/gateway.cpp -lpthread)
fi
methods=(average single complete ward weighted)
for n in "${sizes[@]}"; do
  /usr/bin/python3 - "$n" "$tmp/d.f64" "$rounds" > "$tmp/peer.txt" <<'PY'
import sys, time
import numpy as np
import fastcluster
from scipy.spatial.distance import pdist
n, path, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
x = np.random.default_rng(11).standard_normal((n, 5))
condensed = pdist(x)
packed = np.empty(1 + n * (n - 1) // 2)
packed[0] = 0.0
pos = 1
for i in range(1, n):
    j = np.arange(i)
    packed[pos:pos + i] = condensed[n * j - j * (j + 1) // 2 + i - j - 1]
    pos += i
packed.tofile(path)
for method in ["average", "single", "complete", "ward", "weighted"]:
    best = float("inf")
    for _ in range(rounds):
        t = time.perf_counter()
        fastcluster.linkage(condensed, method=method)
        best = min(best, time.perf_counter() - t)
    print(best)
PY
  octave-cli --norc --quiet --eval "
    addpath('$module_dir');
    f = fopen('$tmp/d.f64'); d = fread(f, Inf, 'double'); fclose(f);
    n = $n; modes = [${MODES:-1 2}];
    for mode = modes
      methods = 1:5; if mode ~= 1, methods = 1; end
      for m = methods
        best = Inf;
        for r = 1:$rounds
          out = cell(1, $outputs);
          tic; [out{:}] = hiertree(n, d, m, mode); t = toc;
          best = min(best, t); clear out;
        end
        printf('%d %d %.6f\n', mode, m, best);
      end
    end" > "$tmp/ours.txt"
  mapfile -t peer < "$tmp/peer.txt"
  while read -r mode m t; do
    if ((mode == 1)); then
      p=${peer[m - 1]}
      printf 'n = %-6d %-9s octave %8.4f s  fastcluster %8.4f s  ratio %.2f\n' "$n" "${methods[m - 1]}" "$t" "$p" \
        "$(echo "$t / $p" | bc -l)"
    else
      printf 'n = %-6d divisive  octave %8.4f s\n' "$n" "$t"
    fi
  done < "$tmp/ours.txt"
done
