#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""fastcluster's linkage_vector (single linkage from data, Euclidean) on n x p
standard normal data, timed: the peer of bench/single_linkage_timing.

    python3 bench/single_linkage_peer.py N P
"""
import sys
import time

import fastcluster  # Debian python3-fastcluster: run with /usr/bin/python3
import numpy as np

n, p = int(sys.argv[1]), int(sys.argv[2])
x = np.random.default_rng(27).standard_normal((n, p))
start = time.perf_counter()
fastcluster.linkage_vector(x, method="single", metric="euclidean")
print(f"fastcluster linkage_vector n {n} p {p} seconds {time.perf_counter() - start:.3f}")
