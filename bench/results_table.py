#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Turns module_bench's JSON output into one Markdown row per case: the time
at each of its sizes, the peak scratch memory at the largest, and the growth
exponent b of time ~ n^b between the smallest and the largest size.

    /usr/bin/python3 bench/results_table.py build-bench/results/module_bench.json
"""
import json
import math
import re
import sys


def main():
    with open(sys.argv[1]) as f:
        runs = json.load(f)["benchmarks"]
    cases = {}
    for r in runs:
        if r.get("error_occurred"):
            continue
        name = r["run_name"] if "run_name" in r else r["name"]
        name = name.replace("/process_time/real_time", "")
        m = re.search(r"/n:(\d+)", name)
        if not m:
            continue
        n = int(m.group(1))
        case = name.replace(m.group(0), "")
        cases.setdefault(case, []).append((n, r["real_time"], r.get("scratch", 0.0)))
    print("| Case | Times (n: ms) | Scratch at largest n | Growth exponent |")
    print("|---|---|---|---|")
    for case, points in cases.items():
        points.sort()
        times = ", ".join("%d: %.3g" % (n, t) for n, t, _ in points)
        (n0, t0, _), (n1, t1, s1) = points[0], points[-1]
        growth = "%.2f" % (math.log(t1 / t0) / math.log(n1 / n0)) if n1 > n0 and t0 > 0 else "—"
        print("| %s | %s | %s | %s |" % (case, times, human(s1), growth))


def human(b):
    for unit in ["B", "KiB", "MiB", "GiB"]:
        if b < 1024 or unit == "GiB":
            return "%.0f %s" % (b, unit) if unit == "B" else "%.1f %s" % (b, unit)
        b /= 1024.0


if __name__ == "__main__":
    main()
