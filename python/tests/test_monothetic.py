"""Monothetic splits against the Octave layer, the worked example and the
refusals of data the method cannot use."""

import numpy as np
import pytest

import mexcluster as mx
from layer_octave import iris_numpy, iris_octave, run_octave

BINARY_OCTAVE = (
    "B = double(X > repmat(median(X), 150, 1)); B = [B, double(X(:, 1) > 6), double(X(:, 2) < 3)];"
    " Bm = B; Bm(5:13:end, 1) = NaN; Bm(2:17:end, 5) = NaN;"
)


def binary_data(X):
    B = (X > np.median(X, axis=0)).astype(float)
    B = np.column_stack([B, X[:, 0] > 6, X[:, 1] < 3]).astype(float)
    Bm = B.copy()
    Bm[4::13, 0] = np.nan
    Bm[1::17, 4] = np.nan
    return B, Bm


@pytest.fixture(scope="module")
def octave():
    script = "\n".join([iris_octave(), BINARY_OCTAVE, "m = mexcluster.monothetic_clustering(B);",
                        "mm = mexcluster.monothetic_clustering(Bm);",
                        "ms = [m.splits.step; m.splits.variable];"])
    return run_octave(script, ["m", "mm", "ms"])


def assert_same_splits(ours, theirs):
    np.testing.assert_array_equal(ours.order, theirs.order - 1)
    np.testing.assert_array_equal(ours.split_variable, np.where(theirs.split_variable > 0, theirs.split_variable - 1, -1))
    np.testing.assert_array_equal(ours.split_step, theirs.split_step)
    np.testing.assert_array_equal(ours.clustering, theirs.clustering - 1)
    theirs_splits = np.atleast_1d(theirs.splits)
    assert len(ours.splits) == theirs_splits.size == len(ours.description)
    for mine, other in zip(ours.splits, theirs_splits):
        assert (mine.step, mine.variable) == (other.step, other.variable - 1)
        np.testing.assert_array_equal(mine.objects, np.atleast_1d(other.objects) - 1)
        np.testing.assert_array_equal(mine.first_group, np.atleast_1d(other.first_group) - 1)
        np.testing.assert_array_equal(mine.second_group, np.atleast_1d(other.second_group) - 1)
        assert (mine.first_value, mine.second_value) == (other.first_value, other.second_value)


def test_iris_splits_are_octave_s(octave):
    B, Bm = binary_data(iris_numpy())
    assert_same_splits(mx.monothetic_clustering(B), octave["m"])
    assert_same_splits(mx.monothetic_clustering(Bm), octave["mm"])
    wide = np.zeros((150, 12))
    wide[:, ::2] = Bm  # a strided view, read as it stands
    assert_same_splits(mx.monothetic_clustering(wide[:, ::2]), octave["mm"])


def test_worked_example_and_boolean_input():
    B = np.array([[1, 1, 1], [0, 0, 0], [1, 1, 1], [0, 0, 1], [0, 0, 0], [0, 0, 1], [1, 1, 0]])
    m = mx.monothetic_clustering(B.astype(bool))
    assert m.order.tolist() == [0, 2, 6, 1, 4, 3, 5]
    assert m.splits[0].first_group.tolist() == [0, 2, 6]
    assert (m.n, m.p) == (7, 3)
    # Objects 0 and 2 agree on every variable and stay together; so do 1 and 4.
    assert m.clustering[0] == m.clustering[2] and m.clustering[1] == m.clustering[4]
    assert m.clustering[0] == 0


@pytest.mark.parametrize(
    "B,identifier,text",
    [
        ("01", "mexcluster:monothetic_clustering:badData", None),
        (np.zeros((0, 2)), "mexcluster:monothetic_clustering:badData",
         "monothetic_clustering: the data matrix is empty; give at least one object (a row)."),
        ([[0, 2], [1, 0]], "mexcluster:monothetic_clustering:notBinary",
         "monothetic_clustering: data must hold only 0, 1 and NaN (missing)."),
        ([[0, 1], [np.nan, np.nan], [1, 0]], "mexcluster:monothetic_clustering:objectAllMissing",
         "monothetic_clustering: object 1 has every value missing (or there are no variables)."),
        ([[0, np.nan], [1, np.nan], [1, 0], [0, 1]], "mexcluster:monothetic_clustering:tooManyMissing",
         "monothetic_clustering: variable 1 has 2 of 4 values missing; at most 1 may be."),
        ([[1, 0, np.nan], [1, 1, 0], [1, 0, 1], [1, 1, 1]], "mexcluster:monothetic_clustering:constantVariable", None),
        ([[0, np.nan], [np.nan, 1], [1, 0], [0, 1], [1, 1]], "mexcluster:monothetic_clustering:noCompleteVariable", None),
    ],
)
def test_refusals(B, identifier, text):
    with pytest.raises((ValueError, TypeError)) as caught:
        mx.monothetic_clustering(B)
    assert caught.value.identifier == identifier
    if text is not None:
        assert str(caught.value) == text


@pytest.mark.parametrize(
    "B", [None, "3", 3 + 1j, [[2, 3], [1, 2]], [], True, [[0.5]], {}, object(), [[1, float("inf")]], np.array([1 + 1j])]
)
def test_odd_data_are_refused_in_the_layer_s_words(B):
    with pytest.raises((ValueError, TypeError)) as caught:
        mx.monothetic_clustering(B)
    assert caught.value.identifier.startswith("mexcluster:monothetic_clustering:")
