"""Medoids from all pairs and from samples, assignment to medoids and
silhouettes, against the Octave layer bit for bit (numbers shifted by one)."""

import dataclasses

import numpy as np
import pytest

import mexcluster as mx
from layer_octave import assert_octave_refusals, iris_numpy, iris_octave, run_octave

CASES = {
    # name: (Octave arguments after X, Python keywords, k)
    "k3": ("3", {}, 3),
    "manhattan": ("4, 'Distance', 'cityblock'", {"distance": "cityblock"}, 4),
    "zscore": ("2, 'Standardize', 'zscore'", {"standardize": "zscore"}, 2),
    "range": ("5, 'Standardize', 'range', 'Distance', 'manhattan'", {"standardize": "range", "distance": "manhattan"}, 5),
    "k1": ("1", {}, 1),
    "start": ("3, 'Start', [5 60 120]", {"start": [4, 59, 119]}, 3),
    "klist": ("2:6", {}, [2, 3, 4, 5, 6]),
}
MIXED_TYPES = "{'numeric', 'nominal', 'asymmetric', 'numeric'}"


def mixed_data(X):
    """Iris cut into a numeric, a nominal and an asymmetric binary variable,
    with some values missing."""
    M = X.copy()
    M[:, 1] = np.floor(M[:, 1])
    M[:, 2] = (M[:, 2] > 4).astype(float)
    M[::7, 0] = np.nan
    M[3::11, 2] = np.nan
    return M


MIXED_OCTAVE = (
    "M = X; M(:, 2) = floor(M(:, 2)); M(:, 3) = double(M(:, 3) > 4); "
    "M(1:7:end, 1) = NaN; M(4:11:end, 3) = NaN;"
)


@pytest.fixture(scope="module")
def iris():
    return iris_numpy()


@pytest.fixture(scope="module")
def octave():
    lines = [iris_octave(), MIXED_OCTAVE]
    for name, (arguments, _, _) in CASES.items():
        lines.append(f"r_{name} = mexcluster.medoid_clustering(X, {arguments});")
    lines += [
        f"r_mixed = mexcluster.medoid_clustering(M, 3, 'Types', {MIXED_TYPES});",
        "r_n = mexcluster.medoid_clustering(X(1:6, :), 6);",
        "new = [X(1:2:end, :) + 0.05; 4 2 1 0.1];",
        "a_iris = mexcluster.assign_to_medoids(r_k3, new);",
        "a_z = mexcluster.assign_to_medoids(r_zscore, new);",
        "a_man = mexcluster.assign_to_medoids(r_manhattan, new);",
        "a_mixed = mexcluster.assign_to_medoids(r_mixed, [M(1:3:end, :); NaN 3 1 NaN]);",
        "r_cos = mexcluster.medoid_clustering(X, 3, 'Distance', 'cosine'); a_cos = mexcluster.assign_to_medoids(r_cos, new);",
        "r_se = mexcluster.medoid_clustering(X, 3, 'Distance', 'seuclidean'); a_se = mexcluster.assign_to_medoids(r_se, new);",
        "r_mah = mexcluster.medoid_clustering(X, 2, 'Distance', 'mahalanobis'); a_mah = mexcluster.assign_to_medoids(r_mah, new);",
        "r_min = mexcluster.medoid_clustering(X, 4, 'Distance', {'minkowski', 3}); a_min = mexcluster.assign_to_medoids(r_min, new);",
        "labels = mod((1:150)', 4) + 10 * (X(:, 3) > 3);",
        "s_any = mexcluster.silhouette_widths(X, labels, 'Distance', 'manhattan');",
        "s_one = mexcluster.silhouette_widths(X, ones(150, 1));",
        "p_a = mexcluster.sampled_medoid_clustering(X, 3, 'SampleSize', 40, 'Samples', 4, 'Seed', 11);",
        "p_b = mexcluster.sampled_medoid_clustering(X, 2:4, 'Seed', 3, 'Distance', 'manhattan', 'Standardize', 'robust');",
        f"p_mixed = mexcluster.sampled_medoid_clustering(M, 3, 'Types', {MIXED_TYPES}, 'SampleSize', 50, 'Seed', 2^40);",
        "p_cos = mexcluster.sampled_medoid_clustering(X, 3, 'SampleSize', 30, 'Samples', 3, 'Distance', 'cosine', 'Seed', 4);",
        "p_mah = mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 25, 'Distance', 'mahalanobis', 'Standardize', 'zscore');",
    ]
    names = [f"r_{name}" for name in CASES] + [
        "r_mixed", "r_n", "a_iris", "a_z", "a_man", "a_mixed", "r_cos", "a_cos", "r_se", "a_se", "r_mah", "a_mah",
        "r_min", "a_min", "s_any", "s_one", "p_a", "p_b", "p_mixed", "p_cos", "p_mah", "new", "labels",
    ]
    return run_octave("\n".join(lines), names)


def shifted(values):
    """Octave's object or cluster numbers in Python's numbering (NaN and
    negative markers kept)."""
    values = np.atleast_1d(np.asarray(values, dtype=np.float64))
    return np.where(values > 0, values - 1, values)


def assert_table(ours, theirs, fields):
    for field in fields:
        np.testing.assert_array_equal(np.atleast_1d(getattr(ours, field)), np.atleast_1d(getattr(theirs, field)), err_msg=field)


def assert_same_medoids(ours, theirs):
    np.testing.assert_array_equal(ours.clustering, shifted(theirs.clustering))
    np.testing.assert_array_equal(ours.medoids, shifted(theirs.medoids))
    assert (ours.k, ours.n) == (theirs.k, theirs.n)
    assert ours.objective_build == theirs.objective_build
    assert ours.objective_swap == theirs.objective_swap
    np.testing.assert_array_equal(ours.silhouette, theirs.silhouette)
    np.testing.assert_array_equal(ours.neighbor, shifted(theirs.neighbor))
    np.testing.assert_array_equal(ours.average_silhouette, theirs.average_silhouette)
    np.testing.assert_array_equal(ours.cluster_average_silhouette, np.atleast_1d(theirs.cluster_average_silhouette))
    assert_table(ours.cluster_table, theirs.cluster_table, ["size", "max_dissimilarity", "mean_dissimilarity", "diameter", "separation"])
    assert list(ours.isolation) == list(np.atleast_1d(theirs.isolation))
    np.testing.assert_array_equal(ours.medoid_data, np.atleast_2d(theirs.medoid_data))
    if isinstance(theirs.start, str):
        assert ours.start == theirs.start
    else:
        np.testing.assert_array_equal(ours.start, shifted(theirs.start))


@pytest.mark.parametrize("name", list(CASES))
def test_every_field_is_octave_s(iris, octave, name):
    _, keywords, k = CASES[name]
    ours = mx.medoid_clustering(iris, k, **keywords)
    theirs = octave[f"r_{name}"]
    assert_same_medoids(ours, theirs)
    assert ours.distance == theirs.distance
    if name == "klist":
        assert ours.best_k == theirs.best_k
        assert len(ours.candidates) == 5
        for mine, other in zip(ours.candidates, theirs.candidates):
            assert_same_medoids(mine, other)


def test_mixed_data_and_k_equal_to_n(iris, octave):
    ours = mx.medoid_clustering(mixed_data(iris), 3, types=["numeric", "nominal", "asymmetric", "numeric"])
    theirs = octave["r_mixed"]
    assert_same_medoids(ours, theirs)
    assert list(ours.types) == list(theirs.types)
    np.testing.assert_array_equal(ours.variable_limits, theirs.variable_limits)
    assert_same_medoids(mx.medoid_clustering(iris[:6], 6), octave["r_n"])


def test_start_from_build_s_medoids_gives_the_default_partition(iris):
    # The objective is summed in another order from a start (in Octave too),
    # so it may differ in the last bit; the partition and silhouettes do not.
    default = mx.medoid_clustering(iris, 4)
    started = mx.medoid_clustering(iris, 4, start=default.medoids)
    for field in ("clustering", "medoids", "silhouette", "neighbor"):
        np.testing.assert_array_equal(getattr(started, field), getattr(default, field))


def test_dissimilarities_in_any_form_give_the_data_s_result(iris):
    from scipy.spatial.distance import pdist, squareform

    by_data = mx.medoid_clustering(iris, 3)
    for form in (pdist(iris), squareform(pdist(iris)), np.asfortranarray(squareform(pdist(iris)))):
        r = mx.medoid_clustering(dissimilarities=form, k=3)
        np.testing.assert_array_equal(r.clustering, by_data.clustering)
        np.testing.assert_array_equal(r.silhouette, by_data.silhouette)
        assert r.medoid_data is None and r.distance == ""


def test_results_are_frozen(iris):
    r = mx.medoid_clustering(iris, 2)
    with pytest.raises(dataclasses.FrozenInstanceError):
        r.k = 3


def test_huge_dissimilarities_are_scaled_exactly(iris):
    # Times 2^1000 every sum of the module would overflow; the layer hands it
    # the values times a power of two and multiplies back, exactly.
    r = mx.medoid_clustering(iris, 3)
    big = mx.medoid_clustering(iris * 2.0**1000, 3)
    np.testing.assert_array_equal(big.clustering, r.clustering)
    np.testing.assert_array_equal(big.cluster_table.diameter, r.cluster_table.diameter * 2.0**1000)
    assert big.objective_swap == r.objective_swap * 2.0**1000


@pytest.mark.parametrize("name,key", [("k3", "a_iris"), ("zscore", "a_z"), ("manhattan", "a_man")])
def test_assignment_is_octave_s(iris, octave, name, key):
    _, keywords, k = CASES[name]
    a = mx.assign_to_medoids(mx.medoid_clustering(iris, k, **keywords), octave["new"])
    theirs = octave[key]
    np.testing.assert_array_equal(a.clustering, shifted(theirs.clustering))
    np.testing.assert_array_equal(a.distance, theirs.distance)
    assert_table(a.cluster_table, theirs.cluster_table, ["size", "max_dissimilarity", "mean_dissimilarity"])
    assert a.objective == theirs.objective


@pytest.mark.parametrize(
    "key,distance,k",
    [("cos", "cosine", 3), ("se", "seuclidean", 3), ("mah", "mahalanobis", 2), ("min", ("minkowski", 3), 4)],
)
def test_assignment_under_other_distances_is_octave_s(iris, octave, key, distance, k):
    r = mx.medoid_clustering(iris, k, distance=distance)
    assert_same_medoids(r, octave[f"r_{key}"])
    recorded = octave[f"r_{key}"].distance_parameter
    if r.distance_parameter is None:
        assert np.size(recorded) == 0
    else:
        np.testing.assert_array_equal(r.distance_parameter, np.reshape(recorded, r.distance_parameter.shape))
    a = mx.assign_to_medoids(r, octave["new"])
    theirs = octave[f"a_{key}"]
    np.testing.assert_array_equal(a.clustering, shifted(theirs.clustering))
    np.testing.assert_array_equal(a.distance, theirs.distance)
    assert_table(a.cluster_table, theirs.cluster_table, ["size", "max_dissimilarity", "mean_dissimilarity"])
    assert a.objective == theirs.objective
    back = mx.assign_to_medoids(r, iris)
    np.testing.assert_array_equal(back.clustering, r.clustering)


def test_a_distance_function_assigns_row_by_row(iris):
    def city(row, rows):
        return np.abs(rows - row).sum(axis=1)

    r = mx.medoid_clustering(iris, 3, distance=city)
    a = mx.assign_to_medoids(r, iris)
    np.testing.assert_array_equal(a.clustering, r.clustering)
    d = mx.medoid_dissimilarities(r, iris[:5])
    np.testing.assert_allclose(d, np.abs(iris[:5, None, :] - iris[r.medoids][None]).sum(axis=2), rtol=1e-15)
    r_bad = dataclasses.replace(r, distance=lambda row, rows: "far")
    with pytest.raises(ValueError) as caught:
        mx.assign_to_medoids(r_bad, iris[:2])
    assert caught.value.identifier == "mexcluster:assign_to_medoids:badDistanceFunction"


def test_mixed_assignment_is_octave_s(iris, octave):
    M = mixed_data(iris)
    r = mx.medoid_clustering(M, 3, types=["numeric", "nominal", "asymmetric", "numeric"])
    a = mx.assign_to_medoids(r, np.vstack([M[::3], [np.nan, 3, 1, np.nan]]))
    theirs = octave["a_mixed"]
    np.testing.assert_array_equal(a.clustering, shifted(theirs.clustering))
    np.testing.assert_array_equal(a.distance, theirs.distance)
    assert a.objective == theirs.objective


@pytest.mark.parametrize("keywords", [{}, {"distance": "manhattan"}, {"standardize": "robust"}])
def test_the_clustered_data_get_their_clusters_back(iris, keywords):
    r = mx.medoid_clustering(iris, 3, **keywords)
    a = mx.assign_to_medoids(r, iris)
    np.testing.assert_array_equal(a.clustering, r.clustering)
    d = mx.medoid_dissimilarities(r, iris)
    np.testing.assert_array_equal(d[np.arange(150), r.clustering], a.distance)
    np.testing.assert_array_equal(np.argmin(d, axis=1), r.clustering)


def test_silhouettes_of_any_partition_are_octave_s(iris, octave):
    s = mx.silhouette_widths(iris, octave["labels"], distance="manhattan")
    theirs = octave["s_any"]
    np.testing.assert_array_equal(s.silhouette, theirs.silhouette)
    np.testing.assert_array_equal(s.neighbor, theirs.neighbor)
    assert s.average_silhouette == theirs.average_silhouette
    np.testing.assert_array_equal(s.cluster_average_silhouette, theirs.cluster_average_silhouette)
    np.testing.assert_array_equal(s.cluster_labels, theirs.cluster_labels)
    one = mx.silhouette_widths(iris, np.ones(150))
    assert np.all(np.isnan(one.silhouette)) and np.isnan(one.average_silhouette)
    assert np.isnan(octave["s_one"].average_silhouette)


def test_silhouettes_of_a_medoid_partition_are_the_medoid_result_s(iris):
    r = mx.medoid_clustering(iris, 4)
    s = mx.silhouette_widths(iris, r.clustering)
    np.testing.assert_array_equal(s.silhouette, r.silhouette)
    np.testing.assert_array_equal(s.neighbor, r.neighbor)
    assert s.average_silhouette == r.average_silhouette


def assert_same_sampled(ours, theirs):
    np.testing.assert_array_equal(ours.samples, shifted(np.atleast_2d(theirs.samples)))
    assert ours.best_sample == theirs.best_sample - 1
    np.testing.assert_array_equal(ours.sample_objectives, np.atleast_1d(theirs.sample_objectives))
    np.testing.assert_array_equal(ours.clustering, shifted(theirs.clustering))
    np.testing.assert_array_equal(ours.medoids, shifted(theirs.medoids))
    assert ours.objective == theirs.objective
    np.testing.assert_array_equal(ours.dissimilarity_to_medoid, theirs.dissimilarity_to_medoid)
    assert_table(ours.cluster_table, theirs.cluster_table, ["size", "max_dissimilarity", "mean_dissimilarity"])
    np.testing.assert_array_equal(ours.silhouette, theirs.silhouette)
    np.testing.assert_array_equal(ours.neighbor, shifted(theirs.neighbor))
    np.testing.assert_array_equal(ours.silhouette_objects, shifted(theirs.silhouette_objects))
    assert ours.average_silhouette == theirs.average_silhouette
    np.testing.assert_array_equal(ours.cluster_average_silhouette, theirs.cluster_average_silhouette)
    np.testing.assert_array_equal(ours.sample_clustering, shifted(theirs.sample_clustering))
    assert_table(
        ours.sample_cluster_table,
        theirs.sample_cluster_table,
        ["size", "max_dissimilarity", "mean_dissimilarity", "diameter", "separation"],
    )
    assert list(ours.sample_isolation) == list(np.atleast_1d(theirs.sample_isolation))
    assert (ours.sample_objective_build, ours.sample_objective_swap) == (
        theirs.sample_objective_build,
        theirs.sample_objective_swap,
    )
    assert (ours.sample_size, ours.seed) == (theirs.sample_size, theirs.seed)


def test_sampled_medoids_are_octave_s_for_the_same_seed(iris, octave):
    assert_same_sampled(mx.sampled_medoid_clustering(iris, 3, sample_size=40, samples=4, seed=11), octave["p_a"])
    ours = mx.sampled_medoid_clustering(iris, [2, 3, 4], seed=3, distance="manhattan", standardize="robust")
    theirs = octave["p_b"]
    assert ours.best_k == theirs.best_k
    for mine, other in zip(ours.candidates, theirs.candidates):
        assert_same_sampled(mine, other)
    M = mixed_data(iris)
    ours = mx.sampled_medoid_clustering(
        M, 3, types=["numeric", "nominal", "asymmetric", "numeric"], sample_size=50, seed=2**40
    )
    assert_same_sampled(ours, octave["p_mixed"])


def test_sampled_medoids_under_other_distances_are_octave_s(iris, octave):
    ours = mx.sampled_medoid_clustering(iris, 3, sample_size=30, samples=3, distance="cosine", seed=4)
    assert_same_sampled(ours, octave["p_cos"])
    assert "nearestdist" in ours.raw
    ours = mx.sampled_medoid_clustering(iris, 2, sample_size=25, distance="mahalanobis", standardize="zscore")
    assert_same_sampled(ours, octave["p_mah"])


def test_one_sample_of_all_objects_is_the_medoid_clustering(iris):
    whole = mx.medoid_clustering(iris, 3)
    sampled = mx.sampled_medoid_clustering(iris, 3, sample_size=150, samples=9, seed=5)
    assert sampled.samples.shape == (1, 150)
    np.testing.assert_array_equal(sampled.medoids, whole.medoids)
    np.testing.assert_array_equal(sampled.clustering, whole.clustering)
    np.testing.assert_array_equal(sampled.silhouette, whole.silhouette)
    np.testing.assert_array_equal(sampled.cluster_table.size, whole.cluster_table.size)


X6 = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]], dtype=float)


def with_result(**changes):
    return dataclasses.replace(mx.medoid_clustering(X6, 2), **changes)


@pytest.mark.parametrize(
    "call,identifier,text",
    [
        (lambda: mx.medoid_clustering(X6, 7), "mexcluster:medoid_clustering:badK",
         "medoid_clustering: K must be whole numbers in 1..6 (the number of objects); got 7."),
        (lambda: mx.medoid_clustering(X6, 2.5), "mexcluster:medoid_clustering:badK", None),
        (lambda: mx.medoid_clustering(X6), "mexcluster:medoid_clustering:badK",
         "medoid_clustering: give the number of clusters K (whole numbers in 1..6)."),
        (lambda: mx.medoid_clustering(X6, 2, start=[0, 0]), "mexcluster:medoid_clustering:badStart", None),
        (lambda: mx.medoid_clustering(X6, 2, start=[0, 6]), "mexcluster:medoid_clustering:badStart", None),
        (lambda: mx.medoid_clustering(X6, [2, 3], start=[0, 1]), "mexcluster:medoid_clustering:badStart", None),
        (lambda: mx.silhouette_widths(X6, [1, 2]), "mexcluster:silhouette_widths:badClustering",
         "silhouette_widths: the clustering must be a vector of 6 finite numbers, one label per object."),
        (lambda: mx.silhouette_widths(X6, [1, 1, 1, 2, 2, np.nan]), "mexcluster:silhouette_widths:badClustering", None),
        (lambda: mx.silhouette_widths(X6), "mexcluster:silhouette_widths:badOption", None),
        (lambda: mx.assign_to_medoids(mx.medoid_clustering(dissimilarities=[1.0, 2, 3], k=2), [[1.0]]),
         "mexcluster:assign_to_medoids:noData", None),
        (lambda: mx.assign_to_medoids(with_result(), np.ones((2, 3))), "mexcluster:assign_to_medoids:badColumns",
         "assign_to_medoids: XNEW must have the 2 columns of the clustered data; it has 3."),
        (lambda: mx.assign_to_medoids(with_result(), [[np.nan, 1]]), "mexcluster:assign_to_medoids:notFinite", None),
        (lambda: mx.assign_to_medoids(with_result(), "x"), "mexcluster:assign_to_medoids:badData", None),
        (lambda: mx.assign_to_medoids(with_result(distance="seuclidean"), [[1, 1]]),
         "mexcluster:assign_to_medoids:badResult",
         "assign_to_medoids: R has been altered: its distance_parameter does not fit its distance."),
        (lambda: mx.assign_to_medoids(mx.medoid_clustering(X6 + 1, 2, distance="cosine"), [[0, 0]]),
         "mexcluster:assign_to_medoids:notFinite",
         "assign_to_medoids: the 'cosine' distances of row 0 of XNEW hold NaN (a zero row has no cosine, a constant "
         "row no correlation); choose another distance or remove that row."),
        (lambda: mx.assign_to_medoids(with_result(medoids=np.array([0])), [[1, 1]]),
         "mexcluster:assign_to_medoids:badResult",
         "assign_to_medoids: R has been altered: its medoids, medoid data and types disagree."),
        (lambda: mx.assign_to_medoids(object(), [[1, 1]]), "mexcluster:assign_to_medoids:badResult", None),
        (lambda: mx.sampled_medoid_clustering(X6, 2, sample_size=7), "mexcluster:sampled_medoid_clustering:sampleSizeExceedsObjects",
         "sampled_medoid_clustering: the sample size 7 exceeds the number of objects 6."),
        (lambda: mx.sampled_medoid_clustering(X6, 4, sample_size=3), "mexcluster:sampled_medoid_clustering:kExceedsSampleSize",
         "sampled_medoid_clustering: K = 4 exceeds the sample size 3; a sample must hold K to n = 6 objects."),
        (lambda: mx.sampled_medoid_clustering(X6, 2, seed=-1), "mexcluster:sampled_medoid_clustering:badSeed", None),
        (lambda: mx.sampled_medoid_clustering(X6, 2, samples=0), "mexcluster:sampled_medoid_clustering:badSamples", None),
        (lambda: mx.sampled_medoid_clustering(X6, 0), "mexcluster:sampled_medoid_clustering:badK", None),
        (lambda: mx.sampled_medoid_clustering(X6, 2, distance="cosinus"), "mexcluster:sampled_medoid_clustering:badDistance", None),
        (lambda: mx.sampled_medoid_clustering(np.vstack([X6, [np.nan, 1]]), 2), "mexcluster:sampled_medoid_clustering:notFinite", None),
        (lambda: mx.sampled_medoid_clustering(np.vstack([X6, [np.nan, np.nan]]), 2, types="numeric"),
         "mexcluster:sampled_medoid_clustering:emptyRow", None),
        (lambda: mx.sampled_medoid_clustering(X6, 2, types="numeric", standardize="zscore"),
         "mexcluster:sampled_medoid_clustering:badOption", None),
    ],
)
def test_refusals(call, identifier, text):
    with pytest.raises((ValueError, TypeError)) as caught:
        call()
    assert caught.value.identifier == identifier
    if text is not None:
        assert str(caught.value) == text


ORDINAL_TYPES = ["numeric", "ordinal", "asymmetric", "numeric"]


def test_ordinal_and_weighted_assignments_are_octave_s(iris):
    M = mixed_data(iris)
    script = "\n".join([
        iris_octave(), MIXED_OCTAVE,
        "types = {'numeric', 'ordinal', 'asymmetric', 'numeric'};",
        "r_o = mexcluster.medoid_clustering(M, 3, 'Types', types);",
        "a_o = mexcluster.assign_to_medoids(r_o, [M(2:5:end, :); NaN 3 NaN 6]);",
        f"r_w = mexcluster.medoid_clustering(M, 3, 'Types', {MIXED_TYPES}, 'Weights', [1 2 1 0.5]);",
        "a_w = mexcluster.assign_to_medoids(r_w, [M(2:5:end, :); NaN 3 NaN 6]);",
    ])
    out = run_octave(script, ["r_o", "a_o", "r_w", "a_w"])
    new = np.vstack([M[1::5], [np.nan, 3, np.nan, 6]])
    for r, key in [
        (mx.medoid_clustering(M, 3, types=ORDINAL_TYPES), "o"),
        (mx.medoid_clustering(M, 3, types=["numeric", "nominal", "asymmetric", "numeric"], weights=[1, 2, 1, 0.5]), "w"),
    ]:
        assert_same_medoids(r, out[f"r_{key}"])
        a = mx.assign_to_medoids(r, new)
        theirs = out[f"a_{key}"]
        np.testing.assert_array_equal(a.clustering, shifted(theirs.clustering))
        np.testing.assert_array_equal(a.distance, theirs.distance)
        assert a.objective == theirs.objective
        back = mx.assign_to_medoids(r, M)
        np.testing.assert_array_equal(back.clustering, r.clustering)
    levels = mx.medoid_clustering(M, 3, types=ORDINAL_TYPES).ordinal_levels
    np.testing.assert_array_equal(levels[1], out["r_o"].ordinal_levels[1])
    assert levels[0] is None


def test_an_ordinal_value_the_data_do_not_hold_is_refused(iris):
    r = mx.medoid_clustering(mixed_data(iris), 3, types=ORDINAL_TYPES)
    with pytest.raises(ValueError) as caught:
        mx.assign_to_medoids(r, [[5.0, 2.5, 1, 1]])
    assert caught.value.identifier == "mexcluster:assign_to_medoids:unknownLevel"
    assert str(caught.value) == (
        "assign_to_medoids: variable 1 is ordinal and XNEW holds 2.5, which the clustered data do not: its rank among "
        "them is undefined. Give one of the values clustered."
    )


ODD_MATRIX = [[2, 3], [1, 2]]
ODD_VALUES = [None, "3", 3 + 1j, ODD_MATRIX, [], np.array([2.0, np.nan]), True, [2.5], {}, object(), float("inf"), -1, 2**70]


@pytest.mark.parametrize(
    "call",
    [
        lambda v: mx.medoid_clustering(X6, v),
        lambda v: mx.medoid_clustering(X6, 2, start=v),
        lambda v: mx.sampled_medoid_clustering(X6, v),
        lambda v: mx.sampled_medoid_clustering(X6, 2, samples=v, sample_size=3),
        lambda v: mx.sampled_medoid_clustering(X6, 2, seed=v),
        lambda v: mx.silhouette_widths(X6, v),
        lambda v: mx.assign_to_medoids(mx.medoid_clustering(X6, 2), [[1, 2, 3]] if v is ODD_MATRIX else v),
    ],
)
def test_odd_arguments_are_refused_in_the_layer_s_words(call):
    for value in ODD_VALUES:
        try:
            call(value)
        except (ValueError, TypeError) as error:
            assert error.identifier.startswith("mexcluster:"), (value, error)
        else:
            raise AssertionError(f"{value!r} was taken")


@pytest.mark.parametrize(
    "call",
    [
        lambda X, t: mx.medoid_clustering(X, [3, 4], threads=t).candidates[1].silhouette,
        lambda X, t: mx.sampled_medoid_clustering(X, 3, sample_size=50, threads=t).dissimilarity_to_medoid,
        lambda X, t: mx.assign_to_medoids(mx.medoid_clustering(X, 3), X + 0.01, threads=t).distance,
        lambda X, t: mx.hierarchical_clustering(X, "ward", threads=t).height,
        lambda X, t: mx.fuzzy_clustering(X, 3, exponent=1.5, threads=t).membership,
    ],
)
def test_thread_counts_give_the_same_bits(iris, call):
    np.testing.assert_array_equal(call(iris, 1), call(iris, 4))


@pytest.fixture(scope="module")
def octave_paths():
    script = "\n".join([
        iris_octave(), MIXED_OCTAVE,
        "d3 = mexcluster.medoid_clustering(X, 3, 'Path', 'data', 'Distance', 'manhattan', 'Standardize', 'range');",
        "d1 = mexcluster.medoid_clustering(X, 1, 'Path', 'data');",
        "dn = mexcluster.medoid_clustering(X(1:7, :), 7, 'Path', 'data');",
        f"dm = mexcluster.medoid_clustering(M, 4, 'Types', {MIXED_TYPES}, 'Path', 'data');",
        "labels = mod((1:150)', 5);",
        "ds = mexcluster.silhouette_widths(X, labels, 'Path', 'data', 'Distance', 'cityblock');",
    ])
    return run_octave(script, ["d3", "d1", "dn", "dm", "ds", "labels"])


def test_the_path_from_the_data_is_octave_s_and_the_packed_path_s(iris, octave_paths):
    cases = [
        ("d3", iris, 3, {"distance": "manhattan", "standardize": "range"}),
        ("d1", iris, 1, {}),
        ("dn", iris[:7], 7, {}),
        ("dm", mixed_data(iris), 4, {"types": ["numeric", "nominal", "asymmetric", "numeric"]}),
    ]
    for key, X, k, keywords in cases:
        from_data = mx.medoid_clustering(X, k, path="data", **keywords)
        assert from_data.path == "data" == octave_paths[key].path
        assert_same_medoids(from_data, octave_paths[key])
        packed = mx.medoid_clustering(X, k, path="packed", **keywords)
        assert packed.path == "packed"
        assert_same_medoids(packed, octave_paths[key])
    s = mx.silhouette_widths(iris, octave_paths["labels"], path="data", distance="cityblock")
    assert s.path == "data"
    np.testing.assert_array_equal(s.silhouette, octave_paths["ds"].silhouette)
    np.testing.assert_array_equal(s.neighbor, octave_paths["ds"].neighbor)
    assert s.average_silhouette == octave_paths["ds"].average_silhouette


def test_the_automatic_path_of_small_data_is_packed(iris):
    assert mx.medoid_clustering(iris, 2).path == "packed"
    assert mx.silhouette_widths(iris, np.arange(150) % 2).path == "packed"


@pytest.mark.parametrize(
    "call,text",
    [
        (lambda: mx.medoid_clustering(X6, 2, path="fast"), "medoid_clustering: 'Path' must be 'auto', 'packed' or 'data'; got 'fast'."),
        (lambda: mx.medoid_clustering(dissimilarities=[1.0, 2, 3], k=2, path="data"),
         "medoid_clustering: 'Path', 'data' computes the dissimilarities from a data matrix; dissimilarities were given."),
        (lambda: mx.medoid_clustering(X6, 2, path="data", distance="cosine"),
         "medoid_clustering: 'Path', 'data' is not available here: 'cosine' distances are not computed from the data "
         "(Euclidean and Manhattan are)."),
        (lambda: mx.medoid_clustering(X6, 2, path="data", start=[0, 3]),
         "medoid_clustering: 'Path', 'data' is not available here: 'Start' with medoids needs all pairs (BUILD's start "
         "runs from the data)."),
        (lambda: mx.medoid_clustering(X6, 2, path="data", types="numeric", weights=[1, 2]),
         "medoid_clustering: 'Path', 'data' is not available here: Gower's weighted form needs all pairs (weights of 1 "
         "run from the data)."),
    ],
)
def test_paths_that_cannot_run_are_refused(call, text):
    with pytest.raises((ValueError, TypeError)) as caught:
        call()
    assert caught.value.identifier == "mexcluster:medoid_clustering:badPath"
    assert str(caught.value) == text


TIED_OCTAVE = "[I, J] = ndgrid((1:40)', 1:3); T = mod(I .* I .* (J + 1) + 7 * J, 4);"


def tied_data():
    """Forty objects of three variables in 0..3: most dissimilarities tie."""
    i, j = np.meshgrid(np.arange(1, 41), np.arange(1, 4), indexing="ij")
    return ((i * i * (j + 1) + 7 * j) % 4).astype(float)


def test_tied_data_give_octave_s_medoids(octave_tied):
    ours = mx.medoid_clustering(tied_data(), [2, 3, 4, 5, 6])
    assert ours.best_k == octave_tied["m"].best_k
    for mine, other in zip(ours.candidates, octave_tied["m"].candidates):
        assert_same_medoids(mine, other)
    manhattan = mx.medoid_clustering(tied_data(), 4, distance="manhattan")
    assert_same_medoids(manhattan, octave_tied["m1"])


@pytest.fixture(scope="module")
def octave_tied():
    script = TIED_OCTAVE + (
        " m = mexcluster.medoid_clustering(T, 2:6);"
        " m1 = mexcluster.medoid_clustering(T, 4, 'Distance', 'manhattan');"
    )
    return run_octave(script, ["m", "m1"])


def test_option_refusals_are_the_octave_layer_s():
    X = np.array([[0.0, 0], [0, 1], [5, 5], [5, 6], [9, 0]])
    cases = [
        (lambda: mx.medoid_clustering(X, 2, path="fast"), "mexcluster.medoid_clustering(X, 2, 'Path', 'fast')"),
        (lambda: mx.sampled_medoid_clustering(X, 2, samples=0),
         "mexcluster.sampled_medoid_clustering(X, 2, 'Samples', 0)"),
        (lambda: mx.sampled_medoid_clustering(X, 2, sample_size=0),
         "mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 0)"),
        (lambda: mx.sampled_medoid_clustering(X, 2, seed=0.5),
         "mexcluster.sampled_medoid_clustering(X, 2, 'Seed', 0.5)"),
        (lambda: mx.sampled_medoid_clustering(X, 2, types=["numeric", "numeric"], distance="manhattan"),
         "mexcluster.sampled_medoid_clustering(X, 2, 'Types', {'numeric', 'numeric'}, 'Distance', 'manhattan')"),
        (lambda: mx.silhouette_widths(X, [0, 0, 1, 1, 1], path="fast"),
         "mexcluster.silhouette_widths(X, [1 1 2 2 2], 'Path', 'fast')"),
    ]
    assert_octave_refusals(cases, "X = [0 0; 0 1; 5 5; 5 6; 9 0];")
