# SPDX-License-Identifier: BSD-3-Clause
"""Partition comparison and internal indices: the Octave layer's bits, scikit-learn's values,
labels as Python users hold them, and the refusals."""

from pathlib import Path

import numpy as np
import pandas as pd
import pytest
from sklearn import metrics

import mexcluster
from octave_layer import run_octave, same_bits

IRIS = Path(__file__).resolve().parents[2] / "data" / "iris.csv"


def iris():
    frame = pd.read_csv(IRIS)
    return frame.iloc[:, :4].to_numpy(), frame["species"].to_numpy()




def labelings():
    """Pairs of labelings: random ones of many sizes and label counts, and degenerate ones."""
    rng = np.random.default_rng(26)
    pairs = []
    for r in range(40):
        n = (1, 2, 3, 5, 8, 30, 100, 500)[r % 8]
        ka, kb = rng.integers(1, n + 1, size=2)
        pairs.append((17 * rng.integers(1, ka + 1, size=n) - 40, rng.integers(1, kb + 1, size=n)))
    pairs += [(np.ones(6), 2 * np.ones(6)), (np.arange(6), np.arange(6)[::-1]), (np.ones(6), np.arange(6)),
              (np.array([1, 1, 2, 2, 3, 3]), np.array([3, 3, 1, 1, 2, 2])), (np.array([1, 2, 1, 2]), np.array([1, 1, 2, 2]))]
    return pairs


NORMALIZATIONS = ("arithmetic", "geometric", "min", "max")


def python_scores(a, b):
    row = [mexcluster.adjusted_rand_index(a, b), mexcluster.fowlkes_mallows_index(a, b)]
    row += [mexcluster.normalized_mutual_information(a, b, normalization=how) for how in NORMALIZATIONS]
    row.append(mexcluster.normalized_mutual_information(a, b, return_mutual_information=True)[1])
    return row


def test_partition_scores_have_the_octave_layers_bits():
    pairs = labelings()
    X, species = iris()
    codes = np.unique(species, return_inverse=True)[1] + 1.0
    pairs.append((codes, np.repeat([1.0, 2.0, 3.0, 4.0, 5.0], 30)))
    inputs = {}
    for c, (a, b) in enumerate(pairs):
        inputs[f"a{c}"] = np.asarray(a, dtype=float).reshape(-1, 1)
        inputs[f"b{c}"] = np.asarray(b, dtype=float).reshape(-1, 1)
    code = (f"S = zeros({len(pairs)}, 7);\n"
            f"for c = 0:{len(pairs) - 1}\n"
            "  a = eval(sprintf('a%d', c)); b = eval(sprintf('b%d', c));\n"
            "  S(c + 1, 1) = mexcluster.adjusted_rand_index(a, b);\n"
            "  S(c + 1, 2) = mexcluster.fowlkes_mallows_index(a, b);\n"
            "  w = {'arithmetic', 'geometric', 'min', 'max'};\n"
            "  for k = 1:4\n"
            "    S(c + 1, 2 + k) = mexcluster.normalized_mutual_information(a, b, 'Normalization', w{k});\n"
            "  end\n"
            "  [~, S(c + 1, 7)] = mexcluster.normalized_mutual_information(a, b);\n"
            "end\nout.S = S;\n"
            "out.ch = mexcluster.calinski_harabasz_index(X, y);\nout.db = mexcluster.davies_bouldin_index(X, y);\n"
            "for m = {'zscore', 'range', 'robust'}\n"
            "  [out.(['ch_' m{1}]), s] = mexcluster.calinski_harabasz_index(X, y, 'Standardize', m{1});\n"
            "  out.(['scale_' m{1}]) = s.scale;\n"
            "  out.(['db_' m{1}]) = mexcluster.davies_bouldin_index(X, y, 'Standardize', m{1});\nend\n")
    expected = run_octave(code, X=X, y=codes.reshape(-1, 1), **inputs)
    for c, (a, b) in enumerate(pairs):
        assert same_bits(python_scores(a, b), expected["S"][c]), c
    assert same_bits(mexcluster.calinski_harabasz_index(X, species), expected["ch"])
    assert same_bits(mexcluster.davies_bouldin_index(X, species), expected["db"])
    for method in ("zscore", "range", "robust"):
        ch, record = mexcluster.calinski_harabasz_index(X, species, standardize=method, return_standardization=True)
        assert same_bits(ch, expected["ch_" + method]) and same_bits(record.scale, expected["scale_" + method])
        assert same_bits(mexcluster.davies_bouldin_index(X, species, standardize=method), expected["db_" + method])


@pytest.mark.parametrize("pair", range(45))
def test_partition_scores_agree_with_scikit_learn(pair):
    a, b = labelings()[pair]
    assert mexcluster.adjusted_rand_index(a, b) == pytest.approx(metrics.adjusted_rand_score(a, b), abs=1e-13)
    assert mexcluster.fowlkes_mallows_index(a, b) == pytest.approx(metrics.fowlkes_mallows_score(a, b), abs=1e-13)
    for how in NORMALIZATIONS:
        expected = metrics.normalized_mutual_info_score(a, b, average_method=how)
        assert mexcluster.normalized_mutual_information(a, b, normalization=how) == pytest.approx(expected, abs=1e-13)
    mi = mexcluster.normalized_mutual_information(a, b, return_mutual_information=True)[1]
    assert mi == pytest.approx(metrics.mutual_info_score(a, b), abs=1e-13)


def test_internal_indices_agree_with_scikit_learn_on_iris_partitions():
    X, species = iris()
    rng = np.random.default_rng(3)
    for labels in (species, rng.integers(0, 4, size=150), np.repeat(np.arange(10), 15)):
        assert mexcluster.calinski_harabasz_index(X, labels) == pytest.approx(
            metrics.calinski_harabasz_score(X, labels), rel=1e-12)
        assert mexcluster.davies_bouldin_index(X, labels) == pytest.approx(
            metrics.davies_bouldin_score(X, labels), rel=1e-12)


def test_internal_indices_of_degenerate_partitions():
    X = np.array([[0.0, 0.0], [0.0, 1.0], [4.0, 0.0], [4.0, 1.0]])
    assert np.isnan(mexcluster.calinski_harabasz_index(X, [1, 1, 1, 1]))
    assert np.isnan(mexcluster.calinski_harabasz_index(X, [0, 1, 2, 3]))
    assert np.isnan(mexcluster.davies_bouldin_index(X, [1, 1, 1, 1]))
    # Two clusters with one centroid are not separated at all.
    assert mexcluster.davies_bouldin_index(np.array([[0.0], [2.0], [1.0], [1.0]]), [0, 0, 1, 1]) == np.inf


def test_labels_of_every_kind_give_one_table():
    expected = np.array([[1, 1], [1, 2]])
    first = [1, 1, 2, 2, 2]
    second = ["a", "b", "b", "b", "a"]
    for a, b in ((first, second), (np.array(first, dtype=np.int8), np.array(second, dtype=object)),
                 (pd.Series(first), pd.Categorical(second)), (np.array(first, dtype=float), pd.Series(second, dtype="string")),
                 (np.array([False, False, True, True, True]), second)):
        table = mexcluster.contingency_table(a, b)
        assert np.array_equal(table.counts, expected)
        assert list(table.column_labels) == ["a", "b"]
    # Labels are compared as values: 2 and 2.0 are one label, "2" another kind.
    assert mexcluster.adjusted_rand_index([2, 2, 3], [2.0, 2.0, 3.0]) == 1.0


@pytest.mark.parametrize("call, reason", [
    (lambda: mexcluster.adjusted_rand_index([1, 2, 3], [1, 2]), "lengthMismatch"),
    (lambda: mexcluster.fowlkes_mallows_index([], []), "noObjects"),
    (lambda: mexcluster.contingency_table([1, np.nan], [1, 2]), "badLabels"),
    (lambda: mexcluster.contingency_table(pd.Series(["a", None]), [1, 2]), "badLabels"),
    (lambda: mexcluster.contingency_table("abc", [1, 2, 3]), "badLabels"),
    (lambda: mexcluster.contingency_table(np.ones((2, 2)), [1, 2, 3, 4]), "badLabels"),
    (lambda: mexcluster.contingency_table(np.array([1, "a"], dtype=object), [1, 2]), "badLabels"),
    (lambda: mexcluster.normalized_mutual_information([1, 2], [1, 2], normalization="mean"), "badNormalization"),
    (lambda: mexcluster.calinski_harabasz_index(np.ones((3, 2)), [1, 2]), "lengthMismatch"),
    (lambda: mexcluster.davies_bouldin_index(np.array([[1.0], [np.inf]]), [1, 2]), "notFinite"),
    (lambda: mexcluster.calinski_harabasz_index(np.zeros((0, 2)), []), "badData"),
    (lambda: mexcluster.davies_bouldin_index(np.ones((2, 1)), [1, 2], standardize="mean"), "badStandardize"),
    (lambda: mexcluster.davies_bouldin_index(np.array([[1.0], [1], [1], [2]]), [1, 1, 2, 2], standardize="robust"),
     "zeroScale"),
])
def test_refusals_name_the_function_and_reason(call, reason):
    with pytest.raises(ValueError) as caught:
        call()
    assert caught.value.identifier.endswith(":" + reason)
    assert caught.value.identifier.startswith("mexcluster:")


def test_text_data_is_refused_as_a_type():
    with pytest.raises(TypeError) as caught:
        mexcluster.calinski_harabasz_index(np.array([["a", "b"], ["c", "d"]]), [1, 2])
    assert caught.value.identifier == "mexcluster:calinski_harabasz_index:badData"


def test_option_refusals_are_the_octave_layers():
    from layer_octave import assert_octave_refusals
    assert_octave_refusals([
        (lambda: mexcluster.normalized_mutual_information([1, 1, 2], [1, 2, 2], normalization="sum"),
         "mexcluster.normalized_mutual_information([1 1 2], [1 2 2], 'Normalization', 'sum')"),
    ])
