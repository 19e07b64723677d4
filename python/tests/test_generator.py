"""The library's own stream gives the MATLAB layer's numbers: the published
first outputs, and the same draws, samples and reference sets as Octave."""

import numpy as np
import pytest

from mexcluster import _generator
from mexcluster.choosing import _reference_data
from layer_octave import iris_numpy, iris_octave, run_octave

DRAWS = [(0, 1, 5), (7, 1000, 4), (2**53 - 1, 2**40, 3), (123456789, 3, 6)]
SAMPLES = [(0, 10, 10, 1), (11, 150, 40, 3), (2**52 + 3, 1000, 7, 2), (5, 2, 1, 9)]


@pytest.fixture(scope="module")
def octave():
    lines = [iris_octave()]
    for i, (seed, first, count) in enumerate(DRAWS):
        lines.append(f"t{i} = mexcluster.internal.random_integers({seed}, {first}, {count});")
    for i, (seed, n, s, b) in enumerate(SAMPLES):
        lines.append(f"s{i} = mexcluster.internal.sample_objects({seed}, {n}, {s}, {b});")
    lines.append("z = mexcluster.internal.reference_data(X, 'uniform', 9, 3);")
    names = [f"t{i}" for i in range(len(DRAWS))] + [f"s{i}" for i in range(len(SAMPLES))] + ["z"]
    return run_octave("\n".join(lines), names)


def test_first_outputs_of_seed_zero():
    # The splitmix64 outputs for state 0, top 53 bits.
    assert _generator.random_integers(0, 1, 2) == [0xE220A8397B1DCDAF >> 11, 0x6E789E6AA1B965F4 >> 11]


@pytest.mark.parametrize("case", range(len(DRAWS)))
def test_draws_are_octave_s(octave, case):
    seed, first, count = DRAWS[case]
    ours = _generator.random_integers(seed, first, count)
    assert ours == [int(v) for v in np.atleast_1d(octave[f"t{case}"])]
    assert all(0 <= t < 2**53 for t in ours)


@pytest.mark.parametrize("case", range(len(SAMPLES)))
def test_samples_are_octave_s(octave, case):
    seed, n, s, b = SAMPLES[case]
    ours = _generator.sample_objects(seed, n, s, b)
    np.testing.assert_array_equal(ours, np.atleast_1d(octave[f"s{case}"]))
    assert np.unique(ours).size == s


def test_reference_sets_are_octave_s(octave):
    np.testing.assert_array_equal(_reference_data(iris_numpy(), "uniform", 9, 3), octave["z"])
