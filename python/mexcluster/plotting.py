"""Plots of the library's results with matplotlib.

The dendrogram (:func:`tree_plot`), the banner (:func:`banner_plot`), the
silhouette plot (:func:`silhouette_plot`), the cluster plot on classical
scaling coordinates (:func:`cluster_plot`) and adjusted boxplots
(:func:`adjusted_boxplot_plot`), drawn as the MATLAB layer's plots draw
them. Each draws into the given ``ax=`` (a new figure otherwise) and
returns its artists by name; object and cluster numbers are 0-based, as in
the results. Colours and markers come from :func:`palette`. matplotlib is
imported here only.
"""

from __future__ import annotations

import math
from dataclasses import dataclass, field
from contextlib import contextmanager
from typing import Any, Iterator, NoReturn, Sequence

import numpy as np

from ._errors import Refusal
from .geometry import classical_scaling, spanning_ellipse
from .hierarchy import _check_tree as check_tree
from .hierarchy import cut_tree
from .robust import adjusted_boxplot

__all__ = ["palette", "tree_plot", "banner_plot", "silhouette_plot", "cluster_plot", "adjusted_boxplot_plot",
           "TreePlot", "BannerPlot", "SilhouettePlot", "ClusterPlot", "ClusterGeometry", "ClusterShape",
           "AdjustedBoxplotPlot"]

_HEX = ("E69F00", "56B4E9", "009E73", "0072B2", "D55E00", "CC79A7", "000000")
_NAMES = ("orange", "sky blue", "bluish green", "blue", "vermillion", "reddish purple", "black")
_MARKERS = ("o", "s", "^", "D", "v", ">", "<", "p", "h", "x", "+", "*")


def palette(k: int, background: str = "white") -> tuple[np.ndarray, list[str], list[str]]:
    """Colour-blind-safe colours, each paired with its own marker.

    Parameters
    ----------
    k : int
        The number of colours; beyond seven they repeat (the markers beyond
        twelve).
    background : {'white', 'dark'}
        On white the palette's yellow is left out (too faint there); on a
        dark background the black is left out and the yellow takes its place.

    Returns
    -------
    colours : ndarray of shape (k, 3)
        RGB in [0, 1], the Okabe-Ito palette.
    markers : list of str
        matplotlib marker symbols, marker j belonging to colour j.
    names : list of str
        The colours' names.

    Examples
    --------
    >>> colours, markers, names = palette(2)
    >>> names, markers
    (['orange', 'sky blue'], ['o', 's'])
    """
    if not _whole_number(k, 2**31 - 1):
        refuse("palette", "badCount",
               f"palette: the number of colours K must be a whole number in 0..2^31-1; got {describe(k)}.")
    choice = background.lower() if isinstance(background, str) else None
    if choice not in ("white", "dark"):
        refuse("palette", "badBackground",
               f"palette: the background must be 'white' or 'dark'; got {describe(background)}.")
    k = int(k)
    hexes, names = list(_HEX), list(_NAMES)
    if choice == "dark":
        hexes[-1], names[-1] = "F0E442", "yellow"
    table = np.array([[int(h[i:i + 2], 16) for i in (0, 2, 4)] for h in hexes], dtype=np.float64) / 255
    which = [j % len(hexes) for j in range(k)]
    return table[which].reshape(k, 3), [_MARKERS[j % len(_MARKERS)] for j in range(k)], [names[j] for j in which]



# ---------------------------------------------------------------- shared


def refuse(fname: str, reason: str, text: str) -> NoReturn:
    """Raise the plot's refusal mexcluster:FNAME:REASON with TEXT."""
    raise Refusal(f"mexcluster:{fname}:{reason}", text)


def describe(value: Any) -> str:
    """A short text of what a caller passed: a short text or a few numbers
    as they are, anything else by its kind and shape."""
    if isinstance(value, str):
        return repr(value) if len(value) <= 40 else f"a text of {len(value)} characters"
    if isinstance(value, (bool, int, float, np.number, np.bool_)):
        return repr(value.item() if isinstance(value, (np.number, np.bool_)) else value)
    array = np.asarray(value) if isinstance(value, (list, tuple, np.ndarray)) else None
    if array is not None and array.dtype.kind in "biuf" and 0 < array.size <= 6:
        return np.array2string(array.astype(np.float64), precision=6, separator=", ")
    if array is not None and array.dtype.kind != "O":
        return f"a {array.shape} {array.dtype} array"
    return f"a {type(value).__name__}"


@contextmanager
def renamed_refusal(callee: str, fname: str) -> Iterator[None]:
    """A refusal of the layer function CALLEE re-raised as FNAME's own, its
    identifier and text naming FNAME."""
    try:
        yield
    except (ValueError, TypeError) as err:
        identifier = getattr(err, "identifier", "")
        if not identifier.startswith(f"mexcluster:{callee}:"):
            raise
        text = str(getattr(err, "text", None) or err).replace(callee, fname)
        kind = type(err)
        raise kind(identifier.replace(f":{callee}:", f":{fname}:"), text) from None


def object_labels(fname: str, given: Any, n: int) -> list[str]:
    """Labels of n objects as texts: the object numbers (0-based) when none
    are given, otherwise the n given texts or numbers (numbers as %g)."""
    if given is None:
        return [str(j) for j in range(n)]
    items = list(given) if not isinstance(given, str) and np.ndim(given) == 1 else None
    if items is None or len(items) != n or not all(
            isinstance(v, str) or (isinstance(v, (int, float, np.number)) and not isinstance(v, complex))
            for v in items):
        refuse(fname, "badLabels", f"{fname}: labels= must hold {n} labels (texts or numbers), one per object; got "
                                   f"{describe(given)}.")
    return [v if isinstance(v, str) else f"{float(v):g}" for v in items]


def legend_extent(names: Sequence[str]) -> tuple[float, float]:
    """Width and height in inches a legend of NAMES takes in a 10-point
    font, a little generously, for the plots to find room for it."""
    return 0.08 * max([1] + [len(s) for s in names]) + 0.7, 0.23 * len(names) + 0.25


def new_axes(ax: Any, size: tuple[float, float] = (7.0, 5.0)) -> Any:
    """The axes given, or those of a new figure of SIZE inches."""
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    _, ax = plt.subplots(figsize=size)
    return ax


def axes_inches(ax: Any) -> tuple[float, float]:
    """The width and height of the axes in inches."""
    width, height = ax.figure.get_size_inches()
    box = ax.get_position(original=True)          # before any equal-aspect shrinking
    return float(width * box.width), float(height * box.height)


def fitted_leaf_labels(ax: Any, along: str, labels: list[str]) -> list:
    """Labels of the places 0..n-1 of the axis ALONG ('x' or 'y') as its
    tick labels, in a font small enough to keep them apart where the axes'
    font would make them touch; the other axis, the title and the axis
    labels keep their size. Labels that would need less than 4 points are
    left out, with the ticks. Returns the tick label texts drawn."""
    from matplotlib import rcParams
    from matplotlib.font_manager import FontProperties
    n = len(labels)
    width, height = axes_inches(ax)
    font = FontProperties(size=rcParams[f"{along}tick.labelsize"]).get_size_in_points()
    longest = max([1] + [len(s) for s in labels])
    if along == "x":
        fitting = math.floor((width * 72 / n - 2) / (0.62 * longest))
    else:
        fitting = math.floor(height * 72 / n / 1.25)
    setter = ax.set_xticks if along == "x" else ax.set_yticks
    if fitting < 4:
        # Labels that need less than 4 points to stay apart (a small
        # subplot) are left out with their ticks, whose marks would run
        # together.
        setter([])
        return []
    setter(np.arange(n), labels, fontsize=min(font, fitting))
    axis = ax.xaxis if along == "x" else ax.yaxis
    return list(axis.get_ticklabels())


# ---------------------------------------------------------------- trees


@dataclass(frozen=True)
class _Tree:
    """A checked tree: the merge parts (object j as j, the cluster of
    step s as n + s), the heights and the order."""
    n: int
    order: np.ndarray
    parts: np.ndarray
    height: np.ndarray


def _checked_tree(fname: str, t: Any) -> _Tree:
    """The tree of a hierarchy result, refused unless it is consistent
    (every object and every step but the last used exactly once)."""
    check_tree(fname, t)
    n = int(t.n)
    return _Tree(n, np.asarray(t.order).astype(np.intp).ravel(), np.asarray(t.merge).astype(np.intp),
                 np.asarray(t.height, dtype=np.float64).ravel())


def _step_leaves(parts: np.ndarray, n: int) -> list[list[int]]:
    """The objects below every step, the first part's before the second's."""
    leaves: list[list[int]] = []
    for left, right in parts:
        leaves.append((leaves[left - n] if left >= n else [int(left)])
                      + (leaves[right - n] if right >= n else [int(right)]))
    return leaves


def _collapsed_tree(tree: _Tree, p: int, labels: list[str], clustering: np.ndarray | None):
    """The last P-1 steps of TREE over P leaves, as MATLAB's dendrogram(Z, P)
    draws them: every part those steps join that is an object or an earlier
    cluster becomes a leaf, numbered in the order its objects first stand in
    the tree's order. A folded leaf reads '(m)' for its m objects, and takes
    a cluster only when all its objects share it (0 otherwise)."""
    n = tree.n
    if p == 0 or p >= n:
        leaf_of_object = np.empty(n, dtype=np.intp)
        leaf_of_object[tree.order] = np.arange(n)
        return tree, labels, clustering, leaf_of_object
    leaves = _step_leaves(tree.parts, n)
    first_kept = n - p
    kept = tree.parts[first_kept:]
    folded = [int(x) for x in kept.ravel() if x < n + first_kept]
    members = [[x] if x < n else leaves[x - n] for x in folded]
    place = np.empty(n, dtype=np.intp)
    place[tree.order] = np.arange(n)
    start = [int(place[m].min()) for m in members]
    number = np.empty(p, dtype=np.intp)
    number[np.argsort(start, kind="stable")] = np.arange(p)
    leaf_labels: list[str] = [""] * p
    leaf_of_object = np.empty(n, dtype=np.intp)
    leaf_clusters = np.zeros(p, dtype=np.intp)
    for f, m in enumerate(members):
        leaf_of_object[m] = number[f]
        leaf_labels[number[f]] = labels[m[0]] if len(m) == 1 else f"({len(m)})"
        if clustering is not None and np.all(clustering[m] == clustering[m[0]]):
            leaf_clusters[number[f]] = clustering[m[0]]
    renumbered = np.where(kept >= n + first_kept, kept - (n + first_kept) + p, 0)
    for f, x in enumerate(folded):
        renumbered[kept == x] = number[f]
    drawn = _Tree(p, np.arange(p), renumbered, tree.height[first_kept:])
    return drawn, leaf_labels, (leaf_clusters if clustering is not None else None), leaf_of_object


def _link_geometry(tree: _Tree, clustering: np.ndarray | None):
    """Leaf places from the order, each step midway over its two parts.
    Segments hold x1 y1 x2 y2 x3 y3 x4 y4 of each link (leaf place, height);
    group is each step's cluster (0 when it joins several)."""
    n = tree.n
    leaf_x = np.empty(n)
    leaf_x[tree.order] = np.arange(n)
    step_x = np.zeros(n - 1)
    group = np.zeros(n - 1, dtype=np.intp)
    segments = np.zeros((n - 1, 8))

    def end(label: int) -> tuple[float, float, int]:
        if label < n:
            return leaf_x[label], 0.0, (int(clustering[label]) if clustering is not None else 0)
        return step_x[label - n], tree.height[label - n], int(group[label - n])

    for s in range(n - 1):
        xa, ya, ga = end(tree.parts[s, 0])
        xb, yb, gb = end(tree.parts[s, 1])
        step_x[s] = (xa + xb) / 2
        h = tree.height[s]
        segments[s] = [xa, ya, xa, h, xb, h, xb, yb]
        if ga > 0 and ga == gb:
            group[s] = ga
    return leaf_x, segments, group


def _tree_colouring(t: Any, clusters: Any, n: int, height: np.ndarray):
    """The groups (1-based, 0 for none) that colour the tree, and the cut
    height when they come from a number of clusters (none where the cut
    falls between tied heights)."""
    if clusters is None:
        return None, None
    values = np.asarray(clusters)
    numbers = values.dtype.kind in "iuf" and values.size > 0 and np.all(np.isfinite(values)) \
        and np.all((values >= 0) & (values == np.floor(values)))
    if numbers and values.ndim == 0 and 1 <= values <= n:
        k = int(values)
        clustering = np.asarray(cut_tree(t, k), dtype=np.intp) + 1
        ordered = np.sort(height)
        cut = None
        if 2 <= k <= n - 1 and ordered[n - k - 1] < ordered[n - k]:
            cut = (ordered[n - k - 1] + ordered[n - k]) / 2
        return clustering, cut
    if numbers and values.size == n and np.all(values <= n - 1):
        return values.astype(np.intp).ravel() + 1, None
    refuse("tree_plot", "badClusters",
           f"tree_plot: clusters= must be a number of clusters in 1..{n} or a clustering of the {n} objects "
           f"(cluster numbers 0..{n - 1}); got {describe(clusters)}.")


def _threshold_clusters(t: Any, threshold: Any, height: np.ndarray, order: np.ndarray) -> np.ndarray:
    """The groups a colour threshold gives the links: the clusters of the
    cut below the threshold with two or more objects, numbered 1, 2, ... in
    the order they first stand in the tree's order; an object alone is 0.
    'default' is 0.7 times the largest height, as for MATLAB's dendrogram."""
    if isinstance(threshold, str):
        threshold = 0.7 * float(np.max(height))
    cut = np.asarray(cut_tree(t, height=float(threshold)), dtype=np.intp)
    sizes = np.bincount(cut)
    number = np.zeros(len(sizes), dtype=np.intp)
    k = 0
    for obj in order:
        g = cut[obj]
        if number[g] == 0 and sizes[g] >= 2:
            k += 1
            number[g] = k
    return number[cut]


def _checked_threshold(threshold: Any, clusters: Any) -> Any:
    is_default = isinstance(threshold, str) and threshold.lower() == "default"
    numeric = isinstance(threshold, (int, float, np.integer, np.floating)) and not isinstance(threshold, bool) \
        and math.isfinite(threshold) and threshold >= 0
    if not (numeric or is_default) or clusters is not None:
        refuse("tree_plot", "badColorThreshold",
               "tree_plot: color_threshold= must be a height (a real number, 0 or more) or 'default', and not "
               f"with clusters=; got {describe(threshold)}.")
    return "default" if is_default else float(threshold)


@dataclass(frozen=True)
class TreePlot:
    """The artists of :func:`tree_plot`.

    Attributes
    ----------
    axes : the Axes drawn into.
    links : list of Line2D, one per colour: ``links[0]`` the links above the
        cut (every link without clusters; with one cluster there is none and
        no such element), then one per cluster with links inside it; every
        link is three segments (up, across at the merge height, down)
        between NaN gaps.
    link_clusters : list of int, the cluster of each element of links
        (-1 for the links above the cut).
    leaves : list of Line2D, one of leaf markers per cluster (empty without
        clusters).
    cut : Line2D or None, the dashed line of the cut.
    legend : Legend or None, inside the axes in the upper corner the links
        leave free.
    leaf_labels : list of Text, the leaf labels in tree order (empty beyond
        max_labels leaves), smaller than the axes' font where they would
        touch.
    leaf_of_object : ndarray, the leaf (place along the leaf axis, 0-based)
        of every object.
    """
    axes: Any
    links: list
    link_clusters: list
    leaves: list
    cut: Any
    legend: Any
    leaf_labels: list
    leaf_of_object: np.ndarray


_ORIENTATIONS = ("top", "bottom", "left", "right")


def tree_plot(t: Any, *, ax: Any = None, clusters: Any = None, labels: Sequence[Any] | None = None,
              max_labels: int = 60, title: str | None = None, orientation: str = "top", max_leaves: int = 0,
              color_threshold: Any = None) -> TreePlot:
    """Dendrogram of a hierarchy, drawn in the tree's own order.

    The objects stand along the leaf axis in ``t.order``; every merge step
    is a link at its height joining the two clusters it merges. As every
    cluster occupies a contiguous stretch of the order, no two links cross.

    Parameters
    ----------
    t : a result of :func:`mexcluster.hierarchical_clustering` (or of
        :func:`mexcluster.optimal_leaf_order`).
    ax : matplotlib Axes, optional
        The axes to draw into; a new figure otherwise.
    clusters : int or array of int, optional
        K: the tree is cut into K clusters by :func:`mexcluster.cut_tree`,
        the links inside each cluster take its colour, every leaf its
        cluster's marker, and a dashed line shows the cut; or a clustering
        of the n objects (0-based), whose clusters colour the links inside.
    labels : sequence of n texts or numbers, optional
        Leaf labels in object order (default: the object numbers).
    max_labels : int, default 60
        The most leaves labelled; below it the leaf labels (only they) get
        smaller where they would touch, and are left out where they would
        need less than 4 points (a small subplot).
    title : str, optional
        Default: the number of objects, the method and the coefficient.
    orientation : {'top', 'bottom', 'left', 'right'}
        Where the root stands, as for MATLAB's dendrogram.
    max_leaves : int, default 0
        P: only the last P-1 merge steps are drawn, every cluster below them
        one leaf labelled '(m)' for its m objects. 0 (or inf) draws all; 1 is refused.
    color_threshold : float or 'default', optional
        The links of each group that the steps below this height form take
        a colour of their own, the links above it are black ('default': 0.7
        times the largest height). Not with clusters.

    Returns
    -------
    TreePlot

    Examples
    --------
    >>> import numpy as np, matplotlib
    >>> matplotlib.use("Agg")
    >>> from mexcluster import hierarchical_clustering
    >>> X = np.array([[0, 0], [0, 1], [5, 5], [5, 6], [12, 0]])
    >>> h = tree_plot(hierarchical_clustering(X, "average"), clusters=2)
    >>> len(h.links), h.link_clusters, h.legend is not None
    (2, [-1, 0], True)
    """
    tree = _checked_tree("tree_plot", t)
    if not isinstance(orientation, str) or orientation.lower() not in _ORIENTATIONS:
        refuse("tree_plot", "badOrientation",
               f"tree_plot: orientation= must be 'top', 'bottom', 'left' or 'right'; got {describe(orientation)}.")
    orientation = orientation.lower()
    if not _whole_number(max_leaves, math.inf) or max_leaves == 1:
        refuse("tree_plot", "badMaxLeaves",
               "tree_plot: max_leaves= must be 0 (all leaves) or a whole number of leaves of 2 or more; "
               f"got {describe(max_leaves)}.")
    labels = object_labels("tree_plot", labels, tree.n)
    clustering, cut_height = _tree_colouring(t, clusters, tree.n, tree.height)
    marked = True
    if color_threshold is not None:
        threshold = _checked_threshold(color_threshold, clusters)
        clustering = _threshold_clusters(t, threshold, tree.height, tree.order)
        marked = False
    p = int(max_leaves) if math.isfinite(max_leaves) else 0
    drawn, labels, clustering, leaf_of_object = _collapsed_tree(tree, p, labels, clustering)
    leaf_x, segments, group = _link_geometry(drawn, clustering)
    ax = new_axes(ax)
    k = int(clustering.max()) if clustering is not None and clustering.size else 0
    colours, markers, _ = palette(k)
    turn = _Turn(orientation)
    links, link_clusters = _draw_links(ax, segments, group, colours, k, turn)
    leaves, cut, names = _draw_leaves_and_cut(ax, leaf_x, clustering if marked else None, cut_height, colours,
                                              markers, drawn.n, turn)
    top = float(drawn.height.max()) if drawn.height.max() > 0 else 1.0
    ceiling = 1.04 * top
    legend = None
    if names:
        corner, ceiling = _legend_room(ax, segments, drawn.height, names)
        legend = ax.legend(leaves + ([cut] if cut is not None else []), names, loc=turn.corner(corner))
    turn.limits(ax, (-0.5, drawn.n - 0.5), (-0.03 * ceiling, ceiling))
    turn.axis_labels(ax, "Objects in tree order", "Split level" if _is_divisive(t) else "Merge height")
    ax.set_title(_tree_title(t, tree.n, title))
    leaf_labels = []
    if drawn.n <= max_labels:
        leaf_labels = fitted_leaf_labels(ax, turn.leaf_axis, [labels[j] for j in drawn.order])
    else:
        turn.no_leaf_ticks(ax)
    return TreePlot(ax, links, link_clusters, leaves, cut, legend, leaf_labels, leaf_of_object)


class _Turn:
    """Where the root stands: the leaf axis, the place of the height
    axis and of the legend corner for each orientation."""

    def __init__(self, orientation: str):
        self.orientation = orientation
        self.leaf_axis = "x" if orientation in ("top", "bottom") else "y"

    def xy(self, leaf: np.ndarray, height: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
        return (leaf, height) if self.leaf_axis == "x" else (height, leaf)

    def limits(self, ax: Any, leaf: tuple, height: tuple) -> None:
        if self.leaf_axis == "x":
            ax.set_xlim(*leaf)
            ax.set_ylim(*(height[::-1] if self.orientation == "bottom" else height))
            if self.orientation == "bottom":
                ax.xaxis.tick_top()
                ax.xaxis.set_label_position("top")
        else:
            ax.set_ylim(*leaf)
            ax.set_xlim(*(height[::-1] if self.orientation == "left" else height))
            if self.orientation == "left":
                ax.yaxis.tick_right()
                ax.yaxis.set_label_position("right")
        # A frame on the two sides that carry the axes, as a plot without a box.
        hidden = {"top": ("top", "right"), "bottom": ("bottom", "right"), "left": ("top", "left"),
                  "right": ("top", "right")}
        for side in hidden[self.orientation]:
            ax.spines[side].set_visible(False)
        ax.tick_params(direction="out")

    def axis_labels(self, ax: Any, leaf: str, height: str) -> None:
        (ax.set_xlabel if self.leaf_axis == "x" else ax.set_ylabel)(leaf)
        (ax.set_ylabel if self.leaf_axis == "x" else ax.set_xlabel)(height)

    def no_leaf_ticks(self, ax: Any) -> None:
        (ax.set_xticks if self.leaf_axis == "x" else ax.set_yticks)([])

    def corner(self, corner: str) -> str:
        """The legend corner after the turn of an upper corner of the
        upright plot ('upper left' or 'upper right')."""
        turned = {"top": {"upper right": "upper right", "upper left": "upper left"},
                  "bottom": {"upper right": "lower right", "upper left": "lower left"},
                  "right": {"upper right": "upper right", "upper left": "lower right"},
                  "left": {"upper right": "upper left", "upper left": "lower left"}}
        return turned[self.orientation][corner]


def _draw_links(ax: Any, segments: np.ndarray, group: np.ndarray, colours: np.ndarray, k: int, turn: _Turn):
    """One line per cluster, black for the links between clusters."""
    links, link_clusters = [], []
    for g in range(k + 1):
        rows = np.flatnonzero(group == g)
        if rows.size == 0:
            continue
        gap = np.full((rows.size, 1), np.nan)
        leaf = np.hstack([segments[rows][:, [0, 2, 4, 6]], gap]).ravel()
        height = np.hstack([segments[rows][:, [1, 3, 5, 7]], gap]).ravel()
        colour = colours[g - 1] if g > 0 else (0.0, 0.0, 0.0)
        (line,) = ax.plot(*turn.xy(leaf, height), "-", color=colour, linewidth=1)
        links.append(line)
        link_clusters.append(g - 1)
    return links, link_clusters


def _draw_leaves_and_cut(ax: Any, leaf_x: np.ndarray, clustering: np.ndarray | None, cut_height: Any,
                         colours: np.ndarray, markers: list[str], n: int, turn: _Turn):
    """Each cluster's leaves in its colour and marker, the dashed cut, and
    their legend texts."""
    leaves, names = [], []
    k = int(clustering.max()) if clustering is not None and clustering.size else 0
    for g in range(1, k + 1):
        members = np.flatnonzero(clustering == g)
        if members.size == 0:
            continue
        (line,) = ax.plot(*turn.xy(leaf_x[members], np.zeros(members.size)), linestyle="none",
                          marker=markers[g - 1], color=colours[g - 1], markerfacecolor=colours[g - 1],
                          markersize=4)
        leaves.append(line)
        names.append(f"cluster {g - 1} ({members.size})")
    cut = None
    if cut_height is not None and clustering is not None:
        (cut,) = ax.plot(*turn.xy(np.array([-0.5, n - 0.5]), np.array([cut_height, cut_height])), "--",
                         color=(0.4, 0.4, 0.4))
        names.append(f"cut into {k} clusters")
    return leaves, cut, names


def _legend_room(ax: Any, segments: np.ndarray, height: np.ndarray, names: list[str]) -> tuple[str, float]:
    """The upper corner for the legend inside the axes where the links
    leave the most room, and the top of the height axis that leaves room
    enough for it above the links there."""
    width_in, height_in = axes_inches(ax)
    n = segments.shape[0] + 1
    low, high = -0.5, n - 0.5
    top = float(max(height.max(), 0.0)) or 1.0
    extent = legend_extent(names)
    wide = extent[0] / width_in
    tall = extent[1] / height_in
    span = high - low
    sides = (("upper left", low, low + wide * span), ("upper right", high - wide * span, high))
    needed = []
    for _, start, stop in sides:
        reached = (segments[:, [0, 4]].max(axis=1) >= start) & (segments[:, [0, 4]].min(axis=1) <= stop)
        occupied = float(height[reached].max()) if reached.any() else 0.0
        needed.append(max(1.04 * top, 1.03 * (occupied + 0.03 * tall * top) / (1 - min(tall, 0.8))))
    best = int(np.argmin(needed))
    return sides[best][0], needed[best]


def _whole_number(value: Any, largest: float) -> bool:
    """Whether VALUE is a whole number (of any numeric type, not bool) in
    0..LARGEST; LARGEST inf admits inf itself."""
    return isinstance(value, (int, float, np.integer, np.floating)) and not isinstance(value, (bool, np.bool_)) \
        and not math.isnan(value) and 0 <= value <= largest and (math.isinf(value) or value == math.floor(value))


def _is_divisive(t: Any) -> bool:
    method = getattr(t, "method", None)
    return isinstance(method, str) and method.lower() == "divisive"


def _method_words(t: Any) -> str:
    """The method of a hierarchy in words, or '' when it names none."""
    method = getattr(t, "method", None)
    if not isinstance(method, str):
        return ""
    words = {"average": "average linkage", "single": "single linkage", "complete": "complete linkage",
             "weighted": "weighted average linkage", "ward": "Ward's method", "divisive": "divisive analysis"}
    return words.get(method.lower(), method)


def _coefficient_text(t: Any) -> str:
    """'; NAME VALUE' for a tree with a named real coefficient, '' otherwise."""
    name = getattr(t, "coefficient_name", None)
    value = getattr(t, "coefficient", None)
    if isinstance(name, str) and len(name) <= 60 and isinstance(value, (int, float, np.integer, np.floating)) \
            and not isinstance(value, bool):
        return f"; {name} {float(value):.3f}"
    return ""


def _tree_title(t: Any, n: int, given: str | None) -> str:
    if given is not None:
        return given
    words = _method_words(t)
    return f"Tree of {n} objects" + (f" by {words}" if words else "") + _coefficient_text(t)




# ---------------------------------------------------------------- banner


@dataclass(frozen=True)
class BannerPlot:
    """The artists of :func:`banner_plot`.

    Attributes
    ----------
    axes : the Axes drawn into.
    bars : BarContainer of the n-1 bars: bar p-1, for the join at place p
        of the order, runs from height ``t.banner[p]`` to the largest height
        between the rows of places p-1 and p (rows at y = place).
    labels : list of Text, the object labels in tree order (empty beyond
        max_labels objects).
    """
    axes: Any
    bars: Any
    labels: list


def banner_plot(t: Any, *, ax: Any = None, labels: Sequence[Any] | None = None, max_labels: int = 60,
                title: str | None = None) -> BannerPlot:
    """Banner of a hierarchy: one horizontal bar per join, in tree order.

    The objects are listed from top to bottom in ``t.order``. Between the
    objects at places p-1 and p stands a bar from ``t.banner[p]``, where the
    two are joined (agglomerative) or separated (divisive), to the largest
    height: the levels at which the two are in one cluster. The divisive
    banner reads from the whole set on the left. The more the bars fill the
    frame, the stronger the clustering; the title gives the coefficient.

    Parameters
    ----------
    t : a result of :func:`mexcluster.hierarchical_clustering`.
    ax : matplotlib Axes, optional
    labels : sequence of n texts or numbers, optional
        Object labels in object order (default: the object numbers).
    max_labels : int, default 60
        The most objects labelled; below it the labels (only they) get
        smaller where they would touch, and are left out where they would
        need less than 4 points (a small subplot).
    title : str, optional
        Default: the method and the coefficient.

    Returns
    -------
    BannerPlot

    Examples
    --------
    >>> import numpy as np, matplotlib
    >>> matplotlib.use("Agg")
    >>> from mexcluster import hierarchical_clustering
    >>> t = hierarchical_clustering(np.array([[0.0], [1.0], [5.0], [7.0]]), "divisive")
    >>> len(banner_plot(t).bars)
    3
    """
    tree = _checked_tree("banner_plot", t)
    n = tree.n
    try:
        banner = np.asarray(getattr(t, "banner"), dtype=np.float64).ravel()
    except (AttributeError, TypeError, ValueError):
        banner = None
    if banner is None or banner.shape != (n,) or not np.all(np.isfinite(banner)) or np.any(banner < 0):
        refuse("banner_plot", "badTree", f"banner_plot needs the tree's banner: {n} finite heights, not negative.")
    top = float(banner[1:].max())
    if top <= 0:
        top = 1.0                      # every join at height 0: full bars
    low = banner[1:]
    ax = new_axes(ax)
    colours, _, _ = palette(4)
    bars = ax.barh(np.arange(n - 1) + 0.5, top - low, height=1.0, left=low, color=colours[3], edgecolor="none")
    ax.set_ylim(n - 0.5, -0.5)
    ax.set_xlim(*((top, 0.0) if _is_divisive(t) else (0.0, top)))
    ax.set_xlabel("Split level" if _is_divisive(t) else "Merge height")
    ax.set_ylabel("Objects in tree order")
    ax.set_axisbelow(False)
    names = []
    if n <= max_labels:
        text = object_labels("banner_plot", labels, n)
        names = fitted_leaf_labels(ax, "y", [text[j] for j in tree.order])
    else:
        ax.set_yticks([])
    if title is None:
        words = _method_words(t)
        title = "Banner" + (f" of {words}" if words else "") + _coefficient_text(t)
    ax.set_title(title)
    return BannerPlot(ax, bars, names)


# ---------------------------------------------------------------- silhouettes


@dataclass(frozen=True)
class SilhouettePlot:
    """The artists of :func:`silhouette_plot`.

    Attributes
    ----------
    axes : the Axes drawn into.
    bars : list of BarContainer, one per cluster with members: its members'
        bars from the top down.
    members : list of ndarray, ``members[j]`` the objects of cluster j in
        the order of its bars.
    average : Line2D, the dashed line at the average width.
    """
    axes: Any
    bars: list
    members: list
    average: Any


def silhouette_plot(result: Any, *, ax: Any = None, title: str | None = None) -> SilhouettePlot:
    """Silhouette widths as bars, grouped by cluster.

    Every object is one horizontal bar of its silhouette width. The clusters
    follow one another from the top, cluster 0 first, with a gap between
    them; within a cluster the bars are sorted by decreasing width, equal
    widths in increasing object number. The width axis runs from a little
    below 0, or below the most negative width, to a little beyond the
    largest. Beside each group stand the cluster number, its size and its
    average width; the title gives the overall average, which a dashed line
    marks too.

    Parameters
    ----------
    result : a result with ``clustering`` and ``silhouette`` (one of each
        per object), as :func:`mexcluster.medoid_clustering`,
        :func:`mexcluster.fuzzy_clustering` and
        :func:`mexcluster.silhouette_widths` give them.
    ax : matplotlib Axes, optional
    title : str, optional
        Default: the number of clusters and the average width.

    Returns
    -------
    SilhouettePlot

    Examples
    --------
    >>> import numpy as np, matplotlib
    >>> matplotlib.use("Agg")
    >>> from types import SimpleNamespace
    >>> s = SimpleNamespace(clustering=np.array([0, 0, 1]), silhouette=np.array([0.5, 0.2, 0.0]))
    >>> [m.tolist() for m in silhouette_plot(s).members]
    [[0, 1], [2]]
    """
    clustering, width, average, cluster_average = _silhouette_result(result)
    n = clustering.size
    k = int(clustering.max()) + 1
    ax = new_axes(ax)
    colours, _, _ = palette(k)
    bars, members, ticks, tick_labels = [], [], [], []
    row = 0
    gap = max(1, math.floor(n / 40 + 0.5))
    for j in range(k):
        inside = np.flatnonzero(clustering == j)
        inside = inside[np.argsort(-width[inside], kind="stable")]
        members.append(inside)
        if inside.size == 0:
            continue
        m = inside.size
        bars.append(ax.barh(row + np.arange(m), width[inside], height=0.8, left=0.0, color=colours[j],
                            edgecolor="none"))
        ticks.append(row + (m - 1) / 2)
        mean = cluster_average[j] if cluster_average is not None else float(np.mean(width[inside]))
        tick_labels.append(f"{j}: {m} | {mean:.2f}")
        row += m + gap
    rows = row - gap
    left = min(0.0, float(width.min())) - 0.05 * max(0.2, float(width.max()) - min(0.0, float(width.min())))
    margin = 0.05 * max(0.2, float(width.max()) - min(0.0, float(width.min())))
    right = max(0.0, float(width.max()), average) + margin
    (average_line,) = ax.plot([average, average], [-0.5, rows - 0.5], "--", color=(0.3, 0.3, 0.3))
    ax.plot([0, 0], [-0.5, rows - 0.5], "-", color=(0, 0, 0))
    ax.set_ylim(rows - 0.5, -0.5)
    ax.set_xlim(left, right)
    ax.set_yticks(ticks, tick_labels)
    ax.tick_params(direction="out")
    ax.set_xlabel("Silhouette width")
    ax.set_ylabel("Cluster: size | average width")
    ax.set_title(title if title is not None else f"Silhouettes of {k} clusters; average width {average:.3f}")
    return SilhouettePlot(ax, bars, members, average_line)


def _silhouette_result(s: Any):
    """The clustering and widths of a result, checked, and its averages
    (worked out here where the result has none)."""
    bad = "silhouette_plot: the clustering must number the clusters 0, 1, ... (below n) and the widths lie " \
          "in [-1, 1], one of each per object."
    if not (hasattr(s, "clustering") and hasattr(s, "silhouette")):
        refuse("silhouette_plot", "badResult", "silhouette_plot needs a result with the fields clustering and "
                                               "silhouette.")
    clustering = np.asarray(s.clustering)
    width = np.asarray(s.silhouette)
    if clustering.dtype.kind not in "biuf" or width.dtype.kind not in "biuf":
        refuse("silhouette_plot", "badResult",
               "silhouette_plot: the clustering and the silhouette widths must be real numbers.")
    clustering = clustering.astype(np.float64).ravel()
    width = width.astype(np.float64).ravel()
    n = clustering.size
    if n == 0 or width.size != n or np.any(~np.isfinite(clustering)) or np.any(clustering < 0) \
            or np.any(clustering > n - 1) or np.any(clustering != np.floor(clustering)) \
            or np.any(~np.isfinite(width)) or np.any(np.abs(width) > 1):
        refuse("silhouette_plot", "badResult", bad)
    clustering = clustering.astype(np.intp)
    k = int(clustering.max()) + 1
    average = float(np.mean(width))
    given = getattr(s, "average_silhouette", None)
    if given is not None:
        value = np.asarray(given)
        if value.dtype.kind not in "biuf" or value.size != 1 or not np.isfinite(value) or abs(float(value)) > 1:
            refuse("silhouette_plot", "badResult",
                   "silhouette_plot: the result's average_silhouette must be a number in [-1, 1].")
        average = float(value)
    cluster_average = getattr(s, "cluster_average_silhouette", None)
    if cluster_average is not None:
        cluster_average = np.asarray(cluster_average)
        if cluster_average.dtype.kind not in "biuf" or cluster_average.size < k:
            cluster_average = None
        else:
            cluster_average = cluster_average.astype(np.float64).ravel()
    return clustering, width, average, cluster_average


# ---------------------------------------------------------------- clusters


@dataclass(frozen=True)
class ClusterShape:
    """One cluster of :func:`cluster_plot`: its members and ellipse, the set
    of y with (y - centre) inv(shape) (y - centre)' <= 1. kind is
    'spanning' (the minimum-volume ellipse), 'line' or 'point'; status the
    ellipsoid module's status (NaN when it was not used)."""
    members: np.ndarray
    centre: np.ndarray | None = None
    shape: np.ndarray | None = None
    kind: str = ""
    status: float = math.nan
    outline: np.ndarray | None = field(default=None, repr=False)


@dataclass(frozen=True)
class ClusterGeometry:
    """What :func:`cluster_plot` drew: the coordinates, the shares of the
    point variability of the two coordinates, each cluster's shape, and the
    standardisation of the data."""
    coordinates: np.ndarray
    explained: np.ndarray
    clusters: list
    standardization: Any


@dataclass(frozen=True)
class ClusterPlot:
    """The artists of :func:`cluster_plot`.

    Attributes
    ----------
    axes : the Axes drawn into.
    points : list of Line2D of markers, one per cluster with members (with
        groups=: one per cluster and class in it, clusters in order).
    ellipses : list of Line2D, one per cluster drawn (empty without them).
    medoids : Line2D or None, the medoid rings.
    legend : Legend, inside the frame in its first empty corner (the frame
        grows upward to make one when none is): one entry per cluster, one
        per class with groups=, then one for the medoids.
    point_groups : list of int, with groups= the class of each element of
        points; empty otherwise.
    """
    axes: Any
    points: list
    ellipses: list
    medoids: Any
    legend: Any
    point_groups: list


def cluster_plot(X: Any = None, partition: Any = None, *, dissimilarities: Any = None, ax: Any = None,
                 distance: Any = None, standardize: Any = None, additive_constant: bool = False,
                 ellipses: bool = True, title: str | None = None, cluster_names: Sequence[str] | None = None,
                 groups: Sequence[Any] | None = None) -> tuple[ClusterPlot, ClusterGeometry]:
    """Clusters on the two leading classical-scaling coordinates.

    The objects are drawn on their two leading coordinates
    (:func:`mexcluster.classical_scaling` of X, or of ``dissimilarities=``),
    each cluster in its own colour and marker with the ellipse that spans
    it; medoids are ringed. The axis labels give the share of the point
    variability each coordinate carries, the legend names every cluster
    with its size.

    In given axes the frame is widened about the points along the
    direction with room to spare, so that its equal units fill the axes; a
    new figure is made as high as the equal units need.

    The ellipse of three or more members not on one line is the
    minimum-volume ellipse of the ellipsoid module, scaled to contain every
    member; members on one line get a thin ellipse along it, members at one
    point a small circle, decided at a tolerance of 1e-8 times the span of
    the plot, so that coordinates differing by rounding give one picture.

    Parameters
    ----------
    X : array of shape (n, p), optional
        The data (or give ``dissimilarities=``).
    partition : a clustering result (``clustering``, and ``medoids`` for
        medoid results) or n cluster numbers 0, 1, ...
    dissimilarities : condensed vector or square matrix, optional
    ax : matplotlib Axes, optional
    distance, standardize, additive_constant :
        As for :func:`mexcluster.classical_scaling`.
    ellipses : bool, default True
    title : str, optional
    cluster_names : sequence of k texts, optional
        The legend texts of the clusters 0..k-1 (default 'cluster J (SIZE)').
    groups : sequence of n numbers or texts, optional
        Known classes, shown by marker while the clusters keep their colours;
        the legend gives each cluster's colour, then each class's marker
        (numbers in increasing order, texts in the order they first appear).

    Returns
    -------
    ClusterPlot, ClusterGeometry

    Examples
    --------
    >>> import numpy as np, matplotlib
    >>> matplotlib.use("Agg")
    >>> X = np.array([[0, 0], [0, 1], [1, 0], [10, 10], [10, 11], [11, 10.5]])
    >>> h, g = cluster_plot(X, np.array([0, 0, 0, 1, 1, 1]))
    >>> [c.kind for c in g.clusters], [t.get_text() for t in h.legend.get_texts()]
    (['spanning', 'spanning'], ['cluster 0 (3)', 'cluster 1 (3)'])
    """
    options = {"additive_constant": _flag("additive_constant", additive_constant)}
    if distance is not None:
        options["distance"] = distance
    if standardize is not None:
        options["standardize"] = standardize
    ellipses = _flag("ellipses", ellipses)
    if partition is None:
        refuse("cluster_plot", "notEnoughInputs", "cluster_plot: needs the data (or dissimilarities=) and a partition.")
    cs = _scaling(X, dissimilarities, options)
    xy = np.asarray(cs.coordinates, dtype=np.float64)[:, :2]
    explained = np.asarray(cs.explained, dtype=np.float64)[:2]
    n = xy.shape[0]
    clustering, medoids = _read_partition(partition, n)
    k = int(clustering.max()) + 1
    clusters = _spanning_ellipses(xy, clustering, k)
    names = _cluster_names(cluster_names, clusters, k)
    group, group_names = _read_groups(groups, n)
    created = ax is None
    ax = new_axes(ax, size=(7.0, 7.0))
    points, outlines, medoid_marks, entries, names, point_groups = _draw_clusters(
        ax, xy, clusters, medoids, names, group, group_names, ellipses)
    extent = xy
    if ellipses:
        extent = np.vstack([xy] + [c.outline for c in clusters if c.outline is not None])
    box = _frame_axes(ax, extent, explained, k, n, title)
    room = axes_inches(ax)
    corner, box = _legend_corner(extent, box, legend_extent(names), room)
    if not created:
        box = _filled_box(box, room)
    ax.set_xlim(box[0], box[1])
    ax.set_ylim(box[2], box[3])
    legend = ax.legend(entries, names, loc=corner)
    if created:
        ratio = (box[3] - box[2]) / (box[1] - box[0])
        ax.figure.set_size_inches(7, min(7, max(3, 7 * 0.775 * ratio / 0.815 + 0.3)))
    plot = ClusterPlot(ax, points, outlines, medoid_marks, legend, point_groups if group is not None else [])
    geometry = ClusterGeometry(xy, explained, clusters, getattr(cs, "standardization", None))
    return plot, geometry


def _flag(name: str, value: Any) -> bool:
    if isinstance(value, (bool, np.bool_)) or (isinstance(value, (int, np.integer)) and value in (0, 1)):
        return bool(value)
    reason = "bad" + "".join(part.capitalize() for part in name.split("_"))
    refuse("cluster_plot", reason, f"cluster_plot: {name}= must be True or False; got {describe(value)}.")


def _scaling(X: Any, dissimilarities: Any, options: dict) -> Any:
    """The two leading coordinates; a refusal of the input is cluster_plot's own."""
    with renamed_refusal("classical_scaling", "cluster_plot"):
        if dissimilarities is not None:
            return classical_scaling(X, 2, dissimilarities=dissimilarities, **options)
        return classical_scaling(X, 2, **options)


def _read_partition(partition: Any, n: int) -> tuple[np.ndarray, np.ndarray | None]:
    """The clustering and medoids of a result or a vector of cluster numbers."""
    medoids = None
    if hasattr(partition, "clustering"):
        clustering = partition.clustering
        medoids = getattr(partition, "medoids", None)
    elif isinstance(partition, (str, bytes, dict)):
        refuse("cluster_plot", "badPartition", "cluster_plot: the partition must be a clustering result or a vector "
                                               f"of cluster numbers; got {describe(partition)}.")
    else:
        clustering = partition
    values = np.asarray(clustering)
    if values.dtype.kind not in "biuf" or values.size != n or values.ndim > 1 and min(values.shape) > 1:
        refuse("cluster_plot", "badPartition",
               f"cluster_plot: the clustering must give each of the {n} objects a cluster number; got "
               f"{describe(clustering)}.")
    values = values.astype(np.float64).ravel()
    if not np.all(np.isfinite(values)) or np.any((values < 0) | (values > n - 1) | (values != np.floor(values))):
        refuse("cluster_plot", "badPartition",
               f"cluster_plot: the cluster numbers must be whole numbers from 0 to {n - 1} (below the number of "
               "objects).")
    if medoids is not None:
        m = np.asarray(medoids)
        if m.dtype.kind not in "biuf" or not np.all(np.isfinite(m)) \
                or np.any((m < 0) | (m > n - 1) | (m != np.floor(m))):
            refuse("cluster_plot", "badPartition",
                   f"cluster_plot: the medoids must be object numbers from 0 to {n - 1}.")
        medoids = m.astype(np.intp).ravel()
    return values.astype(np.intp), medoids


def _cluster_names(given: Any, clusters: list, k: int) -> list[str]:
    if given is None:
        return [f"cluster {j} ({c.members.size})" for j, c in enumerate(clusters)]
    names = list(given) if not isinstance(given, str) else None
    if names is None or len(names) != k or not all(isinstance(x, str) for x in names):
        refuse("cluster_plot", "badClusterNames",
               f"cluster_plot: cluster_names= must be {k} texts, one per cluster; got {describe(given)}.")
    return names


def _read_groups(given: Any, n: int) -> tuple[np.ndarray | None, list[str]]:
    """The class of each object (numbers in increasing order, texts in the
    order they first appear) and the classes' legend texts."""
    if given is None:
        return None, []
    values = list(given) if not isinstance(given, str) else []
    if len(values) == n and all(isinstance(v, str) for v in values):
        names = list(dict.fromkeys(values))
        number = {name: g for g, name in enumerate(names)}
        return np.array([number[v] for v in values], dtype=np.intp), names
    array = np.asarray(given) if len(values) == n else np.array([])
    if array.size == n and array.dtype.kind in "biuf" and array.ndim == 1 and np.all(np.isfinite(array)):
        unique, group = np.unique(array.astype(np.float64), return_inverse=True)
        return group.astype(np.intp), [f"{v:g}" for v in unique]
    refuse("cluster_plot", "badGroups",
           f"cluster_plot: groups= must give each of the {n} objects a class (finite numbers or texts); got "
           f"{describe(given)}.")


def _spanning_ellipses(xy: np.ndarray, clustering: np.ndarray, k: int) -> list[ClusterShape]:
    """Each cluster's members and spanning ellipse; degenerate shapes told
    apart at a tolerance relative to the span of the plot."""
    span = float((xy.max(axis=0) - xy.min(axis=0)).max())
    if span <= 0:
        span = 1.0
    clusters = []
    for j in range(k):
        members = np.flatnonzero(clustering == j)
        if members.size == 0:
            clusters.append(ClusterShape(members))
            continue
        e = spanning_ellipse(xy[members], span / 50, 1e-8 * span)
        clusters.append(ClusterShape(members, e.centre, e.shape, e.kind, e.status, e.outline))
    return clusters


def _draw_clusters(ax: Any, xy: np.ndarray, clusters: list, medoids: Any, cluster_name: list[str],
                   group: np.ndarray | None, group_names: list[str], with_ellipses: bool):
    """Each cluster's points in its colour and marker (with groups: each
    point in its class's marker), its ellipse, the medoids ringed, and the
    legend entries with their texts."""
    colours, markers, _ = palette(len(clusters))
    _, group_markers, _ = palette(len(group_names))
    points, outlines, entries, names, point_groups = [], [], [], [], []
    for j, c in enumerate(clusters):
        if c.members.size == 0:
            continue
        style = dict(linestyle="none", color=colours[j], markersize=6, markeredgewidth=1.2, markerfacecolor="none")
        if group is None:
            (line,) = ax.plot(xy[c.members, 0], xy[c.members, 1], marker=markers[j], **style)
            points.append(line)
            entries.append(line)
        else:
            for g in np.unique(group[c.members]):
                inside = c.members[group[c.members] == g]
                (line,) = ax.plot(xy[inside, 0], xy[inside, 1], marker=group_markers[g], **style)
                points.append(line)
                point_groups.append(int(g))
            (swatch,) = ax.plot([], [], linestyle="none", marker="s", color=colours[j], markerfacecolor=colours[j],
                                markersize=8)
            entries.append(swatch)
        names.append(cluster_name[j])
        if with_ellipses:
            (outline,) = ax.plot(c.outline[:, 0], c.outline[:, 1], "-", color=colours[j], linewidth=1.5)
            outlines.append(outline)
    for g, name in enumerate(group_names):
        (entry,) = ax.plot([], [], linestyle="none", marker=group_markers[g], color=(0, 0, 0), markersize=6,
                           markerfacecolor="none", markeredgewidth=1.2)
        entries.append(entry)
        names.append(name)
    medoid_marks = None
    if medoids is not None and medoids.size:
        (medoid_marks,) = ax.plot(xy[medoids, 0], xy[medoids, 1], linestyle="none", marker="o", color=(0, 0, 0),
                                  markerfacecolor="none", markersize=11, markeredgewidth=1.5)
        entries.append(medoid_marks)
        names.append("medoids")
    return points, outlines, medoid_marks, entries, names, point_groups


def _frame_axes(ax: Any, extent: np.ndarray, explained: np.ndarray, k: int, n: int, title: str | None) -> list[float]:
    """Equal units on both axes, tight around the points and ellipses; the
    axis labels with each coordinate's share; the title. Returns the frame
    [xmin, xmax, ymin, ymax]."""
    low, high = extent.min(axis=0), extent.max(axis=0)
    pad = 0.04 * float((high - low).max())
    if pad <= 0:
        pad = 1.0
    box = [low[0] - pad, high[0] + pad, low[1] - pad, high[1] + pad]
    ax.set_aspect("equal", adjustable="box")
    ax.set_xlabel(f"Coordinate 1 ({100 * explained[0]:.1f}% of the point variability)")
    ax.set_ylabel(f"Coordinate 2 ({100 * explained[1]:.1f}%)")
    ax.set_title(title if title is not None else
                 f"{k} clusters of {n} objects; coordinates 1 and 2 carry {100 * (explained[0] + explained[1]):.1f}%")
    return box


def _filled_box(box: list[float], room: tuple[float, float]) -> list[float]:
    """The frame widened about its centre along the direction with room to
    spare, so that in equal units it fills axes of ROOM inches instead of
    leaving bands empty beside it."""
    span = np.array([box[1] - box[0], box[3] - box[2]])
    inches = np.array(room)
    grow = (np.max(span / inches) * inches - span) / 2
    return [box[0] - grow[0], box[1] + grow[0], box[2] - grow[1], box[3] + grow[1]]


def _legend_corner(extent: np.ndarray, box: list[float], legend_inches: tuple[float, float],
                   room: tuple[float, float]) -> tuple[str, list[float]]:
    """The first corner of the frame (upper right, upper left, lower right,
    lower left) whose legend-sized rectangle holds no point or outline
    vertex; when none is empty the frame grows upward until the legend fits
    above everything (unless the axes are too small for that: then the
    corner it covers least of). Equal units fill the width or the height
    of ROOM, whichever binds."""
    x, y = extent[:, 0], extent[:, 1]
    scale = max((box[1] - box[0]) / room[0], (box[3] - box[2]) / room[1])
    w, u = legend_inches[0] * scale, legend_inches[1] * scale
    corners = ("upper right", "upper left", "lower right", "lower left")
    inside = [np.sum((x > box[1] - w) & (y > box[3] - u)), np.sum((x < box[0] + w) & (y > box[3] - u)),
              np.sum((x > box[1] - w) & (y < box[2] + u)), np.sum((x < box[0] + w) & (y < box[2] + u))]
    empty = [c for c, count in enumerate(inside) if count == 0]
    if empty:
        return corners[empty[0]], box
    if legend_inches[0] > 0.6 * room[0] or legend_inches[1] > 0.45 * room[1]:
        return corners[int(np.argmin(inside))], box
    below = float(y.max()) - box[2]
    by_width = below + legend_inches[1] * (box[1] - box[0]) / room[0]
    by_height = below / (1 - min(0.9, legend_inches[1] / room[1]))
    box = [box[0], box[1], box[2], max(box[3], box[2] + max(by_width, by_height))]
    return corners[0], box


# ---------------------------------------------------------------- boxplots


@dataclass(frozen=True)
class AdjustedBoxplotPlot:
    """The artists of :func:`adjusted_boxplot_plot`.

    Attributes
    ----------
    axes : the Axes drawn into.
    boxes : BarContainer, box j of column j from the first to the third
        quartile, from j - 0.25 to j + 0.25.
    medians : Line2D, a segment per column between NaN gaps.
    whiskers : Line2D, the whiskers and their caps.
    outliers : Line2D or None, the flagged values (x the column).
    """
    axes: Any
    boxes: Any
    medians: Any
    whiskers: Any
    outliers: Any


def adjusted_boxplot_plot(X: Any, *, ax: Any = None, coefficient: float = 1.5, labels: Sequence[Any] | None = None,
                          title: str | None = None) -> tuple[AdjustedBoxplotPlot, Any]:
    """Skewness-adjusted boxplots of the columns of a matrix.

    One boxplot adjusted for skewness (:func:`mexcluster.adjusted_boxplot`)
    per column of X (a vector is one sample), side by side at x = 0, 1, ...:
    the box from the first to the third quartile with a line at the
    median, whiskers to the smallest and largest values inside the adjusted
    fences, and every value outside them circled. NaN is left out of each
    column; infinite values, and values beyond the largest float over 4,
    are refused, as the graphics have no place for them.

    Parameters
    ----------
    X : array of shape (n,) or (n, p)
    ax : matplotlib Axes, optional
    coefficient : float, default 1.5
        The factor of the fences.
    labels : sequence of p texts or numbers, optional
        The column names (default: the column numbers).
    title : str, optional
        Default: the number of values flagged.

    Returns
    -------
    AdjustedBoxplotPlot, and the result of :func:`mexcluster.adjusted_boxplot` drawn.

    Examples
    --------
    >>> import numpy as np, matplotlib
    >>> matplotlib.use("Agg")
    >>> h, b = adjusted_boxplot_plot(np.array([1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 8, 11, 40.0]))
    >>> h.outliers.get_ydata().tolist()
    [1.0, 40.0]
    """
    limit = np.finfo(np.float64).max / 4
    empty = f"adjusted_boxplot_plot: the data must hold at least one value, none infinite or beyond {limit:g} " \
            "in size (the graphics cannot place them; NaN for missing)."
    values = np.asarray(X) if not isinstance(X, str) else None
    if values is not None and values.dtype.kind in "biuf" and values.size == 0:
        refuse("adjusted_boxplot_plot", "badData", empty)
    if values is not None and values.dtype.kind in "biuf" and values.ndim == 1:
        X = values.reshape(-1, 1)
    with renamed_refusal("adjusted_boxplot", "adjusted_boxplot_plot"):
        b = adjusted_boxplot(X, axis=0, nan_policy="omit", coefficient=coefficient)
    data = np.asarray(X, dtype=np.float64)
    if np.any(np.abs(data[~np.isnan(data)]) > limit):
        refuse("adjusted_boxplot_plot", "badData", empty)
    data = data.reshape(data.shape[0], -1)
    q1, q3 = np.atleast_1d(b.q1).astype(float), np.atleast_1d(b.q3).astype(float)
    median = np.atleast_1d(b.median).astype(float)
    lower, upper = np.atleast_1d(b.lower_whisker).astype(float), np.atleast_1d(b.upper_whisker).astype(float)
    outlying = np.asarray(b.outliers, dtype=bool).reshape(data.shape)
    p = q1.size
    names = object_labels("adjusted_boxplot_plot", labels, p)
    ax = new_axes(ax)
    colours, _, _ = palette(4)
    x = np.arange(p, dtype=np.float64)
    boxes = ax.bar(x, q3 - q1, width=0.5, bottom=q1, color=(*colours[3], 0.35), edgecolor=colours[3], linewidth=1)
    gap = np.full(p, np.nan)
    (medians,) = ax.plot(np.column_stack([x - 0.25, x + 0.25, gap]).ravel(),
                         np.column_stack([median, median, gap]).ravel(), "-", color=(0, 0, 0), linewidth=2)
    wx = np.column_stack([x, x, gap, x - 0.12, x + 0.12, gap, x, x, gap, x - 0.12, x + 0.12, gap]).ravel()
    wy = np.column_stack([q1, lower, gap, lower, lower, gap, q3, upper, gap, upper, upper, gap]).ravel()
    (whiskers,) = ax.plot(wx, wy, "-", color=(0, 0, 0), linewidth=1)
    outliers = None
    if outlying.any():
        column, row = np.nonzero(outlying.T)          # column by column, rows in order
        (outliers,) = ax.plot(column.astype(float), data[row, column], linestyle="none", marker="o",
                              color=(0.8, 0.2, 0.1), markerfacecolor="none", markersize=5, markeredgewidth=1.2)
    ax.set_xlim(-0.6, p - 0.4)
    ax.set_xticks(x, names)
    ax.tick_params(direction="out")
    held = data[~np.isnan(data)]
    low, high = min(held.min(), q1.min()), max(held.max(), q3.max())
    pad = 0.05 * (high - low)
    if pad <= 0:
        pad = max(1.0, abs(high)) * 0.05
    ax.set_ylim(low - pad, high + pad)
    ax.set_title(title if title is not None else
                 f"Adjusted boxplots: {int(outlying.sum())} of {held.size} values flagged")
    return AdjustedBoxplotPlot(ax, boxes, medians, whiskers, outliers), b
