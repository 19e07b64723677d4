"""Hierarchies of the objects: five agglomerative linkages and divisive
analysis, scipy's linkage matrix, cuts, cophenetic dissimilarities and the
optimal leaf order.

Objects are numbered 0..n-1. In a merge list, as in scipy's linkage matrix
and scikit-learn's ``children_``, a number below n is an object and n + s
the cluster made at step s (steps counted from 0).
"""

from __future__ import annotations

import dataclasses
import math
from typing import Any, Optional

import numpy as np

from ._data_path import run_from_data
from ._clustering_support import (
    choice,
    describe,
    first_occurrence_numbers,
    read_input,
    refuse,
    run_module,
    safe_range_exponent,
    scalar,
    times_power_of_two,
)

__all__ = [
    "HierarchicalClustering",
    "hierarchical_clustering",
    "linkage_matrix",
    "cut_tree",
    "cophenetic_dissimilarities",
    "cophenetic_correlation",
    "optimal_leaf_order",
]

_METHODS = ("average", "single", "complete", "ward", "weighted", "divisive")


@dataclasses.dataclass(frozen=True)
class HierarchicalClustering:
    """A hierarchy of n objects (the result of :func:`hierarchical_clustering`).

    Attributes
    ----------
    method : str
        'average', 'single', 'complete', 'ward', 'weighted' or 'divisive'.
    n : int
        The number of objects (at least 2).
    order : ndarray of int, shape (n,)
        The objects in the tree's drawing order.
    merge : ndarray of int, shape (n-1, 2)
        The merge list, bottom-up: row s joins two clusters, a number below
        n an object, n + t the cluster made at step t (t < s); the sides as
        the tree was built.
    height : ndarray of float, shape (n-1,)
        The height of each merge step.
    banner : ndarray of float, shape (n,)
        ``banner[p]``, p >= 1, the height at which the object at place p of
        the order is joined to (or separated from) the objects before it;
        ``banner[0]`` is 0.
    coefficient : float
        The agglomerative or divisive coefficient.
    coefficient_name : str
        'agglomerative coefficient' or 'divisive coefficient'.
    standardization : object
        What ``standardize=`` did.
    raw : dict
        The hiertree module's outputs by name (order, banner, coefficient,
        merge), its own 1-based numbers.
    adjacent_sum : float or None
        After :func:`optimal_leaf_order`: the sum of the dissimilarities of
        adjacent leaves in the order; None before.
    leaf_order : str or None
        'optimal' after :func:`optimal_leaf_order`; None before.
    path : str
        'packed' or 'data': the path that ran.
    """

    method: str
    n: int
    order: np.ndarray
    merge: np.ndarray
    height: np.ndarray
    banner: np.ndarray
    coefficient: float
    coefficient_name: str
    standardization: Any
    raw: dict
    adjacent_sum: Optional[float] = None
    leaf_order: Optional[str] = None
    path: str = "packed"


def hierarchical_clustering(
    X: Any = None,
    method: Any = "average",
    *,
    dissimilarities: Any = None,
    distance: Any = None,
    types: Any = None,
    weights: Any = None,
    standardize: Any = False,
    path: Any = None,
    threads: int = 0,
) -> HierarchicalClustering:
    """Agglomerative or divisive hierarchy of the objects.

    Parameters
    ----------
    X : array_like of shape (n, p), optional
        The data, objects in rows; or give ``dissimilarities``.
    method : str, default 'average'
        'average' (group average), 'single', 'complete', 'ward' (Ward's
        minimum variance on the unsquared dissimilarities), 'weighted'
        (the mean of the two merged clusters' dissimilarities) or
        'divisive' (divisive analysis), in any case.
    dissimilarities : array_like, optional
        A condensed vector (scipy's ``pdist`` order) or a square symmetric
        matrix with zero diagonal, in place of ``X``.
    distance, types, weights, standardize
        How the dissimilarities of ``X`` are formed, as for
        :func:`mexcluster.input_dissimilarities`.
    path : {'auto', 'packed', 'data'}
        As for :func:`mexcluster.medoid_clustering`: single linkage runs
        from the data (the singletree module, Prim's method, memory of order
        n*p), bit for bit the packed path's tree; the other methods need
        every dissimilarity at every step.
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Returns
    -------
    HierarchicalClustering

    Raises
    ------
    ValueError
        ``mexcluster:hierarchical_clustering:badMethod``, ``tooFewObjects``
        (n < 2), ``outOfMemory``, and those of the input reader.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [5, 5], [5, 6], [12, 0]])
    >>> t = hierarchical_clustering(X, 'average')
    >>> t.merge.tolist()
    [[2, 3], [0, 1], [6, 5], [7, 4]]
    >>> cut_tree(t, 2).tolist()
    [0, 0, 0, 0, 1]
    """
    fname = "hierarchical_clustering"
    chosen = _tree_method(fname, method)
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
            path_rule=lambda: (chosen == "single", f"'{chosen}' linkage needs all pairs ('single' runs from the data)"),
        ),
    )
    source = read.source
    n = read.n
    if n < 2:
        refuse(fname, "tooFewObjects", f"{fname}: a hierarchy needs at least 2 objects; got {n}.")
    code = _METHODS.index(chosen) + 1
    mode = 2 if code == 6 else 1
    if source.path == "data":
        # singletree: hiertree's single linkage of mixdiss's pairs, bit for
        # bit, from the data; heights come back times 2**exponent as the
        # packed path's do.
        data = source.data
        order, banner, coefficient, merge = run_from_data(
            fname, "singletree", source.why, float(n), float(data.shape[1]), data, *source.codes,
            float(source.metric), threads=threads,
        )[:4]
        e = source.exponent
    else:
        # Dissimilarities whose squares (Ward) or sums could leave the double
        # range go to the module times a power of two and the heights come
        # back times its inverse: exact, the bits of the direct call wherever
        # it stays in range; the order, merges and coefficient do not change.
        packed = read.packed
        e = safe_range_exponent(packed, n)
        scaled = packed if e == 0 else times_power_of_two(packed, -e)    # the module only reads it
        order, banner, coefficient, merge = run_module(
            fname, "hiertree", float(n), scaled.reshape(-1, 1), float(code), float(mode),
            threads=threads,
        )[:4]
    banner = times_power_of_two(np.asarray(banner, dtype=np.float64).reshape(-1), e)
    module_merge = np.asarray(merge).reshape(n - 1, 2).astype(np.int64)
    python_merge = np.where(module_merge < 0, -module_merge - 1, module_merge - 1 + n)
    order0 = np.asarray(order).reshape(-1).astype(np.int64) - 1
    return HierarchicalClustering(
        method=chosen,
        n=n,
        order=order0,
        merge=python_merge,
        height=_merge_heights(python_merge, order0, banner, n),
        banner=banner,
        coefficient=scalar(coefficient),
        coefficient_name="agglomerative coefficient" if mode == 1 else "divisive coefficient",
        standardization=read.standardization,
        raw={"order": order, "banner": banner, "coefficient": coefficient, "merge": merge},
        path=source.path,
    )


def _tree_method(fname: str, method: Any) -> str:
    """The method named, in the spelling of the list."""
    chosen = choice(method, _METHODS)
    if chosen is None:
        refuse(
            fname,
            "badMethod",
            f"{fname}: the method must be 'average', 'single', 'complete', 'ward', 'weighted' or 'divisive'; "
            f"got {describe(method)}.",
            type_error=not isinstance(method, str),
        )
    return chosen


def _merge_heights(merge: np.ndarray, order: np.ndarray, banner: np.ndarray, n: int) -> np.ndarray:
    """The height of every step: the banner at the place where the step's
    second cluster begins in the drawing order."""
    place = np.empty(n, dtype=np.int64)
    place[order] = np.arange(n)
    first = np.zeros(n - 1, dtype=np.int64)
    height = np.zeros(n - 1)
    for s in range(n - 1):
        starts = [place[label] if label < n else first[label - n] for label in merge[s]]
        first[s] = min(starts)
        height[s] = banner[starts[1]]
    return height


def _tree_size(fname: str, t: Any) -> int:
    """The number of objects of a hierarchy result whose merge list and
    heights have the sizes of a tree (every side an object or an earlier
    step); anything else is refused."""
    ok = all(hasattr(t, name) for name in ("n", "merge", "height"))
    if ok:
        n = t.n
        ok = isinstance(n, (int, np.integer)) and not isinstance(n, bool) and 1 <= n <= 2**31 - 1
    if ok:
        merge = np.asarray(t.merge)
        height = np.asarray(t.height)
        ok = (
            merge.dtype.kind in "iuf"
            and height.dtype.kind in "iuf"
            and merge.shape == (n - 1, 2)
            and height.size == n - 1
        )
    if ok and n > 1:
        m = merge.astype(np.float64)
        earlier = n + np.arange(n - 1)[:, None]
        ok = bool(np.all(m == np.trunc(m)) and np.all((m >= 0) & (m < earlier)))
    if not ok:
        refuse(fname, "badTree", f"{fname}: expected the result of mexcluster.hierarchical_clustering.", type_error=True)
    return int(n)


def _check_tree(fname: str, t: Any) -> None:
    """Refuse anything but a hierarchy result with a consistent tree: order
    a permutation of the objects, every object and every step but the last
    used exactly once, heights finite and not negative."""
    reason = "badTree"
    if not all(hasattr(t, name) for name in ("n", "order", "merge", "height")):
        refuse(
            fname,
            reason,
            f"{fname} needs a result of mexcluster.hierarchical_clustering (fields n, order, merge, height).",
            type_error=True,
        )
    n = t.n
    if not (isinstance(n, (int, np.integer)) and not isinstance(n, bool) and 2 <= n <= 2**31 - 1):
        refuse(fname, reason, f"{fname}: the tree must have 2 or more objects; its n is {describe(n)}.")
    parts = [np.asarray(v) for v in (t.order, t.merge, t.height)]
    if not all(p.dtype.kind in "iuf" for p in parts):
        refuse(fname, reason, f"{fname}: the order, merge and height of the tree must be real numbers.")
    order, merge, height = parts
    if order.size != n or not np.array_equal(np.sort(order.reshape(-1)), np.arange(n)):
        refuse(fname, reason, f"The order of the tree must be a permutation of 0..{n - 1}.")
    if merge.shape != (n - 1, 2) or height.size != n - 1:
        refuse(fname, reason, f"The tree of {n} objects must have {n - 1} merge steps and heights.")
    if not np.all(np.isfinite(height)) or np.any(height < 0):
        refuse(fname, reason, "The heights of the tree must be finite and not negative.")
    used = np.zeros(2 * n - 1, dtype=np.int64)
    for s in range(n - 1):
        for label in merge[s]:
            if float(label) != math.trunc(float(label)) or not 0 <= label < n + s:
                refuse(
                    fname,
                    reason,
                    f"Merge step {s} names {describe(label)}, which is neither an object nor an earlier step.",
                )
            used[int(label)] += 1
    if np.any(used[: 2 * n - 2] != 1):
        refuse(fname, reason, "The merge steps must use every object and every step but the last exactly once.")


def linkage_matrix(t: HierarchicalClustering) -> np.ndarray:
    """scipy's linkage matrix of a hierarchy.

    Row s is merge step s: columns 0 and 1 the two clusters joined (objects
    0..n-1, the cluster made in row s numbered n + s; the smaller number
    first), column 2 the height, column 3 the number of objects in the new
    cluster. ``scipy.cluster.hierarchy`` (``dendrogram``, ``fcluster``,
    ``cophenet``, ``is_valid_linkage``) reads it.

    Raises
    ------
    TypeError
        ``mexcluster:linkage_matrix:badTree`` when ``t`` is not such a result.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [5, 5], [5, 6], [12, 0]])
    >>> linkage_matrix(hierarchical_clustering(X))[:, [0, 1, 3]].tolist()
    [[2.0, 3.0, 2.0], [0.0, 1.0, 2.0], [5.0, 6.0, 4.0], [4.0, 7.0, 5.0]]
    """
    fname = "linkage_matrix"
    n = _tree_size(fname, t)
    merge = np.asarray(t.merge, dtype=np.int64)
    counts = np.ones(2 * n - 1)
    for s in range(n - 1):
        counts[n + s] = counts[merge[s, 0]] + counts[merge[s, 1]]
    Z = np.empty((n - 1, 4))
    Z[:, 0] = merge.min(axis=1)
    Z[:, 1] = merge.max(axis=1)
    Z[:, 2] = np.asarray(t.height, dtype=np.float64).reshape(-1)
    Z[:, 3] = counts[n:]
    return Z


def cut_tree(
    t: HierarchicalClustering,
    k: Any = None,
    *,
    height: Any = None,
    cutoff: Any = None,
    maxclust: Any = None,
) -> np.ndarray:
    """Clustering of the objects from a cut of a hierarchy.

    Give exactly one of ``k`` (or its scipy name ``maxclust``): the first
    n - k merge steps are made, the last k - 1 undone; or ``height`` (or
    ``cutoff``): every step whose height is below it is made (a step at
    exactly that height is not), provided the steps below it are made too.

    Returns
    -------
    ndarray of int, shape (n,)
        Cluster numbers 0..K-1 in the order of their lowest-numbered object
        (object 0 is in cluster 0).

    Raises
    ------
    ValueError
        ``mexcluster:cut_tree:badTree``, ``badK`` (not a whole number in
        1..n), ``badHeight`` (not a real number), ``badOption`` (none or
        more than one of the four ways).

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [5, 5], [5, 6], [12, 0]])
    >>> t = hierarchical_clustering(X, 'single')
    >>> cut_tree(t, 3).tolist(), cut_tree(t, height=2).tolist()
    ([0, 0, 1, 1, 2], [0, 0, 1, 1, 2])
    """
    fname = "cut_tree"
    n = _tree_size(fname, t)
    ways = [k is not None, height is not None, cutoff is not None, maxclust is not None]
    if sum(ways) != 1:
        refuse(
            fname,
            "badOption",
            f"{fname}: call as cut_tree(T, K), cut_tree(T, maxclust=K), cut_tree(T, height=H) or "
            "cut_tree(T, cutoff=H).",
            type_error=True,
        )
    merge = np.asarray(t.merge, dtype=np.int64)
    heights = np.asarray(t.height, dtype=np.float64).reshape(-1)
    if ways[0] or ways[3]:
        value = k if ways[0] else maxclust
        whole = isinstance(value, (int, float, np.integer, np.floating)) and not isinstance(value, (bool, np.bool_))
        if not whole or not math.isfinite(value) or float(value) != math.trunc(float(value)) or not 1 <= value <= n:
            refuse(
                fname,
                "badK",
                f"{fname}: K must be a whole number in 1..{n} (the number of objects); got {describe(value)}.",
                type_error=not whole,
            )
        count = int(value)
        made = np.arange(n - 1) < n - count
    else:
        h = height if ways[1] else cutoff
        real = isinstance(h, (int, float, np.integer, np.floating)) and not isinstance(h, (bool, np.bool_))
        if not real or math.isnan(h):
            refuse(
                fname,
                "badHeight",
                f"{fname}: the height must be a real number; got {describe(h)}.",
                type_error=not real,
            )
        made = np.zeros(n - 1, dtype=bool)
        for s in range(n - 1):
            below = [label - n for label in merge[s] if label >= n]
            made[s] = heights[s] < h and all(made[below])
    # Every object starts as its own group; a step that is made joins the
    # groups of its two sides.
    group = np.arange(n)
    step_group = np.zeros(n - 1, dtype=np.int64)
    for s in np.flatnonzero(made):
        ids = [group[label] if label < n else step_group[label - n] for label in merge[s]]
        group[group == ids[1]] = ids[0]
        step_group[s] = ids[0]
    return first_occurrence_numbers(group)


def _step_leaves(merge: np.ndarray, n: int) -> tuple[list[np.ndarray], np.ndarray]:
    """The objects below every step, its first part's before its second's,
    and the size of the first part."""
    leaves: list[np.ndarray] = []
    first = np.zeros(n - 1, dtype=np.int64)
    for s in range(n - 1):
        parts = [np.array([label]) if label < n else leaves[label - n] for label in merge[s]]
        leaves.append(np.concatenate(parts))
        first[s] = parts[0].size
    return leaves, first


def cophenetic_dissimilarities(t: HierarchicalClustering) -> np.ndarray:
    """Heights at which a tree first joins each pair of objects.

    Returns
    -------
    ndarray of float, shape (n*(n-1)/2,)
        The cophenetic dissimilarities in condensed order (scipy's
        ``pdist`` order), as ``scipy.cluster.hierarchy.cophenet`` gives them.

    Raises
    ------
    ValueError
        ``mexcluster:cophenetic_dissimilarities:badTree``.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0.0], [1.0], [5.0]])
    >>> cophenetic_dissimilarities(hierarchical_clustering(X, 'single')).tolist()
    [1.0, 4.0, 4.0]
    """
    _check_tree("cophenetic_dissimilarities", t)
    return _cophenetic(t)


def _cophenetic(t: HierarchicalClustering) -> np.ndarray:
    n = int(t.n)
    merge = np.asarray(t.merge, dtype=np.int64)
    height = np.asarray(t.height, dtype=np.float64).reshape(-1)
    leaves, first = _step_leaves(merge, n)
    d = np.zeros(n * (n - 1) // 2)
    for s in range(n - 1):
        a, b = np.meshgrid(leaves[s][: first[s]], leaves[s][first[s] :], indexing="ij")
        i = np.minimum(a, b).reshape(-1)
        j = np.maximum(a, b).reshape(-1)
        d[i * n - i * (i + 1) // 2 + j - i - 1] = height[s]
    return d


def _tree_and_pairs(fname: str, t: Any, X: Any, options: dict) -> tuple[Any, np.ndarray, Any]:
    """The checked tree, the dissimilarities of its objects and the standardisation they were
    computed after."""
    _check_tree(fname, t)
    read = read_input(fname, X, options)
    if read.n != int(t.n):
        refuse(fname, "sizeMismatch", f"{fname}: the tree has {int(t.n)} objects, the dissimilarities are of {read.n}.")
    return t, read.d, read.standardization


def _sequential_sum(values: np.ndarray) -> float:
    """The sum of the values added one after the other, in index order."""
    return float(np.cumsum(values)[-1]) if values.size else 0.0


def cophenetic_correlation(
    t: HierarchicalClustering,
    X: Any = None,
    *,
    dissimilarities: Any = None,
    distance: Any = None,
    types: Any = None,
    weights: Any = None,
    standardize: Any = False,
    return_standardization: bool = False,
) -> Any:
    """How well a tree keeps the dissimilarities it was built from.

    Pearson's correlation of the dissimilarities y (of ``X`` or
    ``dissimilarities``, as the clustering functions read them) with the
    cophenetic dissimilarities z of the same pairs, as scipy's
    ``cophenet(Z, Y)`` defines it; NaN when either has no spread.

    Parameters
    ----------
    return_standardization : bool
        Also return the :class:`Standardization` the data were put on before
        their dissimilarities were computed ('none' for ``dissimilarities=``).

    Returns
    -------
    (float, ndarray)
        The coefficient and the cophenetic dissimilarities (condensed), as
        ``scipy.cluster.hierarchy.cophenet(Z, Y)`` returns them.
    standardization : Standardization
        Only with ``return_standardization=True``, as the third value.

    Raises
    ------
    ValueError
        ``mexcluster:cophenetic_correlation:badTree``, ``sizeMismatch``, and
        those of the input reader.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [5, 5], [5, 6], [12, 0]])
    >>> c, d = cophenetic_correlation(hierarchical_clustering(X), X)
    >>> round(c, 4)
    0.9575
    """
    fname = "cophenetic_correlation"
    options = dict(dissimilarities=dissimilarities, distance=distance, types=types, weights=weights, standardize=standardize)
    t, y, record = _tree_and_pairs(fname, t, X, options)
    d = _cophenetic(t)
    m = y.size
    y = y - _sequential_sum(y) / m
    z = d - _sequential_sum(d) / m
    with np.errstate(divide="ignore", invalid="ignore"):
        c = float(np.float64(_sequential_sum(y * z)) / np.sqrt(np.float64(_sequential_sum(y * y) * _sequential_sum(z * z))))
    if not math.isfinite(c):
        c = math.nan
    return (c, d, record) if return_standardization else (c, d)


def optimal_leaf_order(
    t: HierarchicalClustering,
    X: Any = None,
    *,
    dissimilarities: Any = None,
    distance: Any = None,
    types: Any = None,
    weights: Any = None,
    standardize: Any = False,
    return_standardization: bool = False,
) -> Any:
    """The tree's leaf order with the least dissimilarity between neighbours.

    Of the 2**(n-1) orders the tree allows (each step may put either part
    first), the one with the smallest sum of the dissimilarities of
    adjacent leaves (Bar-Joseph, Gifford and Jaakkola, 2001), by dynamic
    programming over the steps. On ties the smallest places win: the first
    end of each part reaching the least sum is kept. Cost of order n**3
    operations and n**2 memory.

    Parameters
    ----------
    return_standardization : bool
        Also return the :class:`Standardization` the data were put on before
        their dissimilarities were computed ('none' for ``dissimilarities=``).

    Returns
    -------
    HierarchicalClustering
        ``t`` with ``order`` the optimal order, ``banner`` in that order,
        ``adjacent_sum`` (added in the order's sequence) and ``leaf_order``
        'optimal'; merge, heights, coefficient and raw unchanged.
    standardization : Standardization
        Only with ``return_standardization=True``, as the second value.

    Raises
    ------
    ValueError
        ``mexcluster:optimal_leaf_order:badTree``, ``sizeMismatch``, and
        those of the input reader.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0.0], [10.0], [1.0], [11.0], [2.0]])
    >>> t = optimal_leaf_order(hierarchical_clustering(X, 'single'), X)
    >>> t.order.tolist(), t.adjacent_sum
    ([0, 2, 4, 1, 3], 11.0)
    """
    fname = "optimal_leaf_order"
    options = dict(dissimilarities=dissimilarities, distance=distance, types=types, weights=weights, standardize=standardize)
    t, d, record = _tree_and_pairs(fname, t, X, options)
    n = int(t.n)
    merge = np.asarray(t.merge, dtype=np.int64)
    D = np.zeros((n, n))
    upper = np.triu_indices(n, 1)
    D[upper] = d
    D.T[upper] = d
    leaves, first = _step_leaves(merge, n)
    cost, inner, outer = _end_costs(merge, leaves, first, D, n)
    order = _best_order(cost[n - 2], inner, outer, merge, first, [s.size for s in leaves], n)
    coph = np.zeros((n, n))
    coph[upper] = _cophenetic(t)
    coph.T[upper] = coph[upper]
    steps = D[order[:-1], order[1:]]
    total = 0.0
    for value in steps:
        total = total + value
    ordered = dataclasses.replace(
        t,
        order=order,
        banner=np.concatenate(([0.0], coph[order[:-1], order[1:]])),
        adjacent_sum=total,
        leaf_order="optimal",
    )
    return (ordered, record) if return_standardization else ordered


def _end_costs(merge, leaves, first, D, n):
    """For every step with parts L and R, ``cost[s][u, w]`` the least sum of
    adjacent dissimilarities of an order of its objects from place u of L to
    place w of R; ``outer[s][u, w]`` the place in R of the first leaf after
    L, ``inner[s][u, k]`` the place in L of the last leaf before R's leaf k."""
    cost, inner, outer = [], [], []
    for s in range(n - 1):
        left = leaves[s][: first[s]]
        right = leaves[s][first[s] :]
        through, inside = _min_plus(_part_cost(merge[s, 0], cost, first, n), D[np.ix_(left, right)])
        total, outside = _min_plus(through, _part_cost(merge[s, 1], cost, first, n))
        cost.append(total)
        inner.append(inside)
        outer.append(outside)
    return cost, inner, outer


def _part_cost(label, cost, first, n):
    """Least cost from start u to end m of an order of a part, Inf where u
    and m cannot both be ends; 0 for one object."""
    if label < n:
        return np.zeros((1, 1))
    c = cost[label - n]
    a = first[label - n]
    size = c.shape[0] + c.shape[1]
    M = np.full((size, size), math.inf)
    M[:a, a:] = c
    M[a:, :a] = c.T
    return M


def _min_plus(A, B):
    """``C[u, w] = min over m of A[u, m] + B[m, w]`` and the first m reaching
    it, one matrix operation per row of the shorter outer side."""
    a, c = A.shape[0], B.shape[1]
    C = np.zeros((a, c))
    arg = np.zeros((a, c), dtype=np.int64)
    if a <= c:
        for u in range(a):
            sums = A[u, :][:, None] + B
            arg[u, :] = np.argmin(sums, axis=0)
            C[u, :] = sums[arg[u, :], np.arange(c)]
    else:
        for w in range(c):
            sums = A + B[:, w][None, :]
            arg[:, w] = np.argmin(sums, axis=1)
            C[:, w] = sums[np.arange(a), arg[:, w]]
    return C, arg


def _best_order(c, inner, outer, merge, first, sizes, n):
    """The order of the whole tree from its first best pair of ends, filled
    in part by part from a list of pending parts [label, start, end,
    position, direction]."""
    at = int(np.argmin(c.reshape(-1, order="F")))
    u, w = at % c.shape[0], at // c.shape[0]
    order = np.zeros(n, dtype=np.int64)
    pending = [(n + n - 2, u, w + first[n - 2], 0, 1)]
    while pending:
        label, start, end, position, direction = pending.pop()
        if label < n:
            order[position] = label
            continue
        s = label - n
        a = first[s]
        if start < a:
            u, w = start, end - a
        else:
            u, w = end, start - a
            position = position + direction * (sizes[s] - 1)
            direction = -direction
        k = outer[s][u, w]
        m = inner[s][u, k]
        pending.append((merge[s, 0], u, m, position, direction))
        pending.append((merge[s, 1], k, w, position + direction * a, direction))
    return order
