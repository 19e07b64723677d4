"""The gap statistic and the rating of cluster counts against the Octave
layer bit for bit, the rules and the refusals."""

import warnings

import numpy as np
import pytest

import mexcluster as mx
from mexcluster._errors import MexclusterWarning
from layer_octave import assert_octave_refusals, iris_numpy, iris_octave, run_octave


@pytest.fixture(scope="module")
def iris():
    return iris_numpy()


@pytest.fixture(scope="module")
def octave():
    lines = [
        iris_octave(),
        "warning('off', 'all');",
        "g_med = mexcluster.gap_statistic(X, 1:4, 'ReferenceSets', 6, 'Seed', 5);",
        "g_avg = mexcluster.gap_statistic(X, [2 3 5], 'Method', 'average', 'ReferenceSets', 8, "
        "'Rule', 'global-maximum', 'Standardize', 'range');",
        "g_sam = mexcluster.gap_statistic(X, 2:3, 'Method', 'sampled', 'ReferenceSets', 3, 'Seed', 8, "
        "'Distance', 'manhattan', 'Rule', 'first-maximum');",
        "e_sil = mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 2:6, 'Distance', 'manhattan');",
        "e_ch = mexcluster.evaluate_cluster_counts(X, 'ward', 'CalinskiHarabasz', 1:6);",
        "e_db = mexcluster.evaluate_cluster_counts(X, 'fuzzy', 'DaviesBouldin', 2:4, 'Standardize', 'zscore');",
        "e_gap = mexcluster.evaluate_cluster_counts(X, 'complete', 'gap', 1:3, 'ReferenceSets', 4);",
        "e_sil_chosen = e_sil.chosen.clustering; e_ch_chosen = e_ch.chosen.clustering;",
    ]
    names = ["g_med", "g_avg", "g_sam", "e_sil", "e_ch", "e_db", "e_gap", "e_sil_chosen", "e_ch_chosen"]
    return run_octave("\n".join(lines), names)


def assert_same_gap(ours, theirs):
    np.testing.assert_array_equal(ours.k, np.atleast_1d(theirs.k))
    for field in ("gap", "log_w", "expected_log_w", "standard_error"):
        np.testing.assert_array_equal(getattr(ours, field), np.atleast_1d(getattr(theirs, field)), err_msg=field)
    np.testing.assert_array_equal(ours.reference_log_w, np.asarray(theirs.reference_log_w).reshape(ours.reference_log_w.shape))
    assert ours.chosen_k == (None if np.isnan(theirs.chosen_k) else int(theirs.chosen_k))
    np.testing.assert_array_equal(ours.clusterings, np.asarray(theirs.clusterings).reshape(ours.clusterings.shape) - 1)
    assert (ours.method, ours.rule, ours.reference_distribution) == (theirs.method, theirs.rule, theirs.reference_distribution)
    assert (ours.reference_sets, ours.seed) == (theirs.reference_sets, theirs.seed)


def test_gap_statistic_is_octave_s(iris, octave):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", MexclusterWarning)
        assert_same_gap(mx.gap_statistic(iris, [1, 2, 3, 4], reference_sets=6, seed=5), octave["g_med"])
        assert_same_gap(
            mx.gap_statistic(iris, [2, 3, 5], method="average", reference_sets=8, rule="global-maximum", standardize="range"),
            octave["g_avg"],
        )
        assert_same_gap(
            mx.gap_statistic(iris, [2, 3], method="sampled", reference_sets=3, seed=8, distance="manhattan",
                             rule="first-maximum"),
            octave["g_sam"],
        )


@pytest.mark.parametrize(
    "key,arguments,keywords",
    [
        ("e_sil", ("medoids", "silhouette", [2, 3, 4, 5, 6]), {"distance": "manhattan"}),
        ("e_ch", ("ward", "CalinskiHarabasz", [1, 2, 3, 4, 5, 6]), {}),
        ("e_db", ("fuzzy", "DaviesBouldin", [2, 3, 4]), {"standardize": "zscore"}),
        ("e_gap", ("complete", "gap", [1, 2, 3]), {"reference_sets": 4}),
    ],
)
def test_evaluation_is_octave_s(iris, octave, key, arguments, keywords):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", MexclusterWarning)
        e = mx.evaluate_cluster_counts(iris, *arguments, **keywords)
    theirs = octave[key]
    assert (e.method, e.criterion) == (theirs.method, theirs.criterion)
    np.testing.assert_array_equal(e.values, np.atleast_1d(theirs.values))
    assert e.chosen_k == (None if np.isnan(theirs.chosen_k) else int(theirs.chosen_k))
    np.testing.assert_array_equal(e.clusterings, np.asarray(theirs.clusterings).reshape(e.clusterings.shape) - 1)
    if key in ("e_sil", "e_ch"):
        np.testing.assert_array_equal(e.chosen.clustering, octave[f"{key}_chosen"] - 1)
    if key == "e_gap":
        assert_same_gap(e.gap, theirs.gap)


def test_gap_of_two_clear_groups_and_its_definition():
    X = np.array([[0, 0], [0, 1], [1, 0], [1, 1], [10, 10], [10, 11], [11, 10], [11, 11]], dtype=float)
    g = mx.gap_statistic(X, [1, 2, 3], reference_sets=10, method="single")
    assert g.chosen_k == 2
    # Gap = mean over the reference sets of log W* minus log W.
    np.testing.assert_allclose(g.gap, g.reference_log_w.mean(axis=0) - g.log_w, rtol=1e-14)
    np.testing.assert_allclose(g.standard_error, g.reference_log_w.std(axis=0) * np.sqrt(1 + 1 / 10), rtol=1e-12)
    # W(1) of the data is the sum of squares about the mean.
    assert np.exp(g.log_w[0]) == pytest.approx(((X - X.mean(axis=0)) ** 2).sum(), rel=1e-14)


def test_gap_without_a_choice_warns():
    # Three tight groups: the gap still grows by far more than s from 2 to 3.
    X = np.array([[0, 0], [0, 0.1], [50, 0], [50, 0.1], [0, 50], [0, 50.1]])
    with pytest.warns(MexclusterWarning, match="gap_statistic: no K of the list satisfies the rule 'standard-error'"):
        g = mx.gap_statistic(X, [2, 3], reference_sets=3, method="single")
    assert g.chosen_k is None


@pytest.mark.parametrize(
    "call,identifier",
    [
        (lambda: mx.gap_statistic(np.eye(3), [2, 1]), "mexcluster:gap_statistic:badK"),
        (lambda: mx.gap_statistic(np.eye(3), [1, 4]), "mexcluster:gap_statistic:badK"),
        (lambda: mx.gap_statistic(np.ones((1, 2)), [1]), "mexcluster:gap_statistic:tooFewObjects"),
        (lambda: mx.gap_statistic(np.eye(3), [1], method="kmeans"), "mexcluster:gap_statistic:badMethod"),
        (lambda: mx.gap_statistic(np.eye(3), [1], rule="best"), "mexcluster:gap_statistic:badRule"),
        (lambda: mx.gap_statistic(np.eye(3), [1], reference_sets=0), "mexcluster:gap_statistic:badReferenceSets"),
        (lambda: mx.gap_statistic(np.eye(3), [1], seed=0.5), "mexcluster:gap_statistic:badSeed"),
        (lambda: mx.gap_statistic([[1, np.inf], [0, 0]], [1]), "mexcluster:gap_statistic:notFinite"),
        (lambda: mx.evaluate_cluster_counts(np.eye(3), "medoids", "elbow", [1]), "mexcluster:evaluate_cluster_counts:badCriterion"),
        (lambda: mx.evaluate_cluster_counts(np.eye(3), "medoids", "silhouette", [1], rule="first-maximum"),
         "mexcluster:evaluate_cluster_counts:badOption"),
        (lambda: mx.evaluate_cluster_counts(np.zeros((4, 2)), "fuzzy", "silhouette", [2]), "mexcluster:evaluate_cluster_counts:notDefined"),
    ],
)
def test_refusals(call, identifier):
    with pytest.raises((ValueError, TypeError)) as caught:
        call()
    assert caught.value.identifier == identifier


def test_a_method_s_refusal_comes_under_the_caller_s_name():
    with pytest.raises(ValueError) as caught:
        mx.evaluate_cluster_counts(np.zeros((4, 2)), "fuzzy", "silhouette", [2])
    assert str(caught.value).startswith("evaluate_cluster_counts: the iteration broke down")


ODD_VALUES = [None, "3", 3 + 1j, [[2, 3], [1, 2]], [], np.array([2.0, np.nan]), True, [2.5], {}, object(), float("inf"), -1]


# A 2-by-2 list is data of two objects.
ODD_DATA = [v for v in ODD_VALUES if not isinstance(v, list) or v != [[2, 3], [1, 2]]]


@pytest.mark.parametrize(
    "call,values",
    [
        (lambda v: mx.gap_statistic(np.eye(4), v, reference_sets=2), ODD_VALUES),
        (lambda v: mx.gap_statistic(np.eye(4), [1, 2], reference_sets=v), ODD_VALUES),
        (lambda v: mx.gap_statistic(np.eye(4), [1, 2], method=v), ODD_VALUES),
        (lambda v: mx.evaluate_cluster_counts(np.eye(4), "medoids", v, [2]), ODD_VALUES),
        (lambda v: mx.evaluate_cluster_counts(v, "medoids", "silhouette", [2]), ODD_DATA),
    ],
)
def test_odd_arguments_are_refused_in_the_layer_s_words(call, values):
    for value in values:
        try:
            call(value)
        except (ValueError, TypeError) as error:
            assert error.identifier.startswith("mexcluster:"), (value, error)
        else:
            raise AssertionError(f"{value!r} was taken")


def test_thread_counts_give_the_same_bits(iris):
    def gaps(threads):
        return mx.gap_statistic(iris, [2, 3], reference_sets=2, rule="global-maximum", threads=threads).reference_log_w

    np.testing.assert_array_equal(gaps(1), gaps(3))


def test_option_refusals_are_the_octave_layer_s():
    X = np.array([[0.0, 0], [0, 1], [5, 5], [5, 6], [9, 0]])
    cases = [
        (lambda: mx.gap_statistic(X, [1, 2], reference_sets=0), "mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 0)"),
        (lambda: mx.gap_statistic(X, [1, 2], reference_distribution="normal"),
         "mexcluster.gap_statistic(X, 1:2, 'ReferenceDistribution', 'normal')"),
        (lambda: mx.gap_statistic(X, [1, 2], rule="best"), "mexcluster.gap_statistic(X, 1:2, 'Rule', 'best')"),
        (lambda: mx.gap_statistic(X, [1, 2], seed=-1), "mexcluster.gap_statistic(X, 1:2, 'Seed', -1)"),
        (lambda: mx.gap_statistic(X, [1, 2], method="kmeans"), "mexcluster.gap_statistic(X, 1:2, 'Method', 'kmeans')"),
        (lambda: mx.evaluate_cluster_counts(X, "medoids", "silhouette", [2, 3], reference_sets=10),
         "mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 2:3, 'ReferenceSets', 10)"),
        (lambda: mx.evaluate_cluster_counts(X, "medoids", "dunn", [2, 3]),
         "mexcluster.evaluate_cluster_counts(X, 'medoids', 'dunn', 2:3)"),
        (lambda: mx.evaluate_cluster_counts(X, "kmeans", "silhouette", [2, 3]),
         "mexcluster.evaluate_cluster_counts(X, 'kmeans', 'silhouette', 2:3)"),
    ]
    assert_octave_refusals(cases, "X = [0 0; 0 1; 5 5; 5 6; 9 0];")
