"""scikit-learn estimators over the library's clustering functions.

Three estimators wrap the layer's functions so that they fit into
scikit-learn's machinery (``Pipeline``, ``clone``, grid searches):

- :class:`MedoidClustering`, partitioning around medoids
  (:func:`mexcluster.medoid_clustering`), with ``predict`` assigning new
  objects to the nearest medoid and ``transform`` giving their
  dissimilarities to every medoid;
- :class:`HierarchicalClustering`, the five linkages and divisive analysis
  (:func:`mexcluster.hierarchical_clustering`), with the attributes that
  ``sklearn.cluster.AgglomerativeClustering`` has;
- :class:`FuzzyClustering`, fuzzy partitions
  (:func:`mexcluster.fuzzy_clustering`), with the memberships.

Each estimator keeps the layer's whole result in ``result_``, so that
every number the layer gives stays at hand; labels, medoid indices and
children are the result's own (0-based) numbers. scikit-learn is imported
here only.
"""

from __future__ import annotations

import math
from typing import Any

import numpy as np
from sklearn.base import BaseEstimator, ClusterMixin, TransformerMixin
from sklearn.utils.validation import check_is_fitted

from . import fuzzy as _fuzzy
from . import hierarchy as _hierarchy
from . import medoids as _medoids

__all__ = ["MedoidClustering", "HierarchicalClustering", "FuzzyClustering"]

_PRECOMPUTED = "precomputed"


def _is_precomputed(distance: Any) -> bool:
    return isinstance(distance, str) and distance.lower() == _PRECOMPUTED


def _layer_inputs(estimator: BaseEstimator) -> dict[str, Any]:
    """The layer options of an estimator's dissimilarities."""
    if _is_precomputed(estimator.distance):
        return {}
    return {"distance": estimator.distance, "standardize": estimator.standardize}


def _fit_data(estimator: BaseEstimator, X: Any) -> np.ndarray:
    """X checked as scikit-learn checks it (finite, at least two objects),
    as float64; with ``distance='precomputed'`` a square matrix."""
    X = estimator._validate_data(X, dtype=np.float64, ensure_min_samples=2)
    if _is_precomputed(estimator.distance) and X.shape[0] != X.shape[1]:
        raise ValueError(
            "With distance='precomputed' X must be a square matrix of "
            f"dissimilarities; got shape {X.shape}."
        )
    return X


def _cluster(function: Any, estimator: BaseEstimator, X: np.ndarray, *args: Any, **options: Any) -> Any:
    """The layer function on the data, or on the square matrix of
    dissimilarities with ``distance='precomputed'``."""
    options["threads"] = estimator.threads
    if _is_precomputed(estimator.distance):
        return function(None, *args, dissimilarities=X, **options)
    return function(X, *args, **_layer_inputs(estimator), **options)


class MedoidClustering(ClusterMixin, TransformerMixin, BaseEstimator):
    """Partitioning around medoids (BUILD and SWAP) as a scikit-learn estimator.

    Parameters
    ----------
    n_clusters : int, default=8
        The number of clusters K.
    distance : str, default='euclidean'
        The distance between objects: any distance of
        :func:`mexcluster.pairwise_distances`, or ``'precomputed'`` for a
        square matrix of dissimilarities passed as X. ``predict`` and
        ``transform`` measure new objects as
        :func:`mexcluster.assign_to_medoids` does (with ``'precomputed'``:
        X holds the new objects' dissimilarities to the fitted objects, one
        column each).
    standardize : str or bool, default='none'
        ``'zscore'`` (or True), ``'range'``, ``'robust'`` or ``'none'``
        (or False): each column standardised before the distances; new
        objects are put on the same scale.
    start : 'build' or array of int, default='build'
        SWAP's starting medoids: BUILD's, or K distinct object indices.
    threads : int, default=0
        The thread count of the routines (0: the rule of MEXCLUSTER_THREADS);
        the result does not depend on it.

    Attributes
    ----------
    labels_ : ndarray of shape (n_samples,)
        The cluster of every object, 0-based, numbered in the order of
        their lowest-numbered object.
    medoid_indices_ : ndarray of shape (n_clusters,)
        The object index of each cluster's medoid.
    cluster_centers_ : ndarray of shape (n_clusters, n_features)
        The medoids' rows of X as given (empty with ``'precomputed'``).
    inertia_ : float
        The sum of the objects' dissimilarities to their medoid (correctly
        rounded: ``math.fsum`` of the dissimilarities).
    result_ : the result of :func:`mexcluster.medoid_clustering`.
    n_features_in_ : int
    feature_names_in_ : ndarray of str, when X had column names.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster.sklearn import MedoidClustering
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> model = MedoidClustering(n_clusters=2).fit(X)
    >>> model.labels_.tolist(), model.medoid_indices_.tolist()
    ([0, 0, 0, 1, 1, 1], [0, 3])
    >>> model.predict([[9, 9], [1, 1]]).tolist()
    [1, 0]
    """

    def __init__(self, n_clusters: int = 8, *, distance: str = "euclidean", standardize: Any = "none",
                 start: Any = "build", threads: int = 0):
        self.n_clusters = n_clusters
        self.distance = distance
        self.standardize = standardize
        self.start = start
        self.threads = threads

    def fit(self, X: Any, y: Any = None) -> "MedoidClustering":
        """Cluster the objects in the rows of X (y is ignored)."""
        X = _fit_data(self, X)
        result = _cluster(_medoids.medoid_clustering, self, X, self.n_clusters, start=self.start)
        self.result_ = result
        self.labels_ = np.asarray(result.clustering, dtype=np.intp)
        self.medoid_indices_ = np.asarray(result.medoids, dtype=np.intp)
        if _is_precomputed(self.distance):
            self.cluster_centers_ = np.empty((len(self.medoid_indices_), 0))
            nearest = X[np.arange(X.shape[0]), self.medoid_indices_[self.labels_]]
        else:
            self.cluster_centers_ = X[self.medoid_indices_].copy()
            nearest = _medoids.assign_to_medoids(result, X).distance
        self.inertia_ = math.fsum(np.asarray(nearest, dtype=np.float64).tolist())
        return self

    def _new_objects(self, X: Any) -> np.ndarray:
        check_is_fitted(self)
        X = self._validate_data(X, dtype=np.float64, reset=False)
        if _is_precomputed(self.distance) and X.shape[1] != len(self.labels_):
            raise ValueError(
                f"With distance='precomputed' X must hold the dissimilarities to the {len(self.labels_)} "
                f"fitted objects, one column each; it has {X.shape[1]} columns."
            )
        return X

    def predict(self, X: Any) -> np.ndarray:
        """The cluster of the nearest medoid for each row of X.

        A row equally near two medoids goes to the medoid with the lower
        object index, the rule by which the fitted objects were assigned,
        so ``predict`` of the fitted data gives ``labels_`` back.
        """
        X = self._new_objects(X)
        if _is_precomputed(self.distance):
            order = np.argsort(self.medoid_indices_, kind="stable")
            nearest = np.argmin(X[:, self.medoid_indices_[order]], axis=1)
            return self.labels_[self.medoid_indices_[order]][nearest]
        clustering = _medoids.assign_to_medoids(self.result_, X).clustering
        return np.asarray(clustering, dtype=np.intp)

    def transform(self, X: Any) -> np.ndarray:
        """The dissimilarity of each row of X to each cluster's medoid.

        Column j is cluster j; each value is the one
        :func:`mexcluster.assign_to_medoids` gives for the same row and
        medoid, bit for bit.
        """
        X = self._new_objects(X)
        if _is_precomputed(self.distance):
            return X[:, self.medoid_indices_].copy()
        return _medoids.medoid_dissimilarities(self.result_, X)

    def fit_transform(self, X: Any, y: Any = None) -> np.ndarray:
        """Fit, then the fitted objects' dissimilarities to the medoids."""
        return self.fit(X).transform(X)

    def _more_tags(self) -> dict[str, Any]:
        return {"pairwise": _is_precomputed(self.distance)}


class HierarchicalClustering(ClusterMixin, BaseEstimator):
    """Agglomerative hierarchies and divisive analysis as a scikit-learn estimator.

    Parameters
    ----------
    n_clusters : int or None, default=2
        The number of clusters the tree is cut into
        (:func:`mexcluster.cut_tree`); None with ``distance_threshold``.
    linkage : str, default='average'
        ``'average'``, ``'single'``, ``'complete'``, ``'ward'``,
        ``'weighted'`` or ``'divisive'``.
    distance : str, default='euclidean'
        Any distance of :func:`mexcluster.pairwise_distances`, or
        ``'precomputed'`` for a square matrix of dissimilarities as X.
    standardize : str or bool, default='none'
        As for :class:`MedoidClustering`.
    distance_threshold : float or None, default=None
        Cut at this height instead: every merge below it is made, one at
        exactly it is not (as ``AgglomerativeClustering`` has it). Exactly
        one of ``n_clusters`` and ``distance_threshold`` is given.
    threads : int, default=0
        The thread count of the routines (0: the rule of MEXCLUSTER_THREADS);
        the result does not depend on it.

    Attributes
    ----------
    labels_ : ndarray of shape (n_samples,)
        The clusters of the cut, 0-based, numbered in the order of their
        lowest-numbered object.
    n_clusters_ : int
    children_ : ndarray of shape (n_samples - 1, 2)
        Row s holds the two nodes merged at step s: an object index below
        n_samples, or n_samples + t for the node made at step t (as
        ``AgglomerativeClustering`` and scipy's linkage matrix number them).
    distances_ : ndarray of shape (n_samples - 1,)
        The height of each merge step (always computed).
    n_leaves_ : int
    n_connected_components_ : int
        Always 1: every pair of objects has a dissimilarity.
    result_ : the result of :func:`mexcluster.hierarchical_clustering`.

    Examples
    --------
    >>> from mexcluster.sklearn import HierarchicalClustering
    >>> X = [[0, 0], [0, 1], [5, 5], [5, 6], [12, 0]]
    >>> model = HierarchicalClustering(n_clusters=3, linkage="single").fit(X)
    >>> model.labels_.tolist()
    [0, 0, 1, 1, 2]
    >>> model.children_.tolist()
    [[2, 3], [0, 1], [6, 5], [7, 4]]
    """

    def __init__(self, n_clusters: int | None = 2, *, linkage: str = "average", distance: str = "euclidean",
                 standardize: Any = "none", distance_threshold: float | None = None, threads: int = 0):
        self.n_clusters = n_clusters
        self.linkage = linkage
        self.distance = distance
        self.standardize = standardize
        self.distance_threshold = distance_threshold
        self.threads = threads

    def fit(self, X: Any, y: Any = None) -> "HierarchicalClustering":
        """Build the hierarchy of the rows of X and cut it (y is ignored)."""
        if (self.n_clusters is None) == (self.distance_threshold is None):
            raise ValueError(
                "Exactly one of n_clusters and distance_threshold has to be set, and the other needs to be None."
            )
        X = _fit_data(self, X)
        tree = _cluster(_hierarchy.hierarchical_clustering, self, X, self.linkage)
        if self.distance_threshold is None:
            clustering = _hierarchy.cut_tree(tree, self.n_clusters)
        else:
            clustering = _hierarchy.cut_tree(tree, height=self.distance_threshold)
        self.result_ = tree
        self.labels_ = np.asarray(clustering, dtype=np.intp)
        self.n_clusters_ = int(self.labels_.max()) + 1
        self.children_ = np.array(tree.merge, dtype=np.intp)
        self.distances_ = np.array(tree.height, dtype=np.float64)
        self.n_leaves_ = X.shape[0]
        self.n_connected_components_ = 1
        return self

    def fit_predict(self, X: Any, y: Any = None) -> np.ndarray:
        """Fit, then the clusters of the cut."""
        return self.fit(X).labels_

    def _more_tags(self) -> dict[str, Any]:
        return {"pairwise": _is_precomputed(self.distance)}


class FuzzyClustering(ClusterMixin, BaseEstimator):
    """Fuzzy partitions (every object a membership in every cluster) as a scikit-learn estimator.

    The memberships are defined jointly for the clustered objects, so the
    estimator has no ``predict`` for new objects (as
    ``AgglomerativeClustering`` has none); :meth:`fit_predict_proba` gives
    the fitted memberships in ``predict_proba``'s shape.

    Parameters
    ----------
    n_clusters : int, default=2
        The number of fuzzy clusters K.
    distance : str, default='euclidean'
        Any distance of :func:`mexcluster.pairwise_distances`, or
        ``'precomputed'`` for a square matrix of dissimilarities as X.
    standardize : str or bool, default='none'
        As for :class:`MedoidClustering`.
    exponent : float, default=2.0
        The membership exponent r > 1.
    threads : int, default=0
        The thread count of the routines (0: the rule of MEXCLUSTER_THREADS);
        the result does not depend on it.

    Attributes
    ----------
    membership_ : ndarray of shape (n_samples, n_clusters)
        Each object's memberships, summing to 1; column j belongs to crisp
        cluster j, the columns that are no object's largest follow.
    labels_ : ndarray of shape (n_samples,)
        The crisp clustering (largest membership), 0-based.
    n_iter_ : int
        The sweeps of the iteration.
    converged_ : bool
    result_ : the result of :func:`mexcluster.fuzzy_clustering`.

    Examples
    --------
    >>> import numpy as np
    >>> from mexcluster.sklearn import FuzzyClustering
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10]])
    >>> model = FuzzyClustering(n_clusters=2).fit(X)
    >>> model.labels_.tolist()
    [0, 0, 0, 1, 1, 1]
    >>> bool(np.allclose(model.membership_.sum(axis=1), 1))
    True
    """

    def __init__(self, n_clusters: int = 2, *, distance: str = "euclidean", standardize: Any = "none",
                 exponent: float = 2.0, threads: int = 0):
        self.n_clusters = n_clusters
        self.distance = distance
        self.standardize = standardize
        self.exponent = exponent
        self.threads = threads

    def fit(self, X: Any, y: Any = None) -> "FuzzyClustering":
        """Find the fuzzy partition of the rows of X (y is ignored)."""
        X = _fit_data(self, X)
        result = _cluster(_fuzzy.fuzzy_clustering, self, X, self.n_clusters, exponent=self.exponent)
        self.result_ = result
        self.membership_ = np.asarray(result.membership, dtype=np.float64)
        self.labels_ = np.asarray(result.clustering, dtype=np.intp)
        self.n_iter_ = int(result.sweeps)
        self.converged_ = bool(result.converged)
        return self

    def fit_predict(self, X: Any, y: Any = None) -> np.ndarray:
        """Fit, then the crisp clustering."""
        return self.fit(X).labels_

    def fit_predict_proba(self, X: Any, y: Any = None) -> np.ndarray:
        """Fit, then the memberships: one row per object, one column per
        cluster, each row summing to 1."""
        return self.fit(X).membership_

    def _more_tags(self) -> dict[str, Any]:
        return {"pairwise": _is_precomputed(self.distance)}
