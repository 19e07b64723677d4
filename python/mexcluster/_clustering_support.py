"""What the clustering functions share: refusals in the layer's words, module
calls, exact scaling by powers of two, the two orders of the pairs, and the
silhouette rule of the medoid module.

Every function here takes its inputs explicitly and knows nothing of the
caller beyond the name it reports refusals under.
"""

from __future__ import annotations

import math
from typing import Any, Sequence

import numpy as np

from ._values import describe, refuse, run_module, safe_range_exponent, sequential_sum, times_power_of_two

__all__ = ["describe", "refuse", "run_module", "safe_range_exponent", "sequential_sum", "times_power_of_two"]


def scalar(value: Any) -> float:
    """A module's 1-by-1 output as a Python float."""
    return float(np.asarray(value, dtype=np.float64).reshape(-1)[0])


def whole_numbers(value: Any) -> np.ndarray | None:
    """A scalar or vector of whole numbers (of any real numeric kind) as a
    1-D float64 array, or None when it is not one."""
    if isinstance(value, (bool, np.bool_)) or isinstance(value, str):
        return None
    try:
        array = np.asarray(value)
    except (ValueError, TypeError):
        return None
    if array.dtype.kind not in "iuf" or array.ndim > 1 and sum(s != 1 for s in array.shape) > 1:
        return None
    array = array.astype(np.float64).reshape(-1)
    if array.size == 0 or not np.all(np.isfinite(array)) or np.any(array != np.trunc(array)):
        return None
    return array


def cluster_count_list(caller: str, ks: Any, n: int) -> tuple[list[int], bool]:
    """K for a clustering function: whole numbers in 1..n, one or a list.

    Returns the counts and whether one count (not a list) was given.
    """
    array = whole_numbers(ks)
    if array is None or np.any(array < 1) or np.any(array > n):
        refuse(
            caller,
            "badK",
            f"{caller}: K must be whole numbers in 1..{n} (the number of objects); got {describe(ks)}.",
            type_error=array is None and not _numeric(ks),
        )
    return [int(k) for k in array], np.ndim(ks) == 0


def _numeric(value: Any) -> bool:
    try:
        return np.asarray(value).dtype.kind in "biuf" and not isinstance(value, str)
    except (ValueError, TypeError):
        return False


def choice(value: Any, choices: Sequence[str]) -> str | None:
    """The entry of ``choices`` that the text ``value`` names in any case."""
    if not isinstance(value, str):
        return None
    for entry in choices:
        if entry.lower() == value.lower():
            return entry
    return None


def choice_list(choices: Sequence[str]) -> str:
    quoted = [f"'{c}'" for c in choices]
    if len(quoted) == 1:
        return quoted[0]
    return ", ".join(quoted[:-1]) + " or " + quoted[-1]


def first_occurrence_numbers(groups: np.ndarray) -> np.ndarray:
    """Groups renumbered 0, 1, ... in the order of their first object."""
    _, first, inverse = np.unique(groups, return_index=True, return_inverse=True)
    number = np.empty(first.size, dtype=np.int64)
    number[np.argsort(first, kind="stable")] = np.arange(first.size)
    return number[inverse.reshape(-1)]


def silhouette_core(d: np.ndarray, n: int, labels: np.ndarray) -> dict:
    """Silhouette widths of a partition by the medoid module's rule.

    ``d`` holds the condensed dissimilarities of ``n`` objects, ``labels`` a
    label per object. For object j in cluster l of s members, a is the sum
    of d(j, i) over the members of l in ascending order divided by s - 1;
    for every other cluster the mean over its members (summed in ascending
    order); b the smallest of those (the lowest cluster on ties: the
    neighbour). The width is 0 for s = 1, otherwise 1 - a/b when a < b,
    b/a - 1 when a > b, 0 when equal (a, b > 0), -1 for a > 0 >= b, 1 for
    a <= 0 < b, 0 for both <= 0. Cluster sums add the widths in decreasing
    order, the overall average adds the cluster sums in cluster order and
    divides by n. With fewer than two clusters every value is NaN.

    Returns a dict with silhouette, neighbor (labels of the neighbour
    cluster, -1 where no cluster is nearer than the bound), average,
    cluster_average (by ascending label) and cluster_labels.
    """
    labels = np.asarray(labels, dtype=np.float64).reshape(-1)
    cluster_labels, which = np.unique(labels, return_inverse=True)
    which = which.reshape(-1)
    k = cluster_labels.size
    if k < 2:
        return silhouette_from_sums(None, None, labels, 0.0)
    sizes = np.bincount(which, minlength=k).astype(np.float64)
    square = np.zeros((n, n))
    upper = np.triu_indices(n, 1)
    square[upper] = d
    square.T[upper] = d
    sums = np.zeros((k, n))
    for i in range(n):
        sums[which[i]] += square[i]
    return silhouette_from_sums(sums, sizes, labels, max(0.0, float(np.max(d)) if d.size else 0.0))


def silhouette_from_sums(sums: Any, sizes: Any, labels: np.ndarray, largest: float) -> dict:
    """The widths of silhouette_core from every object's summed
    dissimilarities to each cluster (``sums[c, j]``, added in ascending object
    order from 0), the cluster sizes and the largest dissimilarity; with
    fewer than two clusters ``sums`` and ``sizes`` are not read."""
    labels = np.asarray(labels, dtype=np.float64).reshape(-1)
    n = labels.size
    cluster_labels, which = np.unique(labels, return_inverse=True)
    which = which.reshape(-1)
    k = cluster_labels.size
    out = {"cluster_labels": cluster_labels}
    if k < 2:
        out.update(
            silhouette=np.full(n, np.nan),
            neighbor=np.full(n, np.nan),
            average=math.nan,
            cluster_average=np.full(k, np.nan),
        )
        return out
    means = sums / sizes[:, None]
    columns = np.arange(n)
    means[which, columns] = math.inf
    nb = np.argmin(means, axis=0)
    b = means[nb, columns]
    big = 1.1 * largest + 1.0
    far = ~(b < big)
    b = np.where(far, big, b)
    own_size = sizes[which]
    with np.errstate(divide="ignore", invalid="ignore"):
        a = sums[which, columns] / (own_size - 1)
        w = np.zeros(n)
        both = (a > 0) & (b > 0)
        lower = both & (a < b)
        higher = both & (a > b)
        w[lower] = 1 - a[lower] / b[lower]
        w[higher] = b[higher] / a[higher] - 1
    w[both & (w <= -1)] = -1
    w[both & (w >= 1)] = 1
    w[(a > 0) & (b <= 0)] = -1
    w[(a <= 0) & (b > 0)] = 1
    w[own_size == 1] = 0
    neighbor = cluster_labels[nb].astype(np.float64)
    neighbor[far] = -1
    cluster_sums = np.zeros(k)
    for c in range(k):
        cluster_sums[c] = np.cumsum(np.sort(w[which == c])[::-1])[-1]
    out.update(
        silhouette=w,
        neighbor=neighbor,
        average=float(np.cumsum(cluster_sums)[-1] / n),
        cluster_average=cluster_sums / sizes,
    )
    return out


def read_input(caller: str, X: Any, options: dict) -> Any:
    """The dissimilarities of a clustering function's input, by the shared
    reader of data or ``dissimilarities=`` with ``distance=``, ``types=``,
    ``weights=`` and ``standardize=`` (the keys of ``options``)."""
    from .dissimilarities import input_dissimilarities

    return input_dissimilarities(caller, X, **options)


def best_candidate(values: Sequence[float]) -> int:
    """The position of the largest value, NaN passed over (the first on
    ties; the first position when every value is NaN)."""
    array = np.asarray(values, dtype=np.float64)
    if np.all(np.isnan(array)):
        return 0
    return int(np.nanargmax(array))


def _bound_text(bound: float) -> str:
    if bound == 2**53 - 1:
        return "2^53-1"
    if math.isinf(bound):
        return "Inf" if bound > 0 else "-Inf"
    return f"{bound:.15g}"


def whole_option(caller: str, name: str, value: Any, low: float, high: float) -> int:
    """The value of an option that takes a whole number in low..high; any other value is
    refused as ``mexcluster:CALLER:badNAME``, the option named as in the MATLAB layer."""
    number = isinstance(value, (int, float, np.integer, np.floating)) and not isinstance(value, (bool, np.bool_))
    ok = number and math.isfinite(value) and float(value) == math.trunc(float(value)) and low <= value <= high
    if not ok:
        refuse(
            caller,
            f"bad{name}",
            f"{caller}: '{name}' must be a whole number in {_bound_text(low)}..{_bound_text(high)}; "
            f"got {describe(value)}.",
            type_error=not number,
        )
    return int(value)
