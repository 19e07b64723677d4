# SPDX-License-Identifier: BSD-3-Clause
"""scipy's cophenetic values and optimal leaf order of a linkage matrix.

peer_tree_orders.py Z.csv D.csv reads a linkage matrix (MATLAB's layout,
clusters numbered from 1) and dissimilarities in pdist order, and prints
three lines: scipy's cophenetic correlation, its cophenetic
dissimilarities (pdist order) and the sum of the dissimilarities between
adjacent leaves of scipy's optimal leaf order, followed by that order
(objects numbered from 1); then a fourth: the least such sum over every
order the tree allows, by Bar-Joseph, Gifford and Jaakkola's recursion
written here with numpy (for each cluster, the least sum of an order with
leaf i at one end and j at the other, from its two parts' by min-plus
products through the dissimilarities between them), since scipy's order
is not always the least.
"""
import sys

import numpy as np
from scipy.cluster.hierarchy import cophenet, leaves_list, optimal_leaf_ordering
from scipy.spatial.distance import squareform

Z = np.loadtxt(sys.argv[1], delimiter=",", ndmin=2)
d = np.loadtxt(sys.argv[2], delimiter=",", ndmin=1)
Z[:, :2] -= 1
n = Z.shape[0] + 1
sizes = np.ones(2 * n - 1)
for s, row in enumerate(Z):
    sizes[n + s] = sizes[int(row[0])] + sizes[int(row[1])]
Z = np.hstack([Z, sizes[n:, None]])
c, coph = cophenet(Z, d)
order = leaves_list(optimal_leaf_ordering(Z, d))
D = squareform(d)
total = sum(D[order[p], order[p + 1]] for p in range(len(order) - 1))
print(repr(float(c)))
print(",".join(repr(float(v)) for v in coph))
print(repr(float(total)) + "," + ",".join(str(int(i) + 1) for i in order))


def min_plus(a, b):
    return (a[:, :, None] + b[None, :, :]).min(axis=1)


leaves = {i: [i] for i in range(n)}
ends = {i: np.zeros((1, 1)) for i in range(n)}
for s, row in enumerate(Z):
    a, b = int(row[0]), int(row[1])
    left, right = leaves.pop(a), leaves.pop(b)
    across = min_plus(min_plus(ends.pop(a), D[np.ix_(left, right)]), ends.pop(b))
    k = len(left)
    best = np.full((k + len(right), k + len(right)), np.inf)
    best[:k, k:] = across
    best[k:, :k] = across.T
    leaves[n + s], ends[n + s] = left + right, best
print(repr(float(ends[2 * n - 2].min())))
