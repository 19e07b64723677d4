# SPDX-License-Identifier: BSD-3-Clause
"""scikit-learn's scores of partitions, for comparison with the layer.

peer_partition_scores.py compare FILE reads lines of comma-separated
labels, two lines a pair of labelings of the same objects, and prints one
line a pair: adjusted_rand_score, normalized_mutual_info_score with
average_method arithmetic, geometric, min and max, fowlkes_mallows_score.

peer_partition_scores.py criteria FILE reads a first line "p m", then one
line an object: p data values, then m cluster labels; it prints one line
a labeling: calinski_harabasz_score, davies_bouldin_score. A third
argument, StandardScaler or MinMaxScaler, scales the data first with that
scikit-learn scaler.
"""
import sys

import numpy as np
from sklearn import metrics, preprocessing

mode, source = sys.argv[1], sys.argv[2]
with open(source) as f:
    lines = [line.strip() for line in f if line.strip()]
if mode == "compare":
    for a, b in zip(lines[0::2], lines[1::2]):
        a = [float(v) for v in a.split(",")]
        b = [float(v) for v in b.split(",")]
        scores = [metrics.adjusted_rand_score(a, b)]
        for average in ("arithmetic", "geometric", "min", "max"):
            scores.append(metrics.normalized_mutual_info_score(a, b, average_method=average))
        scores.append(metrics.fowlkes_mallows_score(a, b))
        print(",".join(repr(float(s)) for s in scores))
else:
    p, m = (int(v) for v in lines[0].split())
    table = np.array([[float(v) for v in line.split(",")] for line in lines[1:]])
    data = table[:, :p]
    if len(sys.argv) > 3:
        data = getattr(preprocessing, sys.argv[3])().fit_transform(data)
    for j in range(m):
        labels = table[:, p + j]
        print(repr(float(metrics.calinski_harabasz_score(data, labels))) + "," +
              repr(float(metrics.davies_bouldin_score(data, labels))))
