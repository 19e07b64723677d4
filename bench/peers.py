#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Times the modules against their peers on the same data, in one run.

Run with Debian's /usr/bin/python3 (python3-numpy, python3-scipy,
python3-fastcluster, python3-statsmodels):

    /usr/bin/python3 bench/peers.py --timing build-bench/bench/peer_timing

The data are generated here (numpy, fixed seeds) and written as raw doubles
to a temporary folder; our side is timed by peer_timing, which reads the
files and loads the module before its clock starts, so only mexFunction
calls are timed (no process start-up, no file reading). Every time is the
minimum over the repeats. Printed: one table row a comparison, ours / peer.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import numpy as np


def best_of(f, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        result = f()
        times.append(time.perf_counter() - start)
        del result  # freed after the clock stops, as on our side
    return min(times)


# numpy asks the kernel for transparent huge pages on its large arrays, so a
# fresh 100 MB result costs it some fifty page faults, where the embedded
# host's calloc takes some 25 000 (4 KiB each). Our side is therefore timed
# twice: as the host allocates by default, and with glibc told to do what
# numpy does (the same module, the same host code).
HUGE_PAGES = {"GLIBC_TUNABLES": "glibc.malloc.hugetlb=1"}


def ours(args, repeats, module, nlhs, *inputs, env=None):
    cmd = [args.timing, str(repeats), module, str(nlhs)] + [str(a) for a in inputs]
    full_env = dict(os.environ, **(env or {}))
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=full_env).stdout.split()
    return float(out[out.index("min") + 1])


def ours_both(args, repeats, module, nlhs, *inputs):
    return (ours(args, repeats, module, nlhs, *inputs),
            ours(args, repeats, module, nlhs, *inputs, env=HUGE_PAGES))


def write(folder, name, array):
    """Column-major raw doubles; returns the FILE:ROWS:COLS argument."""
    a = np.asarray(array, dtype=np.float64)
    if a.ndim == 1:
        a = a[:, None]
    path = os.path.join(folder, name)
    a.T.tofile(path)  # tofile writes C order: that of the transpose is column-major
    return "%s:%d:%d" % (path, a.shape[0], a.shape[1])


def in_octave(args, floor, module, nlhs, *inputs):
    """(call, floor) seconds in GNU Octave, or None without --octave.

    One octave-cli process a comparison runs bench/octave_timing.m: the same
    data files, alternating rounds of the module call and of the null module
    (bench/null_output.cpp) creating and filling a result of the size the
    module makes, handed back when the module hands it back (floor = (rows,
    cols, handed back)), freed otherwise. The fastest of each is kept."""
    if not args.octave:
        return None
    here = os.path.dirname(os.path.abspath(__file__))
    quoted = ", ".join("'%s'" % a if isinstance(a, str) else repr(a) for a in inputs)
    call = "octave_timing(%d, %d, %d, %d, '%s', %d, %s)" % (
        args.repeats, floor[0], floor[1], 1 if floor[2] else 0, module, nlhs, quoted)
    cmd = ["octave-cli", "--norc", "--no-gui", "--quiet", "--eval",
           "addpath('%s'); addpath('%s'); %s" % (here, args.octave, call)]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.split()
    return float(out[out.index("module") + 1]), float(out[out.index("floor") + 1])


def row(what, size, mine, peer, note="", octave=None):
    """mine: seconds, or (default host, huge pages) seconds; octave: (call, floor) seconds."""
    plain, huge = mine if isinstance(mine, tuple) else (mine, None)
    cells = [what, size, "%.4f s" % plain, "%.4f s" % huge if huge is not None else "—"]
    cells += ["%.4f s" % octave[0], "%.4f s" % octave[1]] if octave else ["—", "—"]
    if peer is None:
        cells += ["—", "—", "—", "—"]
    else:
        cells += ["%.4f s" % peer, "%.2f" % (plain / peer)]
        if octave:
            cells += ["%.2f" % (octave[0] / peer), "%.2f" % (max(octave[0] - octave[1], 0.0) / peer)]
        else:
            cells += ["—", "—"]
    print("| " + " | ".join(cells + [note]) + " |", flush=True)


def packed_lower(condensed, n):
    """scipy's condensed order (0,1), (0,2), ... to ours: 0, then (2,1), (3,1), (3,2), ..."""
    out = np.empty(1 + n * (n - 1) // 2)
    out[0] = 0.0
    pos = 1
    for i in range(1, n):
        j = np.arange(i)
        out[pos:pos + i] = condensed[n * j - j * (j + 1) // 2 + i - j - 1]
        pos += i
    return out


def hierarchy(args, folder):
    import fastcluster
    from scipy.spatial.distance import pdist

    n = args.hier_n
    x = np.random.default_rng(11).standard_normal((n, 5))
    condensed = pdist(x)
    d = write(folder, "hier.f64", packed_lower(condensed, n))
    for code, method in enumerate(["average", "single", "complete", "ward", "weighted"], start=1):
        mine = ours_both(args, args.repeats, "hiertree", 4, n, d, code, 1)
        # Asked for four outputs, hiertree makes only those in the host (order,
        # banner, coefficient, merge list: about 4n values, handed back); the
        # working copy is its own scratch.
        octave = in_octave(args, (1, 4 * n, True), "hiertree", 4, n, d, code, 1)
        peer = best_of(lambda: fastcluster.linkage(condensed, method=method), args.repeats)
        row("hiertree %s vs fastcluster.linkage" % method, "n = %d" % n, mine, peer, octave=octave)


def dissimilarities(args, folder):
    from scipy.spatial.distance import pdist

    n, p = args.dissim_n, 10
    x = np.random.default_rng(12).standard_normal((n, p))
    data = write(folder, "mix.f64", x)
    code = write(folder, "code.f64", np.zeros((1, p)))
    flag = write(folder, "flag.f64", np.ones((1, p)))
    kind = write(folder, "type.f64", np.full((1, p), 4.0))
    for metric, name in [(1, "euclidean"), (2, "cityblock")]:
        mine = ours_both(args, args.repeats, "mixdiss", 1, n, p, data, code, flag, kind, metric)
        octave = in_octave(args, (1, n * (n - 1) // 2, True), "mixdiss", 1, n, p, data, code, flag, kind, metric)
        peer = best_of(lambda: pdist(x, name), args.repeats)
        row("mixdiss all-numeric vs pdist %s" % name, "n = %d, p = %d" % (n, p), mine, peer, octave=octave)


def distances(args, folder):
    """pairdist by each metric against scipy's pdist on the same data."""
    from scipy.spatial.distance import pdist
    from scipy.stats import rankdata

    n, p = args.dissim_n, 10
    x = np.random.default_rng(15).standard_normal((n, p))
    data = write(folder, "pairdist.f64", x)
    pairs = n * (n - 1) // 2
    for code, name, extra, peer in [
            (1, "euclidean", (), lambda: pdist(x, "euclidean")),
            (2, "sqeuclidean", (), lambda: pdist(x, "sqeuclidean")),
            (3, "seuclidean", (), lambda: pdist(x, "seuclidean")),
            (4, "cityblock", (), lambda: pdist(x, "cityblock")),
            (5, "minkowski p = 3", (3,), lambda: pdist(x, "minkowski", p=3)),
            (6, "chebyshev", (), lambda: pdist(x, "chebyshev")),
            (7, "cosine", (), lambda: pdist(x, "cosine")),
            (8, "correlation", (), lambda: pdist(x, "correlation")),
            (9, "spearman (rankdata, then correlation)", (), lambda: pdist(rankdata(x, axis=1), "correlation")),
            (10, "mahalanobis", (), lambda: pdist(x, "mahalanobis")),
            (11, "hamming", (), lambda: pdist(x, "hamming")),
            (12, "jaccard", (), lambda: pdist(x, "jaccard"))]:
        inputs = (data, code) + extra
        mine = ours_both(args, args.repeats, "pairdist", 1, *inputs)
        octave = in_octave(args, (1, pairs, True), "pairdist", 1, *inputs)
        row("pairdist vs pdist %s" % name, "n = %d, p = %d" % (n, p), mine, best_of(peer, args.repeats),
            octave=octave)


def robust(args, folder):
    from statsmodels.robust.scale import qn_scale
    from statsmodels.stats.stattools import medcouple

    rng = np.random.default_rng(13)
    peer_ok = {"qn": True, "mc": True}
    for n in args.robust_n:
        x = rng.standard_normal(n)
        col = write(folder, "col%d.f64" % n, x)
        sort_time = best_of(lambda: np.sort(x), args.repeats)
        for module, key, peer_f, label in [("robscale", "qn", qn_scale, "statsmodels qn_scale"),
                                           ("robskew", "mc", medcouple, "statsmodels medcouple")]:
            mine = ours(args, args.repeats, module, 1, col)
            octave = in_octave(args, (1, 1, True), module, 1, col)
            note = "numpy.sort of the column: %.4f s (ours / sort %.1f)" % (sort_time, mine / sort_time)
            peer = None
            if key == "mc" and n > args.medcouple_limit:
                note += "; peer skipped: its medcouple holds an (n/2) x (n/2) matrix, %.0f GB here" % (
                    (n / 2) ** 2 * 8 / 1e9)
            elif not peer_ok[key]:
                note += "; peer skipped: it failed or took over %g s at the previous size" % args.peer_budget
            else:
                try:
                    peer = best_of(lambda: peer_f(x), 1 if n >= 100000 else args.repeats)
                    if peer > args.peer_budget:
                        peer_ok[key] = False
                except (MemoryError, OverflowError, ValueError) as e:
                    note += "; peer failed: %s: %s" % (type(e).__name__, e)
                    peer_ok[key] = False
            row("%s vs %s" % (module, label), "n = %d" % n, mine, peer, note, octave=octave)


def others(args, folder):
    """The modules without a peer here: embedded host and Octave side by side."""
    rng = np.random.default_rng(14)
    n = args.medoid_n
    x = rng.standard_normal((n, 5))
    from scipy.spatial.distance import pdist
    condensed = pdist(x)
    packed = write(folder, "medoid.f64", packed_lower(condensed, n))
    slots = 1 + n * (n - 1) // 2
    for label, module, nlhs, inputs, floor in [
            ("medoidpart k = 10", "medoidpart", 9, (n, 10, packed), (1, slots, True)),
            ("hiertree divisive", "hiertree", 4, (args.divisive_n, write(folder, "div.f64", packed_lower(
                pdist(x[:args.divisive_n]), args.divisive_n)), 1, 0),
             (1, 4 * args.divisive_n, True))]:
        size = "n = %d" % (inputs[0])
        row(label, size, ours(args, args.repeats, module, nlhs, *inputs), None,
            octave=in_octave(args, floor, module, nlhs, *inputs))

    # The other modules, each at a size where it takes a noticeable time.
    fn = args.fuzzy_n
    rowwise = write(folder, "rowwise.f64", np.concatenate(([0.0], pdist(x[:fn]))))
    bn, bp = 5000, 200
    binary = write(folder, "binary.f64", (rng.random((bp, bn)) < 0.5).astype(float))
    en = 100000
    points = write(folder, "points.f64", np.hstack((np.zeros((en, 1)), rng.standard_normal((en, 5)))))
    mn = 1000
    square = write(folder, "square.f64", np.sqrt(((x[:mn, None, :] - x[None, :mn, :]) ** 2).sum(axis=2)))
    nn, nk, npv = 1000000, 10, 5
    big = write(folder, "big.f64", rng.standard_normal((nn, npv)))
    medoids = write(folder, "medoids.f64", np.arange(1, nk + 1, dtype=float)[None, :] * 1000)
    zeros_p = write(folder, "zeros5.f64", np.zeros((1, npv)))
    ones_p = write(folder, "ones5.f64", np.ones((1, npv)))
    fours_p = write(folder, "fours5.f64", np.full((1, npv), 4.0))
    xn, xp = 2000, 10
    mixed = np.hstack((rng.standard_normal((xn, 4)), rng.integers(1, 4, (xn, 3)), rng.integers(0, 2, (xn, 3))))
    mixed_file = write(folder, "mixed.f64", mixed)
    mixed_code = write(folder, "mixcode.f64", np.full((1, xp), -9.0))
    mixed_flag = write(folder, "mixflag.f64", np.zeros((1, xp)))
    mixed_type = write(folder, "mixtype.f64", np.array([[3, 3, 3, 3, 2, 2, 2, 1, 1, 1]], dtype=float))
    for label, size, module, nlhs, inputs, floor in [
            ("fuzzypart k = 3", "n = %d" % fn, "fuzzypart", 5, (fn, 3, rowwise), (1, fn * 3, True)),
            ("binsplit", "n = %d, p = %d" % (bn, bp), "binsplit", 3, (bn, bp, binary), (1, 3 * bn, True)),
            ("ellipsehull 5 coordinates", "n = %d" % en, "ellipsehull", 3, (points,), (1, 2 * en, True)),
            ("mdsprep with constant", "n = %d" % mn, "mdsprep", 1, (square, mn, 1), (mn, mn, True)),
            ("nearestmedoid k = %d" % nk, "n = %d, p = %d" % (nn, npv), "nearestmedoid", 4,
             (big, medoids, zeros_p, ones_p, fours_p, 1), (1, 2 * nn, True)),
            ("mixdiss mixed", "n = %d, p = %d" % (xn, xp), "mixdiss", 1,
             (xn, xp, mixed_file, mixed_code, mixed_flag, mixed_type, 1), (1, xn * (xn - 1) // 2, True))]:
        row(label, size, ours(args, args.repeats, module, nlhs, *inputs), None,
            octave=in_octave(args, floor, module, nlhs, *inputs))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--timing", default=os.path.join(here, "..", "build-bench", "bench", "peer_timing"),
                        help="the peer_timing program")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--hier-n", type=int, default=5000)
    parser.add_argument("--dissim-n", type=int, default=5000)
    parser.add_argument("--robust-n", type=int, nargs="+", default=[10000, 100000, 1000000])
    parser.add_argument("--medcouple-limit", type=int, default=20000,
                        help="largest n for statsmodels' O(n^2)-memory medcouple")
    parser.add_argument("--peer-budget", type=float, default=30.0,
                        help="seconds; a peer slower than this is not run at larger sizes")
    parser.add_argument("--medoid-n", type=int, default=3000)
    parser.add_argument("--divisive-n", type=int, default=1000)
    parser.add_argument("--fuzzy-n", type=int, default=1000)
    parser.add_argument("--octave", default="",
                        help="folder of the modules built by Octave's mex, with null_output: adds the Octave columns")
    parser.add_argument("--only", choices=["hierarchy", "dissimilarities", "distances", "robust", "others"],
                        nargs="+")
    args = parser.parse_args()
    if not os.access(args.timing, os.X_OK):
        sys.exit("peers.py: %s not found; build with tools/bench.sh first" % args.timing)

    print("| Comparison | Size | Embedded host | Embedded, huge pages | Octave | Octave floor | Peer "
          "| Embedded / peer | Octave / peer | Octave above floor / peer | Note |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        for part in args.only or ["hierarchy", "dissimilarities", "distances", "robust", "others"]:
            {"hierarchy": hierarchy, "dissimilarities": dissimilarities, "distances": distances, "robust": robust,
             "others": others}[part](args, folder)


if __name__ == "__main__":
    main()
