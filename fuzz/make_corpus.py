#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Writes the seed corpus fuzz/corpus/<module>/*.bin from worked examples.

Each seed is a call in the byte layout of fuzz/harness.hpp: input-count and
output-count bytes, one byte per size, then each input as a literal (kind 250
for a double scalar, 251 for a double matrix) or as a kind byte 0 with the
sizes giving its well-formed shape.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Sizes bytes each target reads (fuzz_<module>.cpp).
SIZE_BYTES = {"medoidpart": 2, "medoiddata": 3, "clustersums": 3, "hiertree": 1, "fuzzypart": 2, "fuzzypartexp": 2, "medoidswap": 2, "binsplit": 2, "mixdiss": 2,
              "nearestmedoid": 3, "nearestdist": 3,
              "robscale": 0, "robskew": 0, "ellipsehull": 0, "mdsprep": 1, "pairdist": 2,
              "singletree": 2}


def scalar(x):
    return bytes([250]) + struct.pack("<d", x)


def matrix(rows, cols, column_major):
    assert len(column_major) == rows * cols
    return bytes([251]) + struct.pack("<HH", rows, cols) + b"".join(struct.pack("<d", v) for v in column_major)


def column(values):
    return matrix(len(values), 1, values)


def row(values):
    return matrix(1, len(values), values)


def rows_to_matrix(rows):
    r, c = len(rows), len(rows[0])
    return matrix(r, c, [rows[i][j] for j in range(c) for i in range(r)])


def call(module, inputs, nlhs=None, nrhs=None, sizes=None):
    """nlhs/nrhs None: the module's maximum and its input count."""
    head = bytes([0 if nrhs is None else nrhs + 1, 0 if nlhs is None else nlhs + 1])
    sizes = list(sizes or [])
    sizes += [0] * (SIZE_BYTES[module] - len(sizes))
    return head + bytes(sizes) + b"".join(inputs)


def packed(n, d):
    """1 + n(n-1)/2 slots in larger-then-smaller pair order; d(a, b) with a > b."""
    return [0.0] + [d(a, b) for a in range(2, n + 1) for b in range(1, a)]


def row_packed(n, d):
    """The same length in smaller-then-larger pair order."""
    return [0.0] + [d(a, b) for a in range(1, n + 1) for b in range(a + 1, n + 1)]


def line(points):
    return lambda a, b: abs(points[a - 1] - points[b - 1])


def table(pairs):
    return lambda a, b: pairs[(min(a, b), max(a, b))]


def seeds():
    s = {m: {} for m in SIZE_BYTES}
    six = line([0, 1, 2, 10, 11, 12])

    m = s["medoidpart"]
    m["line_k2"] = call("medoidpart", [scalar(6), scalar(2), column(packed(6, six))])
    m["four_k2"] = call("medoidpart", [scalar(4), scalar(2), column([0, 1, 1, 5, 2, 6, 6])])
    m["three_k2"] = call("medoidpart", [scalar(3), scalar(2), column([0, 3, 4, 3.5])])
    m["one"] = call("medoidpart", [scalar(1), scalar(1), column([0])])
    m["k_equals_n"] = call("medoidpart", [scalar(4), scalar(4), column([0] + [1] * 6)])
    m["long_column"] = call("medoidpart", [scalar(3), scalar(1), column([0, 3, 4, 3.5, 9, 9])], nlhs=1)
    m["row_refused"] = call("medoidpart", [scalar(4), scalar(2), row([0, 1, 1, 5, 2, 6, 6])])
    m["shaped_n10_k3"] = call("medoidpart", [b"\0", b"\0", b"\0"], sizes=[10, 3])

    w = s["medoidswap"]
    w["line_poor_start"] = call("medoidswap", [scalar(6), scalar(2), column(packed(6, six)), row([1, 2])])
    w["line_build_start"] = call("medoidswap", [scalar(6), scalar(2), column(packed(6, six)), row([4, 2])])
    w["four_k1"] = call("medoidswap", [scalar(4), scalar(1), column([0, 1, 1, 5, 2, 6, 6]), scalar(4)])
    w["k_equals_n"] = call("medoidswap", [scalar(4), scalar(4), column([0] + [1] * 6), row([4, 3, 2, 1])])
    w["repeated_refused"] = call("medoidswap", [scalar(4), scalar(2), column([0, 1, 1, 5, 2, 6, 6]), row([3, 3])])
    w["fraction_refused"] = call("medoidswap", [scalar(4), scalar(2), column([0, 1, 1, 5, 2, 6, 6]), row([1.5, 3])])
    w["shaped_n10_k3"] = call("medoidswap", [b"\0"] * 4, sizes=[10, 3])

    h = s["hiertree"]
    three = table({(1, 2): 1, (1, 3): 4, (2, 3): 2})
    h["two"] = call("hiertree", [scalar(2), column([0, 3]), scalar(1), scalar(1)])
    for method in range(0, 7):
        h[f"three_method{method}"] = call("hiertree", [scalar(3), column(packed(3, three)), scalar(method), scalar(1)])
    h["divisive_three"] = call("hiertree", [scalar(3), column(packed(3, table({(1, 2): 3, (1, 3): 1, (2, 3): 2}))),
                                            scalar(1), scalar(2)])
    four = table({(1, 2): 1, (1, 3): 5, (1, 4): 6, (2, 3): 4, (2, 4): 5, (3, 4): 2})
    h["divisive_four"] = call("hiertree", [scalar(4), column(packed(4, four)), scalar(1), scalar(0)])
    h["equal_ward"] = call("hiertree", [scalar(5), column([0] + [1] * 10), scalar(4), scalar(1.9)])
    h["zeros"] = call("hiertree", [scalar(4), column([0] * 7), scalar(1), scalar(1)])
    h["shaped_n12"] = call("hiertree", [b"\0"] * 4, sizes=[12])

    f = s["fuzzypart"]
    pts = [(0, 0), (0, 1), (1, 0), (10, 10), (10, 11), (11, 10)]
    euclid = lambda a, b: math.hypot(pts[a - 1][0] - pts[b - 1][0], pts[a - 1][1] - pts[b - 1][1])
    f["two_groups"] = call("fuzzypart", [scalar(6), scalar(2), column(row_packed(6, euclid))])
    f["k1"] = call("fuzzypart", [scalar(6), scalar(1), column(row_packed(6, euclid))])
    five = {(1, 2): 1, (1, 3): 2, (2, 3): 3, (4, 5): 1, (3, 4): 6}
    f["five_k2"] = call("fuzzypart", [scalar(5), scalar(2),
                                      column(row_packed(5, lambda a, b: five.get((min(a, b), max(a, b)), 10)))])
    f["zeros"] = call("fuzzypart", [scalar(4), scalar(2), column([0] * 7)])
    f["shaped_n10_k3"] = call("fuzzypart", [b"\0"] * 3, sizes=[10, 3])

    e = s["fuzzypartexp"]
    e["two_groups_r15"] = call("fuzzypartexp", [scalar(6), scalar(2), column(row_packed(6, euclid)), scalar(1.5)])
    e["two_groups_r2"] = call("fuzzypartexp", [scalar(6), scalar(2), column(row_packed(6, euclid)), scalar(2)])
    e["five_k3_r3"] = call("fuzzypartexp", [scalar(5), scalar(3),
                                            column(row_packed(5, lambda a, b: five.get((min(a, b), max(a, b)), 10))),
                                            scalar(3)])
    e["near_one"] = call("fuzzypartexp", [scalar(6), scalar(2), column(row_packed(6, euclid)), scalar(1.0000001)])
    e["exponent_one"] = call("fuzzypartexp", [scalar(6), scalar(2), column(row_packed(6, euclid)), scalar(1)])
    e["zeros"] = call("fuzzypartexp", [scalar(4), scalar(2), column([0] * 7), scalar(1.5)])
    e["shaped_n10_k3"] = call("fuzzypartexp", [b"\0"] * 4, sizes=[10, 3])

    b = s["binsplit"]
    def objects(objs, missing=None):
        # p x n: variable rows, object columns.
        n, p = len(objs), len(objs[0])
        return matrix(p, n, [v for o in objs for v in o])
    b["four"] = call("binsplit", [scalar(4), scalar(2), objects([(1, 1), (0, 0), (1, 0), (0, 1)])])
    seven = [(1, 1, 1), (0, 0, 0), (1, 1, 1), (0, 0, 1), (0, 0, 0), (0, 0, 1), (1, 1, 0)]
    b["seven"] = call("binsplit", [scalar(7), scalar(3), objects(seven)])
    b["fill_plus"] = call("binsplit", [scalar(4), scalar(2), objects([(1, 1), (0, 0), (1, 1), (0, 2)])])
    b["fill_minus"] = call("binsplit", [scalar(4), scalar(2), objects([(1, 0), (0, 1), (1, 0), (0, 2)])])
    b["p1"] = call("binsplit", [scalar(5), scalar(1), objects([(1,), (0,), (1,), (1,), (0,)])])
    b["p0"] = call("binsplit", [scalar(3), scalar(0), matrix(0, 3, [])])
    b["n0"] = call("binsplit", [scalar(0), scalar(2), matrix(2, 0, [])])
    b["shaped_n9_p3"] = call("binsplit", [b"\0"] * 3, sizes=[9, 3])

    x = s["mixdiss"]
    def mix(data_rows, codes, flags, types, metric):
        n, p = len(data_rows), len(data_rows[0])
        return call("mixdiss", [scalar(n), scalar(p), rows_to_matrix(data_rows), column(codes), column(flags),
                                column(types), scalar(metric)])
    x["euclid"] = mix([(0, 0), (3, 4)], [9, 9], [1, 1], [4, 4], 1)
    x["manhattan"] = mix([(0, 0), (3, 4)], [9, 9], [1, 1], [4, 4], 2)
    x["missing"] = mix([(0, 0), (3, 9)], [9, 9], [1, -1], [4, 4], 1)
    x["mixed"] = mix([(1, 5, 0.2), (0, 5, 0.7), (1, 3, 0.1)], [9, 9, 9], [1, 1, 1], [1, 2, 4], 1)
    x["binary_00"] = mix([(0, 0.2), (0, 0.7)], [9, 9], [1, 1], [1, 4], 1)
    x["types_3_5"] = mix([(1, 2), (3, 4), (5, 6)], [9, 9], [0, 1], [3, 5], 1)
    x["one_object"] = mix([(1, 2)], [9, 9], [1, 1], [4, 4], 1)
    x["p0"] = call("mixdiss", [scalar(3), scalar(0), matrix(3, 0, []), column([]), column([]), column([]), scalar(1)])
    x["shaped_n8_p4"] = call("mixdiss", [b"\0"] * 7, sizes=[8, 4])

    md = s["medoiddata"]
    def medoids_from_data(k, data_rows, codes, flags, types, metric):
        return call("medoiddata", [scalar(len(data_rows)), scalar(k), rows_to_matrix(data_rows), column(codes),
                                   column(flags), column(types), scalar(metric)])
    md["two_pairs"] = medoids_from_data(2, [(0, 0), (1, 0), (5, 5), (6, 5)], [-9, -9], [1, 1], [4, 4], 1)
    md["manhattan_k3"] = medoids_from_data(3, [(0, 0), (1, 0), (5, 5), (6, 5), (9, 9)], [-9, -9], [1, 1], [4, 4], 2)
    md["missing"] = medoids_from_data(2, [(1, 5), (-9, 6), (2, -9), (7, 7)], [-9, -9], [0, 0], [4, 4], 1)
    md["mixed"] = medoids_from_data(2, [(1, 5, 0.2), (0, 5, 0.7), (1, 3, 0.1)], [9, 9, 9], [1, 1, 1], [1, 2, 4], 1)
    md["no_common_variable"] = medoids_from_data(1, [(1, -9), (-9, 2)], [-9, -9], [0, 0], [4, 4], 1)
    md["one_object"] = medoids_from_data(1, [(1, 2)], [9, 9], [1, 1], [4, 4], 1)
    md["shaped_n20_k4_p3"] = call("medoiddata", [b"\0"] * 7, sizes=[20, 4, 3])
    cs = s["clustersums"]
    def sums_from_data(k, data_rows, codes, flags, types, metric, clusters):
        return call("clustersums", [scalar(len(data_rows)), scalar(k), rows_to_matrix(data_rows), column(codes),
                                    column(flags), column(types), scalar(metric), column(clusters)])
    cs["two_pairs"] = sums_from_data(2, [(0, 0), (1, 0), (5, 5), (6, 5)], [-9, -9], [1, 1], [4, 4], 1, [1, 1, 2, 2])
    cs["manhattan_k3"] = sums_from_data(3, [(0, 0), (1, 0), (5, 5), (6, 5), (9, 9)], [-9, -9], [1, 1], [4, 4], 2,
                                        [3, 1, 2, 1, 3])
    cs["missing"] = sums_from_data(2, [(1, 5), (-9, 6), (2, -9), (7, 7)], [-9, -9], [0, 0], [4, 4], 1, [1, 2, 1, 2])
    cs["mixed"] = sums_from_data(2, [(1, 5, 0.2), (0, 5, 0.7), (1, 3, 0.1)], [9, 9, 9], [1, 1, 1], [1, 2, 4], 1,
                                 [2, 1, 2])
    cs["no_common_variable"] = sums_from_data(1, [(1, -9), (-9, 2)], [-9, -9], [0, 0], [4, 4], 1, [1, 1])
    cs["cluster_out_of_range"] = sums_from_data(2, [(0, 0), (1, 0), (5, 5)], [-9, -9], [1, 1], [4, 4], 1, [1, 3, 2])
    cs["one_object"] = sums_from_data(1, [(1, 2)], [9, 9], [1, 1], [4, 4], 1, [1])
    cs["shaped_n20_k4_p3"] = call("clustersums", [b"\0"] * 8, sizes=[20, 4, 3])
    t = s["singletree"]
    def tree(data_rows, codes, flags, types, metric):
        n, p = len(data_rows), len(data_rows[0])
        return call("singletree", [scalar(n), scalar(p), rows_to_matrix(data_rows), column(codes), column(flags),
                                   column(types), scalar(metric)])
    t["euclid"] = tree([(0, 0), (3, 4), (3, 0)], [9, 9], [1, 1], [4, 4], 1)
    t["ties"] = tree([(0, 0), (1, 0), (0, 1), (1, 1), (2, 2)], [9, 9], [1, 1], [4, 4], 2)
    t["missing"] = tree([(0, 0), (3, 9), (9, 9)], [9, 9], [1, -1], [4, 4], 1)
    t["mixed"] = tree([(1, 5, 0.2), (0, 5, 0.7), (1, 3, 0.1)], [9, 9, 9], [1, 1, 1], [1, 2, 4], 1)
    t["nan"] = tree([(0, 0), (float("nan"), 1), (2, 2)], [9, 9], [1, 1], [4, 4], 1)
    t["one_object"] = tree([(1, 2)], [9, 9], [1, 1], [4, 4], 1)
    t["shaped_n8_p4"] = call("singletree", [b"\0"] * 7, sizes=[8, 4])

    a = s["nearestmedoid"]
    def nearest(data_rows, medoids, codes, flags, types, metric):
        return call("nearestmedoid", [rows_to_matrix(data_rows), row(medoids), row(codes), row(flags), row(types),
                                      scalar(metric)])
    four = [(0, 0), (3, 4), (6, 8), (6, 9)]
    a["tie_first_listed"] = nearest(four, [1, 3], [-9, -9], [1, 1], [4, 4], 1)
    a["listed_backwards"] = nearest(four, [3, 1], [-9, -9], [1, 1], [4, 4], 2)
    a["missing"] = nearest([(1, 5), (-9, 6), (-9, -9)], [1], [-9, -9], [-1, -1], [4, 4], 2)
    a["mixed"] = nearest([(1, 5, 0.2), (0, 5, 0.7), (1, 3, 0.1)], [2, 3], [-1, 9, 9], [1, 1, 1], [1, 2, 3], 1)
    a["twice_listed"] = nearest(four, [2, 2], [-9, -9], [1, 1], [4, 4], 1)
    a["medoid_out_of_range"] = nearest(four, [5], [-9, -9], [1, 1], [4, 4], 1)
    a["shaped_n20_p3_k4"] = call("nearestmedoid", [b"\0"] * 6, sizes=[20, 3, 4])

    r = s["robscale"]
    r["two"] = call("robscale", [column([1, 4])])
    r["three"] = call("robscale", [column([1, 4, 10])])
    r["ten"] = call("robscale", [column([float(i) for i in range(1, 11)])])
    r["ties"] = call("robscale", [column([5, 5, 5, 9])])
    r["matrix"] = call("robscale", [matrix(5, 3, [float((i * 7) % 5) for i in range(15)])])
    r["one"] = call("robscale", [column([3])])
    r["empty_rows"] = call("robscale", [matrix(0, 2, [])])
    r["row_refused"] = call("robscale", [row([1, 2, 3, 4, 5])])

    k = s["robskew"]
    for name, v in {"three": [1, 2, 10], "six": [1, 2, 2, 3, 4, 5], "equal": [3, 3, 3, 3],
                    "median_max": [1, 5, 5, 5], "median_min": [1, 1, 1, 5], "outlier": [1, 2, 3, 4, 100],
                    "tiny_ties": [-1e-15, 0, 0, 1], "two": [1, 2]}.items():
        k[name] = call("robskew", [column(v)])
    k["zero_rows"] = call("robskew", [matrix(0, 3, [])])
    k["row_refused"] = call("robskew", [row([1, 2, 3, 4, 5])])

    e = s["ellipsehull"]
    e["no_coordinates"] = call("ellipsehull", [column([1, 1, 1, 1])])
    e["two_points"] = call("ellipsehull", [rows_to_matrix([(1, 1), (1, 3)])])
    e["three_points"] = call("ellipsehull", [rows_to_matrix([(1, 1), (1, 2), (1, 4)])])
    e["plane"] = call("ellipsehull", [rows_to_matrix([(1, 0, 0), (1, 1, 0), (1, 0, 1), (1, 1, 1), (1, 0.5, 0.4)])])
    e["one"] = call("ellipsehull", [column([1])])
    e["no_columns"] = call("ellipsehull", [matrix(3, 0, [])])
    e["row_refused"] = call("ellipsehull", [row([1, 2, 3])])

    d = s["mdsprep"]
    d["line"] = call("mdsprep", [rows_to_matrix([(0, 1, 2), (1, 0, 1), (2, 1, 0)]), scalar(3), scalar(0)])
    d["constant"] = call("mdsprep", [rows_to_matrix([(0, 1, 3), (1, 0, 1), (3, 1, 0)]), scalar(3), scalar(1)])
    four = [[0 if i == j else 1 for j in range(4)] for i in range(4)]
    four[0][3] = four[3][0] = 5
    d["four"] = call("mdsprep", [rows_to_matrix(four), scalar(4), scalar(1)])
    d["one"] = call("mdsprep", [column([0]), scalar(1), scalar(1)])
    d["short"] = call("mdsprep", [column([0, 1, 1]), scalar(2), scalar(0)])
    d["shaped_n7"] = call("mdsprep", [b"\0"] * 3, sizes=[7])

    p = s["pairdist"]
    tied = rows_to_matrix([(0, 0, 1), (3, 4, 1), (3, 0, 0), (0, 0, 1), (1, 2, 3)])
    for code in range(1, 13):
        p[f"tied_metric{code}"] = call("pairdist", [tied, scalar(code)], nrhs=2)
    p["minkowski_3"] = call("pairdist", [tied, scalar(5), scalar(3)])
    p["minkowski_inf"] = call("pairdist", [tied, scalar(5), scalar(math.inf)])
    p["scales"] = call("pairdist", [tied, scalar(3), row([1, 2, 0.5])])
    p["covariance"] = call("pairdist", [tied, scalar(10), rows_to_matrix([(2, 1, 0), (1, 2, 0), (0, 0, 1)])])
    p["singular"] = call("pairdist", [tied, scalar(10), rows_to_matrix([(1, 1, 0), (1, 1, 0), (0, 0, 1)])])
    p["nan_row"] = call("pairdist", [rows_to_matrix([(0, math.nan), (1, 2), (2, 5)]), scalar(6)], nrhs=2)
    p["one_row"] = call("pairdist", [row([1, 2, 3]), scalar(1)], nrhs=2)
    p["no_columns"] = call("pairdist", [matrix(4, 0, []), scalar(7)], nrhs=2)
    p["shaped_n20_p6"] = call("pairdist", [b"\0"] * 3, sizes=[20, 6])

    q = s["nearestdist"]
    objects = rows_to_matrix([(0, 0, 1), (3, 4, 1), (3, 0, 0), (0, 0, 1), (1, 2, 3)])
    medoid_rows = rows_to_matrix([(3, 4, 1), (0, 0, 1)])
    for code in range(1, 13):
        q[f"tied_metric{code}"] = call("nearestdist", [objects, medoid_rows, scalar(code)], nrhs=3)
    q["minkowski_3"] = call("nearestdist", [objects, medoid_rows, scalar(5), scalar(3)])
    q["variances"] = call("nearestdist", [objects, medoid_rows, scalar(3), row([1, 4, 0.25])])
    q["covariance"] = call("nearestdist", [objects, medoid_rows, scalar(10),
                                           rows_to_matrix([(2, 1, 0), (1, 2, 0), (0, 0, 1)])])
    q["singular"] = call("nearestdist", [objects, medoid_rows, scalar(10),
                                         rows_to_matrix([(1, 1, 0), (1, 1, 0), (0, 0, 1)])])
    q["nan_row"] = call("nearestdist", [rows_to_matrix([(0, math.nan), (1, 2), (2, 5)]),
                                        rows_to_matrix([(1, 2)]), scalar(6)], nrhs=3)
    q["zero_medoid_cosine"] = call("nearestdist", [rows_to_matrix([(1, 0), (2, 0)]),
                                                   rows_to_matrix([(0, 0), (1, 1)]), scalar(7)], nrhs=3)
    q["no_objects"] = call("nearestdist", [matrix(0, 2, []), rows_to_matrix([(1, 2)]), scalar(1)], nrhs=3)
    q["no_columns"] = call("nearestdist", [matrix(4, 0, []), matrix(2, 0, []), scalar(11)], nrhs=3)
    q["shaped_m20_k4_p3"] = call("nearestdist", [b"\0"] * 4, sizes=[20, 4, 3])
    return s


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus")
    for module, files in seeds().items():
        folder = os.path.join(out, module)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name + ".bin"), "wb") as fh:
                fh.write(data)


if __name__ == "__main__":
    main()
