# SPDX-License-Identifier: BSD-3-Clause
"""The scikit-learn estimators: scikit-learn's own estimator checks, the
layer's results bit for bit, pipelines and clones, and scikit-learn's
agglomerative clustering as a peer."""

from __future__ import annotations

import numpy as np
import pytest
from sklearn.base import clone
from sklearn.cluster import AgglomerativeClustering
from sklearn.metrics import adjusted_rand_score
from sklearn.pipeline import Pipeline, make_pipeline
from sklearn.preprocessing import StandardScaler
from sklearn.utils.estimator_checks import check_estimator

import mexcluster
from mexcluster.sklearn import FuzzyClustering, HierarchicalClustering, MedoidClustering

def tied_data(seed: int, n: int = 60) -> np.ndarray:
    """Points on a coarse grid in three groups: many tied dissimilarities."""
    rng = np.random.default_rng(seed)
    return np.round(3 * rng.random((n, 2))) + 5 * rng.integers(0, 3, n)[:, None]


@pytest.mark.parametrize("estimator", [
    MedoidClustering(), MedoidClustering(distance="manhattan", standardize="zscore"),
    HierarchicalClustering(), HierarchicalClustering(linkage="divisive"),
    FuzzyClustering(),
], ids=repr)
def test_scikit_learn_estimator_checks(estimator):
    check_estimator(estimator)


@pytest.mark.parametrize("distance, standardize", [("euclidean", "none"), ("manhattan", "none"),
                                                   ("euclidean", "zscore"), ("manhattan", "robust")])
def test_medoid_estimator_is_the_layer_result(distance, standardize):
    X = tied_data(1)
    model = MedoidClustering(4, distance=distance, standardize=standardize).fit(X)
    r = mexcluster.medoid_clustering(X, 4, distance=distance, standardize=standardize)
    np.testing.assert_array_equal(model.labels_, r.clustering)
    np.testing.assert_array_equal(model.medoid_indices_, r.medoids)
    np.testing.assert_array_equal(model.cluster_centers_, X[r.medoids])
    # New objects: the nearest medoid and its dissimilarity as
    # assign_to_medoids gives them, bit for bit; the fitted data give their
    # clustering back (ties included).
    new = np.vstack([X, tied_data(2, 30) + 0.5])
    a = mexcluster.assign_to_medoids(r, new)
    np.testing.assert_array_equal(model.predict(new), a.clustering)
    np.testing.assert_array_equal(model.predict(X), model.labels_)
    distances = model.transform(new)
    assert distances.shape == (90, 4)
    np.testing.assert_array_equal(distances[np.arange(90), a.clustering.astype(int)], a.distance)
    assert np.all(distances >= a.distance[:, None])
    assert model.inertia_ == pytest.approx(r.objective_swap * 60, rel=1e-12)


def test_medoid_estimator_swaps_from_given_medoids():
    X = tied_data(9)
    default = MedoidClustering(3).fit(X)
    again = MedoidClustering(3, start=default.medoid_indices_).fit(X)
    np.testing.assert_array_equal(again.labels_, default.labels_)
    assert again.inertia_ == default.inertia_
    started = MedoidClustering(3, start=[0, 1, 2]).fit(X)
    r = mexcluster.medoid_clustering(X, 3, start=[0, 1, 2])
    np.testing.assert_array_equal(started.medoid_indices_, r.medoids)
    assert started.result_.objective_build == r.objective_build != default.result_.objective_build


def test_medoid_estimator_on_precomputed_dissimilarities():
    X = tied_data(3)
    D = mexcluster.convert_dissimilarities(mexcluster.pairwise_dissimilarities(X), "condensed", "square")
    on_data = MedoidClustering(3).fit(X)
    model = MedoidClustering(3, distance="precomputed").fit(D)
    np.testing.assert_array_equal(model.labels_, on_data.labels_)
    np.testing.assert_array_equal(model.medoid_indices_, on_data.medoid_indices_)
    assert model.inertia_ == on_data.inertia_
    np.testing.assert_array_equal(model.predict(D), model.labels_)
    np.testing.assert_array_equal(model.transform(D), on_data.transform(X))
    with pytest.raises(ValueError, match="square"):
        MedoidClustering(3, distance="precomputed").fit(X)


def test_medoid_estimator_in_a_pipeline_and_cloned(iris):
    X = iris
    pipeline = make_pipeline(StandardScaler(), MedoidClustering(3))
    labels = pipeline.fit_predict(X)
    scaled = StandardScaler().fit_transform(X)
    np.testing.assert_array_equal(labels, mexcluster.medoid_clustering(scaled, 3).clustering)
    np.testing.assert_array_equal(pipeline.predict(X), labels)
    copy = clone(pipeline)
    assert copy.get_params()["medoidclustering__n_clusters"] == 3 and not hasattr(copy[-1], "labels_")
    np.testing.assert_array_equal(copy.fit_predict(X), labels)
    searched = Pipeline([("model", MedoidClustering())]).set_params(model__n_clusters=2)
    assert searched.fit(X)[-1].medoid_indices_.size == 2


@pytest.mark.parametrize("linkage", ["average", "single", "complete", "ward", "weighted", "divisive"])
def test_hierarchical_estimator_is_the_layer_result(linkage):
    X = tied_data(4)
    model = HierarchicalClustering(5, linkage=linkage).fit(X)
    t = mexcluster.hierarchical_clustering(X, linkage)
    np.testing.assert_array_equal(model.labels_, mexcluster.cut_tree(t, 5))
    np.testing.assert_array_equal(model.children_, t.merge)
    np.testing.assert_array_equal(model.distances_, t.height)
    assert model.n_clusters_ == 5 and model.n_leaves_ == 60
    height = float(np.median(t.height))
    cut = HierarchicalClustering(None, linkage=linkage, distance_threshold=height).fit(X)
    np.testing.assert_array_equal(cut.labels_, mexcluster.cut_tree(t, height=height))
    assert cut.n_clusters_ == np.count_nonzero(t.height >= height) + 1


@pytest.mark.parametrize("linkage", ["average", "single", "complete", "ward"])
def test_hierarchical_estimator_agrees_with_agglomerative_clustering(linkage):
    # Data without ties: one tree, whichever way the ties would be broken.
    X = np.random.default_rng(8).normal(size=(80, 3))
    model = HierarchicalClustering(4, linkage=linkage).fit(X)
    peer = AgglomerativeClustering(4, linkage=linkage, compute_distances=True).fit(X)
    assert adjusted_rand_score(model.labels_, peer.labels_) == 1
    np.testing.assert_allclose(np.sort(model.distances_), np.sort(peer.distances_), rtol=1e-10)
    threshold = float(np.sort(peer.distances_)[-3:-1].mean())     # the two highest merges undone
    by_height = HierarchicalClustering(None, linkage=linkage, distance_threshold=threshold).fit(X)
    peer = AgglomerativeClustering(None, linkage=linkage, distance_threshold=threshold).fit(X)
    assert by_height.n_clusters_ == peer.n_clusters_ == 3
    assert adjusted_rand_score(by_height.labels_, peer.labels_) == 1


def test_thread_counts_give_the_same_results():
    X = tied_data(10, 200)
    for estimator, fitted in ((MedoidClustering(4), "medoid_indices_"), (HierarchicalClustering(6), "children_"),
                              (FuzzyClustering(3), "membership_")):
        one = clone(estimator).set_params(threads=1).fit(X)
        four = clone(estimator).set_params(threads=4).fit(X)
        np.testing.assert_array_equal(getattr(one, fitted), getattr(four, fitted))
        np.testing.assert_array_equal(one.labels_, four.labels_)


def test_hierarchical_estimator_needs_exactly_one_cut():
    X = tied_data(5)
    for n_clusters, threshold in ((2, 1.0), (None, None)):
        with pytest.raises(ValueError, match="Exactly one of n_clusters and distance_threshold"):
            HierarchicalClustering(n_clusters, distance_threshold=threshold).fit(X)


def test_fuzzy_estimator_is_the_layer_result():
    X = tied_data(6)
    for exponent in (2.0, 1.5):
        model = FuzzyClustering(3, exponent=exponent, standardize="range").fit(X)
        f = mexcluster.fuzzy_clustering(X, 3, exponent=exponent, standardize="range")
        np.testing.assert_array_equal(model.membership_, f.membership)
        np.testing.assert_array_equal(model.labels_, f.clustering)
        assert model.n_iter_ == f.sweeps and model.converged_ == f.converged
        memberships = clone(model).fit_predict_proba(X)
        np.testing.assert_array_equal(memberships, f.membership)
        np.testing.assert_allclose(memberships.sum(axis=1), 1, rtol=1e-12)


def test_layer_refusals_reach_the_caller():
    X = tied_data(7, 10)
    with pytest.raises(ValueError) as caught:
        MedoidClustering(11).fit(X)
    assert caught.value.identifier.startswith("mexcluster:medoid_clustering:")
    with pytest.raises(ValueError) as caught:
        HierarchicalClustering(linkage="centroid").fit(X)
    assert caught.value.identifier == "mexcluster:hierarchical_clustering:badMethod"
