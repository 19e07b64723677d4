# SPDX-License-Identifier: BSD-3-Clause
"""What users pass, turned into what the bindings take.

The bindings (``mexcluster._core``) read real float64 arrays in place when
their storage is column-major (a contiguous 1-D array, a Fortran-ordered
matrix) and copy them once otherwise. The layer converts here first, so
that an input is copied at most once in all: an array of any float or
integer dtype, in C or Fortran order, non-contiguous or read-only, becomes
a float64 array in the order the binding reads in place; one that already
is one is passed on as it is (the same object, no copy). Inputs are never
written to. Bool, complex, object, text and date arrays are refused with a
``TypeError`` naming the argument.
"""

from __future__ import annotations

import operator
from typing import Any

import numpy as np

from ._errors import Refusal, TypeRefusal

__all__ = ["as_doubles", "thread_count"]

_NUMBER_KINDS = frozenset("fiu")


def _kind_name(dtype: np.dtype) -> str:
    return {
        "b": "bool",
        "c": "complex",
        "O": "object",
        "U": "text",
        "S": "bytes",
        "M": "datetime",
        "m": "timedelta",
        "V": "structured",
    }.get(dtype.kind, str(dtype))


def as_doubles(value: Any, name: str, function: str, *, ndim: tuple[int, ...] = (1, 2)) -> np.ndarray:
    """``value`` as a float64 array the bindings read without a copy.

    ``name`` is the argument's name and ``function`` the layer function's,
    for the refusals: a dtype that is not a float or an integer
    (``mexcluster:FUNCTION:notNumeric``, a ``TypeError``), a number of
    dimensions outside ``ndim`` (``mexcluster:FUNCTION:badDimensions``).
    A 2-D result is in Fortran order.

    >>> x = np.arange(6, dtype=np.int16).reshape(2, 3)
    >>> y = as_doubles(x, "X", "pairwise_distances")
    >>> y.dtype, y.flags.f_contiguous, y.tolist()
    (dtype('float64'), True, [[0.0, 1.0, 2.0], [3.0, 4.0, 5.0]])
    >>> z = np.asfortranarray(y)
    >>> as_doubles(z, "X", "pairwise_distances") is z
    True
    >>> as_doubles(np.array([True, False]), "X", "robust_scale")
    Traceback (most recent call last):
    ...
    mexcluster._errors.TypeRefusal: X must hold numbers (a float or integer dtype), not bool values.
    """
    array = np.asarray(value)
    if array.dtype.kind not in _NUMBER_KINDS:
        raise TypeRefusal(
            f"mexcluster:{function}:notNumeric",
            f"{name} must hold numbers (a float or integer dtype), not {_kind_name(array.dtype)} values.",
        )
    if array.ndim not in ndim:
        wanted = " or ".join(str(d) for d in ndim)
        raise Refusal(
            f"mexcluster:{function}:badDimensions",
            f"{name} must have {wanted} dimensions, not {array.ndim}.",
        )
    # One conversion at most: numpy returns the array itself when it already
    # has the dtype (native byte order) and the order asked for.
    return np.asarray(array, dtype=np.float64, order="F" if array.ndim >= 2 else "C")


def thread_count(threads: Any, function: str) -> int:
    """``threads`` checked: a whole number, 0 (the rule of MEXCLUSTER_THREADS)
    or a positive count.

    >>> thread_count(4, "medoid_clustering"), thread_count(np.int8(0), "medoid_clustering")
    (4, 0)
    >>> thread_count(-1, "medoid_clustering")
    Traceback (most recent call last):
    ...
    mexcluster._errors.Refusal: threads must be 0 (the MEXCLUSTER_THREADS rule) or a positive whole number.
    """
    text = "threads must be 0 (the MEXCLUSTER_THREADS rule) or a positive whole number."
    if isinstance(threads, (bool, np.bool_)):
        raise TypeRefusal(f"mexcluster:{function}:badThreadCount", text)
    try:
        count = operator.index(threads)
    except TypeError:
        raise TypeRefusal(f"mexcluster:{function}:badThreadCount", text) from None
    if count < 0:
        raise Refusal(f"mexcluster:{function}:badThreadCount", text)
    return count
