# SPDX-License-Identifier: BSD-3-Clause
"""Sampled medoids, assignment and robust column statistics of Dask arrays
and DataFrames, with the bits of the single-machine calls.

The rows stay where Dask holds them. What reaches the client is small: the
rows of the samples, and per chunk a few numbers a column or a medoid
(minima, maxima, counts, the first row of each cluster, and the states of
exact sums, 72 integers each). Every sum over objects is exact and rounded
once, so one machine, one worker or many, and any chunking, give the same
result bit for bit; a lost worker's tasks are simply run again.

Dask is imported here only: ``import mexcluster`` does not need it.
"""

from __future__ import annotations

import dataclasses
import math
from typing import Any, Optional

import dask
import dask.array as da
import numpy as np

from . import _core
from ._clustering_support import best_candidate, whole_option
from ._errors import TypeRefusal, layer_error, module_call
from ._generator import sample_objects
from ._inputs import thread_count
from ._values import safe_range_exponent, times_power_of_two
from .dissimilarities import column_standardization
from .medoids import (
    ClusterTable,
    SampledMedoidClustering,
    _dissimilarities_scaled_back,
    _divided_by_range,
    _sample_dissimilarities,
    _sampled_cluster_counts,
    _sample_results,
    medoid_clustering,
)

__all__ = [
    "sampled_medoid_clustering",
    "assign_to_medoids",
    "DaskSampledMedoidClustering",
    "column_statistics",
    "robust_scale",
    "medcouple",
    "adjusted_boxplot",
    "robust_zscores",
]

_SAMPLED = "sampled_medoid_clustering"
_METRICS = {"euclidean": 1, "cityblock": 2, "manhattan": 2}
# Gower's variable codes of the modules, by type name.
_TYPE_CODES = {"numeric": 3, "nominal": 2, "symmetric": 2, "asymmetric": 1, "ordinal": 3}


@dataclasses.dataclass(frozen=True)
class DaskSampledMedoidClustering(SampledMedoidClustering):
    """Sampled medoids of a Dask collection: every field of the
    single-machine result with the same values. ``clustering``,
    ``dissimilarity_to_medoid`` and ``raw['nearestmedoid']``'s ``nearest``
    and ``distance`` are lazy Dask arrays, one entry a row in the data's
    chunks (compute or store them); everything else is in memory. Object,
    cluster and medoid numbers count from 0. ``medoid_rows`` and ``measure``
    are what :func:`assign_to_medoids` measures new rows with."""

    medoid_rows: Optional[np.ndarray] = None
    measure: Optional[dict] = dataclasses.field(default=None, repr=False)


def sampled_medoid_clustering(
    X: Any,
    k: Any,
    *,
    samples: int = 5,
    sample_size: Optional[int] = None,
    distance: Optional[str] = None,
    types: Any = None,
    seed: int = 0,
    threads: int = 0,
) -> DaskSampledMedoidClustering:
    """Medoid clustering of a Dask array or DataFrame from repeated samples.

    The single-machine method, run where the data are: the samples are drawn
    by global row number with the library's generator (the same samples as
    ``mexcluster.sampled_medoid_clustering`` for the same seed), each
    sample's exact partition around medoids is a task, and every row is
    assigned to the nearest of each sample's medoids chunk by chunk on the
    workers. The client receives the sample rows and per-chunk summaries.

    Parameters
    ----------
    X : dask.array.Array or dask.dataframe.DataFrame
        n rows of p numbers, in chunks of rows (any chunking).
    k : int or sequence of int
        The number of clusters; with several, the k of the largest average
        silhouette over its best sample is kept (the others in
        ``candidates``), as in the single-machine call.
    samples, sample_size, seed : int
        As for the single-machine call (defaults 5, ``min(n, 100 + 10 k)``, 0).
    distance : {'euclidean', 'cityblock', 'manhattan'}, optional
        The distance of numeric data (default Euclidean; not with ``types``).
    types : str or sequence of str, optional
        Gower's dissimilarities of mixed data with NaN for missing values
        ('numeric', 'nominal', 'symmetric', 'asymmetric'); the numeric
        ranges and the missing codes come from distributed minima and maxima.
        Ordinal variables need ranks over all rows and are refused.
    threads : int
        Threads of each module call on a worker (0: MEXCLUSTER_THREADS).

    Returns
    -------
    DaskSampledMedoidClustering
        A ``SampledMedoidClustering``: every field of the single-machine
        result, the whole-data vectors lazy.

    Examples
    --------
    >>> import dask, dask.array as da, numpy as np
    >>> X = da.from_array(np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10.0]]), chunks=(4, 2))
    >>> with dask.config.set(scheduler="synchronous"):
    ...     r = sampled_medoid_clustering(X, 2, sample_size=6)
    ...     labels = r.clustering.compute()
    >>> r.medoids.tolist(), labels.tolist()
    ([0, 3], [0, 0, 0, 1, 1, 1])
    """
    threads = thread_count(threads, _SAMPLED)
    count = whole_option(_SAMPLED, "Samples", samples, 1, math.inf)
    size = None if sample_size is None else whole_option(_SAMPLED, "SampleSize", sample_size, 1, math.inf)
    seed = whole_option(_SAMPLED, "Seed", seed, 0, 2**53 - 1)
    if types is not None and distance is not None:
        raise layer_error(_SAMPLED, "badOption", f"{_SAMPLED}: 'Types' (Gower dissimilarities of the data) does not go with 'Distance'.")
    x = _rows_of(_SAMPLED, X)
    summary = _chunk_summaries(x)
    n = int(sum(s["rows"] for s in summary))
    if n == 0 or x.shape[1] == 0:
        raise layer_error(_SAMPLED, "badData", f"{_SAMPLED}: the data matrix is empty; give at least one object (a row).")
    measure = _measure(x, summary, types, distance)
    ks = _sampled_cluster_counts(_SAMPLED, k)
    results = [_clustering(x, measure, kk, *_sampling(kk, size, count, n), seed, n, threads) for kk in ks]
    if np.ndim(k) == 0:
        return results[0]
    best = best_candidate([r.average_silhouette for r in results])
    return dataclasses.replace(results[best], best_k=ks[best], candidates=tuple(results))


def _rows_of(fname: str, X: Any) -> da.Array:
    """A Dask array of doubles in chunks of rows, all columns in one chunk."""
    if hasattr(X, "to_dask_array"):
        X = X.to_dask_array(lengths=True)
    if not isinstance(X, da.Array) or X.ndim != 2:
        raise layer_error(fname, "badData", f"{fname}: data must be a 2-D Dask array or a Dask DataFrame (objects in rows); got {type(X).__name__}.", TypeRefusal)
    if X.dtype.kind not in "biuf":
        raise layer_error(fname, "badData", f"{fname}: data must be real numbers; got {X.dtype}.", TypeRefusal)
    return X.astype(np.float64).rechunk({1: -1})


def _sampling(k: int, size: Optional[int], count: int, n: int) -> tuple[int, int]:
    """The sample size and count, checked as the single-machine call checks them."""
    if size is None:
        size = min(n, 100 + 10 * k)
    elif size > n:
        raise layer_error(_SAMPLED, "sampleSizeExceedsObjects", f"{_SAMPLED}: the sample size {size} exceeds the number of objects {n}.")
    if k > size:
        raise layer_error(_SAMPLED, "kExceedsSampleSize", f"{_SAMPLED}: K = {k} exceeds the sample size {size}; a sample must hold K to n = {n} objects.")
    if size == n:
        count = 1
    if count * size > 2**31 - 1:
        raise layer_error(_SAMPLED, "badSamples", f"{_SAMPLED}: {count} samples of {size} objects exceed the 2^31-1 entries of the table of samples; ask for fewer 'Samples'.")
    return size, count


# ---------------------------------------------------------------- chunk summaries


def _chunk_summary(block: np.ndarray) -> dict:
    """What the client needs of one chunk before the samples: its row count,
    the first row holding Inf, NaN or nothing but NaN, and per column the
    least and largest held value, whether one is missing and whether every
    held value is 0 or 1; the largest and least positive magnitude."""
    finite = np.isfinite(block)
    nan = np.isnan(block)
    held = ~nan
    magnitude = np.abs(block[finite])
    positive = magnitude[magnitude > 0]
    with np.errstate(invalid="ignore"):
        low = np.where(held, block, np.inf).min(axis=0, initial=np.inf)
        high = np.where(held, block, -np.inf).max(axis=0, initial=-np.inf)
    return {
        "rows": block.shape[0],
        "first_inf": _first(np.isinf(block).any(axis=1)),
        "first_nan": _first(nan.any(axis=1)),
        "first_empty": _first(nan.all(axis=1)) if block.shape[1] else None,
        "low": low,
        "high": high,
        "missing": nan.any(axis=0),
        "binary": ((block == 0) | (block == 1) | nan).all(axis=0),
        "largest": float(magnitude.max(initial=0.0)),
        "smallest": float(positive.min(initial=np.inf)),
    }


def _first(flags: np.ndarray) -> Optional[int]:
    where = np.flatnonzero(flags)
    return int(where[0]) if where.size else None


def _chunk_summaries(x: da.Array) -> list:
    blocks = x.to_delayed().ravel()
    return list(dask.compute(*[dask.delayed(_chunk_summary)(b) for b in blocks]))


def _global_first(summary: list, key: str) -> Optional[int]:
    """The first global row of the chunks' ``key`` rows."""
    offset = 0
    for s in summary:
        if s[key] is not None:
            return offset + s[key]
        offset += s["rows"]
    return None


# ---------------------------------------------------------------- the measure


def _measure(x: da.Array, summary: list, types: Any, distance: Any) -> dict:
    """How objects are measured: the modules' variable codes and metric, and
    per column the affine-free rescaling each chunk applies (division by
    Gower's range, the missing code), from the distributed statistics."""
    p = x.shape[1]
    low = np.min([s["low"] for s in summary], axis=0)
    high = np.max([s["high"] for s in summary], axis=0)
    if types is None:
        _refuse_nonfinite_numeric(summary)
        if distance is not None and str(distance).lower() not in _METRICS:
            raise layer_error(_SAMPLED, "badDistance", f"{_SAMPLED}: on Dask data the distance is 'euclidean', 'cityblock' or 'manhattan'; got {distance!r}.")
        largest = max(s["largest"] for s in summary)
        smallest = min(s["smallest"] for s in summary)
        metric = _METRICS[str(distance or "euclidean").lower()]
        return {"codes": (np.zeros(p), np.ones(p), 4.0 * np.ones(p)), "metric": metric,
                "exponent": _exponent_of_magnitudes(largest, smallest, p), "gower": None}
    first_inf = _global_first(summary, "first_inf")
    if first_inf is not None:
        raise layer_error(_SAMPLED, "notFinite", f"{_SAMPLED}: data must not hold Inf (NaN marks a missing value); object {first_inf} does.")
    names = _type_names(types, p)
    missing = np.any([s["missing"] for s in summary], axis=0)
    binary = np.all([s["binary"] for s in summary], axis=0)
    return _gower_measure(names, low, high, missing, binary, summary)


def _refuse_nonfinite_numeric(summary: list) -> None:
    rows = [r for r in (_global_first(summary, "first_inf"), _global_first(summary, "first_nan")) if r is not None]
    if rows:
        raise layer_error(_SAMPLED, "notFinite", f"{_SAMPLED}: data must be finite; got NaN or Inf (first at object {min(rows)}). For missing values give 'Types'.")


def _type_names(types: Any, p: int) -> list:
    names = [types] * p if isinstance(types, str) else list(types)
    if len(names) != p or not all(isinstance(t, str) for t in names):
        raise layer_error(_SAMPLED, "badTypes", f"{_SAMPLED}: types must be one name or a list of {p} names (one per column).")
    names = [t.lower() for t in names]
    for v, t in enumerate(names):
        if t not in _TYPE_CODES:
            raise layer_error(_SAMPLED, "badTypes", f"{_SAMPLED}: variable {v} has type {t!r}; expected 'numeric', 'nominal', 'symmetric' or 'asymmetric'.")
        if t == "ordinal":
            raise layer_error(_SAMPLED, "badTypes", f"{_SAMPLED}: variable {v} is ordinal, whose scaled ranks need all rows at once; on Dask data give its ranks as a numeric variable.")
    return names


def _gower_measure(names: list, low, high, missing, binary, summary: list) -> dict:
    """Gower's codes: numeric columns divided by their range over all rows
    (halves when the range overflows), missing values coded below the least
    value (-1 for binary columns, whose rule never takes it)."""
    p = len(names)
    ranges = []
    code = np.zeros(p)
    for v, t in enumerate(names):
        if t in ("symmetric", "asymmetric") and not binary[v]:
            raise layer_error(_SAMPLED, "notBinary", f"{_SAMPLED}: variable {v} is binary ({t}) but holds values other than 0, 1 and NaN.")
        held = np.isfinite(low[v])
        least = low[v]
        if t == "numeric" and held:
            reference = np.array([low[v], high[v]])
            ranges.append((v, reference))
            least = float(_divided_by_range(np.array([low[v]]), reference)[0])
        if not held or t in ("symmetric", "asymmetric"):
            code[v] = -1.0
        else:
            code[v] = least - 1 if least - 1 != least else -np.inf
    empty = _global_first(summary, "first_empty")
    if empty is not None:
        raise layer_error(_SAMPLED, "emptyRow", f"{_SAMPLED}: object {empty} has no value (every variable is NaN); remove it or give it a value.")
    flags = np.where(missing, -1.0, 1.0)
    kinds = np.array([float(_TYPE_CODES[t]) for t in names])
    return {"codes": (code, flags, kinds), "metric": 1, "exponent": 0, "gower": ranges}


def _exponent_of_magnitudes(largest: float, smallest: float, terms: int) -> int:
    """The power of two the data are divided by so that their distances stay
    in range, from the largest and least positive magnitude of all chunks
    (the single-machine rule, which reads no more of the data)."""
    return safe_range_exponent(np.array([m for m in (largest, smallest) if np.isfinite(m)]), terms)


def _prepared(block: np.ndarray, measure: dict) -> np.ndarray:
    """A chunk as the modules take it: Gower's columns divided by their
    range with missing values coded, or numeric data times 2^-exponent."""
    if measure["gower"] is None:
        out = times_power_of_two(block, -measure["exponent"]) if measure["exponent"] else block
        return np.asfortranarray(out)
    out = np.array(block, dtype=np.float64)
    for v, reference in measure["gower"]:
        out[:, v] = _divided_by_range(block[:, v], reference)
    out = np.where(np.isnan(block), measure["codes"][0], out)
    return np.asfortranarray(out)


# ---------------------------------------------------------------- samples


def _sample_partition(rows: np.ndarray, measure: dict, k: int, members: np.ndarray, threads: int):
    """One sample's exact partition around medoids (a task on a worker), as
    the single-machine call makes it: its dissimilarities, then
    ``medoid_clustering`` of them (silhouettes, table and module outputs)."""
    s = rows.shape[0]
    if s > 65536:
        raise layer_error(_SAMPLED, "tooManyObjects", f"{_SAMPLED}: {s} objects have {s * (s - 1) // 2} pairs; the dissimilarities of all pairs fit in one array for at most 65536 objects.")
    how = {"module": "nearestmedoid", "codes": measure["codes"], "metric": measure["metric"]}
    d = _sample_dissimilarities(_SAMPLED, rows, how, members, threads)
    return medoid_clustering(dissimilarities=d, k=k, threads=threads)


# ---------------------------------------------------------------- assignment


def _chunk_nearest(block: np.ndarray, first: int, medoid_rows: np.ndarray, medoids: np.ndarray, measure: dict, threads: int):
    """Each row of a chunk (global rows first, first+1, ...) assigned to the
    nearest medoid (positions 1..k, the lowest-numbered medoid on ties, 0
    for none) and its dissimilarity; a medoid row belongs to itself at 0."""
    k = medoid_rows.shape[0]
    data = np.asfortranarray(np.vstack([medoid_rows, _prepared(block, measure)]))
    with module_call(_SAMPLED):
        nearest, distance = _core.nearestmedoid(data, np.arange(1.0, k + 1), *measure["codes"], float(measure["metric"]), threads=threads)[:2]
    nearest = np.asarray(nearest, dtype=np.int32).ravel()[k:].copy()
    distance = np.asarray(distance, dtype=np.float64).ravel()[k:].copy()
    own = np.flatnonzero((medoids >= first) & (medoids < first + block.shape[0]))
    nearest[medoids[own] - first] = own + 1
    distance[medoids[own] - first] = 0.0
    return nearest, distance


def _chunk_assignment_summary(block, first, medoid_rows, medoids, measure, threads) -> dict:
    """Per medoid: count, largest dissimilarity, exact sum state and the
    first global row; and the first row assigned to none."""
    nearest, distance = _chunk_nearest(block, first, medoid_rows, medoids, measure, threads)
    k = medoid_rows.shape[0]
    counts = np.bincount(nearest, minlength=k + 1)[1:]
    largest = np.full(k, -1.0)
    np.maximum.at(largest, nearest[nearest > 0] - 1, distance[nearest > 0])
    firsts = np.full(k, np.iinfo(np.int64).max)
    np.minimum.at(firsts, nearest[nearest > 0] - 1, np.flatnonzero(nearest > 0) + first)
    alone = _first(nearest == 0)
    return {"count": counts, "largest": largest, "states": _core._exact_sum_states(distance, nearest, k),
            "first": firsts, "alone": None if alone is None else alone + first}


def _chunk_offsets(x: da.Array) -> list:
    return [int(o) for o in np.concatenate([[0], np.cumsum(x.chunks[0])[:-1]])]


def _assignment_summaries(x, medoid_rows, medoids, measure, threads) -> list:
    offsets = _chunk_offsets(x)
    blocks = x.to_delayed().ravel()
    rows = dask.delayed(medoid_rows)
    task = dask.delayed(_chunk_assignment_summary, pure=True)
    return [task(b, o, rows, medoids, measure, threads) for b, o in zip(blocks, offsets)]


def _merged(parts: list, k: int, n_assigned: int) -> dict:
    """The chunks' summaries merged on the client: exact, in any grouping."""
    count = np.sum([p["count"] for p in parts], axis=0)
    largest = np.max([p["largest"] for p in parts], axis=0)
    states = np.stack([p["states"] for p in parts])
    means = np.array([_core._exact_sum_rounded(states[:, c]) / count[c] if count[c] else np.nan for c in range(k)])
    objective = _core._exact_sum_rounded(states.reshape(-1, states.shape[-1])) / n_assigned
    first = np.min([p["first"] for p in parts], axis=0)
    return {"count": count, "largest": np.where(count > 0, largest, 0.0), "mean": means, "objective": objective, "first": first}


def _clustering(x, measure, k, size, count, seed, n, threads) -> DaskSampledMedoidClustering:
    members = np.stack([sample_objects(seed, n, size, b) - 1 for b in range(1, count + 1)])
    union = np.unique(members)
    rows = np.asarray(x[union].compute())
    prepared = _prepared(rows, measure)
    at = {int(r): i for i, r in enumerate(union)}
    sample_rows = [prepared[[at[int(r)] for r in m]] for m in members]
    task = dask.delayed(_sample_partition, pure=True)
    partitions = dask.compute(*[task(np.asfortranarray(r), measure, k, m, threads) for r, m in zip(sample_rows, members)])
    summaries = []
    for b in range(count):
        positions = np.sort(partitions[b].medoids)
        medoids = members[b][positions]
        summaries.append((medoids, sample_rows[b][positions], _assignment_summaries(x, sample_rows[b][positions], medoids, measure, threads), partitions[b]))
    merged = []
    for b, parts in enumerate(dask.compute(*[s[2] for s in summaries])):
        alone = [p["alone"] for p in parts if p["alone"] is not None]
        if alone:
            raise layer_error(_SAMPLED, "noCommonVariable", f"{_SAMPLED}: object {min(alone)} has no variable in common with any medoid of sample {b} (every variable is missing for one of them, or asymmetric binary and 0 for both); its dissimilarity is undefined.")
        merged.append(_merged(parts, k, n))
    objectives = np.array([m["objective"] for m in merged])
    best = 0
    for b in range(1, count):
        if objectives[b] < objectives[best]:
            best = b
    return _result(x, measure, merged[best], summaries[best], k, n, best, objectives, members, size, seed, threads)


class _MedoidClusters:
    """The whole result's clusters of the medoid objects, looked up by
    object number: all that the sample's results read of the clustering,
    which stays lazy."""

    def __init__(self, medoids: np.ndarray, number: np.ndarray):
        self._of = dict(zip(medoids.tolist(), number.tolist()))

    def __getitem__(self, objects: Any) -> np.ndarray:
        return np.array([self._of[int(o)] for o in np.ravel(objects)], dtype=np.int64)


def _result(x, measure, kept, sample, k, n, best, objectives, members, size, seed, threads):
    """The single-machine result's fields: the whole data's lazily, the
    best sample's from its partition, every dissimilarity scaled back."""
    medoids, medoid_rows, _, partition = sample
    order = np.argsort(kept["first"], kind="stable")
    number = np.zeros(k, dtype=np.int64)
    number[order] = np.arange(k)
    nearest, distance = _lazy_assignment(x, medoid_rows, medoids, measure, threads)
    clustering = nearest.map_blocks(lambda b: number[b - 1], meta=np.empty(0, dtype=np.int64))
    summary = np.column_stack([kept["count"].astype(np.float64), kept["largest"], kept["mean"]])
    table = ClusterTable(summary[order, 0].copy(), summary[order, 1].copy(), summary[order, 2].copy())
    best_kept = {"result": partition, "members": members[best]}
    # The lazy vectors are put in after the in-memory fields are scaled back.
    held = np.zeros(0)
    r = DaskSampledMedoidClustering(
        clustering=clustering, medoids=medoids[order], k=k, n=n, objective=float(kept["objective"]),
        dissimilarity_to_medoid=held, cluster_table=table, best_sample=best, sample_objectives=objectives,
        samples=members, sample_size=size, seed=seed, standardization=column_standardization(_SAMPLED, np.zeros((0, 0)), "none"),
        raw={"medoidpart": partition.raw, "nearestmedoid": {"nearest": nearest, "distance": held, "summary": summary, "objective": float(kept["objective"])}},
        medoid_rows=medoid_rows[order], measure=dict(measure, medoids=medoids[order]),
        **_sample_results(_MedoidClusters(medoids, number), best_kept, k))
    e = measure["exponent"]
    if e:
        r = _dissimilarities_scaled_back(_SAMPLED, r, e)
        distance = distance.map_blocks(lambda v: times_power_of_two(v, e), meta=np.empty(0))
        if np.any(np.isinf(r.cluster_table.max_dissimilarity)):
            raise layer_error(_SAMPLED, "overflow", f"{_SAMPLED}: a dissimilarity of the data is beyond the double range (above {np.finfo(float).max:g}).")
    raw = dict(r.raw, nearestmedoid=dict(r.raw["nearestmedoid"], distance=distance))
    return dataclasses.replace(r, dissimilarity_to_medoid=distance, raw=raw)


def _lazy_assignment(x, medoid_rows, medoids, measure, threads):
    """(nearest positions 1..k, dissimilarities) of every row, lazily, in
    the data's row chunks."""
    offsets = np.array(_chunk_offsets(x))

    def nearest_of(block, block_info=None):
        first = int(offsets[block_info[0]["chunk-location"][0]])
        nearest, distance = _chunk_nearest(block, first, medoid_rows, medoids, measure, threads)
        return np.column_stack([nearest, distance])

    both = x.map_blocks(nearest_of, chunks=(x.chunks[0], (2,)), meta=np.empty((0, 0)))
    return both[:, 0].astype(np.int64), both[:, 1]


# ---------------------------------------------------------------- new data


def assign_to_medoids(result: DaskSampledMedoidClustering, X_new: Any, *, threads: int = 0):
    """Rows of a Dask array or DataFrame assigned to the medoids of a Dask
    result, lazily (``map_blocks``): (clusters 0..k-1, dissimilarity to the
    medoid), two Dask arrays in the new data's row chunks. A row equal to a
    medoid's row goes to the lowest-numbered such medoid at 0.

    >>> import dask, dask.array as da, numpy as np
    >>> X = da.from_array(np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10.0]]), chunks=(3, 2))
    >>> with dask.config.set(scheduler="synchronous"):
    ...     r = sampled_medoid_clustering(X, 2, sample_size=6)
    ...     labels, _ = assign_to_medoids(r, da.from_array(np.array([[9.0, 9.0], [0.5, 0.0]]), chunks=(1, 2)))
    ...     labels.compute().tolist()
    [1, 0]
    """
    fname = "assign_to_medoids"
    threads = thread_count(threads, fname)
    x = _rows_of(fname, X_new)
    measure = result.measure
    if x.shape[1] != result.medoid_rows.shape[1]:
        raise layer_error(fname, "badColumns", f"{fname}: XNEW must have {result.medoid_rows.shape[1]} columns, as the clustered data; got {x.shape[1]}.")
    rows = result.medoid_rows
    none = np.array([], dtype=np.int64)

    def assigned(block):
        if measure["gower"] is None and not np.all(np.isfinite(block)):
            raise layer_error(fname, "notFinite", f"{fname}: XNEW must be finite; got NaN or Inf.")
        nearest, distance = _chunk_nearest(block, 0, rows, none, measure, threads)
        if measure["exponent"]:
            distance = times_power_of_two(distance, measure["exponent"])
        return np.column_stack([nearest - 1.0, distance])

    both = x.map_blocks(assigned, chunks=(x.chunks[0], (2,)), meta=np.empty((0, 0)))
    return both[:, 0].astype(np.int64), both[:, 1]


# ---------------------------------------------------------------- robust columns


def column_statistics(X: Any, statistic: Any, *, column_limit: int = 2**27, **options: Any) -> list:
    """A single-machine column statistic of every column of a 2-D Dask
    array, one task per column: each column is gathered whole on one worker
    and given to ``statistic(column, **options)``, so the values are the
    in-memory call's bit for bit; one result a column, in column order. A
    column longer than ``column_limit`` values (default 2^27, 1 GiB of
    doubles) is refused (``columnTooLong``): it would not fit one worker.

    >>> import dask, dask.array as da, numpy as np
    >>> X = da.from_array(np.arange(12.0).reshape(6, 2), chunks=(2, 2))
    >>> with dask.config.set(scheduler="synchronous"):
    ...     [float(v) for v in column_statistics(X, np.median)]
    [5.0, 6.0]
    """
    return _per_column("column_statistics", X, statistic, column_limit, options)


def _per_column(fname: str, X: Any, statistic: Any, column_limit: int, options: dict) -> list:
    return list(dask.compute(*_column_tasks(fname, X, statistic, column_limit, options)))


def _column_tasks(fname: str, X: Any, statistic: Any, column_limit: int, options: dict) -> list:
    x = _rows_of(fname, X)
    if x.shape[0] > column_limit:
        raise layer_error(fname, "columnTooLong", f"{fname}: a column of {x.shape[0]} values exceeds the {column_limit} one worker is given; each column is computed whole on one worker, so raise column_limit only if a worker can hold {8 * x.shape[0]} bytes more.")
    task = dask.delayed(_column_statistic, pure=True)
    return [task(x[:, j].rechunk(-1).to_delayed()[0], statistic, options) for j in range(x.shape[1])]


def _column_statistic(column: np.ndarray, statistic: Any, options: dict) -> Any:
    return statistic(np.ascontiguousarray(column), **options)


def robust_scale(X: Any, *, column_limit: int = 2**27, **options: Any) -> np.ndarray:
    """``mexcluster.robust_scale`` of every column of a Dask array, one task a
    column: a row of p values, the in-memory call's bits (options as there)."""
    from . import robust

    return np.array([float(v) for v in _per_column("robust_scale", X, robust.robust_scale, column_limit, options)])


def medcouple(X: Any, *, column_limit: int = 2**27, **options: Any) -> np.ndarray:
    """``mexcluster.medcouple`` of every column of a Dask array, one task a column."""
    from . import robust

    return np.array([float(v) for v in _per_column("medcouple", X, robust.medcouple, column_limit, options)])


def adjusted_boxplot(X: Any, *, column_limit: int = 2**27, **options: Any) -> list:
    """``mexcluster.adjusted_boxplot`` of every column of a Dask array, one
    task a column: one result a column."""
    from . import robust

    return _per_column("adjusted_boxplot", X, robust.adjusted_boxplot, column_limit, options)


def robust_zscores(X: Any, *, column_limit: int = 2**27, **options: Any) -> da.Array:
    """``mexcluster.robust_zscores`` of every column of a Dask array, lazily:
    an n-by-p Dask array in chunks of one column, each computed by one task."""
    from . import robust

    x = _rows_of("robust_zscores", X)
    tasks = _column_tasks("robust_zscores", x, robust.robust_zscores, column_limit, options)
    columns = [da.from_delayed(t, shape=(x.shape[0],), dtype=np.float64) for t in tasks]
    return da.stack(columns, axis=1)
