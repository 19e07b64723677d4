"""Partitioning around medoids: from all pairs, from repeated samples of large
data, the assignment of new objects to the medoids, and silhouette widths of
any partition.

Objects, clusters and medoids are numbered from 0. The ``raw`` fields hold
the modules' own outputs, with their 1-based numbers.
"""

from __future__ import annotations

import dataclasses
import math
from typing import Any, Optional

import numpy as np

from . import _generator
from ._data_path import run_from_data, silhouettes_from_data
from ._nearest_rows import assignment_table, distance_parameter, module_parameter, nearest_rows
from ._clustering_support import (
    best_candidate,
    cluster_count_list,
    describe,
    read_input,
    refuse,
    run_module,
    safe_range_exponent,
    scalar,
    silhouette_core,
    times_power_of_two,
    whole_option,
)

__all__ = [
    "ClusterTable",
    "MedoidClustering",
    "SampledMedoidClustering",
    "MedoidAssignment",
    "SilhouetteWidths",
    "medoid_clustering",
    "sampled_medoid_clustering",
    "assign_to_medoids",
    "medoid_dissimilarities",
    "silhouette_widths",
]

_REALMAX = float(np.finfo(np.float64).max)
_ISOLATION = ("none", "L", "L*")
_DISTANCE_SYNONYMS = {"manhattan": "cityblock", "sqeuclidean": "squaredeuclidean", "chebyshev": "chebychev"}


@dataclasses.dataclass(frozen=True)
class ClusterTable:
    """Per-cluster statistics, one entry per cluster (by cluster number).

    Attributes
    ----------
    size : ndarray
        The number of members.
    max_dissimilarity, mean_dissimilarity : ndarray
        The largest and the mean dissimilarity of the members to the medoid.
    diameter : ndarray or None
        The largest dissimilarity between two members (None where the
        result has no pairs of all members).
    separation : ndarray or None
        The smallest dissimilarity of a member to an object outside (NaN
        for a single cluster; None as for ``diameter``).
    """

    size: np.ndarray
    max_dissimilarity: np.ndarray
    mean_dissimilarity: np.ndarray
    diameter: Optional[np.ndarray] = None
    separation: Optional[np.ndarray] = None


@dataclasses.dataclass(frozen=True)
class MedoidClustering:
    """A partition around medoids (the result of :func:`medoid_clustering`).

    Attributes
    ----------
    clustering : ndarray of int, shape (n,)
        Cluster numbers 0..k-1, numbered in the order of their
        lowest-numbered object.
    medoids : ndarray of int, shape (k,)
        The object number of each cluster's medoid.
    k, n : int
        The cluster and object counts.
    objective_build, objective_swap : float
        The mean dissimilarity of the objects to their nearest medoid after
        BUILD (with ``start=``, at the start) and after SWAP.
    start : str or ndarray
        'build', or the starting medoids given.
    silhouette : ndarray, shape (n,)
        Silhouette widths in object order (NaN for k = 1; 0 for clusters of
        one object).
    neighbor : ndarray, shape (n,)
        The neighbour cluster of each object (NaN for k = 1).
    average_silhouette : float
        The mean width (NaN for k = 1).
    cluster_average_silhouette : ndarray, shape (k,)
        The mean width of each cluster.
    cluster_table : ClusterTable
        size, max_dissimilarity, mean_dissimilarity, diameter, separation.
    isolation : tuple of str
        'L*', 'L' or 'none' for each cluster.
    standardization : Standardization
        What ``standardize=`` did.
    medoid_data : ndarray of shape (k, p) or None
        The medoids' data rows as clustered (None for dissimilarities).
    distance : str, tuple or callable
        The distance of the data (its one name: 'cityblock' for
        'manhattan'); '' for Gower's coefficient or dissimilarities.
    types : tuple of str
        The variable types of Gower's coefficient (empty otherwise).
    variable_limits : ndarray of shape (2, p) or None
        The smallest and largest value of each numeric variable of mixed
        data (NaN for the others; None without types).
    weights : ndarray or None
        The variable weights of Gower's coefficient.
    raw : dict
        The module outputs by name: meanToMedoid, averageSilhouette,
        medoids, objective, clustering, clusterInfo, silhouetteInfo,
        isolation.
    distance_parameter : ndarray or None
        The parameter the data fixed for the distance, with which new
        objects are measured: the variances of 'seuclidean' (fitted, or the
        squares of the scales given), the covariance of 'mahalanobis',
        Minkowski's exponent; None for the other distances.
    ordinal_levels : tuple or None
        With ordinal variables: for each variable its distinct values beside
        the scaled ranks they were measured by (an (m, 2) array; None for the
        other variables), by which new objects take their ranks.
    path : str
        'packed' or 'data': the path that ran (see ``path=`` of
        :func:`medoid_clustering`).
    best_k : int or None
        With a list of k: the k chosen (largest average silhouette).
    candidates : tuple of MedoidClustering
        With a list of k: one result per k; empty otherwise.
    """

    clustering: np.ndarray
    medoids: np.ndarray
    k: int
    n: int
    objective_build: float
    objective_swap: float
    start: Any
    silhouette: np.ndarray
    neighbor: np.ndarray
    average_silhouette: float
    cluster_average_silhouette: np.ndarray
    cluster_table: ClusterTable
    isolation: tuple
    standardization: Any
    medoid_data: Optional[np.ndarray]
    distance: Any
    types: tuple
    variable_limits: Optional[np.ndarray]
    weights: Optional[np.ndarray]
    raw: dict
    distance_parameter: Any = None
    ordinal_levels: Optional[tuple] = None
    path: str = "packed"
    best_k: Optional[int] = None
    candidates: tuple = ()


def medoid_clustering(
    X: Any = None,
    k: Any = None,
    *,
    dissimilarities: Any = None,
    distance: Any = None,
    types: Any = None,
    weights: Any = None,
    standardize: Any = False,
    start: Any = "build",
    path: Any = None,
    threads: int = 0,
) -> MedoidClustering:
    """Partitioning around medoids, with silhouettes and cluster statistics.

    A greedy BUILD phase picks k medoids, then SWAP exchanges a medoid for
    another object while the best exchange lowers the mean dissimilarity of
    the objects to their nearest medoid.

    Parameters
    ----------
    X : array_like of shape (n, p) or DataFrame, optional
        The data, objects in rows (Euclidean distances unless ``distance``
        says otherwise); a 1-D array is a condensed vector of
        dissimilarities.
    k : int or sequence of int
        The number of clusters, 1..n; with several, every k is run and the
        one of the largest average silhouette kept (the first on ties), all
        results in ``candidates``.
    dissimilarities : array_like, optional
        A condensed vector or a square symmetric matrix in place of ``X``.
    distance, types, weights, standardize
        As for :func:`mexcluster.input_dissimilarities`.
    start : 'build' or sequence of int
        SWAP begins from these k distinct object numbers (0..n-1) in place
        of BUILD's medoids; only with one k.
    path : {'auto', 'packed', 'data'}
        Beyond the dissimilarity matrix: 'packed' computes the n*(n-1)/2
        dissimilarities first (memory of order n**2, at most 65536
        objects), 'data' computes each one from the data when it is needed
        (the medoiddata module, memory of order n*(p + k); Euclidean and
        Manhattan data and Gower's coefficient without weights, from BUILD's
        start), bit for bit the packed path's result. 'auto' takes the
        packed path while n <= 65536 and one copy of the dissimilarities is
        at most a quarter of the memory available, else the data path.
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Returns
    -------
    MedoidClustering

    Raises
    ------
    ValueError
        ``mexcluster:medoid_clustering:badK``, ``badStart``,
        ``outOfMemory``, and those of the input reader.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> r = medoid_clustering(X, 2)
    >>> r.medoids.tolist(), r.clustering.tolist()
    ([0, 3], [0, 0, 0, 1, 1, 1])
    >>> medoid_clustering(X, [2, 3, 4]).best_k
    2
    """
    fname = "medoid_clustering"
    from_data = isinstance(start, str) and start.lower() == "build"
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
            path=path,
            path_rule=lambda: (from_data, "'Start' with medoids needs all pairs (BUILD's start runs from the data)"),
        ),
    )
    source = read.source
    n = read.n
    if k is None:
        refuse(fname, "badK", f"{fname}: give the number of clusters K (whole numbers in 1..{n}).", type_error=True)
    ks, one = cluster_count_list(fname, k, n)
    first = _starting_medoids(fname, start, ks, one, n)
    recorded = _data_record(read, distance, weights)
    recorded["distance_parameter"] = _fixed_parameter(fname, recorded, threads)
    results = []
    for kk in ks:
        if source.path == "data":
            result = _one_k_from_data(fname, source, n, kk, read.standardization, threads)
        else:
            result = _one_k(fname, read.packed, read.d, n, kk, first, read.standardization, threads)
        results.append(dataclasses.replace(_with_medoid_data(result, recorded), path=source.path))
    if one:
        return results[0]
    best = best_candidate([r.average_silhouette for r in results])
    return dataclasses.replace(results[best], best_k=ks[best], candidates=tuple(results))


def _starting_medoids(fname: str, value: Any, ks: list, one: bool, n: int) -> Any:
    """'build', or the k starting medoids as 0-based object numbers."""
    if isinstance(value, str) and value.lower() == "build":
        return "build"
    if not one or len(ks) != 1:
        refuse(fname, "badStart", f"{fname}: 'Start' takes the medoids of one K; K is {describe(ks)}.")
    k = ks[0]
    text = f"{fname}: 'Start' must be 'build' or {k} distinct object numbers in 0..{n - 1}; got {describe(value)}."
    try:
        array = np.asarray(value)
    except (ValueError, TypeError):
        array = np.asarray(None, dtype=object)
    if array.dtype.kind not in "iuf" or array.ndim > 1 or array.size != k:
        refuse(fname, "badStart", text, type_error=array.dtype.kind not in "iuf")
    medoids = array.astype(np.float64).reshape(-1)
    if (
        not np.all(np.isfinite(medoids))
        or np.any(medoids != np.trunc(medoids))
        or np.any((medoids < 0) | (medoids > n - 1))
        or np.unique(medoids).size != k
    ):
        refuse(fname, "badStart", text)
    return medoids.astype(np.int64)


def _distance_name(distance: Any) -> Any:
    """A distance by name kept by its one name ('cityblock' for 'manhattan');
    one with a parameter or a callable as given."""
    if distance is None:
        return "euclidean"
    if isinstance(distance, str):
        name = distance.lower()
        return _DISTANCE_SYNONYMS.get(name, name)
    return distance


def _data_record(read: Any, distance: Any, weights: Any) -> dict:
    """What assigning new objects needs of the data besides the medoids'
    rows: the distance, and for Gower's coefficient the types and each
    numeric variable's smallest and largest value."""
    record = {"data": None, "distance": "", "types": (), "variable_limits": None, "weights": None,
              "ordinal_levels": None}
    if read.form != "data" or read.data is None:
        return record
    data = np.asarray(read.data, dtype=np.float64)
    record["data"] = data
    if read.types is None:
        record["distance"] = _distance_name(distance)
        return record
    record["types"] = tuple(read.types)
    if weights is not None:
        record["weights"] = np.asarray(weights, dtype=np.float64).reshape(-1)
    limits = np.full((2, data.shape[1]), np.nan)
    for v, name in enumerate(read.types):
        held = data[~np.isnan(data[:, v]), v]
        if name == "numeric" and held.size:
            limits[:, v] = (held.min(), held.max())
    record["variable_limits"] = limits
    record["ordinal_levels"] = _ordinal_levels(data, tuple(read.types))
    return record


def _ordinal_levels(data: np.ndarray, types: tuple) -> Optional[tuple]:
    """For every ordinal variable its distinct values beside the scaled
    ranks they were measured by (rows sorted), None for the others; None
    when no variable is ordinal."""
    if "ordinal" not in types:
        return None
    from .dissimilarities import mixed_variables

    prep = mixed_variables("medoid_clustering", data, types)
    levels = []
    for v, name in enumerate(types):
        held = ~np.isnan(data[:, v])
        pairs = np.column_stack((data[held, v], np.asarray(prep.data)[held, v]))
        levels.append(np.unique(pairs, axis=0) if name == "ordinal" else None)
    return tuple(levels)


def _fixed_parameter(fname: str, record: dict, threads: int) -> Any:
    """The parameter the clustered data fix for the result's distance (None
    for dissimilarities, Gower's coefficient and functions)."""
    data = record["data"]
    if data is None or record["types"]:
        return None
    from .dissimilarities import distance_metric

    metric = distance_metric(fname, record["distance"], None, data.shape[1])
    if metric.function is not None:
        return None
    return distance_parameter(fname, metric.code, metric.parameter, data, threads)


def _with_medoid_data(r: MedoidClustering, record: dict) -> MedoidClustering:
    data = record["data"]
    return dataclasses.replace(
        r,
        medoid_data=None if data is None else data[r.medoids],
        distance=record["distance"],
        types=record["types"],
        variable_limits=record["variable_limits"],
        weights=record["weights"],
        distance_parameter=record["distance_parameter"],
        ordinal_levels=record["ordinal_levels"],
    )


def _one_k(
    fname: str, packed: np.ndarray, d: np.ndarray, n: int, k: int, start: Any, standardization: Any, threads: int
):
    """One partition. Dissimilarities whose sums could leave the double range
    go to the module times a power of two and every dissimilarity it gives
    back comes back times its inverse: exact, the same bits wherever the
    direct call stays in range."""
    e = safe_range_exponent(d, n)
    d = times_power_of_two(d, -e)
    scaled = times_power_of_two(packed, -e)
    if isinstance(start, str):
        outputs = run_module(fname, "medoidpart", float(n), float(k), scaled.reshape(-1, 1), threads=threads)
    else:
        outputs = run_module(fname, "medoidswap", float(n), float(k), scaled.reshape(-1, 1), (start + 1).astype(np.float64),
                             threads=threads)
    return _from_outputs(outputs[1:], e, n, k, start, standardization, lambda labels: silhouette_core(d, n, labels))


def _one_k_from_data(fname: str, source: Any, n: int, k: int, standardization: Any, threads: int):
    """One partition from the data (medoiddata, medoidpart's outputs for the
    same data bit for bit); the dissimilarities it reports come back times
    2**exponent, as the packed path's do."""
    outputs = run_from_data(
        fname, "medoiddata", source.why, float(n), float(k), source.data, *source.codes,
        float(source.metric), threads=threads,
    )
    return _from_outputs(
        outputs, source.exponent, n, k, "build", standardization,
        lambda labels: silhouettes_from_data(fname, source, labels, threads),
    )


def _from_outputs(outputs, e: int, n: int, k: int, start: Any, standardization: Any, other_silhouettes):
    """The result from medoidpart's outputs 2..9, the dissimilarities among
    them times 2**e; the silhouettes for k = 1 and k = n, which the module
    leaves at 0, from ``other_silhouettes(labels)``."""
    mean_to_medoid, average, medoids, objective, clustering, info, silhouettes, isolation = outputs
    mean_to_medoid = times_power_of_two(np.asarray(mean_to_medoid, dtype=np.float64).reshape(-1), e)
    objective = times_power_of_two(np.asarray(objective, dtype=np.float64).reshape(-1), e)
    info = np.array(info, dtype=np.float64).reshape(k, 5)
    info[:, 1:5] = times_power_of_two(info[:, 1:5], e)
    labels = np.asarray(clustering).reshape(-1).astype(np.int64) - 1
    silhouettes = np.asarray(silhouettes, dtype=np.float64).reshape(n, 4)
    widths = _partition_silhouettes(other_silhouettes, n, k, labels, silhouettes, scalar(average), info[:, 0])
    separation = info[:, 4].copy()
    if k == 1:
        separation[:] = math.nan
    isolation = np.asarray(isolation).reshape(-1).astype(np.int64)
    return MedoidClustering(
        clustering=labels,
        medoids=np.asarray(medoids).reshape(-1).astype(np.int64) - 1,
        k=k,
        n=n,
        objective_build=float(objective[0]),
        objective_swap=float(objective[1]),
        start="build" if isinstance(start, str) else start.copy(),
        cluster_table=ClusterTable(info[:, 0].copy(), info[:, 1].copy(), info[:, 2].copy(), info[:, 3].copy(), separation),
        isolation=tuple(_ISOLATION[code] for code in isolation),
        standardization=standardization,
        medoid_data=None,
        distance="",
        types=(),
        variable_limits=None,
        weights=None,
        raw={
            "meanToMedoid": mean_to_medoid,
            "averageSilhouette": average,
            "medoids": medoids,
            "objective": objective,
            "clustering": clustering,
            "clusterInfo": info,
            "silhouetteInfo": silhouettes,
            "isolation": isolation,
        },
        **widths,
    )


def _partition_silhouettes(other_silhouettes, n, k, labels, table, average, sizes) -> dict:
    """The module's silhouette table in object order; for k = 1 and k = n,
    which the module leaves at 0, computed with the module's rule."""
    if 2 <= k <= n - 1:
        objects = table[:, 3].astype(np.int64) - 1
        silhouette = np.zeros(n)
        silhouette[objects] = table[:, 2]
        neighbor = np.zeros(n)
        neighbor[objects] = np.where(table[:, 1] > 0, table[:, 1] - 1, table[:, 1])
        sums = np.zeros(k)
        for row in range(n):
            c = int(table[row, 0]) - 1
            sums[c] = sums[c] + table[row, 2]
        return dict(
            silhouette=silhouette,
            neighbor=neighbor,
            average_silhouette=average,
            cluster_average_silhouette=sums / sizes,
        )
    s = other_silhouettes(labels)
    return dict(
        silhouette=s["silhouette"],
        neighbor=s["neighbor"],
        average_silhouette=s["average"],
        cluster_average_silhouette=s["cluster_average"],
    )


@dataclasses.dataclass(frozen=True)
class SilhouetteWidths:
    """Silhouette widths of a partition (the result of :func:`silhouette_widths`).

    Attributes
    ----------
    clustering : ndarray of float, shape (n,)
        The labels, as given.
    silhouette : ndarray, shape (n,)
        The widths in object order.
    neighbor : ndarray, shape (n,)
        The label of each object's neighbour cluster.
    average_silhouette : float
    cluster_average_silhouette : ndarray
        The mean width per cluster, in the order of ``cluster_labels``.
    cluster_labels : ndarray
        The distinct labels, ascending.
    standardization : Standardization
    path : str
        'packed' or 'data': the path that ran.
    """

    clustering: np.ndarray
    silhouette: np.ndarray
    neighbor: np.ndarray
    average_silhouette: float
    cluster_average_silhouette: np.ndarray
    cluster_labels: np.ndarray
    standardization: Any
    path: str = "packed"


def silhouette_widths(
    X: Any = None,
    clustering: Any = None,
    *,
    dissimilarities: Any = None,
    distance: Any = None,
    types: Any = None,
    weights: Any = None,
    standardize: Any = False,
    path: Any = None,
    threads: int = 0,
) -> SilhouetteWidths:
    """Silhouette widths of any partition of the objects.

    For object j in cluster l of s members, a is the sum of its
    dissimilarities to the members of l divided by s - 1, and b the
    smallest mean dissimilarity to the members of another cluster (the
    neighbour; the lowest label on ties). The width is 1 - a/b when a < b,
    b/a - 1 when a > b, 0 when equal; 0 for a cluster of one object. This
    is the medoid module's rule and arithmetic, so for a partition around
    medoids the widths are :func:`medoid_clustering`'s bit for bit. With
    fewer than two clusters every value is NaN.

    Parameters
    ----------
    X, dissimilarities, distance, types, weights, standardize
        The input, as for :func:`medoid_clustering`.
    clustering : array_like of shape (n,)
        Finite numeric labels, each distinct value one cluster.
    path : {'auto', 'packed', 'data'}
        As for :func:`medoid_clustering`: on the path from the data every
        object's sums over the members of each cluster come from the data
        (the clustersums module, memory of order n*k), the widths by the
        same arithmetic.
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Raises
    ------
    ValueError
        ``mexcluster:silhouette_widths:badClustering``, ``badOption`` (no
        clustering), and those of the input reader.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> s = silhouette_widths(X, [0, 0, 0, 1, 1, 1])
    >>> round(s.average_silhouette, 4)
    0.9196
    """
    fname = "silhouette_widths"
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
            path=path,
            path_rule=lambda: (True, ""),
        ),
    )
    source = read.source
    n = read.n
    if clustering is None:
        refuse(
            fname,
            "badOption",
            f"{fname}: give the clustering after the input: silhouette_widths(INPUT, CLUSTERING).",
            type_error=True,
        )
    try:
        labels = np.asarray(clustering)
    except (ValueError, TypeError):
        labels = np.asarray(None, dtype=object)
    if (
        labels.dtype.kind not in "biuf"
        or labels.size != n
        or sum(s != 1 for s in labels.shape) > 1
        or not np.all(np.isfinite(labels.astype(np.float64)))
    ):
        refuse(
            fname,
            "badClustering",
            f"{fname}: the clustering must be a vector of {n} finite numbers, one label per object.",
            type_error=labels.dtype.kind not in "biuf",
        )
    labels = labels.astype(np.float64).reshape(-1)
    if source.path == "data":
        s = silhouettes_from_data(fname, source, labels, threads)
    else:
        s = silhouette_core(read.d, n, labels)
    return SilhouetteWidths(
        clustering=labels,
        silhouette=s["silhouette"],
        neighbor=s["neighbor"],
        average_silhouette=s["average"],
        cluster_average_silhouette=s["cluster_average"],
        cluster_labels=s["cluster_labels"],
        standardization=read.standardization,
        path=source.path,
    )


@dataclasses.dataclass(frozen=True)
class MedoidAssignment:
    """New objects assigned to medoids (the result of :func:`assign_to_medoids`).

    Attributes
    ----------
    clustering : ndarray of float, shape (m,)
        The cluster numbers of the clustering (NaN for a row without a
        usable variable in common with any medoid).
    distance : ndarray, shape (m,)
        The dissimilarity to that cluster's medoid (NaN where clustering is).
    cluster_table : ClusterTable
        By cluster number: size (rows assigned), max_dissimilarity (0 for a
        cluster given none) and mean_dissimilarity (NaN for one given none).
    objective : float
        The mean dissimilarity of the assigned rows to their medoid.
    """

    clustering: np.ndarray
    distance: np.ndarray
    cluster_table: ClusterTable
    objective: float


def assign_to_medoids(result: MedoidClustering, X_new: Any, *, threads: int = 0) -> MedoidAssignment:
    """New objects assigned to the nearest medoid of a medoid clustering.

    Each row of ``X_new`` goes to the nearest medoid of ``result`` (made from
    a data matrix) under that clustering's dissimilarities: its distance
    (any of :func:`mexcluster.pairwise_distances`, with the parameter the
    clustered data fixed, or its function), or Gower's coefficient with
    each numeric variable divided by its range over the clustered data (NaN
    missing; ordinal values take the ranks the clustered data gave them,
    and Gower's weighted form is built from each variable's terms). The
    distances are the ones the clustering's dissimilarities
    hold for the same two rows, bit for bit. A row equally near two medoids
    goes to the medoid with the lower object number, the clustering's own
    rule, and a row equal to a medoid's belongs to it at 0, so the
    clustered data give ``result.clustering`` back. The means of the table
    and the objective are exact: the correctly rounded sum divided by the
    count.

    Raises
    ------
    ValueError or TypeError
        ``mexcluster:assign_to_medoids:badResult``, ``noData`` (a result of
        dissimilarities), ``unknownLevel`` (an ordinal value the clustered
        data do not hold), ``badData``, ``badColumns``, ``notFinite``,
        ``notBinary``, ``negative`` and ``badDistanceFunction`` (a distance
        function's values), ``overflow``.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> a = assign_to_medoids(medoid_clustering(X, 2), [[9, 9], [1, 1]])
    >>> a.clustering.tolist(), a.distance.round(4).tolist()
    ([1.0, 0.0], [1.4142, 1.4142])
    """
    fname = "assign_to_medoids"
    order, new = _medoids_and_new_rows(fname, result, X_new)
    nearest, distance = _nearest_medoids(fname, result, new, order, threads)
    a = _assignment(fname, nearest, distance, order, threads)
    if np.any(np.isinf(a.distance)):
        refuse(fname, "overflow", f"{fname}: a distance to a medoid is beyond the double range (above {_REALMAX:g}).")
    return a


def medoid_dissimilarities(result: MedoidClustering, X_new: Any, *, threads: int = 0) -> np.ndarray:
    """The dissimilarity of each new row to each cluster's medoid.

    The same dissimilarities as :func:`assign_to_medoids` measures, for
    every medoid: column c holds the dissimilarities to the medoid of
    cluster c (NaN where a row has no usable variable in common with it).
    The refusals are those of :func:`assign_to_medoids`, under this name.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> medoid_dissimilarities(medoid_clustering(X, 2), [[0, 3]]).tolist()
    [[3.0, 12.206555615733702]]
    """
    fname = "medoid_dissimilarities"
    order, new = _medoids_and_new_rows(fname, result, X_new)
    table = np.full((new.shape[0], order.size), np.nan)
    for position in range(order.size):
        nearest, distance = _nearest_medoids(fname, result, new, order[position : position + 1], threads)
        held = nearest > 0
        table[held, order[position]] = distance[held]
    if np.any(np.isinf(table)):
        refuse(fname, "overflow", f"{fname}: a distance to a medoid is beyond the double range (above {_REALMAX:g}).")
    return table


def _medoids_and_new_rows(fname: str, result: Any, X_new: Any):
    """The medoids in ascending object number (the first listed wins a tie,
    the clustering's own rule) and the new rows, checked and put on the
    scale the result's standardisation recorded."""
    _check_result(fname, result)
    p = result.medoid_data.shape[1]
    try:
        array = np.asarray(X_new)
    except (ValueError, TypeError):
        array = np.asarray(None, dtype=object)
    if array.dtype.kind not in "biuf" or array.ndim != 2:
        refuse(
            fname,
            "badData",
            f"{fname}: XNEW must be a real numeric m-by-{p} matrix (objects in rows); got {describe(X_new)}.",
            type_error=array.dtype.kind not in "biuf",
        )
    if array.shape[1] != p:
        refuse(fname, "badColumns", f"{fname}: XNEW must have the {p} columns of the clustered data; it has {array.shape[1]}.")
    from ._values import exact_float

    new = exact_float(fname, array)
    if result.standardization is not None:
        new = result.standardization.apply(new)
    return np.argsort(result.medoids, kind="stable"), new


def _nearest_medoids(fname: str, result: Any, new: np.ndarray, order: np.ndarray, threads: int):
    """The position in ORDER (1-based; 0 for a row without a usable variable
    in common with any medoid) of each new row's nearest medoid, and the
    dissimilarity to it."""
    rows = np.asarray(result.medoid_data, dtype=np.float64)[order]
    if result.types:
        k = order.size
        data, codes, metric = _gower_codes(fname, result, np.concatenate((rows, new)))
        weights = getattr(result, "weights", None)
        if weights is not None and np.size(weights) and np.any(np.asarray(weights) != 1):
            return _weighted_gower_assignment(fname, data, codes, np.asarray(weights, dtype=np.float64).reshape(-1), k, threads)
        nearest, distance = run_module(
            fname, "nearestmedoid", np.asfortranarray(data), np.arange(1.0, k + 1), *codes, float(metric), threads=threads
        )[:2]
        return np.asarray(nearest).reshape(-1).astype(np.int64)[k:], np.asarray(distance, dtype=np.float64).reshape(-1)[k:]
    return _numeric_assignment(fname, result, new, rows, threads)


def _numeric_assignment(fname: str, result: Any, new: np.ndarray, rows: np.ndarray, threads: int):
    """The new rows assigned by the result's distance. Euclidean and
    Manhattan distances that could leave the double range are taken of the
    rows times a power of two, and multiplied back."""
    from .dissimilarities import distance_metric

    p = new.shape[1]
    metric = distance_metric(fname, result.distance, None, p)
    if not np.all(np.isfinite(new)):
        refuse(fname, "notFinite", f"{fname}: XNEW must be finite; got NaN or Inf.")
    parameter = _recorded_parameter(fname, result, metric.code, p)
    e = 0
    if metric.function is None and metric.code in (1, 4):
        e = safe_range_exponent(np.concatenate((rows, new)), p)
        rows, new = times_power_of_two(rows, -e), times_power_of_two(new, -e)
    nearest, distance = nearest_rows(fname, new, rows, (metric.code, module_parameter(metric.code, parameter), metric.function), threads)
    distance = times_power_of_two(distance, e)
    # A row equal to a medoid's belongs to it at 0, as the medoid does in the
    # clustering: under cosine, correlation and Spearman a row's rounded
    # distance to itself may be above 0, and above its distance to another
    # medoid.
    first = {}
    for i, row in enumerate(rows + 0.0):
        first.setdefault(row.tobytes(), i)
    for j, row in enumerate(new + 0.0):
        i = first.get(row.tobytes())
        if i is not None:
            nearest[j], distance[j] = i + 1, 0.0
    if np.any(distance < 0):
        refuse(fname, "negative", f"{fname}: the distance function returned negative distances.")
    bad = np.flatnonzero(np.isnan(distance))
    if bad.size:
        refuse(
            fname,
            "notFinite",
            f"{fname}: the '{metric.name}' distances of row {bad[0]} of XNEW hold NaN (a zero row has no cosine, a "
            "constant row no correlation); choose another distance or remove that row.",
        )
    return nearest, distance


def _recorded_parameter(fname: str, result: Any, code: int, p: int) -> Any:
    """The parameter the clustered data fixed for the distance, as recorded."""
    parameter = getattr(result, "distance_parameter", None)
    shapes = {3: (p,), 10: (p, p), 5: (1,)}
    if code in shapes:
        fits = isinstance(parameter, np.ndarray) and parameter.dtype == np.float64 and parameter.shape == shapes[code]
        if not fits:
            refuse(fname, "badResult", f"{fname}: R has been altered: its distance_parameter does not fit its distance.")
    return parameter


def _check_result(fname: str, result: Any) -> None:
    needed = ("medoids", "clustering", "medoid_data", "distance", "types", "variable_limits")
    if not all(hasattr(result, name) for name in needed):
        refuse(
            fname,
            "badResult",
            f"{fname}: R must be a result of mexcluster.medoid_clustering; got {describe(result)}.",
            type_error=True,
        )
    if result.medoid_data is None or np.size(result.medoid_data) == 0:
        refuse(
            fname,
            "noData",
            f"{fname}: R was made from dissimilarities, which hold no data to measure new objects against; "
            "cluster the data matrix instead.",
        )
    types = result.types
    data = np.asarray(result.medoid_data)
    medoids = np.asarray(result.medoids)
    consistent = (
        data.dtype == np.float64
        and data.ndim == 2
        and medoids.dtype.kind in "iu"
        and medoids.shape == (data.shape[0],)
        and bool(np.all(medoids >= 0))
        and isinstance(types, (tuple, list))
    )
    if consistent and types:
        limits = np.asarray(result.variable_limits) if result.variable_limits is not None else None
        consistent = (
            len(types) == data.shape[1]
            and all(t in ("numeric", "nominal", "symmetric", "asymmetric", "ordinal") for t in types)
            and limits is not None
            and limits.dtype == np.float64
            and limits.shape == (2, data.shape[1])
        )
    if consistent and "ordinal" in types:
        levels = getattr(result, "ordinal_levels", None)
        consistent = isinstance(levels, (tuple, list)) and len(levels) == len(types) and all(
            isinstance(levels[v], np.ndarray) and levels[v].dtype == np.float64 and levels[v].ndim == 2
            and levels[v].shape[1] == 2
            for v, t in enumerate(types) if t == "ordinal"
        )
    if not consistent:
        refuse(fname, "badResult", f"{fname}: R has been altered: its medoids, medoid data and types disagree.")


def _gower_codes(fname: str, result: Any, data: np.ndarray):
    """Gower's codes for the medoids' rows and the new rows: each numeric
    variable divided by its range over the clustered data; missing values
    marked by a code below every value of the variable."""
    if np.any(np.isinf(data)):
        refuse(fname, "notFinite", f"{fname}: XNEW must not hold Inf (NaN marks a missing value).")
    p = data.shape[1]
    names = ("numeric", "nominal", "symmetric", "asymmetric", "ordinal")
    type_codes = (3, 2, 2, 1, 3)
    codes = (np.zeros(p), np.ones(p), np.zeros(p))
    data = data.copy()
    limits = np.asarray(result.variable_limits, dtype=np.float64)
    for v in range(p):
        which = names.index(result.types[v])
        codes[2][v] = type_codes[which]
        column = data[:, v].copy()
        missing = np.isnan(column)
        held = column[~missing]
        binary = which in (2, 3)
        if binary and np.any((held != 0) & (held != 1)):
            refuse(
                fname,
                "notBinary",
                f"{fname}: variable {v} is binary ({result.types[v]}) but holds values other than 0, 1 and NaN.",
            )
        if which == 0 and not np.any(np.isnan(limits[:, v])):
            column = _divided_by_range(column, limits[:, v])
        if which == 4:
            column[~missing] = _ordinal_codes(fname, v, column[~missing], result.ordinal_levels[v])
        held = column[~missing]
        codes[0][v] = _missing_code(held, binary)
        column[missing] = codes[0][v]
        data[:, v] = column
        codes[1][v] = 1 - 2 * bool(np.any(missing))
    return data, codes, 1


def _ordinal_codes(fname: str, v: int, values: np.ndarray, levels: np.ndarray) -> np.ndarray:
    """New values of an ordinal variable as the scaled ranks the clustered
    data gave them; a value they do not hold has no rank."""
    at = {float(value): rank for value, rank in levels}
    unknown = [value for value in values if float(value) not in at]
    if unknown:
        refuse(
            fname,
            "unknownLevel",
            f"{fname}: variable {v} is ordinal and XNEW holds {unknown[0]:g}, which the clustered data do not: its rank "
            "among them is undefined. Give one of the values clustered.",
        )
    return np.array([at[float(value)] for value in values])


def _weighted_gower_assignment(fname: str, data: np.ndarray, codes: tuple, weights: np.ndarray, k: int, threads: int):
    """Gower's weighted coefficient of every new row and each medoid, built
    from each variable's terms (nearestmedoid on one variable) as the
    weighted dissimilarities are: the weighted sum of the usable terms over
    the sum of their weights."""
    m = data.shape[0] - k
    nearest = np.zeros(m, dtype=np.int64)
    distance = np.full(m, np.nan)
    for c in range(k):
        numerator = np.zeros(m)
        denominator = np.zeros(m)
        for v in range(data.shape[1]):
            column = np.concatenate(([data[c, v]], data[k:, v])).reshape(-1, 1)
            terms = run_module(fname, "nearestmedoid", column, np.array([1.0]), np.array([codes[0][v]]),
                               np.array([codes[1][v]]), np.array([codes[2][v]]), 1.0, threads=threads)[1]
            terms = np.asarray(terms, dtype=np.float64).reshape(-1)[1:]
            usable = terms >= 0
            numerator[usable] = numerator[usable] + weights[v] * terms[usable]
            denominator[usable] = denominator[usable] + weights[v]
        with np.errstate(invalid="ignore", divide="ignore"):
            d = numerator / denominator
        nearer = ~np.isnan(d) & ((nearest == 0) | (d < distance))
        nearest[nearer] = c + 1
        distance[nearer] = d[nearer]
    return nearest, distance


def _divided_by_range(column: np.ndarray, reference: np.ndarray) -> np.ndarray:
    """The column divided by the range of the reference values (the halved
    values by the halved range where the range overflows); a range of 0
    leaves it as it is."""
    low, high = float(np.min(reference)), float(np.max(reference))
    spread = high - low
    if math.isinf(spread):
        return (column / 2) / (high / 2 - low / 2)
    if spread > 0:
        return column / spread
    return column


def _missing_code(held: np.ndarray, binary: bool) -> float:
    """-1 for binary variables (which the binary rule never takes for 0 or
    1) and variables without values; else a value below all they hold."""
    if binary or held.size == 0:
        return -1.0
    code = float(held.min()) - 1
    if code == float(held.min()):
        code = -math.inf
    return code


def _assignment(fname: str, nearest: np.ndarray, distance: np.ndarray, order: np.ndarray, threads: int) -> MedoidAssignment:
    """The positions in ORDER as the result's cluster numbers (position 0, no
    usable variable: NaN), with the table by cluster."""
    m = nearest.size
    clustering = np.full(m, np.nan)
    distances = np.full(m, np.nan)
    held = nearest > 0
    clustering[held] = order[nearest[held] - 1]
    distances[held] = distance[held]
    (size, largest, mean), objective = assignment_table(fname, clustering, distances, order.size, threads)
    return MedoidAssignment(clustering, distances, ClusterTable(size, largest, mean), float(objective))


@dataclasses.dataclass(frozen=True)
class SampledMedoidClustering:
    """Medoids of large data from repeated samples (the result of
    :func:`sampled_medoid_clustering`).

    Attributes
    ----------
    clustering : ndarray of int, shape (n,)
        Cluster numbers 0..k-1 of all objects, in the order of their
        lowest-numbered object.
    medoids : ndarray of int, shape (k,)
        The medoids' object numbers (rows of X), by cluster.
    k, n : int
    objective : float
        The mean dissimilarity of all objects to their medoid.
    dissimilarity_to_medoid : ndarray, shape (n,)
    cluster_table : ClusterTable
        size, max_dissimilarity, mean_dissimilarity over all objects.
    silhouette, neighbor : ndarray, shape (S,)
        The silhouettes of the best sample's objects, in the order of
        ``silhouette_objects``.
    silhouette_objects : ndarray of int, shape (S,)
        The object numbers of the best sample.
    average_silhouette : float
    cluster_average_silhouette : ndarray, shape (k,)
    sample_clustering : ndarray of int, shape (S,)
        The clusters of the best sample's objects.
    sample_cluster_table : ClusterTable
    sample_isolation : tuple of str
    sample_objective_build, sample_objective_swap : float
    best_sample : int
        Which sample won (0-based).
    sample_objectives : ndarray, shape (samples,)
        Each sample's mean dissimilarity of all objects to its medoids.
    samples : ndarray of int, shape (samples, S)
        The object numbers of every sample.
    sample_size, seed : int
    standardization : Standardization
    raw : dict
        'medoidpart' (the best sample's outputs, as in
        :class:`MedoidClustering`) and 'nearestmedoid' (nearest, distance,
        summary, objective).
    best_k : int or None
    candidates : tuple
    """

    clustering: np.ndarray
    medoids: np.ndarray
    k: int
    n: int
    objective: float
    dissimilarity_to_medoid: np.ndarray
    cluster_table: ClusterTable
    silhouette: np.ndarray
    neighbor: np.ndarray
    silhouette_objects: np.ndarray
    average_silhouette: float
    cluster_average_silhouette: np.ndarray
    sample_clustering: np.ndarray
    sample_cluster_table: ClusterTable
    sample_isolation: tuple
    sample_objective_build: float
    sample_objective_swap: float
    best_sample: int
    sample_objectives: np.ndarray
    samples: np.ndarray
    sample_size: int
    seed: int
    standardization: Any
    raw: dict
    best_k: Optional[int] = None
    candidates: tuple = ()


def sampled_medoid_clustering(
    X: Any,
    k: Any,
    *,
    samples: Any = 5,
    sample_size: Any = None,
    distance: Any = None,
    types: Any = None,
    seed: Any = 0,
    standardize: Any = False,
    threads: int = 0,
) -> SampledMedoidClustering:
    """Medoid clustering of large data from repeated samples, in bounded memory.

    Each of ``samples`` random samples of ``sample_size`` objects is
    partitioned around medoids exactly, every object is assigned to the
    nearest of that sample's medoids, and the medoids with the smallest mean
    dissimilarity over all objects are kept (the first sample on ties).
    Memory grows as n*p + S**2, time as n*k*p per sample.

    The samples come from the library's own generator, so a seed gives the
    same samples in Python, MATLAB and Octave: sample b (from 1) takes the
    stream's numbers (b-1)*S+1 .. b*S, and a partial Fisher-Yates shuffle of
    the objects swaps, for i = 1..S, element i with element
    i + t(i) mod (n-i+1); the first S, sorted, are the sample. With
    ``sample_size`` n the one sample is all objects, and the result that of
    :func:`medoid_clustering`.

    Parameters
    ----------
    X : array_like of shape (n, p)
        The data (NaN missing with ``types``).
    k : int or sequence of int
        Clusters; with several, the k of the largest average silhouette over
        its best sample is kept.
    samples : int, default 5
        The number of samples (1 when the sample size is n).
    sample_size : int, optional
        Objects per sample, k..n; default min(n, 100 + 10*k).
    distance : {'euclidean', 'manhattan', 'cityblock'}, optional
    types : str or sequence of str, optional
        Gower's coefficient of mixed data (numeric variables scaled by their
        range over all objects).
    seed : int, default 0
        A whole number in 0..2**53-1.
    standardize : str or bool
        'zscore' (or True), 'range', 'robust' or 'none', with the statistics
        of all objects (not with ``types``).
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Returns
    -------
    SampledMedoidClustering

    Raises
    ------
    ValueError or TypeError
        ``mexcluster:sampled_medoid_clustering:`` badData, notFinite,
        overflow, emptyRow, noCommonVariable, badK, kExceedsSampleSize,
        badSampleSize, sampleSizeExceedsObjects, badSamples, badSeed,
        badDistance, badStandardize, zeroScale, badOption, outOfMemory,
        tooManyObjects, inexactConversion, badTypes, notBinary.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> r = sampled_medoid_clustering(X, 2, sample_size=6)
    >>> r.medoids.tolist(), r.clustering.tolist()
    ([0, 3], [0, 0, 0, 1, 1, 1])
    >>> sampled_medoid_clustering(X, 2, sample_size=4, samples=3, seed=7).samples.shape
    (3, 4)
    """
    fname = "sampled_medoid_clustering"
    count = whole_option(fname, "Samples", samples, 1, math.inf)
    size = None if sample_size is None else whole_option(fname, "SampleSize", sample_size, 1, math.inf)
    seed = whole_option(fname, "Seed", seed, 0, 2**53 - 1)
    if types is not None and distance is not None:
        refuse(fname, "badOption", f"{fname}: 'Types' (Gower dissimilarities of the data) does not go with 'Distance'.")
    data, how, standardization = _sampled_module_data(fname, X, distance, types, standardize, threads)
    # Numeric data whose distances could leave the double range are clustered
    # times a power of two and every dissimilarity of the result multiplied
    # back (exact; the samples, medoids, clusters and silhouettes do not
    # change).
    e = 0
    if types is None and how["module"] == "nearestmedoid":
        e = safe_range_exponent(data, data.shape[1])
        data = times_power_of_two(data, -e)
    ks = _sampled_cluster_counts(fname, k)
    results = []
    for kk in ks:
        results.append(_sampled_one_k(fname, data, how, kk, (size, count, seed), e, standardization, threads))
    if np.ndim(k) == 0:
        return results[0]
    best = best_candidate([r.average_silhouette for r in results])
    return dataclasses.replace(results[best], best_k=ks[best], candidates=tuple(results))


def _sampled_cluster_counts(fname: str, k: Any) -> list:
    from ._clustering_support import whole_numbers

    array = whole_numbers(k)
    if array is None or np.any(array < 1):
        refuse(fname, "badK", f"{fname}: K must be whole numbers of at least 1; got {describe(k)}.", type_error=array is None)
    return [int(v) for v in array]


def _sampled_module_data(fname: str, X: Any, distance: Any, types: Any, standardize: Any, threads: int):
    """The data and the variable codes of the modules, checked; numeric data
    standardised over all objects."""
    from . import dissimilarities as _dissimilarities
    from ._values import data_matrix

    method = _dissimilarities.standardize_method(fname, standardize)
    if types is not None and method != "none":
        refuse(
            fname,
            "badOption",
            f"{fname}: 'Standardize' does not go with 'Types': Gower's coefficient divides each numeric variable by "
            "its range itself.",
        )
    none = _dissimilarities.column_standardization(fname, np.zeros((0, 0)), "none")
    if types is not None:
        values, names = _dissimilarities.mixed_data(fname, X, types)
        prep = _dissimilarities.mixed_variables(fname, values, names)
        empty = np.flatnonzero(np.all(np.isnan(values), axis=1))
        if values.shape[0] and empty.size:
            refuse(fname, "emptyRow", f"{fname}: object {empty[0]} has no value (every variable is NaN); remove it or give it a value.")
        data = np.asarray(prep.data, dtype=np.float64)
        how = dict(module="nearestmedoid", codes=(prep.missing_code, prep.missing_flag, prep.variable_type), metric=1)
        standardization = none
    else:
        data = data_matrix(fname, X, finite=False)
        if not np.all(np.isfinite(data)):
            refuse(fname, "notFinite", f"{fname}: data must be finite; got NaN or Inf. For missing values give 'Types'.")
        measure = _dissimilarities.distance_metric(fname, "euclidean" if distance is None else distance, None, data.shape[1])
        standardization = _dissimilarities.column_standardization(fname, data, method)
        data = standardization.apply(data)
        if np.any(np.isinf(data)):
            refuse(fname, "overflow", f"{fname}: a standardised value of the data is beyond the double range (above {_REALMAX:g}).")
        how = _numeric_measure(fname, measure, data, threads)
    if data.shape[0] == 0:
        refuse(fname, "badData", f"{fname}: the data matrix is empty; give at least one object (a row).")
    return np.asfortranarray(data), how, standardization


def _numeric_measure(fname: str, measure: Any, data: np.ndarray, threads: int) -> dict:
    """How numeric objects are measured: Euclidean and Manhattan distances
    by mixdiss and nearestmedoid with their codes, the other distances and
    functions by nearestdist, the distance's parameter fixed from all
    objects."""
    p = data.shape[1]
    how = dict(module="nearestmedoid", codes=(np.zeros(p), np.ones(p), 4 * np.ones(p)), metric=2 if measure.code == 4 else 1)
    if measure.function is not None or measure.code not in (1, 4):
        parameter = None
        if data.shape[0] > 0:
            parameter = distance_parameter(fname, measure.code, measure.parameter, data, threads)
        how.update(module="nearestdist", code=measure.code, parameter=parameter, function=measure.function, name=measure.name)
    return how


def _sampled_one_k(fname, data, how, k, sampling, e, standardization, threads):
    size, count, seed = sampling
    n = data.shape[0]
    if size is None:
        size = min(n, 100 + 10 * k)
    elif size > n:
        refuse(fname, "sampleSizeExceedsObjects", f"{fname}: the sample size {size} exceeds the number of objects {n}.")
    if k > size:
        refuse(
            fname,
            "kExceedsSampleSize",
            f"{fname}: K = {k} exceeds the sample size {size}; a sample must hold K to n = {n} objects.",
        )
    if size == n:
        # A sample of all objects is the same whichever the seed: it is drawn once.
        count = 1
    if count * size > 2**31 - 1:
        refuse(
            fname,
            "badSamples",
            f"{fname}: {count} samples of {size} objects exceed the 2^31-1 entries of the table of samples; ask for "
            "fewer 'Samples'.",
        )
    kept, best, objectives, drawn = _best_sample(fname, data, how, k, (size, count, seed), threads)
    r = _whole_data_result(kept, k, n, standardization, how["module"])
    r = dataclasses.replace(
        r,
        best_sample=best,
        sample_objectives=objectives,
        samples=drawn,
        sample_size=size,
        seed=seed,
        **_sample_results(r.clustering, kept, k),
    )
    if e != 0:
        r = _dissimilarities_scaled_back(fname, r, e)
    return r


def _best_sample(fname, data, how, k, sampling, threads):
    """Every sample: its medoids, then all objects assigned to them; the one
    with the smallest mean dissimilarity over all objects is kept (the first
    on ties)."""
    size, count, seed = sampling
    n = data.shape[0]
    try:
        drawn = np.zeros((count, size), dtype=np.int64)
        objectives = np.zeros(count)
    except MemoryError:
        refuse(
            fname,
            "outOfMemory",
            f"{fname}: the table of {count} samples of {size} objects does not fit in memory; ask for fewer 'Samples'.",
        )
    kept, best = None, 0
    for b in range(count):
        members = _generator.sample_objects(seed, n, size, b + 1) - 1
        drawn[b] = members
        d = _sample_dissimilarities(fname, data[members], how, members, threads)
        result = medoid_clustering(dissimilarities=d, k=k, threads=threads)
        medoids = np.sort(members[result.medoids])
        nearest, distance, summary, objective = _all_objects_assigned(fname, data, medoids, how, b, threads)
        if not math.isfinite(objective):
            refuse(
                fname,
                "notFinite",
                f"{fname}: the distances of the data to the medoids of sample {b} are not all finite (Inf beyond the "
                "double range: rescale the data; NaN: a zero row has no cosine, a constant row no correlation).",
            )
        objectives[b] = objective
        if b == 0 or objective < objectives[best]:
            best = b
            kept = dict(
                result=result, members=members, medoids=medoids, nearest=nearest, distance=distance, summary=summary,
                objective=objective,
            )
    return kept, best, objectives, drawn


def _sample_dissimilarities(fname, sample, how, members, threads):
    """The condensed dissimilarities of a sample's objects."""
    from .dissimilarities import condensed_from_packed_pairs, module_pairs

    s = sample.shape[0]
    if how["module"] == "nearestmedoid":
        pairs = module_pairs(fname, np.asfortranarray(sample), how["codes"], how["metric"], threads)
        d = condensed_from_packed_pairs(pairs, s)
        bad = np.flatnonzero(d < 0)
        if bad.size:
            i, j = _pair_of_position(int(bad[0]), s)
            refuse(
                fname,
                "noCommonVariable",
                f"{fname}: objects {members[i]} and {members[j]} have no variable in common (every variable is missing "
                "for one of them, or asymmetric binary and 0 for both); their dissimilarity is undefined.",
            )
    else:
        measure = (how["code"], module_parameter(how["code"], how["parameter"]), how["function"])
        parts = [nearest_rows(fname, sample[i + 1 :], sample[i : i + 1], measure, threads)[1] for i in range(s - 1)]
        d = np.concatenate(parts) if parts else np.zeros(0)
    if np.any(d < 0):
        refuse(fname, "negative", f"{fname}: the distance function returned negative distances.")
    if not np.all(np.isfinite(d)):
        refuse(
            fname,
            "notFinite",
            f"{fname}: the distances of the data are not all finite (Inf beyond the double range: rescale the data; "
            "NaN: a zero row has no cosine, a constant row no correlation).",
        )
    return d


def _all_objects_assigned(fname, data, medoids, how, b, threads):
    """Every object assigned to the nearest of a sample's medoids (ascending
    object numbers: the first wins a tie); each medoid belongs to itself."""
    k = medoids.size
    if how["module"] == "nearestmedoid":
        nearest, distance, summary, objective = run_module(
            fname, "nearestmedoid", data, (medoids + 1).astype(np.float64), *how["codes"], float(how["metric"]),
            threads=threads,
        )
        nearest = np.asarray(nearest).reshape(-1).astype(np.int64)
        alone = np.flatnonzero(nearest == 0)
        if alone.size:
            refuse(
                fname,
                "noCommonVariable",
                f"{fname}: object {alone[0]} has no variable in common with any medoid of sample {b} (every variable "
                "is missing for one of them, or asymmetric binary and 0 for both); its dissimilarity is undefined.",
            )
        distance = np.asarray(distance, dtype=np.float64).reshape(-1)
        return nearest, distance, np.asarray(summary, dtype=np.float64).reshape(k, 3), scalar(objective)
    measure = (how["code"], module_parameter(how["code"], how["parameter"]), how["function"])
    nearest, distance = nearest_rows(fname, data, data[medoids], measure, threads)
    nearest[medoids] = np.arange(1, k + 1)
    distance[medoids] = 0.0
    if np.any(distance < 0):
        refuse(fname, "negative", f"{fname}: the distance function returned negative distances.")
    (size, largest, mean), objective = assignment_table(fname, (nearest - 1).astype(np.float64), distance, k, threads)
    return nearest, distance, np.column_stack((size, largest, mean)), objective


def _pair_of_position(position: int, n: int) -> tuple[int, int]:
    """The objects (i, j), i < j, of a position of the condensed order."""
    i = 0
    while position >= n - 1 - i:
        position -= n - 1 - i
        i += 1
    return i, i + 1 + position


def _whole_data_result(kept: dict, k: int, n: int, standardization: Any, module: str) -> SampledMedoidClustering:
    """The kept sample's medoids over all objects, clusters numbered in the
    order of their lowest-numbered object (every medoid position occurs,
    since each medoid belongs to itself)."""
    positions = kept["nearest"] - 1
    _, first = np.unique(positions, return_index=True)
    by_cluster = positions[np.sort(first)]
    number = np.zeros(k, dtype=np.int64)
    number[by_cluster] = np.arange(k)
    summary = kept["summary"][by_cluster]
    empty = ClusterTable(np.zeros(0), np.zeros(0), np.zeros(0))
    return SampledMedoidClustering(
        clustering=number[positions],
        medoids=kept["medoids"][by_cluster],
        k=k,
        n=n,
        objective=kept["objective"],
        dissimilarity_to_medoid=kept["distance"],
        cluster_table=ClusterTable(summary[:, 0].copy(), summary[:, 1].copy(), summary[:, 2].copy()),
        silhouette=np.zeros(0),
        neighbor=np.zeros(0),
        silhouette_objects=np.zeros(0, dtype=np.int64),
        average_silhouette=math.nan,
        cluster_average_silhouette=np.zeros(0),
        sample_clustering=np.zeros(0, dtype=np.int64),
        sample_cluster_table=empty,
        sample_isolation=(),
        sample_objective_build=math.nan,
        sample_objective_swap=math.nan,
        best_sample=0,
        sample_objectives=np.zeros(0),
        samples=np.zeros((0, 0), dtype=np.int64),
        sample_size=0,
        seed=0,
        standardization=standardization,
        raw={
            "medoidpart": kept["result"].raw,
            module: {
                "nearest": kept["nearest"],
                "distance": kept["distance"],
                "summary": kept["summary"],
                "objective": kept["objective"],
            },
        },
    )


def _sample_results(clustering: np.ndarray, kept: dict, k: int) -> dict:
    """The best sample's silhouettes and table in the whole result's cluster
    numbers: sample cluster c is the cluster of its medoid."""
    sample = kept["result"]
    to_whole = clustering[kept["members"][sample.medoids]]
    to_sample = np.zeros(k, dtype=np.int64)
    to_sample[to_whole] = np.arange(k)
    neighbor = sample.neighbor.copy()
    known = ~np.isnan(neighbor)
    neighbor[known] = to_whole[neighbor[known].astype(np.int64)]
    table = sample.cluster_table
    return dict(
        silhouette=sample.silhouette,
        neighbor=neighbor,
        silhouette_objects=kept["members"].copy(),
        average_silhouette=sample.average_silhouette,
        cluster_average_silhouette=sample.cluster_average_silhouette[to_sample],
        sample_clustering=to_whole[sample.clustering],
        sample_cluster_table=ClusterTable(
            *(getattr(table, f.name)[to_sample] for f in dataclasses.fields(ClusterTable))
        ),
        sample_isolation=tuple(sample.isolation[c] for c in to_sample),
        sample_objective_build=sample.objective_build,
        sample_objective_swap=sample.objective_swap,
    )


def _dissimilarities_scaled_back(fname: str, r: SampledMedoidClustering, e: int) -> SampledMedoidClustering:
    """Every dissimilarity of the result times 2**e; one beyond the double
    range is refused."""

    def up(v):
        return times_power_of_two(v, e)

    table = r.cluster_table
    sample_table = r.sample_cluster_table
    medoidpart = dict(r.raw["medoidpart"])
    medoidpart["meanToMedoid"] = up(medoidpart["meanToMedoid"])
    medoidpart["objective"] = up(medoidpart["objective"])
    info = medoidpart["clusterInfo"].copy()
    info[:, 1:5] = up(info[:, 1:5])
    medoidpart["clusterInfo"] = info
    nearest = dict(r.raw["nearestmedoid"])
    nearest["distance"] = up(nearest["distance"])
    summary = nearest["summary"].copy()
    summary[:, 1:3] = up(summary[:, 1:3])
    nearest["summary"] = summary
    nearest["objective"] = up(nearest["objective"])
    r = dataclasses.replace(
        r,
        objective=up(r.objective),
        dissimilarity_to_medoid=up(r.dissimilarity_to_medoid),
        cluster_table=ClusterTable(table.size, up(table.max_dissimilarity), up(table.mean_dissimilarity)),
        sample_cluster_table=ClusterTable(
            sample_table.size,
            up(sample_table.max_dissimilarity),
            up(sample_table.mean_dissimilarity),
            up(sample_table.diameter),
            up(sample_table.separation),
        ),
        sample_objective_build=up(r.sample_objective_build),
        sample_objective_swap=up(r.sample_objective_swap),
        sample_objectives=up(r.sample_objectives),
        raw={"medoidpart": medoidpart, "nearestmedoid": nearest},
    )
    if np.any(np.isinf(np.concatenate((r.dissimilarity_to_medoid, r.sample_cluster_table.diameter, r.sample_cluster_table.separation)))):
        refuse(fname, "overflow", f"{fname}: a dissimilarity of the data is beyond the double range (above {_REALMAX:g}).")
    return r
