# SPDX-License-Identifier: BSD-3-Clause
"""Robust statistics of samples: the pairwise-difference scale, the medcouple, the adjusted
boxplot and robust z-scores, with scipy.stats' conventions (``axis=``, ``nan_policy=``).

Each function reads samples along ``axis`` (default 0, as ``scipy.stats.zscore`` and
``scipy.stats.median_abs_deviation``; None flattens the input into one sample) of an array
of any dimension, and ``nan_policy`` says what a NaN does: 'propagate' (the default) makes the
sample's result NaN, 'omit' leaves NaN out of each sample, 'raise' refuses the input.
"""

from __future__ import annotations

import math
from dataclasses import dataclass
from typing import Any, Callable

import numpy as np

from ._values import REALMAX, describe, numeric_array, refuse, robust_scale_in_range, run_module, sorted_median

__all__ = ["robust_scale", "medcouple", "AdjustedBoxplot", "adjusted_boxplot", "robust_zscores"]

_TOLERANCE = 1e-13


@dataclass(frozen=True)
class _Samples:
    """Samples as the columns of an (n, m) matrix, and how to give results the input's shape."""

    columns: np.ndarray
    omit: bool
    axis: int | None
    shape: tuple[int, ...]

    def per_sample(self, values: np.ndarray) -> Any:
        """One value per sample, shaped as the input without its sample axis."""
        out = values.reshape(self.shape[:self.axis] + self.shape[self.axis + 1:] if self.axis is not None else ())
        return out[()] if out.ndim == 0 else out

    def like_input(self, values: np.ndarray) -> np.ndarray:
        """An (n, m) matrix back in the input's shape."""
        if self.axis is None:
            return values.reshape(self.shape)
        moved = self.shape[self.axis:self.axis + 1] + self.shape[:self.axis] + self.shape[self.axis + 1:]
        return np.moveaxis(values.reshape(moved), 0, self.axis)


def _samples(caller: str, x: Any, axis: Any, nan_policy: Any) -> _Samples:
    """The samples of X along AXIS under NAN_POLICY, checked."""
    data = numeric_array(caller, x, "badData", "X must be an array of real numbers")
    if nan_policy not in ("propagate", "omit", "raise"):
        refuse(caller, "badOption",
               f"{caller}: nan_policy must be 'propagate', 'omit' or 'raise'; got {describe(nan_policy)}.")
    if nan_policy == "raise" and np.isnan(data).any():
        refuse(caller, "containsNaN", f"{caller}: the input contains NaN values (nan_policy='raise').")
    shape = data.shape
    if axis is None or data.ndim == 0:
        return _Samples(np.asfortranarray(data.reshape(-1, 1)), nan_policy == "omit", None, shape)
    if isinstance(axis, (bool, np.bool_)) or not isinstance(axis, (int, np.integer)) \
       or not -data.ndim <= axis < data.ndim:
        refuse(caller, "badDim",
               f"{caller}: axis must be None or a whole number from {-data.ndim} to {data.ndim - 1}; "
               f"got {describe(axis)}.")
    axis = int(axis) % data.ndim
    moved = np.moveaxis(data, axis, 0)
    columns = np.asfortranarray(moved.reshape(shape[axis], int(np.prod(moved.shape[1:], dtype=np.int64))))
    return _Samples(columns, nan_policy == "omit", axis, shape)


def _per_column(Y: np.ndarray, omit: bool, statistic: Callable[[np.ndarray], np.ndarray]) -> np.ndarray:
    """STATISTIC of each column of Y: one call for all, or one a column where a sample has a
    single value (the modules read a one-row matrix as a row of values) or loses its NaN."""
    rows, N = Y.shape
    if N == 0:
        return np.zeros(0)
    nans = np.isnan(Y)
    if rows != 1 and rows != 0 and not (omit and nans.any()):
        return np.asarray(statistic(Y), dtype=np.float64).reshape(-1)
    out = np.zeros(N)
    for j in range(N):
        column = Y[~nans[:, j], j] if omit else Y[:, j]
        out[j] = np.asarray(statistic(np.asfortranarray(column.reshape(-1, 1)))).reshape(-1)[0]
    return out


def small_sample_factor(n: np.ndarray) -> np.ndarray:
    """The robust scale's small-sample factor d_n (NaN below 2)."""
    table = (0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669, 0.872)
    n = np.asarray(n, dtype=np.float64)
    d = np.full(n.shape, np.nan)
    small = (n >= 2) & (n <= 9)
    d[small] = np.array(table)[n[small].astype(int) - 2]
    odd = (n >= 10) & (n % 2 == 1)
    d[odd] = n[odd] / (n[odd] + 1.4)
    even = (n >= 10) & (n % 2 == 0)
    d[even] = n[even] / (n[even] + 3.8)
    return d


def _is_flag(value: Any) -> bool:
    """True or False, as a bool, a numpy bool or the number 0 or 1 (the layer's flags)."""
    if isinstance(value, (bool, np.bool_)):
        return True
    return isinstance(value, (int, float, np.integer, np.floating)) and value in (0, 1)


def robust_scale(x: Any, axis: int | None = 0, nan_policy: str = "propagate", *, correction: bool = True,
                 threads: int = 0) -> Any:
    """Robust scale from the pairwise differences of a sample (Rousseeuw and Croux, 1993).

    For a sample of n values, S = (2.2219 * d_n) * q, q the k-th smallest of the n*(n-1)/2
    distances |x_i - x_j|, i < j, with h = n//2 + 1 and k = h*(h-1)/2. 2.2219 makes S
    consistent for the standard deviation of a normal distribution; d_n corrects the bias of
    small samples (0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669, 0.872 for n = 2..9, then
    n/(n + 1.4) for odd n and n/(n + 3.8) for even n). It resists up to half of the sample
    being outliers and is computed by the robscale module in O(n log n) without forming the
    distances. Fewer than two values give NaN; a sample holding NaN (with 'propagate') or Inf
    gives NaN. Values so large that their differences could overflow are divided by 4 first
    and the estimate multiplied by 4 (exact).

    Parameters
    ----------
    x : array_like
        Real numbers, any dimension.
    axis : int or None
        The axis along which the samples lie (default 0); None: all values one sample.
    nan_policy : {'propagate', 'omit', 'raise'}
    correction : bool
        False leaves out d_n: the result is S / d_n (one division of the module's value).
        statsmodels' ``qn_scale`` is 2.219144465985076 * q with no factor, 0.99876 times this.
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    float or ndarray
        One value per sample: the input's shape without ``axis``.

    Raises
    ------
    ValueError or TypeError
        mexcluster:robust_scale:badData, badDim, badOption, containsNaN ('raise'),
        inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import robust_scale
    >>> float(robust_scale(np.arange(1.0, 11.0)))           # 2.2219 * (10/13.8) * 2
    3.220144927536232
    >>> robust_scale([[1, 5], [4, 5], [10, 5], [2, 9]])     # per column
    array([3.4128384, 0.       ])
    >>> float(robust_scale(np.arange(1.0, 11.0), correction=False))
    4.4438
    >>> robust_scale([1.0, 2.0, np.nan, 4.0, 8.0], nan_policy="omit").round(4)
    3.4128
    """
    fname = "robust_scale"
    if not _is_flag(correction):
        refuse(fname, "badCorrection", f"{fname}: 'Correction' must be true or false; got {describe(correction)}.")
    samples = _samples(fname, x, axis, nan_policy)
    s = _per_column(samples.columns, samples.omit, lambda Y: robust_scale_in_range(fname, Y, threads))
    if not correction:
        Y = samples.columns
        counts = (~np.isnan(Y)).sum(axis=0) if samples.omit else np.full(Y.shape[1], Y.shape[0])
        s = s / small_sample_factor(counts)
    return samples.per_sample(s)


# ---------------------------------------------------------------------------------------------
# Medcouple


def _robskew(caller: str, Y: np.ndarray, threads: int) -> np.ndarray:
    (mc,) = run_module(caller, "robskew", np.asfortranarray(Y), threads=threads)
    return np.asarray(mc, dtype=np.float64).reshape(-1)


def _kernel_block(upper: np.ndarray, lower: np.ndarray, rows: np.ndarray, columns: np.ndarray, k: int) -> np.ndarray:
    """Kernels of the 1-based ROWS of UPPER against the 1-based COLUMNS of LOWER; pairs closer
    than twice the tolerance get the sign of k minus their places."""
    rows = np.asarray(rows, dtype=np.int64).reshape(-1, 1)
    columns = np.asarray(columns, dtype=np.int64).reshape(1, -1)
    a = upper[rows - 1]
    b = lower[columns - 1]
    with np.errstate(divide="ignore", invalid="ignore"):
        h = (a + b) / (a - b)
    places = rows + columns
    tied = 2 * _TOLERANCE > np.abs(a - b)
    h[tied] = np.sign(k - places)[tied]
    return h


def _median_of_counted(values: np.ndarray, counts: np.ndarray) -> float:
    """The median of VALUES each taken COUNTS times: the mean of the two middle ones."""
    order = np.argsort(values, kind="stable")
    values = values[order]
    total = np.cumsum(counts[order])
    N = total[-1]
    low = values[np.flatnonzero(total >= N - N // 2)[0]]
    high = values[np.flatnonzero(total >= N // 2 + 1)[0]]
    return float((low + high) / 2)


def _shortcut_median(z: np.ndarray) -> float:
    """The medcouple of scaled values z (largest first) whose median is their largest or
    smallest value, counted directly."""
    if (z == 0).all():
        return 0.0
    n = z.size
    h1 = int((z > -_TOLERANCE).sum())
    h2 = int((z <= _TOLERANCE).sum())
    k = h1 + h2 - n
    upper = z[:h1]
    lower = z[n - h2:]
    far = np.abs(z) >= 2 * _TOLERANCE
    values = np.array([-1.0, 0.0, 1.0])
    counts = np.array([k * (k - 1) / 2, k, k * (k - 1) / 2], dtype=np.float64)
    rows = np.arange(1, h1 - k + 1)
    far_rows = rows[far[rows - 1]]
    counts[2] = counts[2] + far_rows.size * (lower == 0).sum()
    columns = np.flatnonzero(lower != 0) + 1
    formed = [_kernel_block(upper, lower, far_rows, columns, h1 + 1),
              _kernel_block(upper, lower, rows[~far[rows - 1]], np.arange(1, h2 + 1), h1 + 1)]
    rows = np.arange(h1 - k + 1, h1 + 1)
    columns = np.arange(k + 1, h2 + 1)
    far_columns = columns[far[n - h2 + columns - 1]]
    counts[0] = counts[0] + far_columns.size * (upper[rows - 1] == 0).sum()
    formed.append(_kernel_block(upper, lower, rows[upper[rows - 1] != 0], far_columns, h1 + 1))
    formed.append(_kernel_block(upper, lower, rows, columns[~far[n - h2 + columns - 1]], h1 + 1))
    kernels = np.concatenate([block.reshape(-1, order="F") for block in formed])
    return _median_of_counted(np.concatenate([values, kernels]), np.concatenate([counts, np.ones(kernels.size)]))


def _on_tolerance_median(z: np.ndarray, lower_middle: float) -> float:
    """The medcouple of scaled values z of which some lie exactly at the tolerance from the
    median: the module's lower middle and the next kernel value above it, counted."""
    upper = z[z > -_TOLERANCE]
    lower = z[z <= _TOLERANCE]
    h1 = upper.size
    count = h1 * lower.size
    if count % 2 == 1:
        return lower_middle
    at_most = 0
    above = math.inf
    columns = np.arange(1, lower.size + 1)
    for c in range(1, h1 + 1):
        h = _kernel_block(upper, lower, np.array([c]), columns, h1 + 1).reshape(-1)
        at_most += int((h <= lower_middle).sum())
        bigger = h[h > lower_middle]
        if bigger.size:
            above = min(above, float(bigger.min()))
    if at_most > count / 2:
        return lower_middle
    return (lower_middle + above) / 2


def _module_scaling(Y: np.ndarray) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
    """The values of each column as the robskew module scales them (centred at the median,
    divided by twice the largest distance from it, largest first), the median and the sorted
    negated values."""
    n = Y.shape[0]
    Z = np.sort(-Y, axis=0)
    if n % 2 == 1:
        med = Z[(n - 1) // 2]
    else:
        med = (Z[n // 2 - 1] + Z[n // 2]) / 2
    z = Z - med
    s = 2 * z[n - 1]
    wider = z[n - 1] < -z[0]
    s[wider] = -2 * z[0, wider]
    with np.errstate(divide="ignore", invalid="ignore"):
        z = -z / s
    z[:, s == 0] = 0
    return z, med, Z


def published_medcouple(caller: str, Y: np.ndarray, threads: int = 0) -> np.ndarray:
    """The medcouple of each column of Y with the mean of the two middle kernels of an even count,
    from the robskew module's lower middle and that of the negated sample."""
    Y = np.array(Y, dtype=np.float64, order="F")
    finite = np.isfinite(Y).all(axis=0)
    huge = finite & (np.abs(Y).max(axis=0, initial=0.0) > REALMAX / 4)
    Y[:, huge] = Y[:, huge] / 4
    lower_middle = _robskew(caller, Y, threads)
    upper_middle = -_robskew(caller, -Y, threads)
    mc = (lower_middle + upper_middle) / 2
    if Y.shape[0] < 3:
        return mc
    columns = np.flatnonzero(finite)
    z, med, Z = _module_scaling(Y[:, finite])
    at_end = (med == Z[0]) | (med == Z[-1])
    for c in np.flatnonzero(at_end):
        mc[columns[c]] = _shortcut_median(z[:, c])
    for c in np.flatnonzero((np.abs(z) == _TOLERANCE).any(axis=0) & ~at_end):
        mc[columns[c]] = _on_tolerance_median(z[:, c], lower_middle[columns[c]])
    return mc


def medcouple(x: Any, axis: int | None = 0, nan_policy: str = "propagate", *, threads: int = 0) -> Any:
    """Medcouple: a robust measure of the skewness of a sample (Brys, Hubert and Struyf, 2004).

    The median of the kernels h(x_i, x_j) = ((x_i - m) - (m - x_j)) / (x_i - x_j) over every
    pair of one value x_i >= m and one value x_j <= m, m the sample median: the middle kernel for
    an odd count of pairs, the mean of the two middle ones for an even count. Pairs of two values
    tied with m get -1, 0 or +1 by their places (k tied values give k(k-1)/2 of -1, k of 0 and
    k(k-1)/2 of +1). The kernels are formed as the robskew module forms them: on the values
    centred at m and divided by twice the largest distance from m, values within 1e-13 of m after
    that scaling counting as tied with it. The result lies in [-1, 1]: positive for a long right
    tail, 0 for symmetry. Fewer than three values give 0; a sample holding NaN ('propagate') or
    Inf gives NaN. (The robskew module itself keeps the lower middle kernel of an even count.)

    Parameters
    ----------
    x : array_like
        Real numbers, any dimension.
    axis : int or None
        The axis along which the samples lie (default 0); None: all values one sample.
    nan_policy : {'propagate', 'omit', 'raise'}
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    float or ndarray
        One value per sample.

    Raises
    ------
    ValueError or TypeError
        mexcluster:medcouple:badData, badDim, badOption, containsNaN, inexactConversion.

    Examples
    --------
    >>> from mexcluster import medcouple
    >>> float(medcouple([1, 2, 2, 3, 3, 3, 4, 4, 5, 9, 15, 30])) > 0
    True
    >>> float(medcouple([1, 1, 1, 1, 2]))
    0.5
    """
    fname = "medcouple"
    samples = _samples(fname, x, axis, nan_policy)
    mc = _per_column(samples.columns, samples.omit, lambda Y: published_medcouple(fname, Y, threads))
    return samples.per_sample(mc)


# ---------------------------------------------------------------------------------------------
# Adjusted boxplot and z-scores


@dataclass(frozen=True)
class AdjustedBoxplot:
    """Fences of the skewness-adjusted boxplot and the values outside them.

    Every field but ``outliers`` and ``coefficient`` holds one value per sample (the input's
    shape without the sample axis).

    Attributes
    ----------
    q1, q3, iqr : float or ndarray
        The quartiles (see :func:`adjusted_boxplot`) and q3 - q1.
    medcouple, median : float or ndarray
        The medcouple and the median (the midpoint of the two middle values of an even count).
    lower_fence, upper_fence : float or ndarray
    lower_whisker, upper_whisker : float or ndarray
        The smallest and largest values inside the fences (NaN when there is none).
    outliers : ndarray of bool
        The input's shape: True outside the fences.
    coefficient : float
        The factor used (1.5 unless given).
    """

    q1: Any
    q3: Any
    iqr: Any
    medcouple: Any
    median: Any
    lower_fence: Any
    upper_fence: Any
    lower_whisker: Any
    upper_whisker: Any
    outliers: np.ndarray
    coefficient: float


def _quantile_of_sorted(y: np.ndarray, p: float) -> float:
    """The p-quantile of the sorted values y by interpolation through ((i - 0.5)/n, y_i)."""
    n = y.size
    h = n * p + 0.5
    if h < 1:
        return float(y[0])
    if h >= n:
        return float(y[n - 1])
    i = int(math.floor(h))
    with np.errstate(invalid="ignore", over="ignore"):
        return float(y[i - 1] + (h - i) * (y[i] - y[i - 1]))


@np.errstate(invalid="ignore", over="ignore")
def _fences(q1: np.ndarray, q3: np.ndarray, mc: np.ndarray, c: float) -> tuple[np.ndarray, np.ndarray]:
    """[q1 - c*exp(-4 mc)*iqr, q3 + c*exp(3 mc)*iqr] for mc >= 0, the exponents -3 and 4 below
    0, each product left to right; NaN where a sample has no quartiles."""
    iqr = q3 - q1
    lower = np.full(q1.shape, np.nan)
    upper = np.full(q1.shape, np.nan)
    for j in range(q1.size):
        if math.isnan(q1[j]):
            continue
        low, high = (-4.0, 3.0) if mc[j] >= 0 else (-3.0, 4.0)
        lower[j] = q1[j] - c * math.exp(low * mc[j]) * iqr[j]
        upper[j] = q3[j] + c * math.exp(high * mc[j]) * iqr[j]
    return lower, upper


@np.errstate(invalid="ignore", over="ignore")
def adjusted_boxplot(x: Any, axis: int | None = 0, nan_policy: str = "propagate", *, coefficient: float = 1.5,
                     threads: int = 0) -> AdjustedBoxplot:
    """Skewness-adjusted boxplot fences and outlier flags (Hubert and Vandervieren, 2008).

    With the quartiles Q1 and Q3, IQR = Q3 - Q1 and MC the medcouple (:func:`medcouple`), the
    fences are [Q1 - 1.5*exp(-4*MC)*IQR, Q3 + 1.5*exp(3*MC)*IQR] for MC >= 0 and
    [Q1 - 1.5*exp(-3*MC)*IQR, Q3 + 1.5*exp(4*MC)*IQR] for MC < 0, each evaluated left to right;
    MC = 0 gives Tukey's fences. Values strictly outside are outliers.

    Quartiles are MATLAB's (``quantile``, ``prctile``; Octave's method 5): for the sorted sample
    y_1..y_n the p-quantile is y_1 when n*p + 0.5 < 1, y_n when n*p + 0.5 >= n, and otherwise
    y_i + f*(y_(i+1) - y_i) with i + f = n*p + 0.5 (i whole, 0 <= f < 1). This is
    ``numpy.quantile``'s method 'hazen'.

    Parameters
    ----------
    x : array_like
        Real numbers, any dimension.
    axis : int or None
        The axis along which the samples lie (default 0); None: all values one sample.
    nan_policy : {'propagate', 'omit', 'raise'}
        With 'propagate' a sample holding NaN gets NaN fences and no flags.
    coefficient : float
        Replaces the factor 1.5 (a finite number >= 0).
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    AdjustedBoxplot

    Raises
    ------
    ValueError or TypeError
        mexcluster:adjusted_boxplot:badData, badDim, badOption, containsNaN, badCoefficient,
        inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import adjusted_boxplot
    >>> b = adjusted_boxplot([1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 8, 11, 40])
    >>> np.flatnonzero(b.outliers)     # the 40, and the 1 below the raised lower fence
    array([ 0, 12])
    >>> float(b.q1), float(b.q3)
    (2.75, 6.5)
    """
    fname = "adjusted_boxplot"
    if isinstance(coefficient, (bool, np.bool_)) or not isinstance(coefficient, (int, float, np.integer, np.floating)) \
       or not (math.isfinite(coefficient) and coefficient >= 0):
        refuse(fname, "badCoefficient",
               f"{fname}: coefficient must be a finite number >= 0; got {describe(coefficient)}.")
    c = float(coefficient)
    samples = _samples(fname, x, axis, nan_policy)
    Y = samples.columns
    N = Y.shape[1]
    q1, q3, med = np.full(N, np.nan), np.full(N, np.nan), np.full(N, np.nan)
    for j in range(N):
        v = Y[~np.isnan(Y[:, j]), j] if samples.omit else Y[:, j]
        if v.size and not np.isnan(v).any():
            v = np.sort(v)
            q1[j] = _quantile_of_sorted(v, 0.25)
            q3[j] = _quantile_of_sorted(v, 0.75)
            med[j] = sorted_median(v)
    mc = _per_column(Y, samples.omit, lambda Z: published_medcouple(fname, Z, threads))
    lower, upper = _fences(q1, q3, mc, c)
    with np.errstate(invalid="ignore"):
        flags = (Y < lower) | (Y > upper)
    inside = np.where(flags | np.isnan(Y), np.nan, Y)
    low_whisker, high_whisker = np.full(N, np.nan), np.full(N, np.nan)
    for j in range(N):
        v = inside[~np.isnan(inside[:, j]), j]
        if v.size and not math.isnan(lower[j]):
            low_whisker[j], high_whisker[j] = v.min(), v.max()
    each = samples.per_sample
    return AdjustedBoxplot(each(q1), each(q3), each(q3 - q1), each(mc), each(med), each(lower), each(upper),
                           each(low_whisker), each(high_whisker), samples.like_input(flags), c)


def robust_zscores(x: Any, axis: int | None = 0, nan_policy: str = "propagate", *, threads: int = 0) -> np.ndarray:
    """Standardised values from the median and the robust scale: (x - median) / S.

    S is the robust scale of :func:`robust_scale` (Rousseeuw and Croux, 1993), from the robscale
    module directly; the median of an even count is the midpoint of the two middle values,
    a + (b - a)/2 for values of one sign and (a + b)/2 otherwise. Values far out (|z| above 2.5
    or 3, say) are suspect whatever the other outliers do. A sample of fewer than two values, or
    one whose scale is 0 (more than half of the values equal), has no finite z-scores: the
    division gives inf, -inf or NaN.

    Parameters
    ----------
    x : array_like
        Real numbers, any dimension.
    axis : int or None
        The axis along which the samples lie (default 0); None: all values one sample.
    nan_policy : {'propagate', 'omit', 'raise'}
        'propagate': a sample holding NaN is all NaN; 'omit': NaN is left out of the median and
        the scale and stays NaN in the result.
    threads : int
        Thread count (0: the rule of MEXCLUSTER_THREADS).

    Returns
    -------
    ndarray
        The input's shape.

    Raises
    ------
    ValueError or TypeError
        mexcluster:robust_zscores:badData, badDim, badOption, containsNaN, inexactConversion.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster import robust_zscores
    >>> z = robust_zscores(np.array([[1, 10], [2, 20], [3, 30], [4, 40], [50, 45]]))
    >>> bool(z[4, 0] > 10)              # the 50 stands out
    True
    """
    fname = "robust_zscores"
    samples = _samples(fname, x, axis, nan_policy)
    Y = samples.columns
    N = Y.shape[1]
    centre = np.full(N, np.nan)
    for j in range(N):
        v = Y[~np.isnan(Y[:, j]), j] if samples.omit else Y[:, j]
        if v.size and not np.isnan(v).any():
            centre[j] = sorted_median(np.sort(v))

    def module_scale(Z: np.ndarray) -> np.ndarray:
        (s,) = run_module(fname, "robscale", np.asfortranarray(Z), threads=threads)
        return np.asarray(s).reshape(-1)

    scale = _per_column(Y, samples.omit, module_scale)
    with np.errstate(divide="ignore", invalid="ignore"):
        Z = (Y - centre) / scale
    return samples.like_input(Z)
