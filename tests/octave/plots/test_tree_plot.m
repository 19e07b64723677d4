function test_tree_plot()
% The dendrogram: links at the merge heights over the leaves in the tree's
% order, no crossing links on real trees of every method (and a crossing
% found when the order does not fit the merges), colours and markers of a
% cut, labels, and refusals of malformed trees.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));

% Five objects: {2,4} at 1, {1,2,4} at 2, {3,5} at 2.5, all at 4.
t = struct('n', 5, 'order', [1; 2; 4; 3; 5], 'merge', [-2 -4; -1 1; -3 -5; 2 3], ...
           'height', [1; 2; 2.5; 4], 'method', 'average', 'coefficient', 0.5, ...
           'coefficient_name', 'agglomerative coefficient');
h = mexcluster.tree_plot(t);
assert(numel(h.links) == 1 && isempty(h.leaves) && isempty(h.legend));
expected = [2 0 2 1; 2 1 3 1; 3 1 3 0; ...                 % step 1 over places 2 and 3
            1 0 1 2; 1 2 2.5 2; 2.5 2 2.5 1; ...           % step 2: object 1 and step 1
            4 0 4 2.5; 4 2.5 5 2.5; 5 2.5 5 0; ...         % step 3 over places 4 and 5
            1.75 2 1.75 4; 1.75 4 4.5 4; 4.5 4 4.5 2.5];   % step 4
assert(isequal(link_segments(h.links), expected));
assert(isequal(texts(get(h.axes, 'XTickLabel')), {'1'; '2'; '4'; '3'; '5'}));
assert(~isempty(strfind(get(get(h.axes, 'Title'), 'String'), 'agglomerative coefficient 0.500')));
assert(strcmp(get(get(h.axes, 'YLabel'), 'String'), 'Merge height'));

% A clustering colours the links inside its clusters and marks the leaves.
clf(fig);
h = mexcluster.tree_plot(t, 'Clusters', [1; 1; 2; 1; 2], 'Labels', {'a', 'b', 'c', 'd', 'e'});
[colours, markers] = mexcluster.palette(2);
assert(numel(h.links) == 3 && numel(h.leaves) == 2 && isequal(h.link_clusters, [0 1 2]));
assert(isequal(get(h.links(1), 'Color'), [0 0 0]) && size(link_segments(h.links(1)), 1) == 3);
assert(isequal(get(h.links(2), 'Color'), colours(1, :)) && size(link_segments(h.links(2)), 1) == 6);
assert(isequal(get(h.links(3), 'Color'), colours(2, :)) && size(link_segments(h.links(3)), 1) == 3);
assert(isequal(get(h.leaves(2), 'XData'), [4 5]) && strcmp(get(h.leaves(2), 'Marker'), markers{2}));
assert(isequal(texts(get(h.legend, 'String')), {'cluster 1 (3)'; 'cluster 2 (2)'}));
assert(isequal(texts(get(h.axes, 'XTickLabel')), {'a'; 'b'; 'd'; 'c'; 'e'}));

% A cluster of one object has no links of its own.
clf(fig);
h = mexcluster.tree_plot(t, 'Clusters', [1; 1; 2; 1; 3]);
assert(isequal(h.link_clusters, [0 1]) && numel(h.leaves) == 3);
assert(size(link_segments(h.links(1)), 1) == 6);

% A shuffled order that does not keep the clusters together crosses, so
% the crossing count below can fail.
bad = t;
bad.order = [1; 3; 2; 4; 5];
clf(fig);
h = mexcluster.tree_plot(bad);
assert(count_crossings(link_segments(h.links)) > 0);

% Real trees, ties included: no crossing, for every method.
rand('seed', 15);
X = round(4 * rand(40, 2));
methods = {'average', 'single', 'complete', 'ward', 'weighted', 'divisive'};
for m = 1:numel(methods)
  tree = mexcluster.hierarchical_clustering(X, methods{m});
  clf(fig);
  h = mexcluster.tree_plot(tree, 'Clusters', 4, 'MaxLabels', 30);
  assert(count_crossings(link_segments(h.links)) == 0, sprintf('%s: crossing links', methods{m}));
  assert(size(link_segments(h.links), 1) == 3 * 39);
  cut = mexcluster.cut_tree(tree, 4);
  for g = 1:numel(h.leaves)
    assert(all(cut(tree.order(get(h.leaves(g), 'XData'))) == g));
  end
  assert(sum(cellfun(@numel, get(h.leaves, 'XData'))) == 40);
  assert(isempty(get(h.axes, 'XTick')));     % more leaves than labels
  clf(fig);
  h = mexcluster.tree_plot(tree);
  % 40 labels would touch at the axes' font: the leaf labels alone get
  % smaller, the height ticks, title and axis labels keep their size.
  assert(numel(h.leaf_labels) == 40);
  assert(isequal(texts(get(h.leaf_labels, 'String')), ...
                 arrayfun(@(j) sprintf('%d', j), tree.order(:), 'UniformOutput', false)));
  assert(all(cell2mat(get(h.leaf_labels, 'Position'))(:, 1)' == 1:40));
  font = get(0, 'DefaultAxesFontSize');
  assert(get(h.axes, 'FontSize') == font && all(cell2mat(get(h.leaf_labels, 'FontSize')) < font));
  assert(get(get(h.axes, 'XLabel'), 'FontSize') >= font);
end
% In half the width the 40 labels would run together even at 4 points:
% they are left out with the ticks.
clf(fig);
h = mexcluster.tree_plot(subplot(1, 2, 1), tree);
check_labels_apart(h.axes, h.leaf_labels, 'x', [7 5]);
assert(isempty(h.leaf_labels));

% The legend sits inside the axes, in the upper corner the links leave
% free, and the height axis rises to make room for it above them; the
% axis text is a paper's, also with too many leaves to label.
clf(fig);
balanced = mexcluster.hierarchical_clustering([0; 1; 10; 11], 'single');
h = mexcluster.tree_plot(balanced, 'Clusters', 2, 'MaxLabels', 2);
limits = get(h.axes, 'YLim');
assert(limits(2) > 1.3 * max(balanced.height), mat2str(limits));    % room made above the top link
X = [0; 0.1; 0.3; 10; 10.2; 30];        % the last object joins at the top
tall = mexcluster.hierarchical_clustering(X, 'single');
clf(fig);
h = mexcluster.tree_plot(tall, 'Clusters', 3);
side = 'northwest';
if tall.order(1) == 6
  side = 'northeast';
end
assert(strcmp(get(h.legend, 'Location'), side));
limits = get(h.axes, 'YLim');
assert(limits(2) < 1.05 * max(tall.height), mat2str(limits));       % room enough on the low side
clf(fig);
h = mexcluster.tree_plot(balanced, 'MaxLabels', 2);
assert(strcmp(get(get(h.axes, 'XLabel'), 'String'), 'Objects in tree order'));
assert(isempty(h.leaf_labels) && isempty(get(h.axes, 'XTick')));

% Refusals.
bad_trees = {struct('n', 3), ...
             setfield(t, 'order', [1; 2; 3; 4; 4]), ...
             setfield(t, 'merge', [-2 -4; -1 1; -3 -5; 2 2]), ...
             setfield(t, 'merge', [-2 -4; -1 3; -3 -5; 2 1]), ...
             setfield(t, 'height', [1; NaN; 2.5; 4])};
for b = 1:numel(bad_trees)
  expect_error(@() mexcluster.tree_plot(bad_trees{b}), 'mexcluster:tree_plot:badTree');
end
expect_error(@() mexcluster.tree_plot(t, 'Clusters', [1 2]), 'mexcluster:tree_plot:badClusters');
expect_error(@() mexcluster.tree_plot(t, 'Labels', {'a'}), 'mexcluster:tree_plot:badLabels');
expect_error(@() mexcluster.tree_plot(t, 'Colour', 'red'), 'mexcluster:tree_plot:badOption');
end

function expect_error(call, id)
try
  call();
catch err
  assert(strcmp(err.identifier, id), sprintf('expected %s, got %s: %s', id, err.identifier, err.message));
  return;
end
error('expected the error %s', id);
end
