# SPDX-License-Identifier: BSD-3-Clause
"""statsmodels' robust statistics of every column of a data set.

peer_robust_statistics.py STATISTIC SOURCE prints, on its first line, the
STATISTIC (medcouple or qn_scale) of every column of SOURCE, separated by
commas; SOURCE is a comma-separated file, or wine or breast-cancer for the
data sets that scikit-learn ships, whose rows then follow, one a line.
"""
import sys

import numpy as np
from statsmodels.robust.scale import qn_scale
from statsmodels.stats.stattools import medcouple

statistic, source = sys.argv[1], sys.argv[2]
if source in ("wine", "breast-cancer"):
    from sklearn.datasets import load_breast_cancer, load_wine

    data = (load_wine if source == "wine" else load_breast_cancer)().data
else:
    data = np.loadtxt(source, delimiter=",", ndmin=2)
function = {"medcouple": medcouple, "qn_scale": qn_scale}[statistic]
print(",".join(repr(float(function(data[:, j]))) for j in range(data.shape[1])))
if source in ("wine", "breast-cancer"):
    for row in data:
        print(",".join(repr(float(v)) for v in row))
