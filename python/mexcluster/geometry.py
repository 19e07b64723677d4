# SPDX-License-Identifier: BSD-3-Clause
"""Geometry of a clustering: classical (metric) scaling of dissimilarities into coordinates,
and the ellipse that spans a cluster's points in the plane (what cluster plots draw)."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any

import numpy as np
import scipy.linalg

from ._values import describe, refuse, run_module
from .dissimilarities import Standardization, convert_dissimilarities, input_dissimilarities

__all__ = ["ClassicalScaling", "classical_scaling", "SpanningEllipse", "spanning_ellipse"]


@dataclass(frozen=True)
class ClassicalScaling:
    """Coordinates of objects from their dissimilarities.

    Attributes
    ----------
    coordinates : ndarray of shape (n, m)
        The objects on the m leading coordinates; a coordinate whose eigenvalue is not positive
        (or beyond the n eigenvalues) is all 0. Each coordinate's sign makes its entry of largest
        magnitude (the first of them on ties) positive.
    eigenvalues : ndarray of shape (min(m, n),)
        The leading eigenvalues of the centred matrix, in decreasing order.
    explained : ndarray of shape (m,)
        The share of the point variability each coordinate carries (0 where its eigenvalue is
        not positive).
    variability : float
        The sum of the positive eigenvalues of the centred matrix.
    n : int
        The number of objects.
    standardization : Standardization
        What ``standardize=`` did.
    """

    coordinates: np.ndarray
    eigenvalues: np.ndarray
    explained: np.ndarray
    variability: float
    n: int
    standardization: Standardization


def _full_eigenpairs(B: np.ndarray, k: int) -> tuple[np.ndarray, np.ndarray, float]:
    """The K largest eigenvalues of the symmetric B (decreasing, ties in LAPACK's order), their
    vectors and the sum of all positive eigenvalues, from LAPACK's symmetric QR driver on the
    upper triangle (the MATLAB layer's eig)."""
    values, vectors = scipy.linalg.eigh(B, driver="ev", lower=False)
    rank = np.argsort(-values, kind="stable")
    values = values[rank]
    positive = values[values > 0]
    variability = float(np.cumsum(positive)[-1]) if positive.size else 0.0
    return values[:k], vectors[:, rank[:k]], variability


def _iterative_eigenpairs(B: np.ndarray, k: int, side: str) -> tuple[np.ndarray, np.ndarray] | None:
    """K extreme eigenpairs of B by the implicitly restarted Lanczos method (ARPACK), from the
    layer's fixed start vector; None when it does not converge."""
    from scipy.sparse.linalg import ArpackError, eigsh

    n = B.shape[0]
    start = np.mod(np.arange(1, n + 1) * ((np.sqrt(5) - 1) / 2), 1) - 0.5
    try:
        values, vectors = eigsh(B, k, which=side, v0=start, ncv=min(n - 1, max(2 * k + 1, 20)), maxiter=300,
                                tol=np.finfo(np.float64).eps)
    except ArpackError:
        return None
    rank = np.argsort(-values, kind="stable")
    values, vectors = values[rank], vectors[:, rank]
    if values.size != k or not (np.isfinite(values).all() and np.isfinite(vectors).all()):
        return None
    return values, vectors


def _leading_eigenpairs(B: np.ndarray, k: int) -> tuple[np.ndarray, np.ndarray, float]:
    """The K leading eigenpairs of B and its point variability: for a large B and few
    coordinates by Lanczos iteration, the variability then the trace when no eigenvalue is below
    0 by more than rounding; otherwise from the full decomposition."""
    n = B.shape[0]
    if n >= 500 and k <= n / 10:
        found = _iterative_eigenpairs(B, k, "LA")
        if found is not None:
            trace = float(np.cumsum(np.diagonal(B))[-1])
            smallest = _iterative_eigenpairs(B, 1, "SA")
            if smallest is not None and trace > 0 and n * max(-float(smallest[0][0]), 0.0) <= 1e-10 * trace:
                return found[0], found[1], trace
            values = scipy.linalg.eigh(B, driver="ev", lower=False, eigvals_only=True)
            positive = np.sort(values)[::-1]
            positive = positive[positive > 0]
            return found[0], found[1], float(np.cumsum(positive)[-1]) if positive.size else 0.0
    return _full_eigenpairs(B, k)


def classical_scaling(X: Any = None, m: Any = 2, *, dissimilarities: Any = None, distance: Any = None,
                      types: Any = None, weights: Any = None, standardize: Any = False,
                      additive_constant: Any = False, threads: int = 0) -> ClassicalScaling:
    """Classical (metric) scaling: coordinates whose distances approximate the dissimilarities.

    The dissimilarities (raised by the additive constant when asked) are squared, centred by
    rows and columns and multiplied by -0.5 (the mdsprep module); the leading eigenvectors of
    that matrix, scaled by the square roots of their eigenvalues, are the coordinates.

    Parameters
    ----------
    X : array_like, DataFrame or None
        Data or a condensed vector, read by :func:`input_dissimilarities` (as are
        ``dissimilarities``, ``distance``, ``types``, ``weights`` and ``standardize``).
    m : int
        The number of coordinates (default 2).
    additive_constant : bool
        True adds to every dissimilarity the smallest constant that makes them satisfy the
        triangle inequality (mdsprep's constant).
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    ClassicalScaling

    Raises
    ------
    ValueError or TypeError
        Those of :func:`input_dissimilarities` under mexcluster:classical_scaling:REASON, and
        badCount (m not a whole number of 1 or more), badAdditiveConstant, notFinite (squared
        dissimilarities beyond the double range), outOfMemory.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import classical_scaling
    >>> cs = classical_scaling(np.array([[0, 0], [2, 0], [0, 1], [2, 1]]))
    >>> cs.explained
    array([0.8, 0.2])
    >>> cs.coordinates.shape
    (4, 2)
    """
    fname = "classical_scaling"
    given = input_dissimilarities(fname, X, dissimilarities=dissimilarities, distance=distance, types=types,
                                  weights=weights, standardize=standardize, threads=threads)
    if isinstance(m, (bool, np.bool_)) or not isinstance(m, (int, np.integer, float, np.floating)) \
       or not (np.isfinite(m) and m >= 1 and m == int(m)):
        refuse(fname, "badCount",
               f"{fname}: the number of coordinates m must be a whole number of 1 or more; got {describe(m)}.")
    if not isinstance(additive_constant, (bool, np.bool_, int, np.integer)) or additive_constant not in (0, 1):
        refuse(fname, "badAdditiveConstant",
               f"{fname}: additive_constant must be True or False; got {describe(additive_constant)}.")
    m = int(m)
    n = given.n
    try:
        coordinates = np.zeros((n, m))
        D = convert_dissimilarities(given.d, "pdist", "square") if n > 1 else np.zeros((n, n))
    except MemoryError:
        refuse(fname, "outOfMemory",
               f"{fname}: the n-by-n matrix of {n} objects and their m = {m} coordinates do not fit in memory.")
    (R,) = run_module(fname, "mdsprep", np.asfortranarray(D), float(n), float(bool(additive_constant)),
                      threads=threads)
    R = np.asarray(R, dtype=np.float64).reshape(n, n, order="F")
    if not np.isfinite(R).all():
        refuse(fname, "notFinite",
               f"{fname}: the squared dissimilarities overflow the double range (Inf); rescale the data or the "
               "dissimilarities.")
    lam, V, variability = _leading_eigenpairs((R + R.T) / 2, min(m, n))
    explained = np.zeros(m)
    for j in range(lam.size):
        if lam[j] > 0:
            v = V[:, j]
            if v[np.argmax(np.abs(v))] < 0:
                v = -v
            coordinates[:, j] = v * np.sqrt(lam[j])
            explained[j] = lam[j] / variability
    return ClassicalScaling(coordinates, lam, explained, variability, n, given.standardization)


# ---------------------------------------------------------------------------------------------
# The spanning ellipse of a cluster


@dataclass(frozen=True)
class SpanningEllipse:
    """An ellipse in the plane that contains every given point.

    Attributes
    ----------
    centre : ndarray of shape (2,)
    shape : ndarray of shape (2, 2)
        Symmetric positive definite M: the ellipse is the set of points y with
        (y - centre) M^-1 (y - centre)' <= 1.
    kind : str
        'spanning' (the minimum-volume ellipse of the ellipsehull module), 'line' (points on one
        line: a thin ellipse along it) or 'point' (one distinct point: a circle around it).
    status : float
        ellipsehull's status (0 met its test, 1 the pass limit ended it, 2 a singular moment
        matrix), NaN when the module was not used.
    outline : ndarray of shape (121, 2)
        Vertices of a closed polygon around the ellipse (its edges touch the ellipse from
        outside, so it holds every point the ellipse holds).
    """

    centre: np.ndarray
    shape: np.ndarray
    kind: str
    status: float
    outline: np.ndarray


def _from_module_weights(points: np.ndarray, threads: int) -> tuple[np.ndarray, np.ndarray, float] | None:
    """Centre and shape from ellipsehull's weights (the weighted mean and covariance, scaled so that
    the farthest member lies on the ellipse) and the status; the status alone when they are not
    usable."""
    m = points.shape[0]
    _, w, status = run_module("spanning_ellipse", "ellipsehull",
                              np.asfortranarray(np.column_stack([np.zeros(m), points])), threads=threads)
    w = np.asarray(w, dtype=np.float64).reshape(-1)
    status = float(np.asarray(status).reshape(-1)[0])
    if status == 2 or not np.isfinite(w).all() or abs(w.sum() - 1) >= 1e-6 or not (w >= 0).all():
        return None, None, status
    mu = w @ points
    offsets = points - mu
    S = offsets.T @ (offsets * w[:, None])
    S = (S + S.T) / 2
    if np.isfinite(S).all() and 1 / np.linalg.cond(S, 1) > 1e-10:
        q = np.sum(np.linalg.solve(S, offsets.T).T * offsets, axis=1)
        return mu, S * q.max(), status
    return None, None, status


def _outline(centre: np.ndarray, shape: np.ndarray) -> np.ndarray:
    """A polygon of 120 sides whose edges touch the ellipse: the regular polygon around the unit
    circle mapped onto the ellipse."""
    sides = 120
    angle = np.arange(sides + 1) * (2 * np.pi / sides)
    values, vectors = np.linalg.eigh((shape + shape.T) / 2)
    circle = np.column_stack([np.cos(angle), np.sin(angle)]) / np.cos(np.pi / sides)
    return centre + circle @ (vectors * np.sqrt(np.maximum(values, 0))).T


def spanning_ellipse(points: Any, smallest: float, tolerance: float, *, threads: int = 0) -> SpanningEllipse:
    """An ellipse in the plane that contains every given point, as cluster plots draw it.

    The kind is decided on the extents of the points along their principal direction and across
    it: points whose extent along it is at most ``tolerance`` are one point, points whose extent
    across it is at most ``tolerance`` lie on one line. For three or more points not on one line
    the centre and shape are the weighted mean and covariance of the points under the ellipsehull
    module's weights, scaled so that the point farthest out lies on the ellipse (computed from
    the weights alone, so the ellipse contains every point whether or not the iteration met its
    test). On a line, or when the module finds its moment matrix singular or its weights are not
    usable, the ellipse runs along the principal direction, just long enough, its minor half-axis
    a fifth of the major one (at least ``smallest``); one point gets a circle of radius
    ``smallest``. The shape is finally widened by the largest scaled distance of a point, if that
    exceeds 1, so that rounding leaves no point outside.

    Parameters
    ----------
    points : array_like of shape (m, 2)
        Finite coordinates of a cluster's members, m >= 1.
    smallest : float
        The smallest half-axis (> 0).
    tolerance : float
        The extent below which the points are one point or on one line (>= 0).
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    SpanningEllipse

    Raises
    ------
    ValueError or TypeError
        mexcluster:spanning_ellipse:badData (not an m-by-2 matrix of finite numbers, m >= 1),
        badParameter (smallest not a finite number > 0, tolerance not a finite number >= 0).

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import spanning_ellipse
    >>> y = np.array([[0, 0], [4, 1], [1, 3], [2, 2], [3, -1], [-1, 2]])
    >>> e = spanning_ellipse(y, 0.1, 1e-8)
    >>> e.kind
    'spanning'
    >>> inside = np.sum(np.linalg.solve(e.shape, (y - e.centre).T).T * (y - e.centre), axis=1)
    >>> bool(np.all(inside <= 1 + 1e-12))
    True
    >>> spanning_ellipse(np.array([[1.0, 1.0], [1.0, 1.0]]), 0.5, 1e-8).kind
    'point'
    """
    fname = "spanning_ellipse"
    from ._values import data_matrix

    points = data_matrix(fname, points, finite=True)
    if points.shape[1] != 2 or points.shape[0] == 0:
        refuse(fname, "badData", f"{fname}: points must be an m-by-2 matrix of finite numbers, m >= 1; "
               f"got {describe(points)}.")
    for name, value, low_ok in (("smallest", smallest, False), ("tolerance", tolerance, True)):
        ok = isinstance(value, (int, float, np.integer, np.floating)) and not isinstance(value, (bool, np.bool_)) \
            and np.isfinite(value) and (value >= 0 if low_ok else value > 0)
        if not ok:
            refuse(fname, "badParameter",
                   f"{fname}: {name} must be a finite number {'>= 0' if low_ok else '> 0'}; got {describe(value)}.")
    centre = points.mean(axis=0)
    offsets = points - centre
    values, vectors = np.linalg.eigh(offsets.T @ offsets)
    u = vectors[:, int(np.argmax(values))]
    v = np.array([-u[1], u[0]])
    along = offsets @ u
    across = offsets @ v
    shape = smallest**2 * np.eye(2)
    kind = "point"
    status = float("nan")
    if along.max() - along.min() > tolerance:
        if across.max() - across.min() > tolerance:
            mu, S, status = _from_module_weights(points, threads)
            if mu is not None:
                centre, shape, kind = mu, S, "spanning"
        if kind != "spanning":
            half = (along.max() - along.min()) / 2
            minor = max(half / 5, smallest)
            centre = centre + ((along.max() + along.min()) / 2) * u
            shape = half**2 * np.outer(u, u) + minor**2 * np.outer(v, v)
            kind = "line"
    offsets = points - centre
    q = np.max(np.sum(np.linalg.solve(shape, offsets.T).T * offsets, axis=1))
    if q > 1:
        shape = shape * q
    return SpanningEllipse(centre, shape, kind, status, _outline(centre, shape))
