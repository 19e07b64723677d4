# SPDX-License-Identifier: BSD-3-Clause
"""The plots, drawn headless: positions, counts, labels and limits of what
they draw, checked against the results they show, and their refusals."""

from __future__ import annotations

from types import SimpleNamespace

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402
from matplotlib.legend import Legend  # noqa: E402
from matplotlib.path import Path  # noqa: E402
from scipy.cluster import hierarchy as scipy_hierarchy  # noqa: E402

import mexcluster  # noqa: E402
from mexcluster import plotting  # noqa: E402

METHODS = ("average", "single", "complete", "ward", "weighted", "divisive")


@pytest.fixture(autouse=True)
def _close_figures():
    yield
    plt.close("all")


def small_tree(**changes):
    """Five objects: {1,3} at 1, {0,1,3} at 2, {2,4} at 2.5, all at 4."""
    fields = dict(n=5, order=np.array([0, 1, 3, 2, 4]), merge=np.array([[1, 3], [0, 5], [2, 4], [6, 7]]),
                  height=np.array([1, 2, 2.5, 4.0]), banner=np.array([0, 2, 1, 4, 2.5]), method="average",
                  coefficient=0.5, coefficient_name="agglomerative coefficient")
    fields.update(changes)
    return SimpleNamespace(**fields)


def link_segments(lines) -> np.ndarray:
    """The straight segments [x1 y1 x2 y2] the lines draw between NaN gaps."""
    rows = []
    for line in lines:
        x, y = np.asarray(line.get_xdata(), float), np.asarray(line.get_ydata(), float)
        for i in range(len(x) - 1):
            if np.all(np.isfinite([x[i], x[i + 1], y[i], y[i + 1]])):
                rows.append([x[i], y[i], x[i + 1], y[i + 1]])
    return np.array(rows).reshape(-1, 4)


def count_crossings(segments: np.ndarray) -> int:
    """Proper crossings of a horizontal and a vertical segment (touching at
    an end is none), which a dendrogram in a consistent order never has."""
    horizontal = segments[(segments[:, 1] == segments[:, 3]) & (segments[:, 0] != segments[:, 2])]
    vertical = segments[(segments[:, 0] == segments[:, 2]) & (segments[:, 1] != segments[:, 3])]
    count = 0
    for x1, y, x2, _ in horizontal:
        low, high = min(x1, x2), max(x1, x2)
        count += int(np.sum((vertical[:, 0] > low) & (vertical[:, 0] < high)
                            & (vertical[:, [1, 3]].min(axis=1) < y) & (vertical[:, [1, 3]].max(axis=1) > y)))
    return count


def texts(items) -> list[str]:
    return [t.get_text() for t in items]


def legend_corner(legend) -> str:
    return {code: name for name, code in Legend.codes.items()}[legend._loc]


def refused(identifier: str, call, *args, **kwargs) -> None:
    with pytest.raises((ValueError, TypeError)) as caught:
        call(*args, **kwargs)
    assert caught.value.identifier == identifier, str(caught.value)


# ---------------------------------------------------------------- tree


def test_tree_links_stand_over_the_order_at_the_merge_heights():
    h = plotting.tree_plot(small_tree())
    assert len(h.links) == 1 and h.leaves == [] and h.legend is None
    expected = [[1, 0, 1, 1], [1, 1, 2, 1], [2, 1, 2, 0],            # step 0 over places 1 and 2
                [0, 0, 0, 2], [0, 2, 1.5, 2], [1.5, 2, 1.5, 1],      # step 1: object 0 and step 0
                [3, 0, 3, 2.5], [3, 2.5, 4, 2.5], [4, 2.5, 4, 0],    # step 2 over places 3 and 4
                [0.75, 2, 0.75, 4], [0.75, 4, 3.5, 4], [3.5, 4, 3.5, 2.5]]
    np.testing.assert_array_equal(link_segments(h.links), expected)
    assert texts(h.leaf_labels) == ["0", "1", "3", "2", "4"]
    assert "agglomerative coefficient 0.500" in h.axes.get_title()
    assert h.axes.get_ylabel() == "Merge height"


def test_tree_clusters_colour_their_links_and_mark_their_leaves():
    colours, markers, _ = plotting.palette(2)
    h = plotting.tree_plot(small_tree(), clusters=[0, 0, 1, 0, 1], labels=list("abcde"))
    assert h.link_clusters == [-1, 0, 1] and len(h.leaves) == 2
    counts = [len(link_segments([line])) for line in h.links]
    assert counts == [3, 6, 3]
    assert matplotlib.colors.to_rgb(h.links[0].get_color()) == (0, 0, 0)
    for line, colour in zip(h.links[1:], colours):
        np.testing.assert_array_equal(matplotlib.colors.to_rgb(line.get_color()), colour)
    np.testing.assert_array_equal(h.leaves[1].get_xdata(), [3, 4])
    assert h.leaves[1].get_marker() == markers[1]
    assert texts(h.legend.get_texts()) == ["cluster 0 (3)", "cluster 1 (2)"]
    assert texts(h.leaf_labels) == ["a", "b", "d", "c", "e"]
    # A cluster of one object has no links of its own.
    h = plotting.tree_plot(small_tree(), clusters=[0, 0, 1, 0, 2])
    assert h.link_clusters == [-1, 0] and len(h.leaves) == 3 and len(link_segments(h.links[:1])) == 6


def test_tree_crossing_count_finds_an_order_that_splits_clusters():
    h = plotting.tree_plot(small_tree(order=np.array([0, 2, 1, 3, 4])))
    assert count_crossings(link_segments(h.links)) > 0


@pytest.mark.parametrize("method", METHODS)
def test_real_trees_draw_without_crossings_and_fit_their_labels(method):
    X = np.round(4 * np.random.default_rng(15).random((40, 2)))     # many ties
    tree = mexcluster.hierarchical_clustering(X, method)
    h = plotting.tree_plot(tree, clusters=4, max_labels=30)
    segments = link_segments(h.links)
    assert count_crossings(segments) == 0 and len(segments) == 3 * 39
    cut = mexcluster.cut_tree(tree, 4)
    for g, leaves in enumerate(h.leaves):
        assert np.all(cut[tree.order[leaves.get_xdata().astype(int)]] == g)
    assert sum(len(leaves.get_xdata()) for leaves in h.leaves) == 40
    assert len(h.axes.get_xticks()) == 0 and h.leaf_labels == []        # more leaves than labels
    plt.close("all")
    h = plotting.tree_plot(tree)
    # 40 labels would touch at the axes' font: the leaf labels alone get
    # smaller; the height ticks and the axis labels keep their size.
    assert texts(h.leaf_labels) == [str(j) for j in tree.order]
    np.testing.assert_array_equal([t.get_position()[0] for t in h.leaf_labels], np.arange(40))
    font = h.axes.yaxis.get_ticklabels()[0].get_fontsize()
    assert all(t.get_fontsize() < font for t in h.leaf_labels)
    assert h.axes.xaxis.label.get_fontsize() >= font


def test_tree_legend_sits_inside_where_the_links_leave_room():
    balanced = mexcluster.hierarchical_clustering(np.array([[0.0], [1], [10], [11]]), "single")
    h = plotting.tree_plot(balanced, clusters=2, max_labels=2)
    assert h.axes.get_ylim()[1] > 1.3 * balanced.height.max()          # room made above the top link
    assert h.axes.get_xlabel() == "Objects in tree order" and h.leaf_labels == []
    tall = mexcluster.hierarchical_clustering(np.array([[0.0], [0.1], [0.3], [10], [10.2], [30]]), "single")
    h = plotting.tree_plot(tall, clusters=3)
    assert legend_corner(h.legend) == ("upper right" if tall.order[0] == 5 else "upper left")
    assert h.axes.get_ylim()[1] < 1.05 * tall.height.max()             # room enough on the low side


@pytest.mark.parametrize("tree, reason", [
    (SimpleNamespace(n=3), "badTree"),
    (small_tree(order=np.array([0, 1, 2, 3, 3])), "badTree"),
    (small_tree(merge=np.array([[1, 3], [0, 5], [2, 4], [6, 6]])), "badTree"),
    (small_tree(merge=np.array([[1, 3], [0, 7], [2, 4], [6, 5]])), "badTree"),
    (small_tree(height=np.array([1, np.nan, 2.5, 4])), "badTree"),
])
def test_tree_plot_refuses_malformed_trees(tree, reason):
    refused(f"mexcluster:tree_plot:{reason}", plotting.tree_plot, tree)


@pytest.mark.parametrize("options, reason", [
    ({"clusters": [0, 1]}, "badClusters"),
    ({"clusters": [0, 1, 1, 0, -1]}, "badClusters"),
    ({"clusters": True}, "badClusters"),
    ({"labels": ["a"]}, "badLabels"),
    ({"orientation": "up"}, "badOrientation"),
    ({"max_leaves": 1}, "badMaxLeaves"),
    ({"max_leaves": 2.5}, "badMaxLeaves"),
    ({"color_threshold": -1}, "badColorThreshold"),
    ({"color_threshold": np.nan}, "badColorThreshold"),
    ({"color_threshold": "abc"}, "badColorThreshold"),
    ({"color_threshold": [1, 2]}, "badColorThreshold"),
    ({"color_threshold": 1, "clusters": 2}, "badColorThreshold"),
])
def test_tree_plot_refuses_bad_options(options, reason):
    refused(f"mexcluster:tree_plot:{reason}", plotting.tree_plot, small_tree(), **options)


@pytest.mark.parametrize("orientation", ["bottom", "left", "right"])
def test_tree_orientations_turn_the_same_links(orientation):
    top = plotting.tree_plot(small_tree(), clusters=2)
    upright, ticks = link_segments(top.links), texts(top.leaf_labels)
    plt.close("all")
    h = plotting.tree_plot(small_tree(), clusters=2, orientation=orientation)
    if orientation == "bottom":
        assert h.axes.yaxis_inverted() and h.axes.xaxis.get_ticks_position() == "top"
        np.testing.assert_array_equal(link_segments(h.links), upright)
        return
    # Leaves up the y axis: every segment with x and y exchanged.
    assert h.axes.xaxis_inverted() == (orientation == "left")
    np.testing.assert_array_equal(link_segments(h.links), upright[:, [1, 0, 3, 2]])
    assert texts(h.leaf_labels) == ticks and list(h.axes.get_yticks()) == [0, 1, 2, 3, 4]
    np.testing.assert_array_equal(h.leaves[0].get_xdata(), [0, 0, 0])
    np.testing.assert_array_equal(h.leaves[0].get_ydata(), [0, 1, 2])
    assert h.axes.get_xlabel() == "Merge height" and h.axes.get_ylim() == (-0.5, 4.5)
    np.testing.assert_array_equal(h.cut.get_xdata(), [3.25, 3.25])


def test_tree_max_leaves_folds_the_lower_branches():
    # P = 3 keeps steps 2 and 3: the leaves {0,1,3}, 2 and 4.
    h = plotting.tree_plot(small_tree(), max_leaves=3, labels=list("abcde"))
    expected = [[1, 0, 1, 2.5], [1, 2.5, 2, 2.5], [2, 2.5, 2, 0], [0, 0, 0, 4], [0, 4, 1.5, 4], [1.5, 4, 1.5, 2.5]]
    np.testing.assert_array_equal(link_segments(h.links), expected)
    assert texts(h.leaf_labels) == ["(3)", "c", "e"] and h.axes.get_xlim() == (-0.5, 2.5)
    np.testing.assert_array_equal(h.leaf_of_object, [0, 0, 1, 0, 2])
    assert "Tree of 5 objects" in h.axes.get_title()
    for p in (0, 5, 9, np.inf):    # all leaves
        plt.close("all")
        h = plotting.tree_plot(small_tree(), max_leaves=p)
        assert len(link_segments(h.links)) == 12
        np.testing.assert_array_equal(h.leaf_of_object, [0, 1, 3, 2, 4])
    # Clusters of a cut above the fold colour the folded leaves' links.
    h = plotting.tree_plot(small_tree(), max_leaves=3, clusters=2)
    assert h.link_clusters == [-1, 1] and len(h.leaves) == 2
    np.testing.assert_array_equal(h.leaves[0].get_xdata(), [0])


@pytest.mark.parametrize("method", ["average", "single", "complete", "ward"])
def test_tree_max_leaves_groups_as_scipy_truncated_dendrogram(method):
    X = np.random.default_rng(26).random((60, 2))
    tree = mexcluster.hierarchical_clustering(X, method)
    Z = mexcluster.linkage_matrix(tree)
    members = {j: [j] for j in range(60)}
    for s, (a, b) in enumerate(Z[:, :2].astype(int)):
        members[60 + s] = members[a] + members[b]
    for p in (2, 7, 30):
        plt.close("all")
        h = plotting.tree_plot(tree, max_leaves=p)
        leaves = scipy_hierarchy.dendrogram(Z, p=p, truncate_mode="lastp", no_plot=True)["leaves"]
        peer = np.empty(60, dtype=int)
        for leaf, node in enumerate(leaves):
            peer[members[node]] = leaf
        pairs = set(zip(h.leaf_of_object.tolist(), peer.tolist()))
        assert len(pairs) == p and h.leaf_of_object.max() == p - 1
        assert count_crossings(link_segments(h.links)) == 0


def test_tree_color_threshold_colours_the_groups_below_it():
    colours, _, _ = plotting.palette(3)
    # Below 2.2 the steps at 1 and 2 make {0,1,3}; 2 and 4 stay apart.
    h = plotting.tree_plot(small_tree(), color_threshold=2.2)
    assert h.link_clusters == [-1, 0] and len(link_segments(h.links[1:])) == 6
    np.testing.assert_array_equal(matplotlib.colors.to_rgb(h.links[1].get_color()), colours[0])
    assert h.leaves == [] and h.legend is None
    # 'default' is 0.7 of the top height, 2.8: {0,1,3} and {2,4}.
    h = plotting.tree_plot(small_tree(), color_threshold="default")
    assert h.link_clusters == [-1, 0, 1]
    np.testing.assert_array_equal(matplotlib.colors.to_rgb(h.links[2].get_color()), colours[1])
    assert plotting.tree_plot(small_tree(), color_threshold=0).link_clusters == [-1]
    X = np.random.default_rng(27).random((50, 2))
    tree = mexcluster.hierarchical_clustering(X, "average")
    cut = mexcluster.cut_tree(tree, height=0.3)
    h = plotting.tree_plot(tree, color_threshold=0.3)
    assert len(h.links) - 1 == np.sum(np.bincount(cut) >= 2)
    h = plotting.tree_plot(mexcluster.optimal_leaf_order(tree, X))
    assert count_crossings(link_segments(h.links)) == 0


# ---------------------------------------------------------------- banner


def bar_boxes(container) -> np.ndarray:
    return np.array([[r.get_x(), r.get_x() + r.get_width(), r.get_y(), r.get_y() + r.get_height()]
                     for r in container])


def test_banner_bars_span_each_join_up_to_the_top():
    t = small_tree()
    h = plotting.banner_plot(t)
    # Bar p-1 for the join at place p: from banner[p] to 4, rows p-1 to p.
    expected = [[t.banner[p], 4, p - 1, p] for p in range(1, 5)]
    np.testing.assert_array_equal(bar_boxes(h.bars), expected)
    assert not h.axes.xaxis_inverted() and h.axes.yaxis_inverted() and h.axes.get_xlim() == (0, 4)
    assert texts(h.labels) == ["0", "1", "3", "2", "4"]
    assert h.axes.get_title() == "Banner of average linkage; agglomerative coefficient 0.500"
    h = plotting.banner_plot(small_tree(method="divisive", coefficient_name="divisive coefficient"),
                             labels=list("abcde"))
    assert h.axes.xaxis_inverted() and h.axes.get_xlabel() == "Split level"
    assert texts(h.labels) == ["a", "b", "d", "c", "e"]


def test_banner_of_real_trees():
    rng = np.random.default_rng(3)
    tree = mexcluster.hierarchical_clustering(np.round(5 * rng.random((30, 3))), "divisive")
    h = plotting.banner_plot(tree)
    np.testing.assert_array_equal(bar_boxes(h.bars)[:, 0], tree.banner[1:])
    assert f"divisive coefficient {tree.coefficient:.3f}" in h.axes.get_title()
    # 40 objects: the labels alone get smaller, beside their rows in tree order.
    tree = mexcluster.hierarchical_clustering(np.round(9 * rng.random((40, 2))), "average")
    plt.close("all")
    h = plotting.banner_plot(tree)
    assert texts(h.labels) == [str(j) for j in tree.order]
    np.testing.assert_array_equal([t.get_position()[1] for t in h.labels], np.arange(40))
    font = h.axes.xaxis.get_ticklabels()[0].get_fontsize()
    assert all(t.get_fontsize() < font for t in h.labels)
    assert h.axes.get_ylabel() == "Objects in tree order"
    plt.close("all")
    h = plotting.banner_plot(tree, max_labels=10)
    assert h.labels == [] and len(h.axes.get_yticks()) == 0
    # In a small subplot labels under 4 points are left out, with their ticks.
    plt.close("all")
    _, axes = plt.subplots(3, 3, figsize=(5, 3))
    h = plotting.banner_plot(tree, ax=axes[0, 0])
    assert h.labels == [] and len(h.axes.get_yticks()) == 0
    h = plotting.tree_plot(tree, ax=axes[0, 1])
    assert h.leaf_labels == [] and len(h.axes.get_xticks()) == 0


@pytest.mark.parametrize("banner", [None, np.array([0, -1, 1, 4, 2.5]), np.array([0, 1, 2.0])])
def test_banner_plot_refuses_a_tree_without_a_usable_banner(banner):
    t = small_tree(banner=banner)
    if banner is None:
        del t.banner
    refused("mexcluster:banner_plot:badTree", plotting.banner_plot, t)


# ---------------------------------------------------------------- silhouettes


def test_silhouette_bars_by_cluster_sorted_within():
    # Ties (objects 1, 4 and 6), negative widths, a cluster of one member
    # and an empty cluster 2.
    s = SimpleNamespace(clustering=np.array([0, 0, 1, 3, 0, 1, 0, 1]),
                        silhouette=np.array([0.3, 0.5, -0.3, 0, 0.5, 0.7, 0.5, 0.1]))
    h = plotting.silhouette_plot(s)
    assert [m.tolist() for m in h.members] == [[1, 4, 6, 0], [5, 7, 2], [], [3]]
    widths = [[0.5, 0.5, 0.5, 0.3], [0.7, 0.1, -0.3], [0]]
    previous_bottom = -np.inf
    colours, _, _ = plotting.palette(4)
    assert len(h.bars) == 3
    for bars, expected in zip(h.bars, widths):
        boxes = bar_boxes(bars)
        np.testing.assert_array_equal(boxes[:, 1] - boxes[:, 0], expected)
        assert np.all(boxes[:, 0] == 0) and np.all(np.diff(boxes[:, 2]) > 0)
        assert boxes[:, 2].min() > previous_bottom + 1                    # apart from the group above
        previous_bottom = boxes[:, 3].max()
    np.testing.assert_array_equal(h.bars[2][0].get_facecolor()[:3], colours[3])
    assert texts(h.axes.get_yticklabels()) == ["0: 4 | 0.45", "1: 3 | 0.17", "3: 1 | 0.00"]
    assert f"average width {np.mean(s.silhouette):.3f}" in h.axes.get_title()
    np.testing.assert_array_equal(h.average.get_xdata(), [np.mean(s.silhouette)] * 2)
    left, right = h.axes.get_xlim()
    assert -0.4 < left < -0.3 and 0.7 < right < 0.8
    low = SimpleNamespace(clustering=np.array([0, 0, 1, 1]), silhouette=np.array([0.3, 0.2, 0.4, 0.1]))
    left, right = plotting.silhouette_plot(low).axes.get_xlim()
    assert -0.1 < left < 0 and 0.4 < right < 0.5                          # no empty half


def test_silhouette_order_is_the_modules_table():
    rng = np.random.default_rng(5)
    X = np.vstack([np.round(3 * rng.random((20, 2))), np.round(3 * rng.random((15, 2))) + 4,
                   np.round(3 * rng.random((10, 2))) + [0, 5]])
    r = mexcluster.medoid_clustering(X, 3)
    h = plotting.silhouette_plot(r)
    np.testing.assert_array_equal(np.concatenate(h.members), r.raw["silhouetteInfo"][:, 3] - 1)
    assert f"{r.average_silhouette:.3f}" in h.axes.get_title()
    f = mexcluster.fuzzy_clustering(X, 3)
    h = plotting.silhouette_plot(f)
    np.testing.assert_array_equal(np.concatenate(h.members), f.raw["silhouettes"][:, 3] - 1)
    tree = mexcluster.hierarchical_clustering(X, "complete")
    w = mexcluster.silhouette_widths(X, mexcluster.cut_tree(tree, 4))
    _, ax = plt.subplots(1, 2)
    ax[1].plot([0], [0])
    h = plotting.silhouette_plot(w, ax=ax[1])
    assert h.axes is ax[1]
    for j, members in enumerate(h.members):
        assert np.all(np.diff(w.silhouette[members]) <= 0) and np.all(w.clustering[members] == j)
    assert sum(len(m) for m in h.members) == len(w.clustering)


@pytest.mark.parametrize("result", [
    SimpleNamespace(clustering=np.array([0, 1])),
    SimpleNamespace(clustering=np.array([0, 1]), silhouette=np.array([0.5, 1.5])),
    SimpleNamespace(clustering=np.array([-1, 0]), silhouette=np.array([0.5, 0.5])),
    SimpleNamespace(clustering=np.array([0, 1, 1]), silhouette=np.array([0.5, 0.5])),
    SimpleNamespace(clustering=np.array([0, 1]), silhouette=np.array([0.5, 0.5]), average_silhouette=2.0),
])
def test_silhouette_plot_refusals(result):
    refused("mexcluster:silhouette_plot:badResult", plotting.silhouette_plot, result)


# ---------------------------------------------------------------- cluster plot


def inside(line, x, y) -> np.ndarray:
    outline = np.column_stack([line.get_xdata(), line.get_ydata()])
    return Path(outline).contains_points(np.column_stack([x, y]))


def test_cluster_plot_ellipses_hold_their_members():
    rng = np.random.default_rng(11)
    groups = [rng.random((12, 2)) @ np.array([[3, 1], [0, 2]]),          # 0: spread out
              np.array([[6, 6]]),                                          # 1: one member
              np.array([[0, 6], [1, 7]]),                                  # 2: two members
              np.array([[4, 0], [5, 1], [6, 2], [7, 3]]) + [0, -3],        # 3: on one line
              np.array([[8, 8], [8, 8], [8, 8]]),                          # 4: one point three times
              np.column_stack([np.arange(5), 0.5 * np.arange(5) + 1e-9 * rng.random(5)]) + [10, -2]]
    Y = np.vstack(groups).astype(float)
    clustering = np.repeat(np.arange(6), [len(g) for g in groups])
    medoids = np.array([2, 12, 13, 16, 18, 22])
    D = np.sqrt(((Y[:, None, :] - Y[None, :, :]) ** 2).sum(axis=2))
    h, g = plotting.cluster_plot(dissimilarities=D, partition=SimpleNamespace(clustering=clustering,
                                                                             medoids=medoids))
    assert len(h.points) == 6 and len(h.ellipses) == 6
    assert [c.kind for c in g.clusters] == ["spanning", "point", "line", "line", "point", "line"]
    colours, markers, _ = plotting.palette(6)
    for j, c in enumerate(g.clusters):
        x, y = h.points[j].get_xdata(), h.points[j].get_ydata()
        np.testing.assert_array_equal(np.column_stack([x, y]), g.coordinates[clustering == j])
        assert np.all(inside(h.ellipses[j], x, y)), f"cluster {j}: a member outside"
        offsets = g.coordinates[c.members] - c.centre
        q = np.sum(np.linalg.solve(c.shape, offsets.T).T * offsets, axis=1)
        assert q.max() <= 1 + 1e-9
        if c.kind == "spanning":
            assert q.max() > 1 - 1e-9                    # tight: the farthest member on the ellipse
            outline = np.column_stack([h.ellipses[j].get_xdata(), h.ellipses[j].get_ydata()])
            shrunk = c.centre + 0.99 * (outline - c.centre)
            assert not np.all(Path(shrunk).contains_points(np.column_stack([x, y])))
        np.testing.assert_array_equal(matplotlib.colors.to_rgb(h.points[j].get_color()), colours[j])
        assert h.points[j].get_marker() == markers[j]
    assert g.clusters[0].status == 0
    assert texts(h.legend.get_texts()) == ["cluster 0 (12)", "cluster 1 (1)", "cluster 2 (2)", "cluster 3 (4)",
                                           "cluster 4 (3)", "cluster 5 (5)", "medoids"]
    np.testing.assert_array_equal(np.column_stack([h.medoids.get_xdata(), h.medoids.get_ydata()]),
                                  g.coordinates[medoids])
    cs = mexcluster.classical_scaling(dissimilarities=D)
    np.testing.assert_array_equal(g.coordinates, np.asarray(cs.coordinates)[:, :2])
    assert h.axes.get_xlabel() == f"Coordinate 1 ({100 * cs.explained[0]:.1f}% of the point variability)"
    assert h.axes.get_ylabel() == f"Coordinate 2 ({100 * cs.explained[1]:.1f}%)"
    (x0, x1), (y0, y1) = h.axes.get_xlim(), h.axes.get_ylim()
    assert x0 < g.coordinates[:, 0].min() and x1 > g.coordinates[:, 0].max()
    assert y0 < g.coordinates[:, 1].min() and y1 > g.coordinates[:, 1].max()


@pytest.mark.parametrize("points, kind", [
    # Coincident members a unit in the last place apart are one point.
    ([[1.6183505812553376, 6.7447963891860612], [1.6183505812553376, 6.7447963891860621],
      [1.6183505812553376, 6.7447963891860621]], "point"),
    ([[0, 0], [1, 1], [2, 2 + 4.4e-16], [3, 3]], "line"),              # off a line by rounding
    ([[0, 0], [1, 1 + 1e-12], [2, 2]], "line"),
    ([[0, 0], [6, 3], [12, 6 + 1.5e-5]], "line"),                      # too thin for a usable covariance
    ([[0, 0], [6, 3], [12, 6 + 0.1]], "spanning"),
])
def test_ellipse_kind_does_not_hang_on_rounding(points, kind):
    points = np.array(points, dtype=float)
    shape = mexcluster.geometry.spanning_ellipse(points, 15 / 50, 1e-8 * 15)    # as the plot makes it
    assert shape.kind == kind


def test_cluster_plot_every_member_inside_on_coarse_grids():
    rng = np.random.default_rng(21)
    for trial in range(25):
        sizes = 1 + np.floor(6 * rng.random(5)).astype(int)
        groups = np.repeat(np.arange(5), sizes)
        Y = np.round(4 * rng.random((sizes.sum(), 2))) + 6 * (groups + 1)[:, None] * [1, 0.5]
        Y[:sizes[0], 1] = Y[0, 1]                      # cluster 0 on a horizontal line
        h, g = plotting.cluster_plot(Y, groups)
        for j in range(5):
            assert np.all(inside(h.ellipses[j], h.points[j].get_xdata(), h.points[j].get_ydata())), \
                f"trial {trial}, cluster {j} ({g.clusters[j].kind}): a member outside"
        plt.close("all")


def test_cluster_plot_from_data_and_from_dissimilarities_agree():
    rng = np.random.default_rng(4)
    X = np.vstack([rng.random((15, 3)), rng.random((10, 3)) + 2])
    c = np.repeat([0, 1], [15, 10])
    h1, g1 = plotting.cluster_plot(X, c)
    assert texts(h1.legend.get_texts()) == ["cluster 0 (15)", "cluster 1 (10)"]
    h2, g2 = plotting.cluster_plot(partition=c, dissimilarities=mexcluster.pairwise_dissimilarities(X))
    np.testing.assert_array_equal(g1.coordinates, g2.coordinates)
    for a, b in zip(g1.clusters, g2.clusters):
        np.testing.assert_array_equal(a.shape, b.shape)
    assert h1.medoids is None and h2.medoids is None
    r = mexcluster.medoid_clustering(X, 2)
    _, axes = plt.subplots(2, 1)
    h = plotting.cluster_plot(X, r, ax=axes[0], ellipses=False)[0]
    assert h.axes is axes[0] and h.ellipses == [] and len(h.medoids.get_xdata()) == 2


def test_cluster_plot_legend_in_an_empty_corner_or_above():
    cross = np.vstack([np.column_stack([np.arange(-20, 21), np.zeros(41)]),
                       np.column_stack([np.zeros(17), np.arange(-8, 9)])]).astype(float)
    h, g = plotting.cluster_plot(cross, (cross[:, 1] != 0).astype(int), ellipses=False)
    assert legend_corner(h.legend) == "upper right"
    assert h.axes.get_ylim()[1] - g.coordinates[:, 1].max() < 2           # not grown: the pad alone
    plt.close("all")
    square = np.array([[-10, -5], [10, -5], [-10, 5], [10, 5], [0, 0]], dtype=float)
    h, g = plotting.cluster_plot(square, np.array([0, 0, 1, 1, 1]), ellipses=False)
    y = g.coordinates[:, 1]
    assert legend_corner(h.legend) == "upper right"
    assert h.axes.get_ylim()[1] - y.max() > 0.2 * (y.max() - y.min())


@pytest.mark.parametrize("size, grid", [((8, 4), (1, 1)), ((4, 8), (1, 1)), ((10, 8), (2, 2))])
def test_cluster_plot_frame_fills_the_axes(size, grid):
    X = np.random.default_rng(12).normal(size=(60, 3)) * [3, 1, 1]
    fig, axes = plt.subplots(*grid, figsize=size)
    ax = np.ravel(axes)[-1]
    given = ax.get_position(original=True)
    h, g = plotting.cluster_plot(X, np.repeat([0, 1, 2], 20), ax=ax)
    fig.canvas.draw()
    drawn = ax.get_position()
    # Equal units, and the frame takes the whole of the axes' place.
    assert drawn.width == pytest.approx(given.width, rel=1e-3) and drawn.height == pytest.approx(given.height,
                                                                                                 rel=1e-3)
    (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
    width, height = fig.get_size_inches() * [given.width, given.height]
    assert (x1 - x0) / width == pytest.approx((y1 - y0) / height, rel=1e-6)
    assert np.all(g.coordinates[:, 0] > x0) and np.all(g.coordinates[:, 1] < y1)


def test_cluster_plot_names_and_groups():
    rng = np.random.default_rng(4)
    X = np.vstack([rng.random((15, 3)), rng.random((10, 3)) + 2])
    c = np.repeat([0, 1], [15, 10])
    h, g = plotting.cluster_plot(X, c, cluster_names=["small", "large"])
    assert texts(h.legend.get_texts()) == ["small", "large"]
    classes = (["b", "a", "c"] * 9)[:25]
    colours, markers, _ = plotting.palette(3)
    h, _ = plotting.cluster_plot(X, c, groups=classes, cluster_names=["one", "two"])
    assert texts(h.legend.get_texts()) == ["one", "two", "b", "a", "c"]
    assert len(h.points) == 6 and h.point_groups == [0, 1, 2, 0, 1, 2]
    for p, points in enumerate(h.points):
        cluster = int(p > 2)
        assert points.get_marker() == markers[h.point_groups[p]]
        np.testing.assert_array_equal(matplotlib.colors.to_rgb(points.get_color()), colours[cluster])
        members = [i for i in range(25) if c[i] == cluster and classes[i] == "bac"[h.point_groups[p]]]
        np.testing.assert_array_equal(points.get_xdata(), g.coordinates[members, 0])
    h, _ = plotting.cluster_plot(X, c, groups=3 - np.arange(1, 26) % 2)
    assert texts(h.legend.get_texts()) == ["cluster 0 (15)", "cluster 1 (10)", "2", "3"]


@pytest.mark.parametrize("args, options, reason", [
    ("X", {"partition": [0, 1]}, "badPartition"),
    ("X", {"partition": np.zeros(25) - 1}, "badPartition"),
    ("X", {"partition": SimpleNamespace(clustering=np.repeat([0, 1], [15, 10]), medoids=np.array([25]))},
     "badPartition"),
    ("X", {"partition": "abc"}, "badPartition"),
    ("X", {}, "notEnoughInputs"),
    ("Xc", {"cluster_names": ["one"]}, "badClusterNames"),
    ("Xc", {"cluster_names": [1, 2]}, "badClusterNames"),
    ("Xc", {"groups": list(range(24))}, "badGroups"),
    ("Xc", {"groups": [np.nan] + list(range(24))}, "badGroups"),
    ("Xc", {"ellipses": "yes"}, "badEllipses"),
    ("Xc", {"additive_constant": 2}, "badAdditiveConstant"),
])
def test_cluster_plot_refusals(args, options, reason):
    X = np.vstack([np.random.default_rng(4).random((15, 3)), np.random.default_rng(5).random((10, 3)) + 2])
    positional = (X, np.repeat([0, 1], [15, 10])) if args == "Xc" else (X,)
    refused(f"mexcluster:cluster_plot:{reason}", plotting.cluster_plot, *positional, **options)


# ---------------------------------------------------------------- adjusted boxplots


def test_adjusted_boxplot_plot_draws_the_boxplot_result():
    # A right-skewed column with a far value and a low one, a symmetric
    # column with a missing value, a column with nothing flagged.
    x = np.array([1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 8, 11, 40.0])
    y = np.concatenate([[np.nan, -7], np.arange(1, 12)])
    X = np.column_stack([x, y, np.arange(1, 14)])
    h, b = plotting.adjusted_boxplot_plot(X, labels=["skewed", "gap", "even"])
    expected = mexcluster.adjusted_boxplot(X, axis=0, nan_policy="omit")
    for name in ("q1", "q3", "median", "lower_whisker", "upper_whisker", "outliers"):
        np.testing.assert_array_equal(getattr(b, name), getattr(expected, name))
    boxes = bar_boxes(h.boxes)
    np.testing.assert_array_equal(boxes, np.column_stack([np.arange(3) - 0.25, np.arange(3) + 0.25, b.q1, b.q3]))
    medians = np.asarray(h.medians.get_ydata()).reshape(3, 3)
    np.testing.assert_array_equal(medians[:, 0], b.median)
    assert np.all(np.isnan(medians[:, 2]))
    wx, wy = np.asarray(h.whiskers.get_xdata()), np.asarray(h.whiskers.get_ydata())
    for j in range(3):
        reach = wy[wx == j]
        assert reach.min() == b.lower_whisker[j] and reach.max() == b.upper_whisker[j]
    row, column = np.nonzero(np.asarray(b.outliers).T)[::-1]
    np.testing.assert_array_equal(h.outliers.get_xdata(), column)
    np.testing.assert_array_equal(h.outliers.get_ydata(), X[row, column])
    assert column.tolist() == [0, 0, 1] and sorted(x[np.asarray(b.outliers)[:, 0]]) == [1, 40]
    assert texts(h.axes.get_xticklabels()) == ["skewed", "gap", "even"]
    low, high = h.axes.get_ylim()
    assert low < -7 and high > 40
    plt.close("all")
    # A vector is one sample; a larger coefficient flags less; nothing
    # flagged, no marker line.
    h, b = plotting.adjusted_boxplot_plot(x, coefficient=100)
    assert np.size(b.q1) == 1 and h.outliers is None and not np.any(b.outliers)


@pytest.mark.parametrize("X, options, reason", [
    ("abc", {}, "badData"),
    (np.array([1, 2, np.inf]), {}, "badData"),
    (np.array([1, 1e308]), {}, "badData"),
    (np.zeros((0, 2)), {}, "badData"),
    (np.arange(12.0).reshape(4, 3), {"coefficient": -1}, "badCoefficient"),
    (np.arange(12.0).reshape(4, 3), {"labels": ["a"]}, "badLabels"),
])
def test_adjusted_boxplot_plot_refusals(X, options, reason):
    refused(f"mexcluster:adjusted_boxplot_plot:{reason}", plotting.adjusted_boxplot_plot, X, **options)


# ---------------------------------------------------------------- rendering


def rendered_colours(fig, tmp_path, name, size):
    """Save FIG as a PNG of SIZE inches at 100 dots per inch; its pixels."""
    fig.set_size_inches(*size)
    file = tmp_path / f"{name}.png"
    fig.savefig(file, dpi=100)
    assert file.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    image = plt.imread(file)
    assert image.shape[:2] == (round(100 * size[1]), round(100 * size[0]))
    return image[:, :, :3].reshape(-1, 3)


def test_each_plot_and_all_four_render_with_their_colours(tmp_path, iris):
    X = iris
    r = mexcluster.medoid_clustering(X, 3)
    t = mexcluster.hierarchical_clustering(X, "average")
    colours, _, _ = plotting.palette(4)
    plots = {"tree": (lambda ax: plotting.tree_plot(t, ax=ax, clusters=3), 0),
             "banner": (lambda ax: plotting.banner_plot(t, ax=ax), 3),
             "silhouette": (lambda ax: plotting.silhouette_plot(r, ax=ax), 0),
             "cluster": (lambda ax: plotting.cluster_plot(X, r, ax=ax), 0),
             "boxplot": (lambda ax: plotting.adjusted_boxplot_plot(X, ax=ax), 3)}
    for name, (draw, colour) in plots.items():
        fig, ax = plt.subplots()
        draw(ax)
        pixels = rendered_colours(fig, tmp_path, name, (7, 5))
        assert np.sum(np.all(np.abs(pixels - colours[colour]) <= 12 / 255, axis=1)) >= 20, name
        plt.close(fig)
    fig, axes = plt.subplots(2, 2)
    plotting.tree_plot(t, ax=axes[0, 0], clusters=3)
    plotting.banner_plot(t, ax=axes[0, 1])
    plotting.silhouette_plot(r, ax=axes[1, 0])
    plotting.cluster_plot(X, r, ax=axes[1, 1])
    pixels = rendered_colours(fig, tmp_path, "all", (10, 8))
    for colour in (0, 3):
        assert np.sum(np.all(np.abs(pixels - colours[colour]) <= 12 / 255, axis=1)) >= 20


def test_a_new_figure_when_no_axes_are_given():
    h = plotting.banner_plot(small_tree())
    assert h.axes.figure is plt.gcf()
    h, _ = plotting.cluster_plot(np.array([[0, 0], [0, 1], [1, 0], [9, 9], [9, 10], [10, 9.5]]),
                                 np.array([0, 0, 0, 1, 1, 1]))
    width, height = h.axes.figure.get_size_inches()
    assert width == 7 and 3 <= height <= 7


def test_palette():
    colours, markers, names = plotting.palette(7)
    np.testing.assert_array_equal(np.round(255 * colours), [[230, 159, 0], [86, 180, 233], [0, 158, 115],
                                                            [0, 114, 178], [213, 94, 0], [204, 121, 167], [0, 0, 0]])
    assert markers == ["o", "s", "^", "D", "v", ">", "<"] and names[0] == "orange"
    dark, _, dark_names = plotting.palette(7, "Dark")
    np.testing.assert_array_equal(np.round(255 * dark[6]), [240, 228, 66])
    assert dark_names[6] == "yellow" and np.array_equal(dark[:6], colours[:6])
    # Colours repeat after seven, markers after twelve: 84 different pairs.
    colours, markers, _ = plotting.palette(84)
    assert len({(tuple(c), m) for c, m in zip(colours, markers)}) == 84
    assert not np.any(np.all(np.round(255 * colours) == [240, 228, 66], axis=1))
    none, markers, _ = plotting.palette(0)
    assert none.shape == (0, 3) and markers == []


@pytest.mark.parametrize("args, reason", [((-1,), "badCount"), ((2.5,), "badCount"), (([1, 2],), "badCount"),
                                          (("3",), "badCount"), ((True,), "badCount"), ((3, "grey"), "badBackground")])
def test_palette_refusals(args, reason):
    refused(f"mexcluster:palette:{reason}", plotting.palette, *args)


def labels_apart(fig, labels, along: str) -> bool:
    """Whether the drawn labels' boxes keep apart along the axis."""
    fig.canvas.draw()
    renderer = fig.canvas.get_renderer()
    boxes = [label.get_window_extent(renderer) for label in labels]
    ends = [(b.x0, b.x1) if along == "x" else (b.y0, b.y1) for b in boxes]
    ends.sort()
    return all(high <= following_low for (_, high), (following_low, _) in zip(ends, ends[1:]))


@pytest.mark.parametrize("grid, place, size, count, options", [
    ((2, 2), 1, (10, 10), 40, {}), ((3, 1), 1, (7, 5), 0, {}),
    ((2, 2), 3, (10, 10), 40, {"labels": [f"versicolor {j}" for j in range(40)]}),
    ((1, 2), 0, (7, 5), 40, {}), ((2, 1), 1, (7, 5), 0, {"max_labels": np.inf})])
def test_banner_labels_in_subplots_stay_apart_or_are_left_out(grid, place, size, count, options):
    tree = mexcluster.hierarchical_clustering(np.round(9 * np.random.default_rng(3).random((40, 2))), "average")
    fig, axes = plt.subplots(*grid, figsize=size)
    ax = axes.ravel()[place]
    where = ax.get_position().bounds
    h = plotting.banner_plot(tree, ax=ax, **options)
    assert len(h.labels) == count
    assert labels_apart(fig, h.labels, "y")
    assert ax.get_position().bounds == where
    if count == 0:
        assert len(ax.get_yticks()) == 0


def test_tree_labels_stay_apart_or_are_left_out():
    tree = mexcluster.hierarchical_clustering(np.round(9 * np.random.default_rng(3).random((40, 2))), "average")
    fig, ax = plt.subplots(figsize=(7, 5))
    h = plotting.tree_plot(tree, ax=ax)
    assert len(h.leaf_labels) == 40 and labels_apart(fig, h.leaf_labels, "x")
    fig, axes = plt.subplots(1, 2, figsize=(7, 5))
    h = plotting.tree_plot(tree, ax=axes[0])           # half the width: apart only below 4 points
    assert h.leaf_labels == [] and len(axes[0].get_xticks()) == 0
