"""Hierarchies against the Octave layer bit for bit, the linkage matrix in
scipy's hands, cuts, cophenetic values and the optimal leaf order."""

import numpy as np
import pytest
import scipy.cluster.hierarchy as sch
from scipy.spatial.distance import pdist

import mexcluster as mx
from layer_octave import assert_octave_refusals, iris_numpy, iris_octave, run_octave

METHODS = ["average", "single", "complete", "ward", "weighted", "divisive"]


def python_merge_of(octave_merge, n):
    """Octave's merge list (-j object j, t step t) in the 0-based numbering."""
    m = np.asarray(octave_merge, dtype=np.int64)
    return np.where(m < 0, -m - 1, m - 1 + n)


@pytest.fixture(scope="module")
def octave_trees():
    lines = [iris_octave(), "Xr = round(X);"]
    for method in METHODS:
        lines.append(f"t_{method} = mexcluster.hierarchical_clustering(X, '{method}');")
    lines += [
        "t_man = mexcluster.hierarchical_clustering(Xr, 'complete', 'Distance', 'manhattan');",
        "t_z = mexcluster.hierarchical_clustering(X, 'ward', 'Standardize', 'zscore');",
        "o_avg = mexcluster.optimal_leaf_order(t_average, X);",
        "o_man = mexcluster.optimal_leaf_order(t_man, Xr, 'Distance', 'manhattan');",
        "[c_avg, d_avg] = mexcluster.cophenetic_correlation(t_average, X);",
        "c_div = mexcluster.cophenetic_correlation(t_divisive, X);",
        "[c_z, d_z, s_cz] = mexcluster.cophenetic_correlation(t_z, X, 'Standardize', 'zscore');",
        "[o_r, s_or] = mexcluster.optimal_leaf_order(t_z, X, 'Standardize', 'robust');",
        "cut_k = [mexcluster.cut_tree(t_average, 4), mexcluster.cut_tree(t_man, 7), mexcluster.cut_tree(t_single, 1)];",
        "cut_h = [mexcluster.cut_tree(t_average, 'height', 1.5), mexcluster.cut_tree(t_man, 'cutoff', 4), "
        "mexcluster.cut_tree(t_divisive, 'height', 2)];",
    ]
    names = [f"t_{m}" for m in METHODS] + ["t_man", "t_z", "o_avg", "o_man", "c_avg", "d_avg", "c_div", "c_z", "d_z", "s_cz", "o_r", "s_or", "cut_k", "cut_h"]
    return run_octave("\n".join(lines), names)


@pytest.fixture(scope="module")
def iris():
    return iris_numpy()


def python_trees(X):
    trees = {m: mx.hierarchical_clustering(X, m) for m in METHODS}
    trees["man"] = mx.hierarchical_clustering(np.floor(X + 0.5), "complete", distance="manhattan")
    trees["z"] = mx.hierarchical_clustering(X, "ward", standardize="zscore")
    return trees


@pytest.fixture(scope="module")
def trees(iris):
    return python_trees(iris)


def assert_same_tree(ours, theirs, n):
    np.testing.assert_array_equal(ours.order, np.asarray(theirs.order) - 1)
    np.testing.assert_array_equal(ours.merge, python_merge_of(theirs.merge, n))
    np.testing.assert_array_equal(ours.height, theirs.height)
    np.testing.assert_array_equal(ours.banner, theirs.banner)
    assert ours.coefficient == theirs.coefficient
    assert ours.coefficient_name == theirs.coefficient_name
    assert ours.method == theirs.method


@pytest.mark.parametrize("name", METHODS + ["man", "z"])
def test_every_field_is_octave_s(trees, octave_trees, name):
    assert_same_tree(trees[name], octave_trees[f"t_{name}"], 150)


def test_standardization_is_recorded(trees, octave_trees, iris):
    s = trees["z"].standardization
    assert s.method == "zscore"
    np.testing.assert_array_equal(s.centre, octave_trees["t_z"].standardization.centre)
    np.testing.assert_array_equal(s.scale, octave_trees["t_z"].standardization.scale)


@pytest.mark.parametrize("name", METHODS + ["man"])
def test_scipy_takes_the_linkage_matrix(trees, name):
    t = trees[name]
    Z = mx.linkage_matrix(t)
    assert Z.shape == (149, 4)
    assert sch.is_valid_linkage(Z, throw=True)
    np.testing.assert_allclose(sch.cophenet(Z), mx.cophenetic_dissimilarities(t), rtol=0, atol=1e-12)
    leaves = sch.dendrogram(Z, no_plot=True)["leaves"]
    assert sorted(leaves) == list(range(150))
    # fcluster's partition into k clusters is cut_tree's wherever the cut
    # height separates the steps (no tie at the cut).
    for k in (2, 5, 9):
        if not t.height[150 - k - 1] < t.height[150 - k]:
            continue
        fc = sch.fcluster(Z, k, criterion="maxclust")
        ours = mx.cut_tree(t, k)
        assert len(set(zip(fc, ours))) == k == len(set(fc))


@pytest.mark.parametrize("method", ["single", "complete", "average", "weighted", "ward"])
def test_merges_and_heights_are_scipy_s_on_data_without_ties(iris, method):
    # Iris moved by tiny amounts has no tied dissimilarities, so scipy makes
    # the same merges; its Ward works on the same unsquared distances.
    X = iris + np.random.default_rng(5).uniform(-1e-3, 1e-3, iris.shape)
    ours = mx.linkage_matrix(mx.hierarchical_clustering(X, method))
    Z = sch.linkage(pdist(X), method)
    np.testing.assert_array_equal(ours[:, [0, 1, 3]], Z[:, [0, 1, 3]])
    np.testing.assert_allclose(ours[:, 2], Z[:, 2], rtol=1e-12, atol=0)


def test_cuts_are_octave_s(trees, octave_trees):
    got = np.column_stack([mx.cut_tree(trees["average"], 4), mx.cut_tree(trees["man"], maxclust=7), mx.cut_tree(trees["single"], 1)])
    np.testing.assert_array_equal(got, octave_trees["cut_k"] - 1)
    got = np.column_stack(
        [
            mx.cut_tree(trees["average"], height=1.5),
            mx.cut_tree(trees["man"], cutoff=4),
            mx.cut_tree(trees["divisive"], height=2),
        ]
    )
    np.testing.assert_array_equal(got, octave_trees["cut_h"] - 1)


def test_cut_by_height_leaves_a_step_at_the_height_unmade():
    X = np.array([[0.0], [1.0], [3.0], [10.0]])
    t = mx.hierarchical_clustering(X, "single")
    assert mx.cut_tree(t, height=1.0).tolist() == [0, 1, 2, 3]
    assert mx.cut_tree(t, height=1.5).tolist() == [0, 0, 1, 2]
    assert mx.cut_tree(t, height=100).tolist() == [0, 0, 0, 0]


def test_cophenetic_correlation_is_octave_s_and_scipy_s(iris, trees, octave_trees):
    c, d = mx.cophenetic_correlation(trees["average"], iris)
    assert c == octave_trees["c_avg"]
    np.testing.assert_array_equal(d, octave_trees["d_avg"])
    c_scipy, d_scipy = sch.cophenet(mx.linkage_matrix(trees["average"]), pdist(iris))
    assert abs(c - c_scipy) <= 1e-12
    np.testing.assert_allclose(d, d_scipy, rtol=0, atol=1e-12)
    assert mx.cophenetic_correlation(trees["divisive"], dissimilarities=pdist(iris))[0] == octave_trees["c_div"]


def assert_same_standardization(ours, theirs):
    assert ours.method == theirs.method
    np.testing.assert_array_equal(ours.centre, np.asarray(theirs.centre).reshape(-1))
    np.testing.assert_array_equal(ours.scale, np.asarray(theirs.scale).reshape(-1))
    np.testing.assert_array_equal(ours.zero_spread, np.asarray(theirs.zero_spread, dtype=bool).reshape(-1))


def test_tree_functions_return_the_standardization_of_the_octave_layer(iris, trees, octave_trees):
    c, d, record = mx.cophenetic_correlation(trees["z"], iris, standardize="zscore", return_standardization=True)
    assert c == octave_trees["c_z"]
    np.testing.assert_array_equal(d, octave_trees["d_z"])
    assert_same_standardization(record, octave_trees["s_cz"])
    o, record = mx.optimal_leaf_order(trees["z"], iris, standardize="robust", return_standardization=True)
    np.testing.assert_array_equal(o.order, octave_trees["o_r"].order - 1)
    assert o.adjacent_sum == octave_trees["o_r"].adjacent_sum
    assert_same_standardization(record, octave_trees["s_or"])
    assert record.method == "robust" and record.scale.size == iris.shape[1]


def test_tree_functions_on_dissimilarities_return_no_standardization(iris, trees):
    c, d, record = mx.cophenetic_correlation(trees["average"], dissimilarities=pdist(iris), return_standardization=True)
    assert record.method == "none" and record.scale.size == 0
    plain_c, plain_d = mx.cophenetic_correlation(trees["average"], iris)
    assert c == plain_c
    np.testing.assert_array_equal(d, plain_d)
    o, record = mx.optimal_leaf_order(trees["single"], dissimilarities=pdist(iris), return_standardization=True)
    assert record.method == "none"
    np.testing.assert_array_equal(o.order, mx.optimal_leaf_order(trees["single"], iris).order)


def test_cophenetic_correlation_without_spread_is_nan():
    d = np.ones(6)
    t = mx.hierarchical_clustering(dissimilarities=d, method="single")
    assert np.isnan(mx.cophenetic_correlation(t, dissimilarities=d)[0])


@pytest.mark.parametrize("name,key,distance", [("average", "o_avg", None), ("man", "o_man", "manhattan")])
def test_optimal_leaf_order_is_octave_s(iris, trees, octave_trees, name, key, distance):
    X = iris if distance is None else np.floor(iris + 0.5)
    o = mx.optimal_leaf_order(trees[name], X, distance=distance)
    theirs = octave_trees[key]
    np.testing.assert_array_equal(o.order, theirs.order - 1)
    np.testing.assert_array_equal(o.banner, theirs.banner)
    assert o.adjacent_sum == theirs.adjacent_sum
    assert o.leaf_order == "optimal"
    np.testing.assert_array_equal(o.merge, trees[name].merge)


def tree_orders(merge, n, label):
    """Every order of the leaves below LABEL that the tree allows."""
    if label < n:
        return [[label]]
    a, b = merge[label - n]
    return [x + y for x in tree_orders(merge, n, a) for y in tree_orders(merge, n, b)] + [
        y + x for x in tree_orders(merge, n, a) for y in tree_orders(merge, n, b)
    ]


@pytest.mark.parametrize("seed", range(6))
def test_optimal_leaf_order_is_the_least_sum_of_all_orders(seed):
    rng = np.random.default_rng(seed)
    X = rng.integers(0, 4, size=(8, 2)).astype(float)  # many tied dissimilarities
    t = mx.hierarchical_clustering(X, ["single", "average", "complete"][seed % 3])
    o = mx.optimal_leaf_order(t, X)
    D = np.zeros((8, 8))
    D[np.triu_indices(8, 1)] = pdist(X)
    D += D.T
    sums = [D[order[:-1], order[1:]].sum() for order in tree_orders(t.merge, 8, 2 * 8 - 2)]
    assert o.order.tolist() in [list(order) for order in tree_orders(t.merge, 8, 2 * 8 - 2)]
    assert o.adjacent_sum == pytest.approx(min(sums), abs=1e-12)
    np.testing.assert_array_equal(o.banner[1:], mx.cophenetic_dissimilarities(t)[
        [min(i, j) * 8 - min(i, j) * (min(i, j) + 1) // 2 + max(i, j) - min(i, j) - 1 for i, j in zip(o.order[:-1], o.order[1:])]
    ])


def test_small_tree_by_hand():
    # Four points on a line: single linkage joins 0-1 (1), then 2 (2), then 3 (7).
    X = np.array([[0.0], [1.0], [3.0], [10.0]])
    t = mx.hierarchical_clustering(X, "single")
    assert t.merge.tolist() == [[0, 1], [4, 2], [5, 3]]
    assert t.height.tolist() == [1.0, 2.0, 7.0]
    assert mx.linkage_matrix(t).tolist() == [[0, 1, 1, 2], [2, 4, 2, 3], [3, 5, 7, 4]]
    assert mx.cophenetic_dissimilarities(t).tolist() == [1, 2, 7, 2, 7, 7]


def bad_tree(**changes):
    import dataclasses

    t = mx.hierarchical_clustering(np.array([[0.0], [1.0], [3.0]]), "single")
    return dataclasses.replace(t, **changes)


@pytest.mark.parametrize(
    "call,identifier",
    [
        (lambda: mx.hierarchical_clustering(np.eye(3), "centroid"), "mexcluster:hierarchical_clustering:badMethod"),
        (lambda: mx.hierarchical_clustering(np.ones((1, 2))), "mexcluster:hierarchical_clustering:tooFewObjects"),
        (lambda: mx.linkage_matrix("tree"), "mexcluster:linkage_matrix:badTree"),
        (lambda: mx.linkage_matrix(bad_tree(merge=np.array([[0, 1], [0, 5]]))), "mexcluster:linkage_matrix:badTree"),
        (lambda: mx.cut_tree(bad_tree(), 4), "mexcluster:cut_tree:badK"),
        (lambda: mx.cut_tree(bad_tree(), 1.5), "mexcluster:cut_tree:badK"),
        (lambda: mx.cut_tree(bad_tree(), height=float("nan")), "mexcluster:cut_tree:badHeight"),
        (lambda: mx.cut_tree(bad_tree(), 2, height=1), "mexcluster:cut_tree:badOption"),
        (lambda: mx.cut_tree(bad_tree()), "mexcluster:cut_tree:badOption"),
        (
            lambda: mx.cophenetic_dissimilarities(bad_tree(order=np.array([0, 0, 1]))),
            "mexcluster:cophenetic_dissimilarities:badTree",
        ),
        (
            lambda: mx.cophenetic_dissimilarities(bad_tree(height=np.array([1.0, -2.0]))),
            "mexcluster:cophenetic_dissimilarities:badTree",
        ),
        (
            lambda: mx.cophenetic_correlation(bad_tree(), np.ones((4, 1))),
            "mexcluster:cophenetic_correlation:sizeMismatch",
        ),
        (
            lambda: mx.optimal_leaf_order(bad_tree(merge=np.array([[0, 1], [3, 3]])), np.ones((3, 1))),
            "mexcluster:optimal_leaf_order:badTree",
        ),
    ],
)
def test_refusals(call, identifier):
    with pytest.raises((ValueError, TypeError)) as caught:
        call()
    assert caught.value.identifier == identifier


def test_refusal_texts_are_the_layer_s():
    with pytest.raises(ValueError) as caught:
        mx.hierarchical_clustering(np.ones((1, 2)))
    assert str(caught.value) == "hierarchical_clustering: a hierarchy needs at least 2 objects; got 1."
    with pytest.raises(ValueError) as caught:
        mx.cut_tree(bad_tree(), 4)
    assert str(caught.value) == "cut_tree: K must be a whole number in 1..3 (the number of objects); got 4."


ODD_VALUES = [None, "3", 3 + 1j, [[2, 3], [1, 2]], [], np.array([2.0, np.nan]), True, [2.5], {}, object(), float("inf"), -1]
# Any real number is a height to cut at.
ODD_HEIGHTS = ODD_VALUES[:-2]


@pytest.mark.parametrize(
    "call,values",
    [
        (lambda v: mx.hierarchical_clustering(np.eye(4), v), ODD_VALUES),
        (lambda v: mx.cut_tree(bad_tree(), v), ODD_VALUES),
        (lambda v: mx.cut_tree(bad_tree(), height=v), ODD_HEIGHTS),
        (lambda v: mx.linkage_matrix(v), ODD_VALUES),
        (lambda v: mx.cophenetic_dissimilarities(v), ODD_VALUES),
        (lambda v: mx.optimal_leaf_order(bad_tree(), v), ODD_VALUES),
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


def test_single_linkage_from_the_data_is_octave_s(iris):
    out = run_octave(
        iris_octave() + " t = mexcluster.hierarchical_clustering(X, 'single', 'Path', 'data', 'Standardize', 'zscore');",
        ["t"],
    )
    t = mx.hierarchical_clustering(iris, "single", path="data", standardize="zscore")
    assert t.path == "data" == out["t"].path
    assert_same_tree(t, out["t"], 150)
    packed = mx.hierarchical_clustering(iris, "single", standardize="zscore")
    assert packed.path == "packed"
    np.testing.assert_array_equal(packed.merge, t.merge)
    np.testing.assert_array_equal(packed.height, t.height)
    with pytest.raises(ValueError) as caught:
        mx.hierarchical_clustering(iris, "average", path="data")
    assert caught.value.identifier == "mexcluster:hierarchical_clustering:badPath"
    assert str(caught.value) == (
        "hierarchical_clustering: 'Path', 'data' is not available here: 'average' linkage needs all pairs "
        "('single' runs from the data)."
    )


def test_tied_data_give_octave_s_trees():
    from test_medoids import TIED_OCTAVE, tied_data

    script = TIED_OCTAVE + "".join(f" t_{m} = mexcluster.hierarchical_clustering(T, '{m}');" for m in METHODS)
    out = run_octave(script, [f"t_{m}" for m in METHODS])
    for m in METHODS:
        assert_same_tree(mx.hierarchical_clustering(tied_data(), m), out[f"t_{m}"], 40)


def test_option_refusals_are_the_octave_layer_s():
    X = np.array([[0.0, 0], [0, 1], [5, 5], [5, 6], [9, 0]])
    t = mx.hierarchical_clustering(X)
    cases = [
        (lambda: mx.hierarchical_clustering(X, "centroid"), "mexcluster.hierarchical_clustering(X, 'centroid')"),
        (lambda: mx.hierarchical_clustering(X, path="fast"), "mexcluster.hierarchical_clustering(X, 'Path', 'fast')"),
        (lambda: mx.cut_tree(t, 6), "mexcluster.cut_tree(t, 6)"),
        (lambda: mx.cut_tree(t, height="a"), "mexcluster.cut_tree(t, 'height', 'a')"),
        (lambda: mx.cophenetic_correlation(t, X[:4]), "mexcluster.cophenetic_correlation(t, X(1:4, :))"),
        (lambda: mx.optimal_leaf_order(t, X, standardize="median"),
         "mexcluster.optimal_leaf_order(t, X, 'Standardize', 'median')"),
    ]
    assert_octave_refusals(cases, "X = [0 0; 0 1; 5 5; 5 6; 9 0]; t = mexcluster.hierarchical_clustering(X);")
