# SPDX-License-Identifier: BSD-3-Clause
"""Dissimilarities of data: pairwise distances, Gower's coefficient of mixed data, their layouts,
the standardisation of columns, and the one reader of "data or dissimilarities" that every
clustering function uses.

Dissimilarities of n objects are held as scipy holds them: the condensed vector of n*(n-1)/2
values in the order (0,1), (0,2), ..., (0,n-1), (1,2), ... (MATLAB's and scipy's pdist order),
or the n-by-n square matrix. The clustering modules read another order ("packed": a leading 0,
then (1,0), (2,0), (2,1), ...); :func:`convert_dissimilarities` moves between them.
"""

from __future__ import annotations

import warnings
from dataclasses import dataclass
from typing import Any, Callable, Sequence

import numpy as np

from ._errors import MexclusterWarning, Refusal, module_call
from ._values import (
    REALMAX,
    data_matrix,
    describe,
    exact_float,
    numeric_array,
    refuse,
    robust_scale_in_range,
    run_module,
    safe_range_exponent,
    sequential_sum,
    sorted_median,
    text_choice,
    times_power_of_two,
)

__all__ = [
    "Standardization",
    "standardization",
    "convert_dissimilarities",
    "pairwise_distances",
    "pairwise_dissimilarities",
    "MixedVariables",
    "prepare_mixed_variables",
    "mixed_dissimilarities",
    "DissimilarityInput",
    "input_dissimilarities",
]

MAX_OBJECTS = 65536

# ---------------------------------------------------------------------------------------------
# Standardisation of columns


@dataclass(frozen=True)
class Standardization:
    """What standardisation did to each column of the data: ``(x - centre) / scale``.

    Attributes
    ----------
    method : str
        'zscore', 'range', 'robust' or 'none'.
    centre, scale : ndarray of shape (p,)
        What is subtracted from each column and what the difference is divided by (empty for
        'none').
    zero_spread : ndarray of bool, shape (p,)
        Columns of zero spread (constant, or fewer than two values), whose scale is 1.
    """

    method: str
    centre: np.ndarray
    scale: np.ndarray
    zero_spread: np.ndarray

    def apply(self, X: Any) -> np.ndarray:
        """New data put on this scale: ``(X - centre) / scale`` column by column (NaN stays NaN).

        A difference beyond the double range is formed from the halved values and divided by
        the halved scale (halving is exact there).
        """
        X = np.asarray(X, dtype=np.float64)
        if self.method == "none":
            return X
        with np.errstate(over="ignore", invalid="ignore", divide="ignore"):
            difference = X - self.centre
            Y = difference / self.scale
            far = np.isinf(difference) & np.isfinite(X)
            if far.any():
                C = np.broadcast_to(self.centre, X.shape)
                S = np.broadcast_to(self.scale, X.shape)
                Y[far] = (X[far] / 2 - C[far] / 2) / (S[far] / 2)
        return Y


_STANDARDIZE_METHODS = ("zscore", "range", "robust", "none")


def standardize_method(caller: str, value: Any) -> str:
    """The method a value of ``standardize=`` names: a name (any case), True ('zscore') or False."""
    name = text_choice(value, _STANDARDIZE_METHODS)
    if name is not None:
        return name
    if isinstance(value, (bool, np.bool_)) or (isinstance(value, (int, np.integer)) and value in (0, 1)):
        return "zscore" if value else "none"
    refuse(caller, "badStandardize",
           f"{caller}: 'Standardize' must be true, false, 'zscore', 'range', 'robust' or 'none'; "
           f"got {describe(value)}.")


def _column_statistics(caller: str, held: np.ndarray, method: str, threads: int) -> tuple[float, float]:
    """The centre and spread of the values HELD (no NaN); the spread 0 where there is none."""
    m = held.size
    if m == 0:
        return 0.0, 0.0
    if method == "zscore":
        e = safe_range_exponent(held, m)
        w = times_power_of_two(held, -e)
        average = sequential_sum(w) / m
        spread = 0.0
        if m > 1:
            deviation = w - average
            spread = times_power_of_two(np.sqrt(sequential_sum(deviation * deviation) / (m - 1)), e)
        return float(times_power_of_two(average, e)), float(spread)
    if method == "range":
        low = float(held.min())
        return low, float(held.max()) - low
    centre = sorted_median(np.sort(held))
    spread = float(robust_scale_in_range(caller, held.reshape(-1, 1), threads)[0]) if m > 1 else 0.0
    return centre, spread


def column_standardization(caller: str, X: np.ndarray, method: str, threads: int = 0) -> Standardization:
    """The standardisation METHOD of the columns of the float matrix X, refusals under CALLER."""
    p = X.shape[1]
    if method == "none":
        empty = np.zeros(0)
        return Standardization("none", empty, empty.copy(), np.zeros(0, dtype=bool))
    centre = np.zeros(p)
    scale = np.ones(p)
    zero_spread = np.zeros(p, dtype=bool)
    for v in range(p):
        held = X[~np.isnan(X[:, v]), v]
        if np.isinf(held).any():
            refuse(caller, "notFinite",
                   f"{caller}: column {v} holds Inf, which has no place on a standardised scale "
                   "(NaN marks a missing value).")
        c, spread = _column_statistics(caller, held, method, threads)
        if np.isinf(spread):
            refuse(caller, "overflow",
                   f"{caller}: the spread of column {v} is beyond the double range (above {REALMAX:g}); "
                   "rescale the data.")
        if spread == 0 and method == "robust" and held.size > 1 and (held != held[0]).any():
            refuse(caller, "zeroScale",
                   f"{caller}: column {v} has robust scale 0 (more than half of its values are equal) but "
                   "is not constant: it has no robust z-scores; use 'zscore' or 'range'.")
        centre[v] = c
        if spread > 0:
            scale[v] = spread
        else:
            zero_spread[v] = True
    for array in (centre, scale, zero_spread):
        array.setflags(write=False)
    return Standardization(method, centre, scale, zero_spread)


def _standardized_data(caller: str, X: np.ndarray, method: str, threads: int) -> tuple[Standardization, np.ndarray]:
    """The standardisation of X and X so standardised; a value beyond the double range refused."""
    record = column_standardization(caller, X, method, threads)
    if method == "none":
        return record, X
    Y = record.apply(X)
    if np.isinf(Y).any():
        refuse(caller, "overflow",
               f"{caller}: a standardised value of the data is beyond the double range (above {REALMAX:g}).")
    return record, Y


def standardization(X: Any, method: Any = "zscore", *, threads: int = 0) -> Standardization:
    """The centre and scale of every column of data, as ``standardize=`` uses them.

    Parameters
    ----------
    X : array_like of shape (n, p)
        Real numbers, objects in rows; NaN values are left out of each column's statistics.
    method : {'zscore', 'range', 'robust', 'none'} or bool
        'zscore' (or True): the mean and the standard deviation (n - 1 form), the mean the sum in
        row order divided by the count, the deviation the square root of the sum in row order of
        squared differences from it divided by count - 1. 'range': the smallest value and
        max - min, so each column runs over [0, 1]. 'robust': the median (the midpoint of the
        two middle values for an even count) and :func:`mexcluster.robust_scale`. 'none' (or
        False): nothing.

    Returns
    -------
    Standardization
        ``method``, ``centre``, ``scale``, ``zero_spread``; ``.apply(X)`` gives the standardised
        data (and puts new data on the same scale). A column of zero spread is centred and
        divided by 1.

    Raises
    ------
    ValueError
        mexcluster:standardization:badStandardize, notFinite (Inf in a column), overflow,
        zeroScale ('robust' for a non-constant column of robust scale 0), badData.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import standardization
    >>> s = standardization(np.array([[1.0, 5.0], [2.0, 5.0], [3.0, 5.0]]))
    >>> s.centre, s.scale, s.zero_spread
    (array([2., 5.]), array([1., 1.]), array([False,  True]))
    >>> s.apply(np.array([[4.0, 6.0]]))
    array([[2., 1.]])
    >>> standardization(np.array([[0.0], [2.0], [8.0]]), "range").scale
    array([8.])
    """
    caller = "standardization"
    data = data_matrix(caller, X, finite=False)
    return column_standardization(caller, data, standardize_method(caller, method), threads)


# ---------------------------------------------------------------------------------------------
# Layouts of dissimilarities


def pair_count_objects(caller: str, count: int, what: str, hint: str = "") -> int:
    """The n with n*(n-1)/2 == COUNT; refusal badLength otherwise."""
    n = int(round((1 + np.sqrt(1 + 8 * count)) / 2))
    if n * (n - 1) // 2 != count:
        refuse(caller, "badLength",
               f"{caller}: {what} has {count} pair values; expected n*(n-1)/2 for some n "
               f"(1, 3, 6, 10, 15, ...){hint}.")
    return n


def packed_from_condensed(d: np.ndarray, n: int, threads: int = 0) -> np.ndarray:
    """The modules' column of the condensed vector D of N objects: a leading 0, then
    (1,0), (2,0), (2,1), (3,0), ... (copied by the binding, by tiles of rows)."""
    from . import _core

    return _core.packed_from_condensed(np.ascontiguousarray(d, dtype=np.float64), n, threads=threads)


def condensed_from_packed_pairs(pairs: np.ndarray, n: int, threads: int = 0) -> np.ndarray:
    """The condensed vector of the N objects whose pairs PAIRS come in the packed order."""
    from . import _core

    return _core.condensed_from_packed_pairs(np.ascontiguousarray(pairs, dtype=np.float64), n, threads=threads)


def pair_of_position(position: int, n: int) -> tuple[int, int]:
    """The objects (i, j), i < j, 0-based, at POSITION (0-based) of the condensed vector of N."""
    i = 0
    while position >= (i + 1) * n - (i + 1) * (i + 2) // 2:
        i += 1
    return i, position - (i * n - i * (i + 1) // 2) + i + 1


def check_dissimilarities(caller: str, D: Any, check_values: bool) -> tuple[np.ndarray, int]:
    """A condensed vector (1-D) or a square symmetric matrix with zero diagonal as the condensed
    float64 vector and n; NaN, Inf and negative values refused too when CHECK_VALUES."""
    D = numeric_array(caller, D, "badDissimilarities",
                      "dissimilarities must be a real numeric condensed vector (n*(n-1)/2 values) or a "
                      "square symmetric matrix with zero diagonal")
    if D.ndim <= 1 or (D.ndim == 2 and 1 in D.shape and D.shape != (1, 1)) or D.size == 0:
        hint = ""
        if check_values:
            hint = ("; the accepted forms are a condensed vector (scipy's pdist order), a square symmetric "
                    "matrix with zero diagonal, or the data matrix itself (without dissimilarities=)")
        n = pair_count_objects(caller, D.size, "the dissimilarity vector", hint)
        d = D.reshape(-1)
    elif D.ndim == 2 and D.shape[0] == D.shape[1]:
        n = D.shape[0]
        same = (D == D.T) | (np.isnan(D) & np.isnan(D.T))
        if not same.all():
            refuse(caller, "notSymmetric", f"{caller}: a square dissimilarity matrix must be symmetric.")
        if (np.diagonal(D) != 0).any():
            refuse(caller, "nonzeroDiagonal", f"{caller}: a square dissimilarity matrix must have a zero diagonal.")
        d = D[np.triu_indices(n, 1)]
    else:
        refuse(caller, "badDissimilarities",
               f"{caller}: dissimilarities must be a condensed vector (n*(n-1)/2 values) or a square "
               f"symmetric matrix with zero diagonal; got a {D.shape} array.")
    if check_values:
        if not np.isfinite(d).all():
            refuse(caller, "notFinite", f"{caller}: dissimilarities must be finite; got NaN or Inf.")
        if (d < 0).any():
            refuse(caller, "negative", f"{caller}: dissimilarities must not be negative.")
    return np.array(d, dtype=np.float64), n


_FORMS = ("pdist", "condensed", "square", "packed", "rowwise")


def convert_dissimilarities(d: Any, source: str, target: str) -> np.ndarray:
    """Rearrange dissimilarities between scipy's condensed vector, the square matrix and the
    modules' orders.

    Values are copied, never recomputed, so a round trip gives them back bit for bit. Only the
    layout is checked (length, symmetry, zero diagonal, leading 0): NaN, Inf and negative values
    are carried along.

    Parameters
    ----------
    d : array_like
        The dissimilarities of n objects in the form ``source``.
    source, target : str
        The forms (any case):

        'pdist' or 'condensed'
            1-D, n*(n-1)/2 values in the order (0,1), (0,2), ..., (0,n-1), (1,2), ... (scipy's
            ``pdist`` and ``squareform``; a 1-D input of one value is the pair of n = 2).
        'square'
            n-by-n symmetric with a zero diagonal (1-by-1 is the one object of n = 1).
        'packed'
            1-D, 1 + n*(n-1)/2 values: a leading 0, then (1,0), (2,0), (2,1), (3,0), ...: what the
            medoid and hierarchy modules read.
        'rowwise'
            1-D, 1 + n*(n-1)/2 values: a leading 0, then the condensed order (the fuzzy module's).

    Returns
    -------
    ndarray
        A new float64 array in the form ``target``.

    Raises
    ------
    ValueError
        mexcluster:convert_dissimilarities:badForm, badDissimilarities, badLength, notSymmetric,
        nonzeroDiagonal, badLeadingSlot, inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import convert_dissimilarities
    >>> d = np.array([5.0, 10.0, 5.0])            # (0,1), (0,2), (1,2)
    >>> convert_dissimilarities(d, "pdist", "packed")
    array([ 0.,  5., 10.,  5.])
    >>> convert_dissimilarities(d, "condensed", "square")
    array([[ 0.,  5., 10.],
           [ 5.,  0.,  5.],
           [10.,  5.,  0.]])
    >>> convert_dissimilarities(np.array([0.0, 1.0, 2.0, 3.0]), "packed", "pdist")
    array([1., 2., 3.])
    """
    fname = "convert_dissimilarities"
    source_form = text_choice(source, _FORMS)
    target_form = text_choice(target, _FORMS)
    if source_form is None or target_form is None:
        refuse(fname, "badForm",
               f"{fname}: call as convert_dissimilarities(d, source, target) with source and target among "
               "'pdist' (or 'condensed'), 'square', 'packed', 'rowwise'.")
    D = numeric_array(fname, d, "badDissimilarities", "dissimilarities must be a real numeric array")
    pd, n = _condensed_of_form(fname, D, source_form)
    if target_form in ("pdist", "condensed"):
        return pd
    if target_form == "square":
        out = np.zeros((n, n))
        rows, columns = np.triu_indices(n, 1)
        out[rows, columns] = pd
        out[columns, rows] = pd
        return out
    if target_form == "packed":
        return packed_from_condensed(pd, n)
    out = np.empty(pd.size + 1)
    out[0] = 0.0
    out[1:] = pd
    return out


def _condensed_of_form(fname: str, D: np.ndarray, form: str) -> tuple[np.ndarray, int]:
    """The condensed vector and n of dissimilarities D held in FORM (layout checks only)."""
    if form in ("pdist", "condensed"):
        if D.ndim > 1 and not (D.ndim == 2 and 1 in D.shape) and D.size:
            refuse(fname, "badDissimilarities", f"{fname}: a '{form}' input must be a vector; got a {D.shape} array.")
        return check_dissimilarities(fname, D.reshape(-1), False)
    if form == "square":
        if D.ndim != 2 or D.shape[0] != D.shape[1]:
            refuse(fname, "badDissimilarities",
                   f"{fname}: a 'square' input must be an n-by-n matrix; got a {D.shape} array.")
        if D.shape == (1, 1):
            if D[0, 0] != 0:
                refuse(fname, "nonzeroDiagonal", f"{fname}: a square dissimilarity matrix must have a zero diagonal.")
            return np.zeros(0), 1
        if D.size == 0:
            return np.zeros(0), 0
        return check_dissimilarities(fname, D, False)
    if D.ndim > 1 and not (D.ndim == 2 and 1 in D.shape) or D.size == 0:
        refuse(fname, "badDissimilarities",
               f"{fname}: a '{form}' input must be a vector of 1 + n*(n-1)/2 values; got a {D.shape} array.")
    flat = D.reshape(-1)
    n = pair_count_objects(fname, flat.size - 1, f"the '{form}' vector without its leading 0")
    if flat[0] != 0:
        refuse(fname, "badLeadingSlot",
               f"{fname}: the first value of a '{form}' vector (the self-dissimilarity) must be 0.")
    if form == "packed":
        return condensed_from_packed_pairs(flat[1:], n), n
    return np.array(flat[1:]), n


# ---------------------------------------------------------------------------------------------
# Distances of numeric data

_DISTANCE_NAMES = ("euclidean", "squaredeuclidean", "sqeuclidean", "seuclidean", "cityblock", "manhattan",
                   "minkowski", "chebychev", "chebyshev", "cosine", "correlation", "spearman", "mahalanobis",
                   "hamming", "jaccard")
_DISTANCE_CODES = (1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8, 9, 10, 11, 12)
_CODE_NAMES = ("euclidean", "squaredeuclidean", "seuclidean", "cityblock", "minkowski", "chebychev", "cosine",
               "correlation", "spearman", "mahalanobis", "hamming", "jaccard")


@dataclass(frozen=True)
class _Metric:
    code: int
    parameter: np.ndarray | None
    function: Callable[..., Any] | None
    name: str


def distance_metric(caller: str, distance: Any, parameter: Any, p: int) -> _Metric:
    """The pairdist code and checked parameter of DISTANCE: a name, a (name, parameter) pair or a
    callable; refusals badDistance and badParameter."""
    if isinstance(distance, tuple) and len(distance) == 2 and text_choice(distance[0], _DISTANCE_NAMES):
        distance, parameter = distance
    if callable(distance):
        if parameter is not None:
            refuse(caller, "badParameter", f"{caller}: a distance function takes no parameter.")
        return _Metric(0, None, distance, "function")
    name = text_choice(distance, _DISTANCE_NAMES)
    if name is None:
        refuse(caller, "badDistance",
               f"{caller}: the distance must be a name of pdist ('euclidean', 'cityblock', 'cosine', ...), a "
               f"function or (NAME, PARAMETER); got {describe(distance)}.")
    code = _DISTANCE_CODES[_DISTANCE_NAMES.index(name)]
    if parameter is None:
        return _Metric(code, None, None, name)
    value = np.asarray(parameter) if not isinstance(parameter, str) else np.asarray(None, dtype=object)
    numeric = value.dtype.kind in "biuf"
    if code == 5:
        ok = numeric and value.size == 1 and float(value.reshape(-1)[0]) > 0
        text = "the Minkowski exponent must be one number above 0 (Inf for Chebychev's distance)"
    elif code == 3:
        ok = numeric and value.size == p and value.ndim <= 2 and (value.ndim < 2 or 1 in value.shape)
        text = f"the scales of 'seuclidean' must be {p} real numbers, one a column"
    elif code == 10:
        ok = numeric and value.shape == (p, p)
        text = f"the covariance of 'mahalanobis' must be a real {p}-by-{p} matrix"
    else:
        ok = False
        text = f"'{name}' takes no parameter"
    if not ok:
        refuse(caller, "badParameter", f"{caller}: {text}.")
    return _Metric(code, np.array(value, dtype=np.float64, order="F"), None, name)


def _module_parameter(metric: _Metric) -> np.ndarray:
    """The parameter as pairdist takes it (2-D; empty for the metric's default)."""
    if metric.parameter is None:
        return np.zeros((0, 0))
    if metric.code == 10:
        return metric.parameter
    return metric.parameter.reshape(1, -1)


def _function_distances(caller: str, X: np.ndarray, f: Callable[..., Any]) -> np.ndarray:
    """pdist's use of a distance function: F(row i, the rows after it) for each row i < n - 1."""
    n = X.shape[0]
    d = np.zeros(n * (n - 1) // 2)
    at = 0
    for i in range(n - 1):
        m = n - i - 1
        try:
            v = f(X[i].copy(), X[i + 1:].copy())
        except Exception as err:  # the user's function: any failure is reported as the layer's refusal
            text = str(err).split("\n", 1)[0]
            if len(text) > 120:
                text = text[:117] + "..."
            refuse(caller, "badDistanceFunction", f"{caller}: the distance function failed on row {i}: {text}")
        values = np.asarray(v) if not isinstance(v, str) else np.asarray(None, dtype=object)
        if values.dtype.kind not in "biuf" or values.size != m or (values.ndim == 2 and values.shape[1] != 1 and m > 1) \
           or values.ndim > 2:
            refuse(caller, "badDistanceFunction",
                   f"{caller}: the distance function must return {m} real numbers (a 1-D array or an {m}-by-1 "
                   f"column) for row {i}; got {describe(v)}.")
        d[at:at + m] = values.reshape(-1)
        at += m
    return d


def pairwise_distances(X: Any, distance: Any = "euclidean", parameter: Any = None, *,
                       standardize: Any = False, return_standardization: bool = False,
                       threads: int = 0) -> Any:
    """Distances between the rows of a data matrix by any usual metric, as pdist gives them.

    Parameters
    ----------
    X : array_like of shape (n, p)
        Real numbers or booleans, objects in rows, any dtype, order or strides (read, never
        modified). NaN is allowed: a pair where either row holds one is NaN, as in pdist.
    distance : str, (str, parameter) or callable
        A name of MATLAB's or scipy's pdist (any case): 'euclidean' (default),
        'squaredeuclidean' or 'sqeuclidean', 'seuclidean' (each squared difference divided by
        the column's variance, or by S[k]**2 for a parameter S of p scales), 'cityblock' or
        'manhattan', 'minkowski' (parameter the exponent, default 2), 'chebychev' or
        'chebyshev', 'cosine', 'correlation', 'spearman', 'mahalanobis' (parameter the
        covariance, default that of the rows without NaN), 'hamming', 'jaccard'. Or a callable
        ``f(xi, XJ)``, as MATLAB's pdist calls a distance function: ``xi`` one row (shape (p,)),
        ``XJ`` the m rows after it (shape (m, p)), returning their m distances.
    parameter : optional
        For 'minkowski', 'seuclidean' and 'mahalanobis' only.
    standardize : {'zscore', 'range', 'robust', 'none'} or bool
        Standardise each column first, NaN left out of its statistics (see
        :func:`mexcluster.standardization`); Inf is then refused.
    return_standardization : bool
        Also return the :class:`Standardization` that was applied.
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    d : ndarray of shape (n*(n-1)/2,)
        The condensed vector, scipy's order (0,1), (0,2), ..., (n-2,n-1).
    standardization : Standardization
        Only with ``return_standardization=True``.

    Notes
    -----
    The named distances are computed by the pairdist module, in a fixed order of operations;
    they agree with ``scipy.spatial.distance.pdist`` bit for bit but for the default variances of
    'seuclidean' and for 'mahalanobis'. A callable is called once for each row i < n - 1.

    Raises
    ------
    ValueError or TypeError
        mexcluster:pairwise_distances:badData, badDistance, badParameter, badCovariance,
        badDistanceFunction, badStandardize, zeroScale, notFinite, overflow, inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import pairwise_distances
    >>> X = np.array([[0, 0], [3, 4], [6, 8]])
    >>> pairwise_distances(X)
    array([ 5., 10.,  5.])
    >>> pairwise_distances(X, "chebychev")
    array([4., 8., 4.])
    >>> pairwise_distances(X, "minkowski", 1)
    array([ 7., 14.,  7.])
    >>> pairwise_distances(X, lambda xi, XJ: np.abs(XJ - xi).sum(axis=1))
    array([ 7., 14.,  7.])
    """
    fname = "pairwise_distances"
    data = data_matrix(fname, X, finite=False)
    method = standardize_method(fname, standardize)
    metric = distance_metric(fname, distance, parameter, data.shape[1])
    record, data = _standardized_data(fname, data, method, threads)
    if metric.function is not None:
        d = _function_distances(fname, data, metric.function)
    else:
        d = _pairdist(fname, data, metric, threads)
    return (d, record) if return_standardization else d


def _pairdist(caller: str, data: np.ndarray, metric: _Metric, threads: int) -> np.ndarray:
    """The pairdist module's distances, its refusal of the covariance under the layer's name."""
    from . import _core

    with module_call(caller):
        try:
            (d,) = _core.pairdist(np.asfortranarray(data), float(metric.code), _module_parameter(metric),
                                  threads=threads)
        except Refusal as err:
            if err.identifier != "pairdist:notPositiveDefinite":
                raise
            refuse(caller, "badCovariance",
                   f"{caller}: the covariance (given, or that of the rows without NaN) must be symmetric and "
                   "positive definite.")
    return np.asarray(d, dtype=np.float64).reshape(-1)


def module_pairs(caller: str, data: np.ndarray, codes: Sequence[np.ndarray], metric: int,
                 threads: int) -> np.ndarray:
    """The mixdiss module's pairs of the rows of DATA, in the packed order (1,0), (2,0), (2,1), ..."""
    n, p = data.shape
    if n > MAX_OBJECTS:
        refuse(caller, "tooManyObjects",
               f"{caller}: {n} objects have {n * (n - 1) // 2} pairs; the dissimilarities of all pairs fit in one "
               f"array for at most {MAX_OBJECTS} objects.")
    rows = [np.asarray(c, dtype=np.float64).reshape(1, -1) for c in codes]
    (pairs,) = run_module(caller, "mixdiss", float(n), float(p), np.asfortranarray(data), *rows, float(metric),
                          threads=threads)
    return np.asarray(pairs, dtype=np.float64).reshape(-1)


def distances_in_range(caller: str, X: np.ndarray, metric: int, threads: int = 0,
                       packed: bool = True) -> tuple[np.ndarray, np.ndarray | None]:
    """Euclidean (1) or Manhattan (2) distances of the finite matrix X: the condensed vector, or
    when PACKED the modules' column alone (None in place of the condensed vector, which
    :class:`DissimilarityInput` makes from the column when it is read); data whose squares or sums could overflow or fall below the
    normal range are scaled by a power of two first and the distances scaled back (exact).

    The mixdiss module gives the pairs in the modules' order; without that order the pairdist
    module gives them in the condensed one, by the same operations (the sum of squared or absolute
    differences in column order, then the square root), so with the same bits."""
    n, p = X.shape
    if p == 0 and n > 1:
        refuse(caller, "noVariables",
               f"{caller}: the data have no variables ({n}-by-0); there is no distance between objects "
               "without variables.")
    e = safe_range_exponent(X, p)
    scaled = times_power_of_two(X, -e)
    if packed:
        codes = (np.zeros(p), np.ones(p), 4 * np.ones(p))
        pairs = module_pairs(caller, scaled, codes, metric, threads)
    else:
        if n > MAX_OBJECTS:
            module_pairs(caller, scaled, (), metric, threads)
        pairs = _pairdist(caller, scaled, _Metric(1 if metric == 1 else 4, None, None, ""), threads)
    if e != 0:
        with np.errstate(over="ignore"):
            pairs = times_power_of_two(pairs, e)
    if pairs.size and np.isinf(pairs.max()):    # finite data give no NaN: the largest value tells
        d = condensed_from_packed_pairs(pairs, n, threads) if packed else pairs
        i, j = pair_of_position(int(np.flatnonzero(np.isinf(d))[0]), n)
        refuse(caller, "overflow",
               f"{caller}: the distance of objects {i} and {j} is beyond the double range (above {REALMAX:g}).")
    if not packed:
        return pairs, None
    column = np.empty(pairs.size + 1)
    column[0] = 0.0
    column[1:] = pairs
    return None, column


def metric_of_distance(caller: str, distance: Any) -> int:
    """1 for 'euclidean', 2 for 'manhattan' or 'cityblock'; refusal badDistance otherwise."""
    name = text_choice(distance, ("euclidean", "manhattan", "cityblock"))
    if name is None:
        refuse(caller, "badDistance",
               f"{caller}: the distance must be 'euclidean', 'manhattan' or 'cityblock'; got {describe(distance)} "
               "(mexcluster.pairwise_distances takes every distance of pdist).")
    return 1 if name == "euclidean" else 2


def pairwise_dissimilarities(X: Any, distance: str = "euclidean", *, standardize: Any = False,
                             return_standardization: bool = False, threads: int = 0) -> Any:
    """Euclidean or Manhattan distances between the rows of a data matrix.

    Parameters
    ----------
    X : array_like of shape (n, p)
        Finite real numbers or booleans, objects in rows (NaN is refused here;
        :func:`mixed_dissimilarities` handles missing values).
    distance : {'euclidean', 'manhattan', 'cityblock'}
        For the other distances of pdist (cosine, correlation, Mahalanobis, ...) use
        :func:`pairwise_distances`, and :func:`convert_dissimilarities` for the modules' order.
    standardize : {'zscore', 'range', 'robust', 'none'} or bool
        Standardise each column first (:func:`mexcluster.standardization`).
    return_standardization : bool
        Also return the :class:`Standardization` that was applied.
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    d : ndarray of shape (n*(n-1)/2,)
        Condensed vector in scipy's order, computed by the mixdiss module: the square root of the
        sum over the variables, in column order, of squared differences, or the sum of absolute
        differences. Data so large or small that the squares would overflow or fall below the
        normal range are multiplied by a power of two first and the distances multiplied back
        (exact). A distance beyond the double range is refused, naming its pair.
    standardization : Standardization
        Only with ``return_standardization=True``.

    Raises
    ------
    ValueError or TypeError
        mexcluster:pairwise_dissimilarities:badData, notFinite, badDistance, badStandardize,
        zeroScale, noVariables, overflow, inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import pairwise_dissimilarities
    >>> X = np.array([[0.0, 0.0], [3.0, 4.0], [6.0, 8.0]])
    >>> pairwise_dissimilarities(X)
    array([ 5., 10.,  5.])
    >>> pairwise_dissimilarities(X, "manhattan")
    array([ 7., 14.,  7.])
    >>> pairwise_dissimilarities(1e300 * np.array([[0.0, 0.0], [1.0, 1.0]]))
    array([1.41421356e+300])
    """
    fname = "pairwise_dissimilarities"
    data = data_matrix(fname, X, finite=True)
    metric = metric_of_distance(fname, distance)
    method = standardize_method(fname, standardize)
    record, data = _standardized_data(fname, data, method, threads)
    d, _ = distances_in_range(fname, data, metric, threads, packed=False)
    return (d, record) if return_standardization else d


# ---------------------------------------------------------------------------------------------
# Gower's coefficient of mixed data

_TYPE_NAMES = ("numeric", "nominal", "symmetric", "asymmetric", "ordinal")
_TYPE_CODES = (3, 2, 2, 1, 3)


@dataclass(frozen=True)
class MixedVariables:
    """Scaled data and variable codes for a mixed-mode call of the mixdiss module.

    Attributes
    ----------
    data : ndarray of shape (n, p)
        Numeric columns (and the scaled ranks of ordinal ones) divided by their range (unchanged
        when the range is 0 or undefined), each missing value replaced by its column's code.
    missing_code : ndarray of shape (p,)
        Per column a value it does not hold: -1 for binary columns and columns without values,
        otherwise one less than the smallest value (-inf when subtracting 1 changes nothing).
    missing_flag : ndarray of shape (p,)
        1 for a column without missing values, -1 for one with missing values.
    variable_type : ndarray of shape (p,)
        The module's codes: 3 numeric and ordinal, 2 nominal and symmetric binary, 1 asymmetric
        binary.
    range : ndarray of shape (p,)
        The range of each numeric column (of the scaled ranks for an ordinal one), NaN for the
        others and for a numeric column without values; inf for a range beyond the double range,
        where the column is divided by it all the same (its halves by the halved range).
    types : tuple of str
        The type of each variable.
    """

    data: np.ndarray
    missing_code: np.ndarray
    missing_flag: np.ndarray
    variable_type: np.ndarray
    range: np.ndarray
    types: tuple[str, ...]


def _scaled_ranks(values: np.ndarray) -> np.ndarray:
    """The ranks r of VALUES (ties given the mean of their places), then (r - 1)/(max r - 1);
    0 for a single distinct value."""
    distinct, inverse, counts = np.unique(values, return_inverse=True, return_counts=True)
    last = np.cumsum(counts)
    first = last - counts + 1
    r = ((first + last) / 2)[inverse]
    top = r.max() if r.size else 1.0
    if top > 1:
        return (r - 1) / (top - 1)
    return np.zeros(values.size)


def _divided_by_range(column: np.ndarray) -> tuple[np.ndarray, float]:
    """COLUMN divided by the range of its non-NaN values (halved where the range overflows)."""
    held = column[~np.isnan(column)]
    if held.size == 0:
        return column, float("nan")
    low, high = float(held.min()), float(held.max())
    spread = high - low
    if np.isinf(spread):
        return (column / 2) / (high / 2 - low / 2), spread
    if spread > 0:
        return column / spread, spread
    return column, spread


def _type_names(caller: str, types: Any, p: int) -> tuple[str, ...]:
    """One name for every variable, or P names, in lower case; refusal badTypes."""
    if isinstance(types, str):
        names = [types] * p
    elif isinstance(types, (list, tuple, np.ndarray)) and all(isinstance(t, str) for t in types):
        names = list(types)
    else:
        names = None
    if names is None or len(names) != p:
        refuse(caller, "badTypes", f"{caller}: types must be one name or a list of {p} names (one per column).")
    names = [name.lower() for name in names]
    for v, name in enumerate(names):
        if name not in _TYPE_NAMES:
            refuse(caller, "badTypes",
                   f"{caller}: variable {v} has type {describe(name)}; expected 'numeric', 'ordinal', 'nominal', "
                   "'symmetric' or 'asymmetric'.")
    return tuple(names)


def mixed_variables(caller: str, X: np.ndarray, types: Sequence[str]) -> MixedVariables:
    """The work of :func:`prepare_mixed_variables` on the float matrix X with checked TYPES."""
    if np.isinf(X).any():
        refuse(caller, "notFinite", f"{caller}: data must not hold Inf (NaN marks a missing value).")
    n, p = X.shape
    data = np.array(X, dtype=np.float64, order="F")
    missing_code = np.zeros(p)
    missing_flag = np.ones(p)
    variable_type = np.zeros(p)
    ranges = np.full(p, np.nan)
    for v, name in enumerate(types):
        which = _TYPE_NAMES.index(name)
        variable_type[v] = _TYPE_CODES[which]
        column = data[:, v].copy()
        missing = np.isnan(column)
        held = column[~missing]
        if name in ("symmetric", "asymmetric") and ((held != 0) & (held != 1)).any():
            refuse(caller, "notBinary",
                   f"{caller}: variable {v} is binary ({name}) but holds values other than 0, 1 and NaN.")
        if name == "ordinal":
            column[~missing] = _scaled_ranks(held)
        if name in ("numeric", "ordinal"):
            column, ranges[v] = _divided_by_range(column)
            held = column[~missing]
        if held.size == 0 or name in ("symmetric", "asymmetric"):
            code = -1.0
        else:
            code = float(held.min()) - 1
            if code == float(held.min()):
                code = -np.inf
        column[missing] = code
        data[:, v] = column
        missing_code[v] = code
        if missing.any():
            missing_flag[v] = -1.0
    for array in (data, missing_code, missing_flag, variable_type, ranges):
        array.setflags(write=False)
    return MixedVariables(data, missing_code, missing_flag, variable_type, ranges, tuple(types))


def _is_frame(X: Any) -> bool:
    """Whether X is a pandas DataFrame (pandas imported only when X may be one)."""
    return type(X).__module__.startswith("pandas") and hasattr(X, "columns") and hasattr(X, "dtypes")


def _inferred_type(column: Any) -> str | None:
    """The Gower type a DataFrame column's dtype implies, or None where it implies none."""
    import pandas as pd

    dtype = column.dtype
    if isinstance(dtype, pd.CategoricalDtype):
        return "ordinal" if dtype.ordered else "nominal"
    if pd.api.types.is_bool_dtype(dtype):
        return "symmetric"
    if pd.api.types.is_numeric_dtype(dtype) and not pd.api.types.is_complex_dtype(dtype):
        return "numeric"
    if pd.api.types.is_string_dtype(dtype) or dtype == object:
        held = pd.api.types.infer_dtype(column, skipna=True)
        if held == "boolean":
            return "symmetric"
        if held in ("floating", "integer", "mixed-integer-float", "decimal"):
            return "numeric"
        return "nominal"
    return None


def _frame_types(caller: str, frame: Any, types: Any) -> tuple[str, ...]:
    """The type of every column of FRAME: inferred from its dtype, TYPES overriding (one name,
    a list of one name per column, or a dict of column names and types)."""
    columns = list(frame.columns)
    if types is not None and not isinstance(types, dict):
        return _type_names(caller, types, len(columns))
    given = dict(types or {})
    unknown = [key for key in given if key not in columns]
    if unknown:
        refuse(caller, "badTypes", f"{caller}: types names {describe(unknown[0])}, which is no column of the data.")
    names = []
    for name in columns:
        kind = given[name] if name in given else _inferred_type(frame[name])
        if kind is None:
            refuse(caller, "badData",
                   f"{caller}: column {describe(str(name))} has dtype {frame[name].dtype}, which implies no "
                   "variable type; convert it or give its type in types=.", type_error=True)
        names.append(kind)
    return _type_names(caller, names, len(columns))


def _frame_column_values(caller: str, column: Any, kind: str) -> np.ndarray:
    """The float values a DataFrame COLUMN of type KIND enters Gower's coefficient with; NaN, None
    and pd.NA become NaN."""
    import pandas as pd

    dtype = column.dtype
    missing = column.isna().to_numpy()
    if kind == "nominal" or (kind == "ordinal" and not pd.api.types.is_numeric_dtype(dtype)):
        if isinstance(dtype, pd.CategoricalDtype):
            codes = column.cat.codes.to_numpy().astype(np.float64)
        else:
            codes = pd.factorize(column.to_numpy(dtype=object), sort=kind == "ordinal")[0].astype(np.float64)
        codes[missing] = np.nan
        return codes
    values = column.astype(object).to_numpy() if isinstance(dtype, pd.CategoricalDtype) else column.to_numpy()
    if values.dtype.kind in "iu" and values.dtype.itemsize == 8:
        return exact_float(caller, values)
    out = np.full(values.shape, np.nan)
    try:
        out[~missing] = np.asarray(values[~missing], dtype=np.float64)
    except (TypeError, ValueError):
        refuse(caller, "badData",
               f"{caller}: column {describe(str(column.name))} holds values that are not numbers, so it cannot be "
               f"'{kind}'.", type_error=True)
    return out


def mixed_data(caller: str, X: Any, types: Any) -> tuple[np.ndarray, tuple[str, ...]]:
    """The float matrix and the types of mixed data X: a DataFrame (types inferred, TYPES
    overriding) or an array with TYPES."""
    if _is_frame(X):
        names = _frame_types(caller, X, types)
        data = np.empty((X.shape[0], X.shape[1]), order="F")
        for v, (name, kind) in enumerate(zip(X.columns, names)):
            data[:, v] = _frame_column_values(caller, X[name], kind)
        return data, names
    data = numeric_array(caller, X, "badData",
                         "data must be a real numeric n-by-p matrix (objects in rows, NaN for missing) or a DataFrame")
    if data.ndim != 2:
        refuse(caller, "badData",
               f"{caller}: data must be a real numeric n-by-p matrix (objects in rows, NaN for missing) or a "
               f"DataFrame; got {describe(data)}.")
    if types is None:
        refuse(caller, "badTypes", f"{caller}: give the data X and the types of its variables.")
    return data, _type_names(caller, types, data.shape[1])


def prepare_mixed_variables(X: Any, types: Any = None) -> MixedVariables:
    """Scaled data and variable codes for Gower dissimilarities.

    Turns data with missing values, and a type for each variable, into the inputs of a mixed-mode
    call of the mixdiss module, so that the module computes the general coefficient of Gower
    (1971): the mean, over the variables usable for a pair, of per-variable dissimilarities in
    [0, 1]: 'numeric' |x_i - x_j| / R, R the range of the non-missing values (0 for a range of
    0; the module forms |x_i/R - x_j/R|, which may differ from |x_i - x_j|/R in the last bit);
    'ordinal' replaced by its ranks r (ties by mean rank) scaled to (r - 1)/(max r - 1), then
    numeric; 'nominal' 0 when equal, 1 otherwise; 'symmetric' binary as nominal; 'asymmetric'
    binary 0-1 counts 1, 1-1 counts 0 and a 0-0 pair is not counted. A variable is usable for a
    pair when neither value is missing.

    Parameters
    ----------
    X : array_like of shape (n, p) or pandas.DataFrame
        An array of real numbers (NaN missing; binary columns 0, 1 and NaN only), or a
        DataFrame whose column types follow from their dtypes: float and integer (numpy's and
        pandas' nullable ones, and object columns holding numbers alone, as a column of
        numbers with None or pd.NA is held) 'numeric'; bool (numpy's, pandas' nullable
        'boolean', or an object column of True and False) 'symmetric' binary (both agreements
        count; give 'asymmetric' in ``types`` for presence/absence data, where a False-False
        pair is not counted); an ordered categorical 'ordinal' (in the order of its
        categories); an unordered categorical, string and other object columns 'nominal'.
        NaN, None and pd.NA are missing.
    types : str, list of str or dict, optional
        'numeric', 'ordinal', 'nominal', 'symmetric' or 'asymmetric' (any case): one name for
        every variable or one per column; for a DataFrame also a dict of column names and types
        that overrides the inferred types of those columns. Required for an array.

    Returns
    -------
    MixedVariables

    Raises
    ------
    ValueError or TypeError
        mexcluster:prepare_mixed_variables:badData, notFinite (Inf), badTypes, notBinary,
        inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import prepare_mixed_variables
    >>> X = np.array([[1, 0, 2.5], [0, np.nan, 3.0], [1, 1, 0.5]])
    >>> prep = prepare_mixed_variables(X, ["asymmetric", "nominal", "numeric"])
    >>> prep.variable_type, prep.missing_flag
    (array([1., 2., 3.]), array([ 1., -1.,  1.]))
    >>> prep.data[:, 2]
    array([1. , 1.2, 0.2])
    """
    fname = "prepare_mixed_variables"
    data, names = mixed_data(fname, X, types)
    return mixed_variables(fname, data, names)


def _checked_weights(caller: str, weights: Any, p: int) -> np.ndarray:
    """P finite, non-negative weights, not all 0, of finite sum; refusal badWeights."""
    w = np.asarray(weights) if not isinstance(weights, str) else np.asarray(None, dtype=object)
    ok = w.dtype.kind in "biuf" and w.size == p and (w.ndim <= 1 or (w.ndim == 2 and 1 in w.shape))
    if ok:
        w = np.asarray(w, dtype=np.float64).reshape(-1)
        ok = bool(np.isfinite(w).all() and (w >= 0).all() and (w > 0).any() and np.isfinite(w.sum()))
    if not ok:
        refuse(caller, "badWeights",
               f"{caller}: 'Weights' must be {p} finite, non-negative numbers (one per variable), not all 0, of "
               f"finite sum; got {describe(weights)}.")
    return w


def gower_pairs(caller: str, prep: MixedVariables, weights: np.ndarray | None,
                threads: int = 0) -> np.ndarray:
    """Gower's coefficient of every pair in the packed order, weighted when WEIGHTS is given; a
    pair without a usable variable is refused (noCommonVariable)."""
    n, p = prep.data.shape
    if weights is None:
        pairs = module_pairs(caller, prep.data, (prep.missing_code, prep.missing_flag, prep.variable_type), 1,
                             threads)
        bad = np.flatnonzero(pairs < 0)
        why = "every variable is missing for one of them, or asymmetric binary and 0 for both"
        text = "have no variable in common"
    else:
        if n > MAX_OBJECTS:
            module_pairs(caller, prep.data, (), 1, threads)
        numerator = np.zeros(n * (n - 1) // 2)
        denominator = np.zeros(n * (n - 1) // 2)
        for v in range(p):
            codes = (prep.missing_code[v:v + 1], prep.missing_flag[v:v + 1], prep.variable_type[v:v + 1])
            terms = module_pairs(caller, prep.data[:, v:v + 1], codes, 1, threads)
            usable = terms >= 0
            numerator[usable] = numerator[usable] + weights[v] * terms[usable]
            denominator[usable] = denominator[usable] + weights[v]
        with np.errstate(invalid="ignore"):
            pairs = numerator / denominator
        bad = np.flatnonzero(np.isnan(pairs))
        why = "each is missing for one of them, asymmetric binary and 0 for both, or weighted 0"
        text = "have no variable of positive weight in common"
    if bad.size:
        d = condensed_from_packed_pairs((np.isnan(pairs) | (pairs < 0)).astype(np.float64), n)
        i, j = pair_of_position(int(np.flatnonzero(d)[0]), n)
        refuse(caller, "noCommonVariable",
               f"{caller}: objects {i} and {j} {text} ({why}); their dissimilarity is undefined.")
    return pairs


def gower(caller: str, X: Any, types: Any, weights: Any = None, threads: int = 0) -> tuple[np.ndarray, np.ndarray]:
    """The condensed vector and the packed column of Gower's coefficient of X, refusals under CALLER."""
    data, names = mixed_data(caller, X, types)
    prep = mixed_variables(caller, data, names)
    w = None if weights is None else _checked_weights(caller, weights, data.shape[1])
    pairs = gower_pairs(caller, prep, w, threads)
    packed = np.empty(pairs.size + 1)
    packed[0] = 0.0
    packed[1:] = pairs
    return condensed_from_packed_pairs(pairs, data.shape[0], threads), packed


def mixed_dissimilarities(X: Any, types: Any = None, weights: Any = None, *, threads: int = 0) -> np.ndarray:
    """Gower dissimilarities of mixed data with missing values.

    The general coefficient of Gower (1971) of every pair of rows: the mean, over the variables
    usable for the pair (neither value missing, and for an asymmetric binary variable not both
    0), of per-variable dissimilarities in [0, 1] (see :func:`prepare_mixed_variables`).
    With ``weights``, Gower's weighted form d_ij = sum_v w_v delta_ijv d_ijv / sum_v w_v delta_ijv:
    both sums start from 0 and add the usable variables in increasing v, each w_v*d_ijv rounded
    once, d_ijv the module's term of variable v alone. Weights of 1 give the unweighted values bit
    for bit; a weight of 0 leaves a variable out.

    Parameters
    ----------
    X : array_like of shape (n, p) or pandas.DataFrame
        As for :func:`prepare_mixed_variables` (a DataFrame's types follow from its dtypes).
    types : str, list of str or dict, optional
        As for :func:`prepare_mixed_variables`; required for an array.
    weights : array_like of shape (p,), optional
        Finite, non-negative, not all 0.
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    ndarray of shape (n*(n-1)/2,)
        The condensed vector (scipy's order), values in [0, 1].

    Raises
    ------
    ValueError or TypeError
        mexcluster:mixed_dissimilarities:badData, notFinite, badTypes, notBinary,
        inexactConversion, badWeights, noCommonVariable (some pair has no usable variable; the
        message names the first, 0-based).

    Examples
    --------
    >>> import numpy as np
    >>> import pandas as pd
    >>> from mexcluster import mixed_dissimilarities
    >>> X = np.array([[1, 0, 2.5], [0, np.nan, 3.0], [1, 1, 0.5], [1, 1, np.nan]])
    >>> mixed_dissimilarities(X, ["asymmetric", "nominal", "numeric"]).round(4)
    array([0.6, 0.6, 0.5, 1. , 1. , 0. ])
    >>> frame = pd.DataFrame({"smoker": [True, False, None, False],
    ...                       "colour": ["red", "blue", "red", "blue"],
    ...                       "height": [1.5, 1.8, pd.NA, 1.6]})
    >>> mixed_dissimilarities(frame).round(4)
    array([1.    , 0.    , 0.7778, 1.    , 0.2222, 1.    ])
    """
    fname = "mixed_dissimilarities"
    return gower(fname, X, types, weights, threads)[0]


# ---------------------------------------------------------------------------------------------
# The input of the clustering functions


@dataclass(frozen=True)
class DataSource:
    """How a clustering of data runs: on the packed dissimilarities or from the data.

    Attributes
    ----------
    path : str
        'packed' (the n(n-1)/2 dissimilarities computed first) or 'data' (each computed from the
        data when a module needs it).
    why : str
        Which path runs and why, in words.
    data : ndarray of shape (n, p) or None
        On the data path, the data as the modules take them.
    codes : tuple of three ndarrays
        On the data path the missing codes, missing flags and variable types of the mixdiss rule.
    metric : int
        1 Euclidean, 2 Manhattan.
    exponent : int
        The data were multiplied by 2^-exponent, as for the packed path's mixdiss call;
        dissimilarities computed from them are multiplied back by 2^exponent.
    """

    path: str = "packed"
    why: str = ""
    data: np.ndarray | None = None
    codes: tuple[np.ndarray, ...] = ()
    metric: int = 1
    exponent: int = 0


def available_memory() -> float:
    """The memory the machine has free for a new array, in bytes (MemAvailable of /proc/meminfo,
    else the operating system's count of available pages), or NaN when unknown."""
    import os
    import re

    try:
        with open("/proc/meminfo") as meminfo:
            found = re.search(r"MemAvailable:\s*(\d+)\s*kB", meminfo.read())
        if found:
            return 1024.0 * float(found.group(1))
    except OSError:
        pass
    try:
        return float(os.sysconf("SC_AVPHYS_PAGES") * os.sysconf("SC_PAGE_SIZE"))
    except (AttributeError, ValueError, OSError):
        return float("nan")


def _byte_text(count: float) -> str:
    """Bytes in the largest of kB, MB, GB, TB that keeps a number of at least 1."""
    units = ("bytes", "kB", "MB", "GB", "TB")
    u = 0
    while u < len(units) - 1 and count >= 1000:
        count = count / 1000
        u += 1
    return "%.3g %s" % (count, units[u])


def choose_path(caller: str, requested: str, n: int, available: float, from_data: bool,
                not_from_data: str) -> tuple[str, str]:
    """Whether a clustering of N objects runs on the packed dissimilarities or from the data.

    'auto' takes the packed path when N <= 65536 and the 8*n(n-1)/2 bytes of one copy of the
    dissimilarities are at most a quarter of AVAILABLE (about three copies are held at once;
    with AVAILABLE unknown only the object count decides), otherwise the path from the data;
    'packed' and 'data' force a path. Refusals: tooManyObjects, badPath."""
    pair_bytes = 8 * n * (n - 1) / 2
    fits_array = n <= MAX_OBJECTS
    fits_memory = bool(np.isnan(available)) or pair_bytes <= available / 4
    if requested == "data":
        if not from_data:
            refuse(caller, "badPath", f"{caller}: 'Path', 'data' is not available here: {not_from_data}.")
        return "data", "asked for ('Path', 'data')"
    works = ("without 'Path' the dissimilarities are computed from the data." if from_data
             else f"{not_from_data}; mexcluster.sampled_medoid_clustering needs no pairs.")
    if requested == "packed" or (fits_array and fits_memory):
        if not fits_array:
            refuse(caller, "tooManyObjects",
                   f"{caller}: {n} objects; the dissimilarities of all pairs fit in one array for at most "
                   f"{MAX_OBJECTS}, so 'Path', 'packed' cannot run; {works}")
        if requested == "packed":
            return "packed", "asked for ('Path', 'packed')"
        return "packed", f"{n} objects: their dissimilarities fit in memory"
    if fits_array:
        reason = (f"{n} objects: their {_byte_text(pair_bytes)} of dissimilarities, held about three times, exceed "
                  f"the {_byte_text(available)} of memory available")
    else:
        reason = f"{n} objects: more than the {MAX_OBJECTS} whose dissimilarities fit in one array"
    if not from_data:
        refuse(caller, "tooManyObjects", f"{caller}: {reason}; {works}")
    return "data", reason


def _requested_path(caller: str, path: Any, path_rule: Any) -> str | None:
    """The 'Path' asked for ('auto' by default) when the caller has a path rule; None without one."""
    if path_rule is None:
        if path is not None:
            refuse(caller, "badOption", f"{caller}: unknown option 'Path': {caller} has no path from the data.")
        return None
    if path is None:
        return "auto"
    name = text_choice(path, ("auto", "packed", "data"))
    if name is None:
        refuse(caller, "badPath", f"{caller}: 'Path' must be 'auto', 'packed' or 'data'; got {describe(path)}.")
    return name


def _path_of(caller: str, requested: str | None, n: int, from_data: bool, why_not: str) -> DataSource:
    """The path of N objects: the packed one (at most 65536 objects) without a path rule."""
    if requested is None:
        _refuse_sizes(caller, (n,))
        return DataSource()
    path, why = choose_path(caller, requested, n, available_memory(), from_data, why_not)
    return DataSource(path, why)


@dataclass(frozen=True)
class DissimilarityInput:
    """The dissimilarities a clustering function works on, as :func:`input_dissimilarities` read them.

    Attributes
    ----------
    d : ndarray of shape (n*(n-1)/2,) or None
        Condensed vector, scipy's order (None on the path from the data).
    n : int
        The number of objects.
    form : str
        'data' or 'dissimilarities'.
    packed : ndarray of shape (1 + n*(n-1)/2,) or None
        The same values in the modules' order: a leading 0, then (1,0), (2,0), (2,1), ... (None
        on the path from the data).
    standardization : Standardization
        What ``standardize=`` did (method 'none' for dissimilarities and Gower's coefficient).
    data : ndarray of shape (n, p) or None
        The data the distances were computed from, as float64 and standardised when asked (for
        Gower's coefficient the matrix before its scaling); None for dissimilarities.
    types : tuple of str or None
        The variable types of Gower's coefficient; None otherwise.
    source : DataSource or None
        With a ``path_rule``, the path the call runs on; None without one.
    """

    condensed: np.ndarray | None
    n: int
    form: str
    packed: np.ndarray | None
    standardization: Standardization
    data: np.ndarray | None = None
    types: tuple[str, ...] | None = None
    source: DataSource | None = None

    @property
    def d(self) -> np.ndarray | None:
        """The condensed vector; made from ``packed`` when first read (a function that works on
        the modules' order alone never pays for the conversion)."""
        if self.condensed is None and self.packed is not None:
            object.__setattr__(self, "condensed", condensed_from_packed_pairs(self.packed[1:], self.n))
        return self.condensed


def input_dissimilarities(caller: str, X: Any = None, *, dissimilarities: Any = None, distance: Any = None,
                          types: Any = None, weights: Any = None, standardize: Any = False, path: Any = None,
                          path_rule: Callable[[], tuple[bool, str]] | None = None,
                          threads: int = 0) -> DissimilarityInput:
    """Dissimilarities from any input form of the clustering functions.

    The one reader of "data or dissimilarities" that every clustering function uses: the function
    passes its own name and what its user gave. The input is one of

    - ``X`` a data matrix (2-D array, objects in rows): Euclidean distances unless ``distance=``
      names another of :func:`pairwise_distances` (a name of MATLAB's or scipy's pdist,
      'manhattan' too, a (name, parameter) pair or a callable ``f(xi, XJ)``); with ``types=``
      the Gower dissimilarities of mixed data, NaN missing (``weights=`` Gower's weighted form).
      A square matrix is data too; when it is symmetric, non-negative with a zero diagonal, as
      dissimilarities are, a ``MexclusterWarning`` (mexcluster:CALLER:looksLikeDissimilarities)
      says how to pass it as dissimilarities.
    - ``X`` a pandas DataFrame: Gower dissimilarities with the types its dtypes imply (see
      :func:`prepare_mixed_variables`; ``types=`` overrides) when ``types=`` is given or a column
      is not numeric; a DataFrame of numeric columns alone is a data matrix as above.
    - ``X`` a 1-D array: a condensed vector of n*(n-1)/2 values (scipy's pdist output, as
      ``scipy.cluster.hierarchy.linkage`` reads a 1-D input); data of one variable is a column,
      ``x.reshape(-1, 1)``.
    - ``dissimilarities=`` a condensed vector or a square symmetric matrix with zero diagonal
      (``X`` then None).

    Parameters
    ----------
    caller : str
        The name of the calling function: refusals carry mexcluster:CALLER:REASON.
    X, dissimilarities, distance, types, weights, standardize
        As above. ``standardize`` ('zscore' or True, 'range', 'robust', 'none' or False, as for
        :func:`mexcluster.standardization`) goes with a data matrix only: Gower's coefficient
        divides each numeric variable by its range itself, and dissimilarities have no columns.
    path, path_rule
        For a caller with a module that works from the data: ``path_rule()`` returns
        ``(from_data, why_not)``, whether the caller's method has such a module and, when it has
        none, why not; ``path`` is the user's 'Path' ('auto', the default, 'packed' or 'data';
        :func:`choose_path` decides 'auto'). The path from the data exists for Euclidean and
        Manhattan distances of numeric data (after any standardisation) and for Gower's
        coefficient without weights other than 1, never for dissimilarities; on it ``d`` and
        ``packed`` are None and ``source`` holds the data as the modules take them. Without a
        path rule ``path`` is refused (badOption) and data of more than 65536 objects too
        (tooManyObjects).
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    DissimilarityInput
        ``d``, ``n``, ``form``, ``packed``, ``standardization``, ``data``, ``types``, ``source``.

    Raises
    ------
    ValueError or TypeError
        mexcluster:CALLER:REASON: missingInput, badData, notFinite (NaN or Inf in data or
        dissimilarities), noVariables, overflow, inexactConversion, negative, badLength,
        notSymmetric, nonzeroDiagonal, badDissimilarities, badDistance, badParameter,
        badCovariance, badDistanceFunction, distanceWithDissimilarities, badStandardize,
        zeroScale, tooManyObjects (more than 65536 objects without a path from the data), badPath
        (a 'Path' that is none of the three, or 'data' where there is none), outOfMemory, badOption
        (both data and
        dissimilarities, 'Types' with 'Distance' or dissimilarities, 'Weights' without 'Types',
        'Standardize' with 'Types' or dissimilarities), and with types those of
        :func:`mixed_dissimilarities`; a CALLER that is no identifier gives
        mexcluster:input_dissimilarities:badCaller.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import input_dissimilarities
    >>> given = input_dissimilarities("medoid_clustering", dissimilarities=np.array([1.0, 2.0, 3.0]))
    >>> given.d, given.n, given.form, given.packed
    (array([1., 2., 3.]), 3, 'dissimilarities', array([0., 1., 2., 3.]))
    >>> input_dissimilarities("medoid_clustering", np.array([[0, 0], [3, 4], [6, 8]])).d
    array([ 5., 10.,  5.])
    >>> source = input_dissimilarities("medoid_clustering", np.array([[0, 0], [3, 4], [6, 8]]), path="data",
    ...                                path_rule=lambda: (True, "")).source
    >>> source.path, source.why, source.metric
    ('data', "asked for ('Path', 'data')", 1)
    """
    if not isinstance(caller, str) or not caller.isidentifier():
        refuse("input_dissimilarities", "badCaller",
               "input_dissimilarities: CALLER must be the name of the calling function, followed by its arguments.")
    frame = _is_frame(X)
    haveD = dissimilarities is not None
    if X is None and not haveD:
        refuse(caller, "missingInput", f"{caller}: give a data matrix X (objects in rows) or dissimilarities=.")
    if X is not None and haveD:
        refuse(caller, "badOption", f"{caller}: give either a data matrix or dissimilarities=, not both.")
    if X is not None and not frame:
        X, haveD, dissimilarities = _condensed_in_place_of_data(X, haveD, dissimilarities)
    requested = _requested_path(caller, path, path_rule)
    gowerData = types is not None or (frame and _has_non_numeric_column(X))
    _refuse_option_mix(caller, haveD, gowerData, distance is not None, weights is not None)
    method = standardize_method(caller, standardize)
    if method != "none" and (gowerData or haveD):
        refuse(caller, "badOption",
               f"{caller}: 'Standardize' applies to a data matrix of numeric variables, not to dissimilarities "
               "nor to Gower's coefficient ('Types'), which divides each numeric variable by its range itself.")
    none = column_standardization(caller, np.zeros((0, 0)), "none")
    if gowerData:
        return _gower_input(caller, X, types, weights, none, requested, path_rule, threads)
    if haveD:
        if distance is not None:
            refuse(caller, "distanceWithDissimilarities",
                   f"{caller}: 'Distance' applies to a data matrix, not to dissimilarities.")
        if requested == "data":
            refuse(caller, "badPath",
                   f"{caller}: 'Path', 'data' computes the dissimilarities from a data matrix; dissimilarities were "
                   "given.")
        d, n = check_dissimilarities(caller, dissimilarities, True)
        source = DataSource("packed", "dissimilarities were given") if requested is not None else None
        return DissimilarityInput(d, n, "dissimilarities", packed_from_condensed(d, n, threads), none, source=source)
    distance = "euclidean" if distance is None else distance
    return _data_input(caller, X, distance, method, requested, path_rule, threads)


def _condensed_in_place_of_data(X: Any, haveD: bool, dissimilarities: Any) -> tuple[Any, bool, Any]:
    """A 1-D array in the place of the data is a condensed vector, as scipy's linkage reads it."""
    if isinstance(X, (str, bytes)) or callable(X):
        return X, haveD, dissimilarities
    try:
        shape = np.shape(X)
    except Exception:  # not array-like: the data check refuses it
        return X, haveD, dissimilarities
    if len(shape) == 1:
        return None, True, X
    return X, haveD, dissimilarities


def _has_non_numeric_column(frame: Any) -> bool:
    return any(_inferred_type(frame[name]) != "numeric" for name in frame.columns)


def _refuse_option_mix(caller: str, haveD: bool, gowerData: bool, distanceGiven: bool, weightsGiven: bool) -> None:
    """The options that do not go together."""
    if gowerData and (haveD or distanceGiven):
        refuse(caller, "badOption",
               f"{caller}: 'Types' (Gower dissimilarities of the data) goes with neither 'Distance' nor "
               "'Dissimilarities'.")
    if weightsGiven and not gowerData:
        refuse(caller, "badOption",
               f"{caller}: 'Weights' are the per-variable weights of Gower's coefficient and go with 'Types'.")


def _refuse_sizes(caller: str, shape: tuple[int, ...]) -> None:
    """Data whose pairs no array holds."""
    if shape[0] > MAX_OBJECTS:
        refuse(caller, "tooManyObjects",
               f"{caller}: X has {shape[0]} objects; the dissimilarities of all pairs fit in one array for at most "
               f"{MAX_OBJECTS}. For more objects, mexcluster.sampled_medoid_clustering needs no pairs.")


def _gower_input(caller: str, X: Any, types: Any, weights: Any, none: Standardization, requested: str | None,
                 path_rule: Any, threads: int) -> DissimilarityInput:
    """Gower's coefficient of mixed data: from the data (mixdiss's unweighted mean) unless weights
    other than 1 ask for the weighted form, which needs all pairs."""
    data, names = mixed_data(caller, X, types)
    if data.size == 0:
        refuse(caller, "badData", f"{caller}: the data matrix is empty; give at least one object (a row).")
    n, p = data.shape
    from_data, why_not = path_rule() if path_rule is not None else (False, "")
    if from_data and weights is not None and not _all_ones(weights, p):
        from_data, why_not = False, "Gower's weighted form needs all pairs (weights of 1 run from the data)"
    source = _path_of(caller, requested, n, from_data, why_not)
    prep = mixed_variables(caller, data, names)
    if source.path == "data":
        source = DataSource("data", source.why, prep.data, (prep.missing_code, prep.missing_flag, prep.variable_type))
        return DissimilarityInput(None, n, "data", None, none, _read_only(data), names, source)
    w = None if weights is None else _checked_weights(caller, weights, p)
    pairs = gower_pairs(caller, prep, w, threads)
    packed = np.empty(pairs.size + 1)
    packed[0] = 0.0
    packed[1:] = pairs
    return DissimilarityInput(None, n, "data", packed, none, _read_only(data), names,
                              source if requested is not None else None)


def _all_ones(weights: Any, p: int) -> bool:
    """Whether WEIGHTS are P numbers, each 1."""
    w = np.asarray(weights) if not isinstance(weights, str) else np.asarray(None, dtype=object)
    return w.dtype.kind in "biuf" and w.size == p and (w.ndim <= 1 or 1 in w.shape) and bool((w == 1).all())


def _data_input(caller: str, X: Any, distance: Any, method: str, requested: str | None, path_rule: Any,
                threads: int) -> DissimilarityInput:
    """Distances of a numeric data matrix by any pdist name, (name, parameter) or callable, after
    the standardisation METHOD; on the path from the data, the standardised data for the modules."""
    if _is_frame(X):
        X = np.column_stack([_frame_column_values(caller, X[name], "numeric") for name in X.columns]) \
            if X.shape[1] else np.zeros((X.shape[0], 0))
    data = data_matrix(caller, X, finite=True)
    if data.size == 0:
        refuse(caller, "badData", f"{caller}: the data matrix is empty; give at least one object (a row).")
    n = data.shape[0]
    metric = distance_metric(caller, distance, None, data.shape[1])
    plain = metric.function is None and metric.code in (1, 4)
    from_data, why_not = path_rule() if path_rule is not None else (False, "")
    if from_data and not plain:
        from_data = False
        why_not = f"{describe(distance)} distances are not computed from the data (Euclidean and Manhattan are)"
    source = _path_of(caller, requested, n, from_data, why_not)
    _warn_if_dissimilarities(caller, data)
    record, data = _standardized_data(caller, data, method, threads)
    kept = source if requested is not None else None
    if source.path == "data":
        e = safe_range_exponent(data, data.shape[1])
        p = data.shape[1]
        source = DataSource("data", source.why, times_power_of_two(data, -e), (np.zeros(p), np.ones(p), 4 * np.ones(p)),
                            1 if metric.code == 1 else 2, e)
        return DissimilarityInput(None, n, "data", None, record, _read_only(data), None, source)
    if plain:
        d, packed = distances_in_range(caller, data, 1 if metric.code == 1 else 2, threads)
        return DissimilarityInput(d, n, "data", packed, record, _read_only(data), None, kept)
    d = _checked_distances(caller, data, metric, threads)
    return DissimilarityInput(d, n, "data", packed_from_condensed(d, n, threads), record, _read_only(data), None, kept)


def _checked_distances(caller: str, data: np.ndarray, metric: _Metric, threads: int) -> np.ndarray:
    """The distances of a named metric or a function, refused where they are no dissimilarities."""
    n = data.shape[0]
    if data.shape[1] == 0 and n > 1:
        refuse(caller, "noVariables",
               f"{caller}: the data have no variables ({n}-by-0); there is no distance between objects without "
               "variables.")
    d = _function_distances(caller, data, metric.function) if metric.function is not None \
        else _pairdist(caller, data, metric, threads)
    if (d < 0).any():
        refuse(caller, "negative", f"{caller}: the distance function returned negative distances.")
    if np.isnan(d).any():
        refuse(caller, "notFinite",
               f"{caller}: the '{metric.name}' distances of the data hold NaN (a zero row has no cosine, a constant "
               "row no correlation, a zero scale no standardised distance); choose another distance or remove "
               "those rows.")
    bad = np.flatnonzero(np.isinf(d))
    if bad.size:
        i, j = pair_of_position(int(bad[0]), n)
        refuse(caller, "overflow",
               f"{caller}: the distance of objects {i} and {j} is beyond the double range (above {REALMAX:g}).")
    return d


def _read_only(data: np.ndarray) -> np.ndarray:
    """A read-only view of DATA (which may be the caller's own array, left writeable)."""
    view = data.view()
    view.setflags(write=False)
    return view


def _warn_if_dissimilarities(caller: str, X: np.ndarray) -> None:
    """A square, symmetric, non-negative matrix with a zero diagonal is clustered as data, as
    asked, but it may well be dissimilarities."""
    n = X.shape[0]
    if n >= 2 and X.shape[1] == n and (np.diagonal(X) == 0).all() and (X >= 0).all() and (X == X.T).all():
        warnings.warn(
            f"{caller}: X is square, symmetric, non-negative with a zero diagonal, as dissimilarities are; it is "
            "clustered as data (objects in rows). For dissimilarities, pass dissimilarities=X.",
            MexclusterWarning, stacklevel=3)
