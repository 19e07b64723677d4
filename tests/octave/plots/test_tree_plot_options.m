function test_tree_plot_options()
% The dendrogram's 'Orientation' (the same links, turned), 'MaxLeaves'
% (the top P-1 steps over folded leaves, grouped as the statistics
% package's dendrogram(Z, P) groups the objects) and 'ColorThreshold'
% (the links of each group below the threshold in a colour of their own),
% and a tree in its optimal leaf order, which draws without crossings.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));
% Five objects: {2,4} at 1, {1,2,4} at 2, {3,5} at 2.5, all at 4.
t = struct('n', 5, 'order', [1; 2; 4; 3; 5], 'merge', [-2 -4; -1 1; -3 -5; 2 3], ...
           'height', [1; 2; 2.5; 4], 'method', 'average', 'coefficient', 0.5, ...
           'coefficient_name', 'agglomerative coefficient');
orientations(fig, t);
folded_leaves(fig, t);
threshold_colours(fig, t);
end

function orientations(fig, t)
clf(fig);
top = mexcluster.tree_plot(t, 'Clusters', 2);
upright = link_segments(top.links);
ticks = texts(get(top.axes, 'XTickLabel'));
cases = {'bottom', 'YDir', 'reverse'; 'left', 'XDir', 'reverse'; 'right', 'XDir', 'normal'};
for c = 1:size(cases, 1)
  clf(fig);
  h = mexcluster.tree_plot(t, 'Clusters', 2, 'Orientation', cases{c, 1});
  assert(strcmp(get(h.axes, cases{c, 2}), cases{c, 3}), cases{c, 1});
  if strcmp(cases{c, 1}, 'bottom')
    assert(isequal(link_segments(h.links), upright) && strcmp(get(h.axes, 'XAxisLocation'), 'top'));
    continue;
  end
  % Leaves up the y axis: every segment with x and y exchanged.
  assert(isequal(link_segments(h.links), upright(:, [2 1 4 3])), cases{c, 1});
  assert(isequal(texts(get(h.axes, 'YTickLabel')), ticks) && isequal(get(h.axes, 'YTick'), 1:5));
  assert(isequal(get(h.leaves(1), 'XData'), [0 0 0]) && isequal(get(h.leaves(1), 'YData'), [1 2 3]));
  assert(strcmp(get(get(h.axes, 'XLabel'), 'String'), 'Merge height'));
  assert(isequal(get(h.axes, 'YLim'), [0.5 5.5]) && isequal(get(h.cut, 'XData'), [3.25 3.25]));
end
refused('mexcluster:tree_plot:badOrientation', @() mexcluster.tree_plot(t, 'Orientation', 'up'));
end

function folded_leaves(fig, t)
% P = 3 keeps steps 3 and 4: the leaves {1,2,4}, 3 and 5.
clf(fig);
h = mexcluster.tree_plot(t, 'MaxLeaves', 3, 'Labels', {'a', 'b', 'c', 'd', 'e'});
expected = [2 0 2 2.5; 2 2.5 3 2.5; 3 2.5 3 0; 1 0 1 4; 1 4 2.5 4; 2.5 4 2.5 2.5];
assert(isequal(link_segments(h.links), expected));
assert(isequal(texts(get(h.axes, 'XTickLabel')), {'(3)'; 'c'; 'e'}) && isequal(get(h.axes, 'XLim'), [0.5 3.5]));
assert(isequal(h.leaf_of_object', [1 1 2 1 3]));
assert(~isempty(strfind(get(get(h.axes, 'Title'), 'String'), 'Tree of 5 objects')));
% All leaves: 0, Inf, n and more draw the whole tree.
for p = {0, Inf, 5, 9}
  clf(fig);
  h = mexcluster.tree_plot(t, 'MaxLeaves', p{1});
  assert(size(link_segments(h.links), 1) == 12 && isequal(h.leaf_of_object', [1 2 4 3 5]));
end
% Clusters of a cut above the fold colour the folded leaves' links.
clf(fig);
h = mexcluster.tree_plot(t, 'MaxLeaves', 3, 'Clusters', 2);
assert(isequal(h.link_clusters, [0 2]) && numel(h.leaves) == 2 && isequal(get(h.leaves(1), 'XData'), 1));
refused('mexcluster:tree_plot:badMaxLeaves', @() mexcluster.tree_plot(t, 'MaxLeaves', 1));
refused('mexcluster:tree_plot:badMaxLeaves', @() mexcluster.tree_plot(t, 'MaxLeaves', 2.5));
% The groups of the statistics package's dendrogram(Z, P), on real trees.
pkg load statistics
rand('seed', 26);
X = rand(60, 2);
for method = {'average', 'single', 'complete', 'ward'}
  tree = mexcluster.hierarchical_clustering(X, method{1});
  for p = [2 7 30]
    clf(fig);
    h = mexcluster.tree_plot(tree, 'MaxLeaves', p);
    [~, peer] = dendrogram(mexcluster.linkage_matrix(tree), p);
    assert(size(unique([h.leaf_of_object, peer(:)], 'rows'), 1) == p && max(h.leaf_of_object) == p);
    assert(count_crossings(link_segments(h.links)) == 0);
  end
end
end

function threshold_colours(fig, t)
% Below 2.2 the steps at 1 and 2 make {1,2,4}: its links in the first
% colour; 3 and 5 stay apart, the links above are black. No markers.
colours = mexcluster.palette(3);
clf(fig);
h = mexcluster.tree_plot(t, 'ColorThreshold', 2.2);
assert(isequal(h.link_clusters, [0 1]) && isequal(get(h.links(2), 'Color'), colours(1, :)));
assert(size(link_segments(h.links(2)), 1) == 6 && isempty(h.leaves) && isempty(h.legend));
% 'default' is 0.7 of the top height, 2.8: {1,2,4} and {3,5}.
clf(fig);
h = mexcluster.tree_plot(t, 'ColorThreshold', 'default');
assert(isequal(h.link_clusters, [0 1 2]) && isequal(get(h.links(3), 'Color'), colours(2, :)));
clf(fig);
h = mexcluster.tree_plot(t, 'ColorThreshold', 0);
assert(isequal(h.link_clusters, 0));
% On a real tree the coloured groups are the cut's groups of two or more.
rand('seed', 27);
X = rand(50, 2);
tree = mexcluster.hierarchical_clustering(X, 'average');
cut = mexcluster.cut_tree(tree, 'height', 0.3);
clf(fig);
h = mexcluster.tree_plot(tree, 'ColorThreshold', 0.3);
assert(numel(h.links) - 1 == sum(accumarray(cut, 1) >= 2));
for bad = {-1, NaN, 'abc', [1 2], {1}}
  refused('mexcluster:tree_plot:badColorThreshold', @() mexcluster.tree_plot(t, 'ColorThreshold', bad{1}));
end
refused('mexcluster:tree_plot:badColorThreshold', @() mexcluster.tree_plot(t, 'ColorThreshold', 1, 'Clusters', 2));
% A tree in its optimal order draws without crossings.
clf(fig);
h = mexcluster.tree_plot(mexcluster.optimal_leaf_order(tree, X));
assert(count_crossings(link_segments(h.links)) == 0);
end

function refused(id, call)
try
  call();
catch err
  assert(strcmp(err.identifier, id), sprintf('expected %s, got %s: %s', id, err.identifier, err.message));
  return;
end
error('not refused: expected %s', id);
end
