# SPDX-License-Identifier: BSD-3-Clause
"""Checks and exact arithmetic shared by the layer's data functions.

Refusals name the layer function ("mexcluster:FUNCTION:reason"), as the
MATLAB layer's do; sums that the MATLAB layer forms in a given order are
formed here in that order (``np.cumsum`` adds in sequence, ``np.sum`` does
not), so that the bits agree.
"""

from __future__ import annotations

from typing import Any, NoReturn

import numpy as np


from ._errors import Refusal, TypeRefusal, layer_error, module_call

REALMAX = float(np.finfo(np.float64).max)


def refuse(caller: str, reason: str, text: str, *, type_error: bool = False) -> NoReturn:
    """Raise the layer's refusal mexcluster:CALLER:REASON with TEXT."""
    raise layer_error(caller, reason, text, TypeRefusal if type_error else Refusal)


def describe(value: Any) -> str:
    """A short description of VALUE for a refusal: the text, a few numbers, or the kind and shape."""
    if isinstance(value, str):
        return repr(value) if len(value) <= 40 else f"a text of {len(value)} characters"
    if isinstance(value, (bool, int, float, np.number, np.bool_)):
        return repr(value.item() if isinstance(value, (np.number, np.bool_)) else value)
    if isinstance(value, np.ndarray):
        if value.dtype.kind in "biuf" and 0 < value.size <= 6:
            return np.array2string(value, precision=6, separator=", ")
        return f"a {value.shape} {value.dtype} array"
    if value is None:
        return "None"
    return f"a {type(value).__name__}"


def exact_float(caller: str, array: np.ndarray) -> np.ndarray:
    """ARRAY as float64 (a copy only where the dtype needs one); 64-bit integers beyond 2^53 refused."""
    if array.dtype.kind in "iu" and array.dtype.itemsize == 8 and array.size:
        limit = 2**53
        if int(array.max()) > limit or (array.dtype.kind == "i" and int(array.min()) < -limit):
            refuse(caller, "inexactConversion",
                   f"{caller}: the {array.dtype} data hold values beyond 2^53 in magnitude, which a double "
                   "cannot all represent (they would be rounded); convert them with X.astype(float) if that "
                   "rounding is acceptable.")
    return np.asarray(array, dtype=np.float64)


def numeric_array(caller: str, value: Any, reason: str, what: str) -> np.ndarray:
    """VALUE as a float64 array when it holds real numbers or booleans; otherwise the refusal REASON."""
    array = value if isinstance(value, np.ndarray) else None
    if array is None:
        try:
            array = np.asarray(value)
        except Exception:  # objects that numpy cannot read are no data
            array = np.asarray(None, dtype=object)
    if array.dtype.kind not in "biuf":
        refuse(caller, reason, f"{caller}: {what}; got {describe(value)}.", type_error=True)
    return exact_float(caller, array)


def data_matrix(caller: str, X: Any, *, finite: bool) -> np.ndarray:
    """X as an n-by-p float64 matrix (objects in rows), finite when FINITE; refusals badData, notFinite."""
    data = numeric_array(caller, X, "badData",
                         "data must be a real numeric n-by-p matrix (objects in rows)")
    if data.ndim != 2:
        refuse(caller, "badData",
               f"{caller}: data must be a real numeric n-by-p matrix (objects in rows); got {describe(data)}.")
    if finite and not np.isfinite(data).all():
        refuse(caller, "notFinite",
               f"{caller}: data must be finite; got NaN or Inf. For missing values use "
               "mexcluster.mixed_dissimilarities and pass its result as dissimilarities=.")
    return data


def text_choice(value: Any, choices: tuple[str, ...]) -> str | None:
    """The choice VALUE names (any case), or None."""
    if isinstance(value, str):
        lower = value.lower()
        for choice in choices:
            if lower == choice:
                return choice
    return None


def sequential_sum(values: np.ndarray, axis: int = 0) -> np.ndarray | float:
    """The sum from 0 adding in increasing index along AXIS (the MATLAB layer's order)."""
    values = np.asarray(values, dtype=np.float64)
    if values.shape[axis] == 0:
        return np.sum(values, axis=axis)
    return np.take(np.cumsum(values, axis=axis), -1, axis=axis)


def times_power_of_two(values: Any, e: int) -> Any:
    """VALUES times 2^E in two exact steps, each factor a representable power of two."""
    half = int(np.fix(e / 2))
    return (values * np.ldexp(1.0, half)) * np.ldexp(1.0, e - half)


def safe_range_exponent(values: np.ndarray, terms: int) -> int:
    """0 when sums of TERMS squares of VALUES stay in the normal range, else the exponent of the largest."""
    # The largest and the smallest nonzero magnitude, read without a copy of
    # the values (vectors of all pairs are large): a NaN anywhere makes the
    # largest NaN, and NaN and zeros never count as the smallest.
    flat = values.ravel()
    if flat.size:
        high, low = float(flat.max()), float(flat.min())
        largest = np.nan if np.isnan(high) or np.isnan(low) else max(high, -low)
    else:
        largest = 0.0
    smallest = min(float(np.min(flat, where=flat > 0, initial=np.inf)),
                   -float(np.max(flat, where=flat < 0, initial=-np.inf)))
    bound = np.ldexp(1.0, int(np.floor((1020 - np.log2(max(terms, 1))) / 2)))
    if largest == 0 or (largest <= bound and smallest >= np.ldexp(1.0, -400)):
        return 0
    return int(np.frexp(largest)[1]) - 1


def sorted_median(y: np.ndarray) -> float:
    """The median of the sorted values Y: the middle one, or the midpoint of the two (NaN for none)."""
    n = y.size
    if n == 0:
        return float("nan")
    if n % 2 == 1:
        return float(y[(n - 1) // 2])
    a = float(y[n // 2 - 1])
    b = float(y[n // 2])
    if (a >= 0) == (b >= 0):
        return a + (b - a) / 2
    return (a + b) / 2


def run_module(caller: str, module: str, *args: Any, threads: int = 0) -> tuple[np.ndarray, ...]:
    """The outputs of a module call; a refusal there (the layer checked first) is this host's limit."""
    from . import _core

    with module_call(caller):
        return getattr(_core, module)(*args, threads=threads)


def robust_scale_in_range(caller: str, columns: np.ndarray, threads: int = 0) -> np.ndarray:
    """The robscale module's estimate of each column; columns so large that differences could
    overflow are divided by 4 first and the estimate multiplied by 4 (exact)."""
    Y = np.array(columns, dtype=np.float64, order="F", ndmin=2)
    huge = np.isfinite(Y).all(axis=0) & (np.abs(Y).max(axis=0, initial=0.0) > REALMAX / 4)
    Y[:, huge] = Y[:, huge] / 4
    (s,) = run_module(caller, "robscale", Y, threads=threads)
    s = np.array(s, dtype=np.float64).reshape(-1)
    s[huge] = s[huge] * 4
    return s
