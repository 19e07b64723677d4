"""Objects assigned to the nearest of some rows under any distance of the
pairwise-distance module, exact means of distances, and the parameter a
distance takes from the data it was fitted on. Shared by the assignment of
new objects to medoids and by the sampled medoids."""

from __future__ import annotations

import math
from typing import Any, Callable, Optional

import numpy as np

from ._clustering_support import describe, refuse, run_module


def nearest_rows(
    caller: str,
    X: np.ndarray,
    rows: np.ndarray,
    metric: tuple,
    threads: int,
) -> tuple[np.ndarray, np.ndarray]:
    """For every row of X, the position (1-based, as the module counts) of the
    nearest of ``rows`` and its distance; ties to the row listed first.

    ``metric`` is (code, parameter, function): the nearestdist module with
    the pairwise-distance code and its parameter, or, for a function, the
    function called as ``f(row, X)`` for one row at a time (a NaN distance
    is never strictly nearer).
    """
    code, parameter, function = metric
    if function is None:
        inputs = [np.asfortranarray(X), np.asfortranarray(rows), float(code)]
        if parameter is not None:
            inputs.append(parameter)
        nearest, distance = run_module(caller, "nearestdist", *inputs, threads=threads)[:2]
        return np.asarray(nearest).reshape(-1).astype(np.int64), np.asarray(distance, dtype=np.float64).reshape(-1)
    m = X.shape[0]
    nearest = np.ones(m, dtype=np.int64)
    distance = np.zeros(m)
    for i in range(rows.shape[0]):
        d = _function_column(caller, function, rows[i], X, i)
        if i == 0:
            distance = d
        else:
            nearer = d < distance
            nearest[nearer] = i + 1
            distance[nearer] = d[nearer]
    return nearest, distance


def _function_column(caller: str, f: Callable[..., Any], row: np.ndarray, X: np.ndarray, i: int) -> np.ndarray:
    m = X.shape[0]
    try:
        d = f(row, X)
    except Exception as error:  # the user's function: any failure is its refusal
        refuse(caller, "badDistanceFunction", f"{caller}: the distance function failed on medoid {i}: {str(error).splitlines()[0] if str(error) else type(error).__name__}")
    values = np.asarray(d) if not isinstance(d, str) else np.asarray(None, dtype=object)
    if values.dtype.kind not in "biuf" or values.size != m or (values.ndim > 1 and values.shape[0] != m):
        refuse(
            caller,
            "badDistanceFunction",
            f"{caller}: the distance function must return {m} real numbers (one per row) for medoid {i}; "
            f"got {describe(d)}.",
        )
    return values.astype(np.float64).reshape(-1)


def exact_mean(caller: str, values: np.ndarray, threads: int = 0) -> float:
    """The mean of non-negative values: their exact sum rounded once to the
    nearest double, divided by the count (NaN for none)."""
    values = np.asarray(values, dtype=np.float64).reshape(-1, 1)
    if values.size == 0:
        return math.nan
    objective = run_module(caller, "nearestdist", np.asfortranarray(values), np.zeros((1, 1)), 4.0, threads=threads)[3]
    return float(np.asarray(objective).reshape(-1)[0])


def distance_parameter(caller: str, code: int, given: Optional[np.ndarray], data: np.ndarray, threads: int = 0) -> Any:
    """The parameter the clustered data fix for a distance: the variances of
    the standardised Euclidean distance (fitted, or the squares of the
    scales given), the covariance of Mahalanobis' (fitted, or the one
    given, checked by the module's factoring), Minkowski's exponent (2 by
    default); None for the other distances."""
    if code == 3:
        if given is None:
            return _fitted(caller, data, 3, None, threads)
        scales = np.asarray(given, dtype=np.float64).reshape(-1)
        return scales * scales
    if code == 10:
        return _fitted(caller, data, 10, given, threads)
    if code == 5:
        return np.array([2.0 if given is None else float(np.asarray(given).reshape(-1)[0])])
    return None


def _fitted(caller: str, data: np.ndarray, code: int, given: Any, threads: int) -> np.ndarray:
    from . import _core
    from ._errors import Refusal, TypeRefusal

    inputs = [np.asfortranarray(data), np.asfortranarray(data[:1]), float(code)]
    if given is not None:
        inputs.append(np.asarray(given, dtype=np.float64))
    try:
        return np.asarray(_core.nearestdist(*inputs, threads=threads)[4], dtype=np.float64)
    except (Refusal, TypeRefusal, MemoryError) as error:
        if getattr(error, "identifier", "") != "nearestdist:notPositiveDefinite":
            refuse(caller, "outOfMemory", f"{caller}: the input is too large for this host (nearestdist said: {str(error).splitlines()[0]}).")
        refuse(
            caller,
            "badCovariance",
            f"{caller}: the covariance (given, or that of the rows without NaN) must be symmetric and positive definite.",
        )


def module_parameter(code: int, parameter: Any) -> Any:
    """A recorded parameter in the shape the module takes: a row of
    variances or the exponent, the covariance matrix; None for none."""
    if parameter is None:
        return None
    parameter = np.asarray(parameter, dtype=np.float64)
    return parameter if code == 10 else parameter.reshape(1, -1)


def assignment_table(caller: str, clustering: np.ndarray, distance: np.ndarray, k: int, threads: int = 0):
    """By cluster 0..k-1: the count of rows assigned, their largest distance
    (0 for none) and their exact mean distance (NaN for none); and the exact
    mean over all assigned rows."""
    size = np.zeros(k)
    largest = np.zeros(k)
    mean = np.full(k, np.nan)
    for c in range(k):
        inside = clustering == c
        size[c] = np.count_nonzero(inside)
        if size[c]:
            largest[c] = distance[inside].max()
            mean[c] = exact_mean(caller, distance[inside], threads)
    return (size, largest, mean), exact_mean(caller, distance[~np.isnan(clustering)], threads)
