"""Fuzzy partitions against the Octave layer bit for bit, the warning of
memberships without structure and the refusals."""

import warnings

import numpy as np
import pytest

import mexcluster as mx
from mexcluster._errors import MexclusterWarning
from layer_octave import assert_octave_refusals, iris_numpy, iris_octave, run_octave

CASES = {
    "k3": ("3", {}, 3),
    "exponent": ("4, 'Exponent', 1.5", {"exponent": 1.5}, 4),
    "manhattan": ("2, 'Distance', 'manhattan', 'Standardize', 'range'", {"distance": "manhattan", "standardize": "range"}, 2),
    "k1": ("1", {}, 1),
    "klist": ("2:4, 'Exponent', 1.3", {"exponent": 1.3}, [2, 3, 4]),
}


@pytest.fixture(scope="module")
def iris():
    return iris_numpy()


@pytest.fixture(scope="module")
def octave():
    lines = [iris_octave(), "warning('off', 'all');"]
    for name, (arguments, _, _) in CASES.items():
        lines.append(f"f_{name} = mexcluster.fuzzy_clustering(X, {arguments});")
    return run_octave("\n".join(lines), [f"f_{name}" for name in CASES])


def shifted(values):
    values = np.atleast_1d(np.asarray(values, dtype=np.float64))
    return np.where(values > 0, values - 1, values)


def assert_same_fuzzy(ours, theirs):
    np.testing.assert_array_equal(ours.membership, np.asarray(theirs.membership).reshape(ours.n, ours.k))
    assert ours.partition_coefficient == theirs.partition_coefficient
    np.testing.assert_array_equal(ours.normalized_partition_coefficient, theirs.normalized_partition_coefficient)
    np.testing.assert_array_equal(ours.clustering, shifted(theirs.clustering))
    assert ours.cluster_count == theirs.cluster_count
    np.testing.assert_array_equal(ours.silhouette, theirs.silhouette)
    np.testing.assert_array_equal(ours.neighbor, shifted(theirs.neighbor))
    np.testing.assert_array_equal(ours.average_silhouette, theirs.average_silhouette)
    np.testing.assert_array_equal(ours.cluster_average_silhouette, np.atleast_1d(theirs.cluster_average_silhouette))
    assert (ours.k, ours.n, ours.sweeps, ours.converged) == (theirs.k, theirs.n, theirs.sweeps, bool(theirs.converged))
    assert ours.objective == theirs.objective
    assert ours.exponent == theirs.exponent
    assert ours.membership_deviation == theirs.membership_deviation
    assert ours.near_uniform == bool(theirs.near_uniform)


@pytest.mark.parametrize("name", list(CASES))
def test_every_field_is_octave_s(iris, octave, name):
    _, keywords, k = CASES[name]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        ours = mx.fuzzy_clustering(iris, k, **keywords)
    theirs = octave[f"f_{name}"]
    assert_same_fuzzy(ours, theirs)
    if name == "klist":
        assert ours.best_k == theirs.best_k
        for mine, other in zip(ours.candidates, theirs.candidates):
            assert_same_fuzzy(mine, other)


def test_memberships_without_structure_warn(iris):
    # Standardised noise in 30 dimensions shows the method no clusters at r = 2.
    noise = np.random.default_rng(0).normal(size=(60, 30))
    with pytest.warns(MexclusterWarning, match=r"fuzzy_clustering: every membership is within 1% of 1/K = 0.3333"):
        f = mx.fuzzy_clustering(noise, 3, standardize="zscore")
    assert f.near_uniform and f.membership_deviation <= 0.01 / 3
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert not mx.fuzzy_clustering(iris, 3).near_uniform


@pytest.mark.parametrize(
    "call,identifier",
    [
        (lambda: mx.fuzzy_clustering(np.zeros((4, 2)), 2), "mexcluster:fuzzy_clustering:notDefined"),
        (lambda: mx.fuzzy_clustering(np.eye(3), 2, exponent=1), "mexcluster:fuzzy_clustering:badExponent"),
        (lambda: mx.fuzzy_clustering(np.eye(3), 2, exponent="two"), "mexcluster:fuzzy_clustering:badExponent"),
        (lambda: mx.fuzzy_clustering(np.eye(3), 4), "mexcluster:fuzzy_clustering:badK"),
        (lambda: mx.fuzzy_clustering(np.eye(3)), "mexcluster:fuzzy_clustering:badK"),
        (lambda: mx.fuzzy_clustering(np.ones((1, 3)), 1), "mexcluster:fuzzy_clustering:tooFewObjects"),
    ],
)
def test_refusals(call, identifier):
    with pytest.raises((ValueError, TypeError)) as caught:
        call()
    assert caught.value.identifier == identifier


def test_refusal_text_is_the_layer_s():
    with pytest.raises(ValueError) as caught:
        mx.fuzzy_clustering(np.eye(3), 2, exponent=1)
    assert str(caught.value) == "fuzzy_clustering: 'Exponent' must be a real number greater than 1; got 1."


ODD_VALUES = [None, "3", 3 + 1j, [[2, 3], [1, 2]], [], np.array([2.0, np.nan]), True, [2.5], {}, object(), float("inf"), -1]


@pytest.mark.parametrize(
    "call",
    [lambda v: mx.fuzzy_clustering(np.eye(4), v), lambda v: mx.fuzzy_clustering(np.eye(4), 2, exponent=v)],
)
def test_odd_arguments_are_refused_in_the_layer_s_words(call):
    for value in ODD_VALUES:
        try:
            call(value)
        except (ValueError, TypeError) as error:
            assert error.identifier.startswith("mexcluster:"), (value, error)
        else:
            raise AssertionError(f"{value!r} was taken")


def test_option_refusals_are_the_octave_layer_s():
    X = np.array([[0.0, 0], [0, 1], [5, 5], [5, 6], [9, 0]])
    cases = [
        (lambda: mx.fuzzy_clustering(X, 2, exponent=1), "mexcluster.fuzzy_clustering(X, 2, 'Exponent', 1)"),
        (lambda: mx.fuzzy_clustering(X, 2, exponent=0.5), "mexcluster.fuzzy_clustering(X, 2, 'Exponent', 0.5)"),
        (lambda: mx.fuzzy_clustering(X, 2, standardize="median"),
         "mexcluster.fuzzy_clustering(X, 2, 'Standardize', 'median')"),
    ]
    assert_octave_refusals(cases, "X = [0 0; 0 1; 5 5; 5 6; 9 0];")
