"""Monothetic divisive clustering of binary data: every cluster split in two
by the one variable most associated with the others inside it. Objects and
variables are numbered from 0; ``raw`` holds the module's own outputs."""

from __future__ import annotations

import dataclasses
import math
from typing import Any

import numpy as np

from ._clustering_support import describe, first_occurrence_numbers, refuse, run_module

__all__ = ["MonotheticSplit", "MonotheticClustering", "monothetic_clustering"]


@dataclasses.dataclass(frozen=True)
class MonotheticSplit:
    """One split: pass ``step`` divides ``objects`` (in banner order) by
    ``variable`` into ``first_group`` and ``second_group``, whose values of
    the variable are ``first_value`` and ``second_value`` (as far as the data
    show them; NaN when every value is missing)."""

    step: int
    variable: int
    objects: np.ndarray
    first_group: np.ndarray
    second_group: np.ndarray
    first_value: float
    second_value: float


@dataclasses.dataclass(frozen=True)
class MonotheticClustering:
    """A monothetic hierarchy (the result of :func:`monothetic_clustering`).

    Attributes
    ----------
    order : ndarray of int, shape (n,)
        The objects in the order of the final banner; every cluster stands
        together.
    split_variable : ndarray of int, shape (n,)
        At place q the variable that separated the group starting there
        from the one before it; -1 elsewhere.
    split_step : ndarray of int, shape (n,)
        At those places the pass of the split (1 for the whole set), 0
        elsewhere.
    splits : tuple of MonotheticSplit
        One per split, in the order made (by pass, then place).
    description : tuple of str
        One readable line per split.
    clustering : ndarray of int, shape (n,)
        The final clusters (objects no variable separates), numbered by
        first object.
    n, p : int
    raw : dict
        The binsplit module's outputs: order, variable, step.
    """

    order: np.ndarray
    split_variable: np.ndarray
    split_step: np.ndarray
    splits: tuple
    description: tuple
    clustering: np.ndarray
    n: int
    p: int
    raw: dict


def monothetic_clustering(B: Any) -> MonotheticClustering:
    """Monothetic divisive clustering of binary data.

    Starting from the whole set, every cluster is split in two by the single
    variable most associated with all the others inside it (the largest sum
    of |a*d - b*c| over the 2-by-2 tables with the other variables; the
    lowest variable on ties), pass after pass, until no cluster can be
    split. Missing values (NaN) are first filled from the complete variable
    most associated with the variable.

    Parameters
    ----------
    B : array_like of shape (n, p)
        Binary data: booleans, or 0 and 1 with NaN for a missing value.

    Returns
    -------
    MonotheticClustering

    Raises
    ------
    ValueError or TypeError
        ``mexcluster:monothetic_clustering:badData``, ``notBinary``,
        ``objectAllMissing``, ``tooManyMissing`` (a variable with at least
        half, rounded up, of its values missing), ``constantVariable`` (a
        constant complete variable while values are missing),
        ``noCompleteVariable``.

    Examples
    --------
    >>> import numpy as np
    >>> B = np.array([[1, 1, 1], [0, 0, 0], [1, 1, 1], [0, 0, 1], [0, 0, 0], [0, 0, 1], [1, 1, 0]])
    >>> m = monothetic_clustering(B)
    >>> m.order.tolist()
    [0, 2, 6, 1, 4, 3, 5]
    >>> m.description[0]
    'step 1: variable 0 splits objects {0, 2, 6, 1, 4, 3, 5} into {0, 2, 6} (value 1) and {1, 4, 3, 5} (value 0)'
    """
    fname = "monothetic_clustering"
    B = _checked_binary_data(fname, B)
    n, p = B.shape
    order, variable, step = run_module(fname, "binsplit", float(n), float(p), np.asfortranarray(B.T))
    order0 = np.asarray(order).reshape(-1).astype(np.int64) - 1
    module_variable = np.asarray(variable).reshape(-1).astype(np.int64)
    split_variable = np.where(module_variable > 0, module_variable - 1, -1)
    split_step = np.asarray(step).reshape(-1).astype(np.int64)
    splits, description = _listed_splits(B, order0, split_variable, split_step)
    return MonotheticClustering(
        order=order0,
        split_variable=split_variable,
        split_step=split_step,
        splits=splits,
        description=description,
        clustering=_final_clusters(order0, split_variable),
        n=n,
        p=p,
        raw={"order": order, "variable": variable, "step": step},
    )


def _checked_binary_data(fname: str, B: Any) -> np.ndarray:
    """Binary data as doubles, refused where the module could not fill the
    missing values."""
    try:
        array = np.asarray(B)
    except (ValueError, TypeError):
        array = np.asarray(None, dtype=object)
    if array.dtype.kind not in "biuf" or array.ndim != 2:
        refuse(
            fname,
            "badData",
            f"{fname}: data must be a binary n-by-p matrix (objects in rows; booleans, or 0/1 with NaN for missing); "
            f"got {describe(B)}.",
            type_error=array.dtype.kind not in "biuf",
        )
    if array.shape[0] == 0:
        refuse(fname, "badData", f"{fname}: the data matrix is empty; give at least one object (a row).")
    B = array.astype(np.float64)
    if np.any((B != 0) & (B != 1) & ~np.isnan(B)):
        refuse(fname, "notBinary", f"{fname}: data must hold only 0, 1 and NaN (missing).")
    n = B.shape[0]
    missing = np.isnan(B)
    empty = np.flatnonzero(np.all(missing, axis=1))
    if empty.size:
        refuse(
            fname,
            "objectAllMissing",
            f"{fname}: object {empty[0]} has every value missing (or there are no variables).",
        )
    if not missing.any():
        return B
    count = missing.sum(axis=0)
    half = (n + 1) // 2
    bad = np.flatnonzero(count >= half)
    if bad.size:
        v = bad[0]
        refuse(
            fname,
            "tooManyMissing",
            f"{fname}: variable {v} has {count[v]} of {n} values missing; at most {half - 1} may be.",
        )
    complete = count == 0
    constant = np.flatnonzero(complete & (np.all(B == 0, axis=0) | np.all(B == 1, axis=0)))
    if constant.size:
        refuse(
            fname,
            "constantVariable",
            f"{fname}: variable {constant[0]} is constant; with missing values present every complete variable must "
            "hold both 0 and 1.",
        )
    if not complete.any():
        refuse(
            fname,
            "noCompleteVariable",
            f"{fname}: every variable has missing values; at least one must be complete to fill them.",
        )
    return B


def _listed_splits(B, order, split_variable, split_step):
    """Every split in the order of its pass: the block it splits, the two
    groups and the value each shows, and a sentence saying so."""
    n = order.size
    places = np.flatnonzero(split_step > 0)
    places = places[np.argsort(split_step[places], kind="stable")]
    splits, description = [], []
    for q in places:
        s = split_step[q]
        # The block split at q is bounded by the splits of earlier passes.
        earlier = np.flatnonzero((split_step > 0) & (split_step < s))
        lo = max([0] + [e for e in earlier if e < q])
        hi = min([n] + [e for e in earlier if e > q])
        j = int(split_variable[q])
        first, second = order[lo:q], order[q:hi]
        split = MonotheticSplit(
            step=int(s),
            variable=j,
            objects=order[lo:hi].copy(),
            first_group=first.copy(),
            second_group=second.copy(),
            first_value=_known_value(B[first, j]),
            second_value=_known_value(B[second, j]),
        )
        splits.append(split)
        description.append(
            f"step {s}: variable {j} splits objects {_object_list(split.objects)} into {_object_list(first)} "
            f"(value {_number(split.first_value)}) and {_object_list(second)} (value {_number(split.second_value)})"
        )
    return tuple(splits), tuple(description)


def _final_clusters(order: np.ndarray, split_variable: np.ndarray) -> np.ndarray:
    """The blocks between the splits of the order, numbered by their first
    object."""
    n = order.size
    groups = np.cumsum(split_variable >= 0) if n else np.zeros(0, dtype=np.int64)
    clustering = np.zeros(n, dtype=np.int64)
    clustering[order] = groups
    return first_occurrence_numbers(clustering)


def _known_value(values: np.ndarray) -> float:
    held = values[~np.isnan(values)]
    return float(held[0]) if held.size else math.nan


def _number(value: float) -> str:
    return "NaN" if math.isnan(value) else f"{value:g}"


def _object_list(objects: np.ndarray) -> str:
    return "{" + ", ".join(str(int(o)) for o in objects) + "}"
