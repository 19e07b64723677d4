#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""fastcluster's linkage_vector (single linkage from data, Euclidean) on n x p
standard normal data, timed: the peer of bench/single_linkage_timing.

    python3 bench/single_linkage_peer.py N P [TIMING_PROGRAM THREADS...]

With the timing program and thread counts, runs it right after on the same
n and p (its own data, drawn alike) and prints each time over
fastcluster's, so that both are measured under the same load.
"""
import subprocess
import sys
import time

import fastcluster  # Debian python3-fastcluster: run with /usr/bin/python3
import numpy as np

n, p = int(sys.argv[1]), int(sys.argv[2])
x = np.random.default_rng(27).standard_normal((n, p))
start = time.perf_counter()
fastcluster.linkage_vector(x, method="single", metric="euclidean")
peer = time.perf_counter() - start
print(f"fastcluster linkage_vector n {n} p {p} seconds {peer:.3f}", flush=True)
if len(sys.argv) > 3:
    run = subprocess.run([sys.argv[3], str(n), str(p), *sys.argv[4:]], capture_output=True, text=True,
                         check=True)
    for line in run.stdout.splitlines():
        words = line.split()
        seconds = float(words[words.index("seconds") + 1])
        print(f"{line}  ({seconds / peer:.3f} x fastcluster)")
