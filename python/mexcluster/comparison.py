# SPDX-License-Identifier: BSD-3-Clause
"""Comparing partitions (adjusted Rand index, normalised mutual information, Fowlkes-Mallows)
and judging one partition of data (Calinski-Harabasz, Davies-Bouldin).

Every sum runs in the order the MATLAB layer writes it, one rounding at a time, and logarithms
and exponentials are the C library's (``math.log``), so that the values carry the bits they
have in MATLAB and Octave.
"""

from __future__ import annotations

import math
from dataclasses import dataclass
from typing import Any

import numpy as np

from ._values import data_matrix, describe, refuse, sequential_sum
from .dissimilarities import Standardization, column_standardization, standardize_method

__all__ = [
    "ContingencyTable",
    "contingency_table",
    "adjusted_rand_index",
    "normalized_mutual_information",
    "fowlkes_mallows_index",
    "calinski_harabasz_index",
    "davies_bouldin_index",
]


@dataclass(frozen=True)
class ContingencyTable:
    """Counts of the objects with each pair of labels.

    Attributes
    ----------
    counts : ndarray of int64, shape (r, c)
        ``counts[i, j]`` objects are labelled ``row_labels[i]`` by the first labelling and
        ``column_labels[j]`` by the second.
    row_labels, column_labels : ndarray
        The distinct labels of each labelling, sorted.
    """

    counts: np.ndarray
    row_labels: np.ndarray
    column_labels: np.ndarray


def label_codes(caller: str, values: Any, what: str) -> tuple[np.ndarray, np.ndarray]:
    """The codes 0..m-1 of the labels of n objects and the m distinct labels, sorted.

    Labels are a 1-D sequence of finite numbers, booleans or texts (a list, an array, a pandas
    Series or Categorical); missing values and labels that cannot be ordered are refused
    (badLabels).
    """
    def bad(why: str) -> None:
        refuse(caller, "badLabels", f"{caller}: {what} {why}; got {describe(values)}.")

    if isinstance(values, (str, bytes)):
        bad("must be a vector of labels: numbers or texts")
    if type(values).__module__.startswith("pandas"):
        if bool(np.asarray(values.isna()).any()):
            bad("must not hold missing values")
        values = values.to_numpy() if hasattr(values, "to_numpy") else np.asarray(values)
    try:
        labels = np.asarray(values)
    except Exception:  # objects numpy cannot hold are no labelling
        bad("must be a vector of labels: numbers or texts")
    if labels.ndim != 1 and not (labels.ndim == 2 and 1 in labels.shape):
        bad("must be a vector of labels: numbers or texts")
    labels = labels.reshape(-1)
    if labels.dtype.kind in "biu":
        pass
    elif labels.dtype.kind == "f":
        if not np.isfinite(labels).all():
            bad("must be finite numbers (no NaN or Inf)")
    elif labels.dtype.kind in "US":
        pass
    elif labels.dtype.kind == "O":
        if all(isinstance(v, str) for v in labels):
            labels = labels.astype(str)
        elif all(isinstance(v, (int, float, np.integer, np.floating)) for v in labels):
            labels = labels.astype(np.float64)
            if not np.isfinite(labels).all():
                bad("must be finite numbers (no NaN or Inf)")
        else:
            bad("must be a vector of labels: numbers, or texts (all of one kind)")
    else:
        bad("must be a vector of labels: numbers or texts")
    distinct, codes = np.unique(labels, return_inverse=True)
    return codes.reshape(-1), distinct


def two_labelings(caller: str, a: Any, b: Any) -> ContingencyTable:
    """The contingency table of two labellings of the same objects, checked."""
    first, rows = label_codes(caller, a, "the first labeling")
    second, columns = label_codes(caller, b, "the second labeling")
    if first.size != second.size:
        refuse(caller, "lengthMismatch",
               f"{caller}: the labelings must label the same objects; got {first.size} and {second.size} labels.")
    if first.size == 0:
        refuse(caller, "noObjects", f"{caller}: the labelings label no object; give at least one.")
    counts = np.zeros((rows.size, columns.size), dtype=np.int64)
    np.add.at(counts, (first, second), 1)
    return ContingencyTable(counts, rows, columns)


def contingency_table(labels_true: Any, labels_pred: Any) -> ContingencyTable:
    """The table of counts of two labellings of the same objects.

    Parameters
    ----------
    labels_true, labels_pred : array_like of shape (n,)
        Labels of any kind: finite numbers, booleans or texts (a pandas Series or Categorical
        too; no missing values). A number is one label whatever its value.

    Returns
    -------
    ContingencyTable
        ``counts``, ``row_labels``, ``column_labels`` (the distinct labels, sorted).

    Raises
    ------
    ValueError
        mexcluster:contingency_table:badLabels, lengthMismatch, noObjects.

    Examples
    --------
    >>> from mexcluster import contingency_table
    >>> t = contingency_table([1, 1, 2, 2, 2], ["a", "b", "b", "b", "a"])
    >>> t.counts
    array([[1, 1],
           [1, 2]])
    >>> t.row_labels, t.column_labels
    (array([1, 2]), array(['a', 'b'], dtype='<U1'))
    """
    return two_labelings("contingency_table", labels_true, labels_pred)


def _pairs(m: np.ndarray | float) -> np.ndarray | float:
    """m*(m-1)/2 of counts held as doubles (exact below 2^53)."""
    return m * (m - 1) / 2


def adjusted_rand_index(labels_true: Any, labels_pred: Any) -> float:
    """Adjusted Rand index of two partitions (Hubert and Arabie, 1985).

    (index - expected) / (maximum - expected) over the pairs of objects: index the sum over
    the table's cells of C(n_ij, 2), expected the product of the row and column sums of
    C(., 2) divided by C(n, 2), maximum their mean. Two partitions that both put every
    object alone, or both put all in one cluster, give 1.

    Parameters
    ----------
    labels_true, labels_pred : array_like of shape (n,)
        As for :func:`contingency_table`.

    Returns
    -------
    float

    Raises
    ------
    ValueError
        mexcluster:adjusted_rand_index:badLabels, lengthMismatch, noObjects.

    Examples
    --------
    >>> from mexcluster import adjusted_rand_index
    >>> adjusted_rand_index([0, 0, 1, 1], [5, 5, 7, 7])
    1.0
    >>> round(adjusted_rand_index([0, 0, 1, 1, 2, 2], [0, 0, 1, 2, 2, 2]), 6)
    0.444444
    """
    counts = two_labelings("adjusted_rand_index", labels_true, labels_pred).counts.astype(np.float64)
    n = float(counts.sum())
    index = float(_pairs(counts).sum())
    rows = float(_pairs(counts.sum(axis=1)).sum())
    columns = float(_pairs(counts.sum(axis=0)).sum())
    if rows == columns and (rows == 0 or rows == _pairs(n)):
        return 1.0
    expected = rows * columns / _pairs(n)
    maximum = (rows + columns) / 2
    return (index - expected) / (maximum - expected)


_NORMALIZATIONS = ("arithmetic", "geometric", "min", "max")


def _entropy(p: np.ndarray) -> float:
    """-sum of p*log(p), adding in order."""
    total = 0.0
    for value in p:
        total = total + value * math.log(value)
    return -total


def normalized_mutual_information(labels_true: Any, labels_pred: Any, *, normalization: str = "arithmetic",
                                  return_mutual_information: bool = False) -> Any:
    """Mutual information of two partitions divided by a mean of their entropies.

    With the table n_ij, its row sums a_i, column sums b_j and n objects, the mutual information
    is I = sum_ij (n_ij/n) log(n n_ij / (a_i b_j)) (natural logarithms; over the cells with
    n_ij > 0, columns outer and rows inner; a value rounded below 0 is 0) and the entropies
    H = -sum p log p of a/n and b/n. The normalised value is I divided by the arithmetic mean
    (H_a + H_b)/2 (the default, scikit-learn's), the geometric mean sqrt(H_a H_b), the smaller
    or the larger entropy. Two partitions of one cluster each give 1; I = 0 gives 0.

    Parameters
    ----------
    labels_true, labels_pred : array_like of shape (n,)
        As for :func:`contingency_table`.
    normalization : {'arithmetic', 'geometric', 'min', 'max'}
        Any case.
    return_mutual_information : bool
        Also return I itself.

    Returns
    -------
    nmi : float
    mi : float
        Only with ``return_mutual_information=True``.

    Raises
    ------
    ValueError
        mexcluster:normalized_mutual_information:badLabels, lengthMismatch, noObjects,
        badOption (an unknown normalisation).

    Examples
    --------
    >>> from mexcluster import normalized_mutual_information
    >>> normalized_mutual_information([0, 0, 1, 1], [1, 1, 0, 0])
    1.0
    >>> round(normalized_mutual_information([0, 0, 1, 1], [0, 0, 0, 1], normalization="max"), 6)
    0.311278
    >>> nmi, mi = normalized_mutual_information([0, 0, 1, 1], [1, 1, 0, 0], return_mutual_information=True)
    >>> round(mi, 6)
    0.693147
    """
    nmi, mi = _mutual_information("normalized_mutual_information", labels_true, labels_pred, normalization)
    return (nmi, mi) if return_mutual_information else nmi


def _mutual_information(caller: str, a: Any, b: Any, normalization: Any) -> tuple[float, float]:
    """The normalised and the plain mutual information of two labellings."""
    how = normalization.lower() if isinstance(normalization, str) else None
    if how not in _NORMALIZATIONS:
        refuse(caller, "badNormalization",
               f"{caller}: 'Normalization' must be 'arithmetic', 'geometric', 'min' or 'max'; "
               f"got {describe(normalization)}.")
    counts = two_labelings(caller, a, b).counts.astype(np.float64)
    n = float(counts.sum())
    rows = counts.sum(axis=1)
    columns = counts.sum(axis=0)
    mi = 0.0
    for j in range(counts.shape[1]):
        for i in range(counts.shape[0]):
            c = float(counts[i, j])
            if c > 0:
                mi = mi + c / n * math.log(n * c / (float(rows[i]) * float(columns[j])))
    mi = max(mi, 0.0)
    if rows.size == 1 and columns.size == 1:
        return 1.0, mi
    if mi == 0:
        return 0.0, mi
    ha = _entropy(rows / n)
    hb = _entropy(columns / n)
    if how == "arithmetic":
        mean = (ha + hb) / 2
    elif how == "geometric":
        mean = math.sqrt(ha * hb)
    elif how == "min":
        mean = min(ha, hb)
    else:
        mean = max(ha, hb)
    return mi / mean, mi


def fowlkes_mallows_index(labels_true: Any, labels_pred: Any) -> float:
    """Fowlkes-Mallows index of two partitions (Fowlkes and Mallows, 1983).

    The geometric mean of the shares of pairs placed together by one partition that the other
    places together too: sqrt(T/P) * sqrt(T/Q), T the sum over the table's cells of C(n_ij, 2),
    P and Q the sums of C(., 2) over its row and column sums; 0 when no pair is together in both.

    Parameters
    ----------
    labels_true, labels_pred : array_like of shape (n,)
        As for :func:`contingency_table`.

    Returns
    -------
    float

    Raises
    ------
    ValueError
        mexcluster:fowlkes_mallows_index:badLabels, lengthMismatch, noObjects.

    Examples
    --------
    >>> from mexcluster import fowlkes_mallows_index
    >>> fowlkes_mallows_index([0, 0, 1, 1], [0, 0, 1, 1])
    1.0
    >>> round(fowlkes_mallows_index([0, 0, 0, 1, 1, 1], [0, 0, 1, 1, 2, 2]), 6)
    0.471405
    """
    counts = two_labelings("fowlkes_mallows_index", labels_true, labels_pred).counts.astype(np.float64)
    together = float(_pairs(counts).sum())
    if together == 0:
        return 0.0
    rows = float(_pairs(counts.sum(axis=1)).sum())
    columns = float(_pairs(counts.sum(axis=0)).sum())
    return math.sqrt(together / rows) * math.sqrt(together / columns)


@dataclass(frozen=True)
class _Partition:
    """Data (standardised when asked), the cluster codes 0..k-1 of its rows (in the sorted order of
    the labels), the k-by-p centroids (each the sum over the members in object order divided by
    the size), the sizes and the standardisation."""

    data: np.ndarray
    codes: np.ndarray
    k: int
    centroids: np.ndarray
    sizes: np.ndarray
    standardization: Standardization


def data_and_partition(caller: str, X: Any, labels: Any, standardize: Any) -> _Partition:
    """The data and partition of an internal index, checked."""
    data = data_matrix(caller, X, finite=True)
    if data.size == 0:
        refuse(caller, "badData", f"{caller}: the data matrix is empty; give objects (rows) and variables.")
    codes, distinct = label_codes(caller, labels, "the clustering")
    n = data.shape[0]
    if codes.size != n:
        refuse(caller, "lengthMismatch",
               f"{caller}: the clustering must label the {n} objects (rows) of X; got {codes.size} labels.")
    record = column_standardization(caller, data, standardize_method(caller, standardize))
    if record.method != "none":
        data = record.apply(data)
        if np.isinf(data).any():
            refuse(caller, "overflow",
                   f"{caller}: a standardised value of the data is beyond the double range (above 1.79769e+308).")
    k = distinct.size
    centroids = np.zeros((k, data.shape[1]))
    sizes = np.zeros(k)
    for i in range(n):
        centroids[codes[i]] = centroids[codes[i]] + data[i]
        sizes[codes[i]] = sizes[codes[i]] + 1
    centroids = centroids / sizes[:, None]
    return _Partition(data, codes, k, centroids, sizes, record)


def _squared_norms(V: np.ndarray) -> np.ndarray:
    """For each row of V the sum from 0 of its squares in column order."""
    s = np.zeros(V.shape[0])
    for j in range(V.shape[1]):
        s = s + V[:, j] * V[:, j]
    return s


def calinski_harabasz_index(X: Any, labels: Any, *, standardize: Any = False,
                            return_standardization: bool = False) -> Any:
    """Calinski-Harabasz index of a partition of data (Calinski and Harabasz, 1974).

    (B/(k - 1)) / (W/(n - k)): B the between-cluster dispersion, the sum over clusters of their
    size times the squared distance of their centroid from the data's mean, W the within-cluster
    one, the sum of the squared distances of the objects from their centroids (every sum in
    cluster, object and column order). Larger is better; NaN for k = 1 or k = n.

    Parameters
    ----------
    X : array_like of shape (n, p)
        Finite real numbers, objects in rows.
    labels : array_like of shape (n,)
        The cluster of each object, labels of any kind (:func:`contingency_table`).
    standardize : {'zscore', 'range', 'robust', 'none'} or bool
        Rate the partition of the data with each column standardised first
        (:func:`mexcluster.standardization`), the scale it was made on.
    return_standardization : bool
        Also return the :class:`Standardization` that was applied.

    Returns
    -------
    ch : float
    standardization : Standardization
        Only with ``return_standardization=True``.

    Raises
    ------
    ValueError or TypeError
        mexcluster:calinski_harabasz_index:badData, notFinite, inexactConversion, badLabels,
        lengthMismatch, badStandardize, zeroScale, overflow.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import calinski_harabasz_index
    >>> X = np.array([[0.0, 0.0], [0.0, 1.0], [4.0, 0.0], [4.0, 1.0]])
    >>> calinski_harabasz_index(X, [0, 0, 1, 1])
    32.0
    >>> ch, s = calinski_harabasz_index(X, [0, 0, 1, 1], standardize="range", return_standardization=True)
    >>> ch, s.scale
    (2.0, array([4., 1.]))
    """
    part = data_and_partition("calinski_harabasz_index", X, labels, standardize)
    ch = _calinski_harabasz(part)
    return (ch, part.standardization) if return_standardization else ch


def _calinski_harabasz(part: _Partition) -> float:
    data, codes, k, centroids, sizes = part.data, part.codes, part.k, part.centroids, part.sizes
    n = data.shape[0]
    if k == 1 or k == n:
        return float("nan")
    c = sequential_sum(data, axis=0) / n
    between = 0.0
    norms = _squared_norms(centroids - c)
    for r in range(k):
        between = between + sizes[r] * norms[r]
    within = float(sequential_sum(_squared_norms(data - centroids[codes])))
    return float((between / (k - 1)) / (within / (n - k)))


def _euclidean_norms(V: np.ndarray) -> np.ndarray:
    """The 2-norm of each row of V by the scaled accumulation of Octave's norm: a running scale
    (the largest magnitude so far) and a sum of squared ratios to it, in column order."""
    scale = np.zeros(V.shape[0])
    total = np.ones(V.shape[0])
    with np.errstate(invalid="ignore", divide="ignore"):
        for j in range(V.shape[1]):
            t = np.abs(V[:, j])
            equal = scale == t
            larger = scale < t
            smaller = ~equal & ~larger & (t != 0)
            ratio = np.where(larger, scale / np.where(larger, t, 1.0), 0.0)
            total = np.where(equal, total + 1, total)
            total = np.where(larger, total * (ratio * ratio) + 1, total)
            small = np.where(smaller, t / np.where(smaller, scale, 1.0), 0.0)
            total = np.where(smaller, total + small * small, total)
            scale = np.where(larger, t, scale)
    return scale * np.sqrt(total)


def davies_bouldin_index(X: Any, labels: Any, *, standardize: Any = False,
                         return_standardization: bool = False) -> Any:
    """Davies-Bouldin index of a partition of data (Davies and Bouldin, 1979).

    The mean over clusters of the largest (s_i + s_j)/d(c_i, c_j) over the other clusters j:
    s_i the mean Euclidean distance of cluster i's members from its centroid c_i, d the
    Euclidean distance of the centroids (two clusters with one centroid give Inf). Smaller is
    better; NaN for one cluster.

    Parameters
    ----------
    X : array_like of shape (n, p)
        Finite real numbers, objects in rows.
    labels : array_like of shape (n,)
        The cluster of each object, labels of any kind (:func:`contingency_table`).
    standardize, return_standardization
        As for :func:`calinski_harabasz_index`.

    Returns
    -------
    db : float
    standardization : Standardization
        Only with ``return_standardization=True``.

    Raises
    ------
    ValueError or TypeError
        mexcluster:davies_bouldin_index:badData, notFinite, inexactConversion, badLabels,
        lengthMismatch, badStandardize, zeroScale, overflow.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import davies_bouldin_index
    >>> X = np.array([[0.0, 0.0], [0.0, 1.0], [4.0, 0.0], [4.0, 1.0]])
    >>> davies_bouldin_index(X, [0, 0, 1, 1])
    0.25
    """
    part = data_and_partition("davies_bouldin_index", X, labels, standardize)
    db = _davies_bouldin(part)
    return (db, part.standardization) if return_standardization else db


def _davies_bouldin(part: _Partition) -> float:
    data, codes, k, centroids, sizes = part.data, part.codes, part.k, part.centroids, part.sizes
    if k == 1:
        return float("nan")
    spread = np.zeros(k)
    distances = _euclidean_norms(data - centroids[codes])
    for i in range(data.shape[0]):
        spread[codes[i]] = spread[codes[i]] + distances[i]
    spread = spread / sizes
    worst = np.zeros(k)
    for r in range(k):
        others = [q for q in range(k) if q != r]
        separations = _euclidean_norms(centroids[r] - centroids[others])
        ratios = [math.inf if separation == 0 else (spread[r] + spread[q]) / separation
                  for q, separation in zip(others, separations)]
        worst[r] = max(ratios)
    return float(sequential_sum(worst) / k)
