# SPDX-License-Identifier: BSD-3-Clause
"""scipy's cophenetic values and optimal leaf order of a linkage matrix.

peer_tree_orders.py Z.csv D.csv reads a linkage matrix (MATLAB's layout,
clusters numbered from 1) and dissimilarities in pdist order, and prints
three lines: scipy's cophenetic correlation, its cophenetic
dissimilarities (pdist order) and the sum of the dissimilarities between
adjacent leaves of scipy's optimal leaf order, followed by that order
(objects numbered from 1).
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
