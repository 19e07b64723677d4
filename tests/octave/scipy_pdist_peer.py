# SPDX-License-Identifier: BSD-3-Clause
"""scipy's pdist of a data set by every metric it shares with pairdist.

scipy_pdist_peer.py SOURCE FOLDER writes into FOLDER, as raw little-endian
doubles: data.bin (the n x p data, column-major) and one file a metric,
METRIC.bin, with scipy's distances; it prints n and p. SOURCE is wine or
breast-cancer (scikit-learn's data sets) or random:SEED:N:P (normal values,
every fifth column rounded to whole numbers, so that rows tie). Spearman is
the correlation of scipy.stats.rankdata's mean ranks of each row;
seuclidean_given has the variances of the scales in scales.bin, V = S*S;
hamming and jaccard are those of floor(x) and of floor(x) > 0.
"""
import os
import sys

import numpy as np
from scipy.spatial.distance import pdist
from scipy.stats import rankdata

source, folder = sys.argv[1], sys.argv[2]
if source in ("wine", "breast-cancer"):
    from sklearn.datasets import load_breast_cancer, load_wine

    x = (load_wine if source == "wine" else load_breast_cancer)().data
else:
    _, seed, n, p = source.split(":")
    x = np.random.default_rng(int(seed)).normal(size=(int(n), int(p)))
    x[:, ::5] = np.round(x[:, ::5])
x = np.ascontiguousarray(x, dtype=np.float64)
scales = np.linspace(0.5, 2.0, x.shape[1])
results = {
    "euclidean": pdist(x, "euclidean"),
    "sqeuclidean": pdist(x, "sqeuclidean"),
    "seuclidean": pdist(x, "seuclidean"),
    "seuclidean_given": pdist(x, "seuclidean", V=scales * scales),
    "cityblock": pdist(x, "cityblock"),
    "minkowski3": pdist(x, "minkowski", p=3),
    "minkowski1_5": pdist(x, "minkowski", p=1.5),
    "chebyshev": pdist(x, "chebyshev"),
    "cosine": pdist(x, "cosine"),
    "correlation": pdist(x, "correlation"),
    "spearman": pdist(rankdata(x, axis=1), "correlation"),
    "mahalanobis": pdist(x, "mahalanobis"),
    "hamming": pdist(np.floor(x), "hamming"),
    "jaccard": pdist(np.floor(x) > 0, "jaccard"),
}
os.makedirs(folder, exist_ok=True)
np.asfortranarray(x).ravel(order="F").astype("<f8").tofile(os.path.join(folder, "data.bin"))
scales.astype("<f8").tofile(os.path.join(folder, "scales.bin"))
for name, d in results.items():
    np.asarray(d, dtype="<f8").tofile(os.path.join(folder, name + ".bin"))
print(x.shape[0], x.shape[1])
