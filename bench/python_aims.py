#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""The Python package's speed aims, each measured side by side with its peer
in one run on this machine's cores (repetitions interleaved, medians kept):

  hierarchical clustering, n = 5 000, average linkage from the data
      <= 1.0 x fastcluster.linkage
  pairwise Euclidean distances, n = 5 000, p = 10
      <= 1.0 x scipy.spatial.distance.pdist
  robust scale of 10^6 values
      <= 2.0 x numpy.sort
  medoids of iris, k = 3, from the data
      <= 2 ms a call

Each aim is timed through the layer function when the package has it and
through the bindings (mexcluster._core) as well, so that the layer's own
cost shows. The machine's load is printed before and after: on a shared
machine the figures are only as good as the cores left free.

    PYTHONPATH=python /usr/bin/python3 bench/python_aims.py [--repeats N]
"""

from __future__ import annotations

import argparse
import os
import statistics
import time
from pathlib import Path

import fastcluster
import numpy as np
import scipy.spatial.distance as ssd

import mexcluster
from mexcluster import _core

ROOT = Path(__file__).resolve().parents[1]


def larger_first_from_pdist(condensed: np.ndarray, n: int) -> np.ndarray:
    """pdist order (1,2), (1,3), ... to the modules' larger-first order with
    the leading slot: 0, (2,1), (3,1), (3,2), ..."""
    return _core.packed_from_condensed(condensed, n)


def timed(function, repeats: int) -> list[float]:
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return times


def side_by_side(candidates: dict, repeats: int) -> dict[str, float]:
    """Median seconds of each candidate, the repetitions interleaved."""
    runs = {name: [] for name in candidates}
    for _ in range(repeats):
        for name, function in candidates.items():
            runs[name] += timed(function, 1)
    return {name: statistics.median(t) for name, t in runs.items()}


def hierarchy_candidates(rng):
    X = rng.normal(size=(5000, 10))
    n = X.shape[0]
    candidates = {"fastcluster.linkage(X, 'average')": lambda: fastcluster.linkage(X, method="average")}

    def bindings():
        d = _core.pairdist(X, 1)[0]
        return _core.hiertree(n, larger_first_from_pdist(d, n), 1, 1)

    candidates["_core.pairdist, packed_from_condensed, hiertree"] = bindings
    if hasattr(mexcluster, "hierarchical_clustering"):
        candidates["mexcluster.hierarchical_clustering(X)"] = lambda: mexcluster.hierarchical_clustering(
            X, method="average")
    return candidates, "fastcluster.linkage(X, 'average')", 1.0


def distance_candidates(rng):
    X = rng.normal(size=(5000, 10))
    candidates = {
        "scipy pdist(X, 'euclidean')": lambda: ssd.pdist(X, "euclidean"),
        "_core.pairdist(X, 1)": lambda: _core.pairdist(X, 1),
    }
    if hasattr(mexcluster, "pairwise_distances"):
        candidates["mexcluster.pairwise_distances(X)"] = lambda: mexcluster.pairwise_distances(X)
    return candidates, "scipy pdist(X, 'euclidean')", 1.0


def scale_candidates(rng):
    x = rng.normal(size=1_000_000)
    candidates = {"numpy.sort(x)": lambda: np.sort(x), "_core.robscale(x)": lambda: _core.robscale(x)}
    if hasattr(mexcluster, "robust_scale"):
        candidates["mexcluster.robust_scale(x)"] = lambda: mexcluster.robust_scale(x)
    return candidates, "numpy.sort(x)", 2.0


def medoid_candidates(rng):
    iris = np.loadtxt(ROOT / "data" / "iris.csv", delimiter=",", skiprows=1, usecols=(0, 1, 2, 3))
    n = iris.shape[0]

    def bindings():
        d = _core.pairdist(iris, 1)[0]
        return _core.medoidpart(n, 3, larger_first_from_pdist(d, n))

    candidates = {"_core.pairdist, packed_from_condensed, medoidpart": bindings}
    if hasattr(mexcluster, "medoid_clustering"):
        candidates["mexcluster.medoid_clustering(iris, 3)"] = lambda: mexcluster.medoid_clustering(iris, 3)
    return candidates, None, 0.002


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repeats", type=int, default=7)
    args = parser.parse_args()
    rng = np.random.default_rng(20270103)
    print(f"cores: {os.cpu_count()} (this process may use {len(os.sched_getaffinity(0))}); "
          f"MEXCLUSTER_THREADS={os.environ.get('MEXCLUSTER_THREADS', '(unset)')}")
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    print()
    print("| aim | candidate | median | ratio to the peer | aim |")
    print("|---|---|---|---|---|")
    for title, make in [("hierarchical clustering, n = 5 000", hierarchy_candidates),
                        ("pairwise Euclidean, n = 5 000, p = 10", distance_candidates),
                        ("robust scale, 10^6 values", scale_candidates),
                        ("medoids of iris, k = 3", medoid_candidates)]:
        candidates, peer, aim = make(rng)
        for function in candidates.values():
            function()  # warm: first-call costs (imports, page faults) left out
        repeats = args.repeats * (20 if peer is None else 1)
        medians = side_by_side(candidates, repeats)
        for name, seconds in medians.items():
            if peer is None:
                ratio, verdict = "", "met" if seconds <= aim else "missed"
                bound = f"<= {aim * 1000:.0f} ms a call ({verdict})"
            elif name == peer:
                ratio, bound = "1.00", ""
            else:
                r = seconds / medians[peer]
                ratio, bound = f"{r:.2f}", f"<= {aim:.1f} x ({'met' if r <= aim else 'missed'})"
            print(f"| {title} | {name} | {seconds * 1000:.2f} ms | {ratio} | {bound} |")
    print()
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
