"""Fuzzy partitions of the objects: every object a membership in every
cluster, with partition coefficients, a crisp clustering and its
silhouettes. Objects and clusters are numbered from 0; ``raw`` holds the
module's own outputs."""

from __future__ import annotations

import dataclasses
import math
import warnings
from typing import Any, Optional

import numpy as np

from ._clustering_support import (
    best_candidate,
    cluster_count_list,
    describe,
    read_input,
    refuse,
    run_module,
    safe_range_exponent,
    silhouette_core,
    times_power_of_two,
)

__all__ = ["FuzzyClustering", "fuzzy_clustering"]


@dataclasses.dataclass(frozen=True)
class FuzzyClustering:
    """A fuzzy partition (the result of :func:`fuzzy_clustering`).

    Attributes
    ----------
    membership : ndarray of shape (n, k)
        Memberships; column m belongs to crisp cluster m, the columns that
        are no object's largest follow.
    partition_coefficient : float
        The sum of the squared memberships / n, between 1/k and 1.
    normalized_partition_coefficient : float
        (k*F - 1)/(k - 1), between 0 and 1 (NaN for k = 1).
    clustering : ndarray of int, shape (n,)
        Each object's cluster of largest membership (the first on ties),
        numbered by first occurrence: object 0 is in cluster 0.
    cluster_count : int
        The number of crisp clusters (at most k).
    silhouette, neighbor : ndarray, shape (n,)
        Silhouette widths and neighbour clusters of the crisp clustering
        (NaN with one crisp cluster).
    average_silhouette : float
    cluster_average_silhouette : ndarray, shape (k,)
        NaN for a column that is no object's crisp cluster.
    k, n : int
    sweeps : int
        The sweeps of the iteration (at most 500).
    converged : bool
        False when the iteration stopped at 500 sweeps.
    objective : float
    exponent : float
        The membership exponent r.
    membership_deviation : float
        The largest |u - 1/k| over all memberships.
    near_uniform : bool
        Every membership within 1% of 1/k (and k > 1).
    standardization : Standardization
    raw : dict
        memberships, coefficients, crisp, iterationRecord, silhouettes.
    best_k : int or None
    candidates : tuple of FuzzyClustering
    """

    membership: np.ndarray
    partition_coefficient: float
    normalized_partition_coefficient: float
    clustering: np.ndarray
    cluster_count: int
    silhouette: np.ndarray
    neighbor: np.ndarray
    average_silhouette: float
    cluster_average_silhouette: np.ndarray
    k: int
    n: int
    sweeps: int
    converged: bool
    objective: float
    exponent: float
    membership_deviation: float
    near_uniform: bool
    standardization: Any
    raw: dict
    best_k: Optional[int] = None
    candidates: tuple = ()


def fuzzy_clustering(
    X: Any = None,
    k: Any = None,
    *,
    dissimilarities: Any = None,
    distance: Any = None,
    types: Any = None,
    weights: Any = None,
    standardize: Any = False,
    exponent: Any = 2,
    threads: int = 0,
) -> FuzzyClustering:
    """Fuzzy partition of the objects, with partition coefficients and silhouettes.

    The memberships lower sum over c of
    (sum_i sum_j u(i,c)^r u(j,c)^r d(i,j)) / (2 sum_j u(j,c)^r) with the
    membership exponent r (2 by default: the fuzzypart module; another r
    the fuzzypartexp module, which gives fuzzypart's results bit for bit at
    r = 2). The smaller r, the crisper the memberships.

    Parameters
    ----------
    X, dissimilarities, distance, types, weights, standardize
        The input, as for :func:`mexcluster.medoid_clustering`.
    k : int or sequence of int
        The number of clusters, 1..n; with several, the k of the largest
        average silhouette is kept (the first on ties), all in
        ``candidates``.
    exponent : float, default 2
        The membership exponent r > 1.
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Returns
    -------
    FuzzyClustering

    Raises
    ------
    ValueError
        ``mexcluster:fuzzy_clustering:badK``, ``tooFewObjects`` (n < 2),
        ``notDefined`` (memberships NaN: the iteration broke down),
        ``badExponent``, ``outOfMemory``, and those of the input reader.

    Warns
    -----
    MexclusterWarning
        ``nearUniform``: every membership within 1% of 1/k.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> f = fuzzy_clustering(X, 2)
    >>> f.clustering.tolist(), f.membership[0].round(2).tolist()
    ([0, 0, 0, 1, 1, 1], [0.98, 0.02])
    >>> fuzzy_clustering(X, [2, 3]).best_k
    2
    """
    fname = "fuzzy_clustering"
    read = read_input(
        fname,
        X,
        dict(
            dissimilarities=dissimilarities,
            distance=distance,
            types=types,
            weights=weights,
            standardize=standardize,
            threads=threads,
        ),
    )
    r = _checked_exponent(fname, exponent)
    n = read.n
    if n < 2:
        refuse(fname, "tooFewObjects", f"{fname}: a fuzzy partition needs at least 2 objects; got {n}.")
    if k is None:
        refuse(fname, "badK", f"{fname}: give the number of clusters K (a whole number in 1..{n}).", type_error=True)
    ks, one = cluster_count_list(fname, k, n)
    results = []
    for kk in ks:
        results.append(_one_k(fname, read.d, n, kk, (r, threads), read.standardization))
    if one:
        return results[0]
    best = best_candidate([f.average_silhouette for f in results])
    return dataclasses.replace(results[best], best_k=ks[best], candidates=tuple(results))


def _checked_exponent(fname: str, exponent: Any) -> float:
    number = isinstance(exponent, (int, float, np.integer, np.floating)) and not isinstance(exponent, (bool, np.bool_))
    if not number or not math.isfinite(exponent) or exponent < 1:
        refuse(
            fname,
            "badExponent",
            f"{fname}: 'Exponent' must be a finite number in [1, Inf]; got {describe(exponent)}.",
            type_error=not number,
        )
    if exponent <= 1:
        refuse(fname, "badExponent", f"{fname}: 'Exponent' must be a real number greater than 1; got {describe(exponent)}.")
    return float(exponent)


def _one_k(fname: str, d: np.ndarray, n: int, k: int, power: tuple, standardization: Any) -> FuzzyClustering:
    """One partition. Dissimilarities whose sums could leave the double range
    go to the module times a power of two and the objective comes back
    times its inverse (exact); memberships and silhouettes do not change."""
    exponent, threads = power
    e = safe_range_exponent(d, n)
    d = times_power_of_two(d, -e)
    column = np.concatenate(([0.0], d))
    if exponent == 2:
        outputs = run_module(fname, "fuzzypart", float(n), float(k), column.reshape(-1, 1), threads=threads)
    else:
        outputs = run_module(fname, "fuzzypartexp", float(n), float(k), column.reshape(-1, 1), exponent, threads=threads)
    memberships, coefficients, crisp, record, silhouettes = outputs
    memberships = np.asarray(memberships, dtype=np.float64).reshape(n, k)
    coefficients = np.asarray(coefficients, dtype=np.float64).reshape(-1)
    record = np.array(record, dtype=np.float64).reshape(-1)
    record[1] = times_power_of_two(record[1], e)
    if np.any(np.isnan(memberships)):
        refuse(
            fname,
            "notDefined",
            f"{fname}: the iteration broke down and the memberships are not defined (degenerate sums, as when every "
            "dissimilarity is 0, or with as many clusters as objects, or an exponent so close to 1 that the powers "
            "overflow); try fewer clusters.",
        )
    clustering = np.asarray(crisp).reshape(-1).astype(np.int64) - 1
    count = int(clustering.max()) + 1
    silhouettes = np.asarray(silhouettes, dtype=np.float64).reshape(n, 4)
    widths, neighbours, average, averages = _crisp_silhouettes(d, n, clustering, count, silhouettes)
    deviation = float(np.max(np.abs(memberships.reshape(-1, order="F") - 1 / k)))
    near_uniform = k > 1 and deviation <= 0.01 / k
    if near_uniform:
        _warn_near_uniform(fname, k, deviation, exponent)
    return FuzzyClustering(
        membership=memberships,
        partition_coefficient=float(coefficients[0]),
        normalized_partition_coefficient=math.nan if k == 1 else float(coefficients[1]),
        clustering=clustering,
        cluster_count=count,
        silhouette=widths,
        neighbor=neighbours,
        average_silhouette=average,
        cluster_average_silhouette=np.concatenate((averages, np.full(k - count, np.nan))),
        k=k,
        n=n,
        sweeps=int(record[0]),
        converged=bool(record[0] < 500),
        objective=float(record[1]),
        exponent=exponent,
        membership_deviation=deviation,
        near_uniform=near_uniform,
        standardization=standardization,
        raw={
            "memberships": memberships,
            "coefficients": coefficients,
            "crisp": crisp,
            "iterationRecord": record,
            "silhouettes": silhouettes,
        },
    )


def _warn_near_uniform(fname: str, k: int, deviation: float, exponent: float) -> None:
    from ._errors import MexclusterWarning

    warnings.warn(
        f"{fname}: every membership is within 1% of 1/K = {1 / k:.4g} (largest deviation {deviation:.2g}): the "
        f"fuzzy partition has no structure at exponent {exponent:g}, and the crisp clustering and its "
        f"silhouettes rest on negligible differences. A smaller 'Exponent' (between 1 and {exponent:g}) gives "
        "crisper memberships.",
        MexclusterWarning,
        stacklevel=4,
    )


def _crisp_silhouettes(d, n, clustering, count, table):
    """The silhouettes of the crisp clustering: the module's table, or the
    module's rule here when it leaves them at 0 (one crisp cluster, or one
    per object)."""
    if 1 < count < n:
        objects = table[:, 3].astype(np.int64) - 1
        widths = np.zeros(n)
        widths[objects] = table[:, 2]
        neighbours = np.zeros(n)
        neighbours[objects] = np.where(table[:, 1] > 0, table[:, 1] - 1, table[:, 1])
        sums = np.zeros(count)
        sizes = np.zeros(count)
        for row in range(n):
            c = int(table[row, 0]) - 1
            sums[c] = sums[c] + table[row, 2]
            sizes[c] = sizes[c] + 1
        return widths, neighbours, float(np.cumsum(sums)[-1] / n), sums / sizes
    s = silhouette_core(d, n, clustering)
    return s["silhouette"], s["neighbor"], s["average"], s["cluster_average"]
