"""Choosing the number of clusters: the gap statistic (Tibshirani, Walther
and Hastie, 2001) and the rating of a list of counts by one criterion.
Cluster numbers are 0-based as in every clustering function."""

from __future__ import annotations

import dataclasses
import math
import warnings
from typing import Any, Optional

import numpy as np

from . import _generator
from ._clustering_support import choice, choice_list, describe, refuse, whole_option

__all__ = ["TreeCut", "GapStatistic", "ClusterCountEvaluation", "gap_statistic", "evaluate_cluster_counts"]

_METHODS = ("medoids", "fuzzy", "sampled", "average", "single", "complete", "ward", "weighted", "divisive")
_CRITERIA = ("silhouette", "CalinskiHarabasz", "DaviesBouldin", "gap")
_RULES = ("standard-error", "first-maximum", "global-maximum")
_DISTRIBUTIONS = ("uniform", "PCA")
_REALMAX = float(np.finfo(np.float64).max)


@dataclasses.dataclass(frozen=True)
class TreeCut:
    """A cut of a hierarchy into k clusters, as a method's result for one k."""

    clustering: np.ndarray
    k: int
    tree: Any


@dataclasses.dataclass(frozen=True)
class GapStatistic:
    """The gap statistic of a list of cluster counts (the result of :func:`gap_statistic`).

    Attributes
    ----------
    k : ndarray of int
        The counts.
    gap, log_w, expected_log_w, standard_error : ndarray
        Gap(k), log W(k) of the data, its mean over the reference sets l(k),
        and s(k), for each k.
    reference_log_w : ndarray of shape (B, len(k))
        log W*(k, b) of every reference set.
    chosen_k : int or None
        The count the rule chose (None: none satisfies it).
    clusterings : ndarray of int, shape (n, len(k))
        The partitions of the data.
    results : tuple
        The method's result for each k.
    method, rule, reference_distribution : str
    reference_sets, seed : int
    standardization : Standardization
    """

    k: np.ndarray
    gap: np.ndarray
    log_w: np.ndarray
    expected_log_w: np.ndarray
    standard_error: np.ndarray
    reference_log_w: np.ndarray
    chosen_k: Optional[int]
    clusterings: np.ndarray
    results: tuple
    method: str
    rule: str
    reference_distribution: str
    reference_sets: int
    seed: int
    standardization: Any


@dataclasses.dataclass(frozen=True)
class ClusterCountEvaluation:
    """A list of cluster counts rated by one criterion (the result of
    :func:`evaluate_cluster_counts`).

    Attributes
    ----------
    criterion, method : str
    k : ndarray of int
    values : ndarray
        The criterion's value for each k.
    chosen_k : int or None
        The count chosen (None: every value NaN, or the gap's rule satisfied
        by none).
    chosen : object or None
        The method's result for ``chosen_k`` (a :class:`TreeCut` for a tree).
    clusterings : ndarray of int, shape (n, len(k))
    results : tuple
    standardization : Standardization
    gap : GapStatistic or None
        With the 'gap' criterion, its result.
    """

    criterion: str
    method: str
    k: np.ndarray
    values: np.ndarray
    chosen_k: Optional[int]
    chosen: Any
    clusterings: np.ndarray
    results: tuple
    standardization: Any
    gap: Optional[GapStatistic] = None


def _cluster_count_data(caller: str, X: Any) -> np.ndarray:
    """Data of at least two objects and one variable, real and finite."""
    from ._values import data_matrix

    data = data_matrix(caller, X, finite=True)
    if data.shape[0] == 0 or data.shape[1] == 0:
        refuse(caller, "badData", f"{caller}: the data matrix is empty; give objects (rows) and variables.")
    if data.shape[0] < 2:
        refuse(caller, "tooFewObjects", f"{caller}: counts of clusters are compared on at least 2 objects; got 1.")
    return data


def _cluster_count_list(caller: str, ks: Any, n: int) -> np.ndarray:
    """An increasing list of whole numbers in 1..n."""
    from ._clustering_support import whole_numbers

    array = whole_numbers(ks)
    if array is None or np.any(array < 1) or np.any(array > n) or np.any(np.diff(array) <= 0):
        refuse(
            caller,
            "badK",
            f"{caller}: K must be an increasing list of whole numbers in 1..{n} (the number of objects); "
            f"got {describe(ks)}.",
            type_error=array is None and not isinstance(ks, (list, tuple, np.ndarray, int, float, np.number)),
        )
    return array.astype(np.int64)


def _named(caller: str, what: str, value: Any, choices: tuple) -> str:
    chosen = choice(value, choices)
    if chosen is None:
        refuse(
            caller,
            f"bad{what}",
            f"{caller}: the {what.lower()} must be {choice_list(choices)}; got {describe(value)}.",
            type_error=not isinstance(value, str),
        )
    return chosen


def _option_choice(caller: str, name: str, value: Any, choices: tuple) -> str:
    """The value of an option that takes one of CHOICES (any case); another is refused as
    ``mexcluster:CALLER:badNAME``, the option named as in the MATLAB layer."""
    chosen = choice(value, choices)
    if chosen is None:
        refuse(
            caller,
            f"bad{name}",
            f"{caller}: '{name}' must be {choice_list(choices)}; got {describe(value)}.",
            type_error=not isinstance(value, str),
        )
    return chosen


def _standardized(caller: str, X: np.ndarray, standardize: Any) -> tuple[Any, np.ndarray]:
    """The data standardised once, first, by the method ``standardize`` names."""
    from .dissimilarities import column_standardization, standardize_method

    s = column_standardization(caller, X, standardize_method(caller, standardize))
    Y = s.apply(X)
    if np.any(np.isinf(Y)):
        refuse(caller, "overflow", f"{caller}: a standardised value of the data is beyond the double range (above {_REALMAX:g}).")
    return s, Y


def _no_standardization(caller: str) -> Any:
    from .dissimilarities import column_standardization

    return column_standardization(caller, np.zeros((0, 0)), "none")


def _within_dispersion(X: np.ndarray, codes: np.ndarray) -> float:
    """The pooled within-cluster sum of squares: the squared distances of the
    members to their cluster mean (the mean in object order, then the
    squares over the variables, the objects in order)."""
    k = int(codes.max()) + 1
    centroids = np.zeros((k, X.shape[1]))
    for c in range(k):
        members = X[codes == c]
        if members.shape[0]:
            centroids[c] = np.cumsum(members, axis=0)[-1] / members.shape[0]
    v = X - centroids[codes]
    squares = (v * v).reshape(-1)
    return float(np.cumsum(squares)[-1]) if squares.size else 0.0


def _reference_data(X: np.ndarray, box: str, seed: int, b: int) -> np.ndarray:
    """Reference set b (from 1): uniform over the range of every column, or
    over the box of the principal components turned back. Element (i, j)
    takes number (b-1)*n*p + j*n + i + 1 of the library's stream."""
    n, p = X.shape
    u = _generator.uniform_numbers(seed, (b - 1) * n * p + 1, n * p).reshape(n, p, order="F")
    if box == "uniform":
        return _uniform_in(X, u)
    centre = np.cumsum(X, axis=0)[-1] / n
    Xc = X - centre
    _, _, Vh = np.linalg.svd(Xc, full_matrices=n <= p)
    V = Vh.T
    for j in range(V.shape[1]):
        at = int(np.argmax(np.abs(V[:, j])))
        if V[at, j] < 0:
            V[:, j] = -V[:, j]
    return _uniform_in(Xc @ V, u[:, : V.shape[1]]) @ V.T + centre


def _uniform_in(Y: np.ndarray, u: np.ndarray) -> np.ndarray:
    low = Y.min(axis=0)
    high = Y.max(axis=0)
    return low + u * (high - low)


def _safe_log(w: float) -> float:
    return math.log(w) if w > 0 else math.nan


def _cluster_counts_run(caller, X, method, ks, distance, seed, quiet, threads):
    """The partitions of the rows of X into each count by one method; a
    refusal of the method is raised again under the caller's name."""
    from .fuzzy import fuzzy_clustering
    from .hierarchy import cut_tree, hierarchical_clustering
    from .medoids import medoid_clustering, sampled_medoid_clustering

    n = X.shape[0]
    clusterings = np.zeros((n, len(ks)), dtype=np.int64)
    results = []
    with warnings.catch_warnings():
        if quiet:
            warnings.filterwarnings("ignore", message="fuzzy_clustering: every membership is within")
        try:
            if method in ("medoids", "fuzzy", "sampled"):
                for t, k in enumerate(ks):
                    if method == "medoids":
                        r = medoid_clustering(X, int(k), distance=distance, threads=threads)
                    elif method == "fuzzy":
                        r = fuzzy_clustering(X, int(k), distance=distance, threads=threads)
                    else:
                        r = sampled_medoid_clustering(X, int(k), distance=distance, seed=seed, threads=threads)
                    results.append(r)
                    clusterings[:, t] = r.clustering
            else:
                tree = hierarchical_clustering(X, method, distance=distance, threads=threads)
                for t, k in enumerate(ks):
                    clusterings[:, t] = cut_tree(tree, int(k))
                    results.append(TreeCut(clusterings[:, t].copy(), int(k), tree))
        except (ValueError, TypeError) as error:
            identifier = getattr(error, "identifier", "")
            if not identifier.startswith("mexcluster:"):
                raise
            reason = identifier.rsplit(":", 1)[-1] or "methodFailed"
            message = str(error)
            head, sep, rest = message.partition(": ")
            if sep and head.replace("_", "").isalpha() and head.islower():
                message = rest
            refuse(caller, reason, f"{caller}: {message}", type_error=isinstance(error, TypeError))
    return clusterings, tuple(results)


def gap_statistic(
    X: Any,
    k: Any,
    *,
    method: Any = "medoids",
    reference_sets: Any = 100,
    reference_distribution: Any = "uniform",
    rule: Any = "standard-error",
    distance: Any = None,
    seed: Any = 0,
    standardize: Any = False,
    threads: int = 0,
) -> GapStatistic:
    """Number of clusters by the gap statistic (Tibshirani, Walther and Hastie, 2001).

    With W(k) the pooled within-cluster sum of squares of the method's
    partition of X into k clusters and W*(k, b) that of its partition of
    reference set b:
    l(k) = (1/B) sum_b log W*(k, b), Gap(k) = l(k) - log W(k),
    sd(k) = sqrt((1/B) sum_b (log W*(k, b) - l(k))^2), s(k) = sd(k) sqrt(1 + 1/B).
    The same B reference sets serve every k; a W of 0 has no logarithm and
    its gap is NaN, passed over by the rules.

    The reference sets come from the library's own generator, so a seed
    gives the same sets in Python, MATLAB and Octave: element (i, j) of set b
    is low(j) + u*(high(j) - low(j)), u = t/2**53 with t number
    (b-1)*n*p + j*n + i + 1 of the stream (i, j from 0). With 'PCA' they
    pass through numpy's singular value decomposition (each axis signed so
    that its largest entry is positive) and agree with the other hosts to
    its rounding.

    Parameters
    ----------
    X : array_like of shape (n, p)
    k : sequence of int
        An increasing list of counts in 1..n.
    method : str, default 'medoids'
        'medoids', 'fuzzy' (its crisp clustering), 'sampled', or a method of
        :func:`mexcluster.hierarchical_clustering`, whose tree is cut.
    reference_sets : int, default 100
        B, in 1..10**6.
    reference_distribution : {'uniform', 'PCA'}
    rule : {'standard-error', 'first-maximum', 'global-maximum'}
        'standard-error': the first k(t) with Gap(k(t)) >= Gap(k(t+1)) -
        s(k(t+1)); 'first-maximum': the first with Gap(k(t)) >=
        Gap(k(t+1)) (the largest gap when they grow throughout);
        'global-maximum': the largest gap (the first on ties).
    distance : str, optional
        The method's distance.
    seed : int, default 0
    standardize : str or bool
        The data standardised first; the reference sets are drawn for the
        standardised data.
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Returns
    -------
    GapStatistic

    Raises
    ------
    ValueError or TypeError
        ``mexcluster:gap_statistic:`` badData, notFinite,
        inexactConversion, tooFewObjects, badK, badMethod,
        badReferenceSets, badReferenceDistribution, badRule, badDistance,
        badSeed, badStandardize, zeroScale, overflow, and the method's
        refusals under this name.

    Warns
    -----
    MexclusterWarning
        ``noChoice``, when no k satisfies the rule.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [1, 1], [10, 10], [10, 11], [11, 10], [11, 11]])
    >>> gap_statistic(X, [1, 2, 3, 4], reference_sets=20).chosen_k
    2
    """
    fname = "gap_statistic"
    options = _gap_options(fname, method, reference_sets, reference_distribution, rule, seed)
    data = _cluster_count_data(fname, X)
    ks = _cluster_count_list(fname, k, data.shape[0])
    standardization, data = _standardized(fname, data, standardize)
    return _gap_values(fname, data, ks, (distance, threads), standardization, **options)


def _gap_options(fname, method, reference_sets, reference_distribution, rule, seed) -> dict:
    return dict(
        method=_option_choice(fname, "Method", method, _METHODS),
        reference_sets=whole_option(fname, "ReferenceSets", reference_sets, 1, 1e6),
        reference_distribution=_option_choice(
            fname, "ReferenceDistribution", reference_distribution, _DISTRIBUTIONS
        ),
        rule=_option_choice(fname, "Rule", rule, _RULES),
        seed=whole_option(fname, "Seed", seed, 0, 2**53 - 1),
    )


def _gap_values(fname, X, ks, method_options, standardization, *, method, reference_sets, reference_distribution, rule, seed):
    B = reference_sets
    distance, threads = method_options
    clusterings, results = _cluster_counts_run(fname, X, method, ks, distance, seed, False, threads)
    log_w = np.array([_safe_log(_within_dispersion(X, clusterings[:, t])) for t in range(ks.size)])
    reference = np.zeros((B, ks.size))
    for b in range(B):
        Z = _reference_data(X, reference_distribution, seed, b + 1)
        sets, _ = _cluster_counts_run(fname, Z, method, ks, distance, seed, True, threads)
        for t in range(ks.size):
            reference[b, t] = _safe_log(_within_dispersion(Z, sets[:, t]))
    expected = np.cumsum(reference, axis=0)[-1] / B
    deviation = reference - expected
    sd = np.sqrt(np.cumsum(deviation * deviation, axis=0)[-1] / B)
    gap = expected - log_w
    standard_error = sd * math.sqrt(1 + 1 / B)
    return GapStatistic(
        k=ks,
        gap=gap,
        log_w=log_w,
        expected_log_w=expected,
        standard_error=standard_error,
        reference_log_w=reference,
        chosen_k=_chosen(fname, ks, gap, standard_error, rule),
        clusterings=clusterings,
        results=results,
        method=method,
        rule=rule,
        reference_distribution=reference_distribution,
        reference_sets=B,
        seed=seed,
        standardization=standardization,
    )


def _chosen(fname: str, ks: np.ndarray, gap: np.ndarray, s: np.ndarray, rule: str) -> Optional[int]:
    """The count the rule chooses; None, with the warning noChoice, for none."""
    m = ks.size
    if rule == "standard-error":
        hits = np.flatnonzero(gap[: m - 1] >= gap[1:] - s[1:])
    elif rule == "first-maximum":
        hits = np.flatnonzero(gap[: m - 1] >= gap[1:])
        if not hits.size:
            hits = _first_largest(gap)
    else:
        hits = _first_largest(gap)
    if not hits.size:
        from ._errors import MexclusterWarning

        warnings.warn(
            f"{fname}: no K of the list satisfies the rule '{rule}'; the gaps are still growing: try a longer list.",
            MexclusterWarning,
            stacklevel=4,
        )
        return None
    return int(ks[hits[0]])


def _first_largest(gap: np.ndarray) -> np.ndarray:
    if np.all(np.isnan(gap)):
        return np.zeros(0, dtype=np.int64)
    return np.flatnonzero(gap == np.nanmax(gap))[:1]


def evaluate_cluster_counts(
    X: Any,
    method: Any,
    criterion: Any,
    k: Any,
    *,
    distance: Any = None,
    seed: Any = 0,
    reference_sets: Any = None,
    reference_distribution: Any = None,
    rule: Any = None,
    standardize: Any = False,
    threads: int = 0,
) -> ClusterCountEvaluation:
    """Rate a list of cluster counts of one method by one criterion and choose the count.

    Parameters
    ----------
    X : array_like of shape (n, p)
    method : str
        'medoids', 'fuzzy' (its crisp clustering), 'sampled', or a method of
        :func:`mexcluster.hierarchical_clustering` whose one tree is cut.
    criterion : str
        'silhouette' (average width with the method's distance; largest
        wins), 'CalinskiHarabasz' (largest wins), 'DaviesBouldin' (smallest
        wins) or 'gap' (:func:`gap_statistic`; its rule chooses). NaN values
        are passed over; ties go to the first k.
    k : sequence of int
        An increasing list of counts in 1..n.
    distance, seed, standardize
        The method's distance, the seed of 'sampled' and of the gap's
        reference sets, and the standardisation of the data (first, for the
        method and the criterion alike).
    reference_sets, reference_distribution, rule
        The gap's options (refused with another criterion).
    threads : int, default 0
        The modules' thread count (0: the rule of MEXCLUSTER_THREADS); the
        results do not depend on it.

    Returns
    -------
    ClusterCountEvaluation

    Raises
    ------
    ValueError or TypeError
        ``mexcluster:evaluate_cluster_counts:`` badData, notFinite,
        inexactConversion, tooFewObjects, badK, badMethod, badCriterion,
        badDistance, badSeed, badReferenceSets, badReferenceDistribution,
        badRule, badOption, badStandardize, zeroScale, overflow, and the
        method's refusals under this name.

    Examples
    --------
    >>> import numpy as np
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10], [20, 0], [21, 0], [20, 1]])
    >>> e = evaluate_cluster_counts(X, 'average', 'CalinskiHarabasz', [2, 3, 4, 5])
    >>> e.chosen_k, e.chosen.clustering.tolist()
    (3, [0, 0, 0, 1, 1, 1, 2, 2, 2])
    """
    fname = "evaluate_cluster_counts"
    seed = whole_option(fname, "Seed", seed, 0, 2**53 - 1)
    data = _cluster_count_data(fname, X)
    method = _named(fname, "Method", method, _METHODS)
    criterion = _named(fname, "Criterion", criterion, _CRITERIA)
    ks = _cluster_count_list(fname, k, data.shape[0])
    gap_given = reference_sets is not None or reference_distribution is not None or rule is not None
    standardization, data = _standardized(fname, data, standardize)
    g = None
    if criterion == "gap":
        options = _gap_options(
            fname,
            method,
            100 if reference_sets is None else reference_sets,
            "uniform" if reference_distribution is None else reference_distribution,
            "standard-error" if rule is None else rule,
            seed,
        )
        # The gap is that of the standardised data, as a call of
        # gap_statistic on them gives it (which standardises nothing more).
        g = _gap_values(fname, data, ks, (distance, threads), _no_standardization(fname), **options)
        clusterings, results, values = g.clusterings, g.results, g.gap
        best = None if g.chosen_k is None else int(np.flatnonzero(ks == g.chosen_k)[0])
    else:
        if gap_given:
            refuse(
                fname,
                "badOption",
                f"{fname}: 'ReferenceSets', 'ReferenceDistribution' and 'Rule' are options of the 'gap' criterion only.",
                type_error=True,
            )
        clusterings, results = _cluster_counts_run(fname, data, method, ks, distance, seed, False, threads)
        values = _criterion_values(data, clusterings, criterion, distance, threads)
        best = _best_value(values, criterion)
    return ClusterCountEvaluation(
        criterion=criterion,
        method=method,
        k=ks,
        values=values,
        chosen_k=None if best is None else int(ks[best]),
        chosen=None if best is None else results[best],
        clusterings=clusterings,
        results=results,
        standardization=standardization,
        gap=g,
    )


def _criterion_values(X, clusterings, criterion, distance, threads) -> np.ndarray:
    from .comparison import calinski_harabasz_index, davies_bouldin_index
    from .medoids import silhouette_widths

    values = np.zeros(clusterings.shape[1])
    for t in range(values.size):
        c = clusterings[:, t]
        if criterion == "silhouette":
            values[t] = silhouette_widths(X, c, distance=distance, threads=threads).average_silhouette
        elif criterion == "CalinskiHarabasz":
            values[t] = calinski_harabasz_index(X, c)
        else:
            values[t] = davies_bouldin_index(X, c)
    return values


def _best_value(values: np.ndarray, criterion: str) -> Optional[int]:
    """The first k of the best value; None when every value is NaN."""
    if np.all(np.isnan(values)):
        return None
    target = np.nanmin(values) if criterion == "DaviesBouldin" else np.nanmax(values)
    return int(np.flatnonzero(values == target)[0])
