"""The library's own random stream, the same numbers as the MATLAB layer's.

Samples of objects and the reference sets of the gap statistic are drawn
from the splitmix64 generator (Steele, Lea and Flood, 2014), not from
numpy's or the host's generator, so that a seed gives the same draws in
Python, MATLAB and Octave. Output ``i`` (counted from 1) of the stream from
``seed`` is the mix of the 64-bit state ``seed + i * G mod 2**64``; the layer
keeps its top 53 bits, a whole number below ``2**53`` that a double holds
exactly. Python's integers make every product and shift exact.
"""

from __future__ import annotations

import numpy as np

_MASK = (1 << 64) - 1
_GOLDEN = 0x9E3779B97F4A7C15
_FIRST_MULTIPLIER = 0xBF58476D1CE4E5B9
_SECOND_MULTIPLIER = 0x94D049BB133111EB


def _mixed(state: int) -> int:
    """The splitmix64 output of one 64-bit state."""
    z = state
    z = ((z ^ (z >> 30)) * _FIRST_MULTIPLIER) & _MASK
    z = ((z ^ (z >> 27)) * _SECOND_MULTIPLIER) & _MASK
    return z ^ (z >> 31)


def random_integers(seed: int, first: int, count: int) -> list[int]:
    """Outputs ``first .. first + count - 1`` of the stream, top 53 bits.

    Parameters
    ----------
    seed : int
        The state the stream starts from, a whole number in 0..2**53-1.
    first : int
        The number of the first output wanted, counted from 1.
    count : int
        How many outputs.

    Returns
    -------
    list of int
        Whole numbers in 0..2**53-1.

    Examples
    --------
    >>> [hex(t << 11) for t in random_integers(0, 1, 2)]
    ['0xe220a8397b1dc800', '0x6e789e6aa1b96000']
    """
    return [_mixed((seed + i * _GOLDEN) & _MASK) >> 11 for i in range(first, first + count)]


def sample_objects(seed: int, n: int, size: int, sample: int) -> np.ndarray:
    """Sample ``sample`` (counted from 1) of ``size`` objects out of ``n``.

    A partial Fisher-Yates shuffle of the objects 1..n driven by the stream's
    numbers ``(sample-1)*size + 1 .. sample*size``: for i = 1..size, element i
    is swapped with element ``i + t(i) mod (n - i + 1)``; the first ``size``
    elements, sorted, are the sample.

    Returns
    -------
    numpy.ndarray
        The sample's object numbers, 1-based as the stream's rule counts them,
        ascending (int64).

    Examples
    --------
    >>> sample_objects(0, 6, 6, 1).tolist()
    [1, 2, 3, 4, 5, 6]
    """
    draws = random_integers(seed, (sample - 1) * size + 1, size)
    # Only the positions swapped so far are held (an untouched position i
    # holds i), so memory grows with the sample and not with n.
    moved: dict[int, int] = {}
    for i in range(1, size + 1):
        j = i + draws[i - 1] % (n - i + 1)
        moved[i], moved[j] = moved.get(j, j), moved.get(i, i)
    return np.array(sorted(moved[i] for i in range(1, size + 1)), dtype=np.int64)


def uniform_numbers(seed: int, first: int, count: int) -> np.ndarray:
    """The stream's numbers ``first ..`` as doubles ``t / 2**53`` in [0, 1).

    Examples
    --------
    >>> bool(uniform_numbers(0, 1, 1)[0] == (0xE220A8397B1DCDAF >> 11) / 2**53)
    True
    """
    return np.array(random_integers(seed, first, count), dtype=np.float64) / 2.0**53
