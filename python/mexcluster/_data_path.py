"""Clustering beyond the dissimilarity matrix: the module calls of the path
that computes each dissimilarity from the data when a module needs it (the
input reader decides the path and gives the data as the modules take them).
"""

from __future__ import annotations

from typing import Any

import numpy as np

from ._clustering_support import refuse, times_power_of_two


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


def silhouettes_from_data(caller: str, source: Any, labels: np.ndarray, threads: int) -> dict:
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
        caller, "clustersums", source.why, float(n), float(k), source.data, *source.codes,
        float(source.metric), (which.reshape(-1) + 1).astype(np.float64), threads=threads,
    )[:2]
    sums = times_power_of_two(np.asarray(sums, dtype=np.float64).reshape(k, n), source.exponent)
    largest = times_power_of_two(float(np.asarray(largest).reshape(-1)[0]), source.exponent)
    sizes = np.bincount(which.reshape(-1), minlength=k).astype(np.float64)
    return silhouette_from_sums(sums, sizes, labels, largest)

