"""Clustering beyond the dissimilarity matrix: whether a call of data runs
on the packed dissimilarities of all pairs or computes each dissimilarity
from the data when a module needs it, and the module calls of that path.

The packed path holds the n(n-1)/2 dissimilarities in one array (at most
65536 objects' pairs), about three copies at once; 'auto' takes it while n
<= 65536 and one copy is at most a quarter of the memory available, and
the path from the data otherwise, where the call has one: Euclidean and
Manhattan distances of numeric data (after any standardisation) and
Gower's coefficient without weights other than 1.
"""

from __future__ import annotations

import math
import re
import types
from typing import Any

import numpy as np

from ._clustering_support import describe, read_input, refuse, safe_range_exponent, times_power_of_two

PATHS = ("auto", "packed", "data")
_LIMIT = 65536


def available_memory() -> float:
    """The memory that can be had now without swapping, in bytes (the
    MemAvailable line of /proc/meminfo), or NaN where it is not known."""
    try:
        with open("/proc/meminfo", encoding="ascii") as meminfo:
            found = re.search(r"MemAvailable:\s*(\d+)\s*kB", meminfo.read())
    except OSError:
        return math.nan
    return 1024.0 * float(found.group(1)) if found else math.nan


def _byte_text(count: float) -> str:
    units = ("bytes", "kB", "MB", "GB", "TB")
    u = 0
    while u < len(units) - 1 and count >= 1000:
        count /= 1000
        u += 1
    return f"{count:.3g} {units[u]}"


def _what_works(from_data: bool, not_from_data: str) -> str:
    if from_data:
        return "without 'path' the dissimilarities are computed from the data."
    return f"{not_from_data}; mexcluster.sampled_medoid_clustering needs no pairs."


def choose_path(caller: str, requested: str, n: int, available: float, from_data: bool, not_from_data: str):
    """'packed' or 'data' for a call of n objects, and why in words."""
    pair_bytes = 8 * n * (n - 1) / 2
    fits_array = n <= _LIMIT
    fits_memory = math.isnan(available) or pair_bytes <= available / 4
    if requested == "data":
        if not from_data:
            refuse(caller, "badPath", f"{caller}: 'path', 'data' is not available here: {not_from_data}.")
        return "data", "asked for (path='data')"
    if requested == "packed" or (fits_array and fits_memory):
        if not fits_array:
            refuse(
                caller,
                "tooManyObjects",
                f"{caller}: {n} objects; the dissimilarities of all pairs fit in one array for at most {_LIMIT}, so "
                f"path='packed' cannot run; {_what_works(from_data, not_from_data)}",
            )
        if requested == "packed":
            return "packed", "asked for (path='packed')"
        return "packed", f"{n} objects: their dissimilarities fit in memory"
    if fits_array:
        reason = (
            f"{n} objects: their {_byte_text(pair_bytes)} of dissimilarities, held about three times, exceed the "
            f"{_byte_text(available)} of memory available"
        )
    else:
        reason = f"{n} objects: more than the {_LIMIT} whose dissimilarities fit in one array"
    if not from_data:
        refuse(caller, "tooManyObjects", f"{caller}: {reason}; {_what_works(from_data, not_from_data)}")
    return "data", reason


def read_on_path(caller: str, X: Any, options: dict, path: Any, rule: tuple, threads: int):
    """The input of a clustering function and the path it runs on.

    ``rule`` is (from_data, why_not): whether the caller's method has a
    module working from the data. Returns the reader's result (for the data
    path a namespace with n, form, standardization, data and types, and no
    pairs) and the source: path, why, and for the data path the data as the
    modules take them, their codes, the metric and the exponent of two the
    data were multiplied by.
    """
    requested = path.lower() if isinstance(path, str) and path.lower() in PATHS else None
    if requested is None:
        refuse(caller, "badPath", f"{caller}: 'path' must be 'auto', 'packed' or 'data'; got {describe(path)}.",
               type_error=not isinstance(path, str))
    given = options.get("dissimilarities") is not None or (X is not None and np.ndim(X) == 1 and not _is_frame(X))
    packed = dict(path="packed", why="")
    if given or X is None:
        read = read_input(caller, X, options)
        if requested == "data":
            refuse(caller, "badPath", f"{caller}: 'path', 'data' computes the dissimilarities from a data matrix; "
                   "dissimilarities were given.")
        return read, packed
    from_data, not_from_data = _data_rule(X, options, rule)
    n = len(X) if _is_frame(X) else int(np.shape(X)[0]) if np.ndim(X) >= 1 else 0
    chosen, why = choose_path(caller, requested, n, available_memory(), from_data, not_from_data)
    if chosen == "packed":
        read = read_input(caller, X, options)
        return read, dict(path="packed", why=why)
    return _source_of_data(caller, X, options, why, threads)


def _is_frame(X: Any) -> bool:
    return type(X).__module__.startswith("pandas") and hasattr(X, "columns")


def _gower(X: Any, options: dict) -> bool:
    if options.get("types") is not None:
        return True
    if _is_frame(X):
        return any(kind.kind not in "biuf" for kind in X.dtypes)
    return False


def _data_rule(X: Any, options: dict, rule: tuple) -> tuple:
    from_data, not_from_data = rule
    if not from_data:
        return from_data, not_from_data
    if _gower(X, options):
        weights = options.get("weights")
        if weights is not None and not np.all(np.asarray(weights, dtype=np.float64) == 1):
            return False, "Gower's weighted form needs all pairs (weights of 1 run from the data)"
        return True, ""
    distance = options.get("distance")
    if distance is None or (isinstance(distance, str) and distance.lower() in ("euclidean", "cityblock", "manhattan")):
        return True, ""
    return False, f"{describe(distance)} distances are not computed from the data (Euclidean and Manhattan are)"


def _source_of_data(caller: str, X: Any, options: dict, why: str, threads: int):
    """The data as the modules take them on the path from the data."""
    from . import dissimilarities as dissim
    from ._values import data_matrix

    standardize = options.get("standardize", False)
    method = dissim.standardize_method(caller, standardize)
    none = dissim.column_standardization(caller, np.zeros((0, 0)), "none")
    if _gower(X, options):
        if method != "none":
            refuse(caller, "badOption", f"{caller}: 'Standardize' applies to a data matrix of numeric variables, not to "
                   "dissimilarities nor to Gower's coefficient ('Types'), which divides each numeric variable by its "
                   "range itself.")
        values, names = dissim.mixed_data(caller, X, options.get("types"))
        prep = dissim.mixed_variables(caller, values, names)
        source = dict(path="data", why=why, data=np.asfortranarray(prep.data),
                      codes=(prep.missing_code, prep.missing_flag, prep.variable_type), metric=1, exponent=0)
        read = types.SimpleNamespace(n=values.shape[0], form="data", standardization=none, data=values,
                                     types=tuple(names), d=None, packed=None)
        return read, source
    data = data_matrix(caller, X, finite=True)
    if data.size == 0:
        refuse(caller, "badData", f"{caller}: the data matrix is empty; give at least one object (a row).")
    distance = options.get("distance")
    metric = 2 if isinstance(distance, str) and distance.lower() in ("cityblock", "manhattan") else 1
    standardization = dissim.column_standardization(caller, data, method, threads)
    data = standardization.apply(data)
    p = data.shape[1]
    e = safe_range_exponent(data, p)
    source = dict(path="data", why=why, data=np.asfortranarray(times_power_of_two(data, -e)),
                  codes=(np.zeros(p), np.ones(p), 4 * np.ones(p)), metric=metric, exponent=e)
    read = types.SimpleNamespace(n=data.shape[0], form="data", standardization=standardization, data=data,
                                 types=None, d=None, packed=None)
    return read, source


def run_from_data(caller: str, module: str, why: str, *inputs: Any, threads: int = 0) -> tuple:
    """A module that computes the dissimilarities from the data; its refusal
    (MODULE:REASON) given again as mexcluster:CALLER:REASON after the path
    and why (noUsableVariable as noCommonVariable, a non-finite
    dissimilarity as overflow), anything else as outOfMemory."""
    from . import _core
    from ._errors import Refusal, TypeRefusal

    try:
        return getattr(_core, module)(*inputs, threads=threads)
    except (Refusal, TypeRefusal, MemoryError) as error:
        identifier = getattr(error, "identifier", "")
        reason = identifier[len(module) + 1:] if identifier.startswith(module + ":") else "outOfMemory"
        reason = {"noUsableVariable": "noCommonVariable", "notFinite": "overflow"}.get(reason, reason)
        text = str(error).split("\n")[0]
        if text.startswith(module + ": "):
            text = text[len(module) + 2 :]
        refuse(caller, reason, f"{caller}: from the data ({why}), {module} said: {text}")


def silhouettes_from_data(caller: str, source: dict, labels: np.ndarray, threads: int) -> dict:
    """silhouette_core's widths of a partition, the sums of every object's
    dissimilarities to each cluster taken from the data (clustersums)."""
    from ._clustering_support import silhouette_from_sums

    labels = np.asarray(labels, dtype=np.float64).reshape(-1)
    cluster_labels, which = np.unique(labels, return_inverse=True)
    k = cluster_labels.size
    if k < 2:
        return silhouette_from_sums(None, None, labels, 0.0)
    n = labels.size
    sums, largest = run_from_data(
        caller, "clustersums", source["why"], float(n), float(k), source["data"], *source["codes"],
        float(source["metric"]), (which.reshape(-1) + 1).astype(np.float64), threads=threads,
    )[:2]
    sums = times_power_of_two(np.asarray(sums, dtype=np.float64).reshape(k, n), source["exponent"])
    largest = times_power_of_two(float(np.asarray(largest).reshape(-1)[0]), source["exponent"])
    sizes = np.bincount(which.reshape(-1), minlength=k).astype(np.float64)
    return silhouette_from_sums(sums, sizes, labels, largest)

