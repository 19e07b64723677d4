function test_banner_plot()
% The banner: one bar per join in tree order, from the join's height to
% the largest one, rising heights from the left for an agglomerative tree
% and from the right for a divisive one, the coefficient in the title;
% refusal of a tree without a usable banner.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));

t = struct('n', 5, 'order', [1; 2; 4; 3; 5], 'merge', [-2 -4; -1 1; -3 -5; 2 3], ...
           'height', [1; 2; 2.5; 4], 'banner', [0; 2; 1; 4; 2.5], 'method', 'average', ...
           'coefficient', 0.5, 'coefficient_name', 'agglomerative coefficient');
h = mexcluster.banner_plot(t);
faces = get(h.bars, 'Faces');
vertices = get(h.bars, 'Vertices');
assert(size(faces, 1) == 4);
for p = 2:5
  corners = vertices(faces(p - 1, :), :);
  assert(isequal(sortrows(corners), sortrows([t.banner(p), p - 1; ...
                                              4, p - 1; 4, p; t.banner(p), p])), ...
         sprintf('bar %d: %s', p - 1, mat2str(corners)));
end
assert(strcmp(get(h.axes, 'XDir'), 'normal') && strcmp(get(h.axes, 'YDir'), 'reverse'));
assert(isequal(get(h.axes, 'XLim'), [0 4]));
assert(isequal(texts(get(h.axes, 'YTickLabel')), {'1'; '2'; '4'; '3'; '5'}));
assert(strcmp(get(get(h.axes, 'Title'), 'String'), 'Banner of average linkage; agglomerative coefficient 0.500'));

% A divisive tree reads from the whole set on the left.
t.method = 'divisive';
t.coefficient_name = 'divisive coefficient';
clf(fig);
h = mexcluster.banner_plot(t, 'Labels', {'a', 'b', 'c', 'd', 'e'});
assert(strcmp(get(h.axes, 'XDir'), 'reverse'));
assert(strcmp(get(get(h.axes, 'XLabel'), 'String'), 'Split level'));
assert(isequal(texts(get(h.axes, 'YTickLabel')), {'a'; 'b'; 'd'; 'c'; 'e'}));

% A real divisive tree: n - 1 bars, each from the tree's own banner.
rand('seed', 3);
tree = mexcluster.hierarchical_clustering(round(5 * rand(30, 3)), 'divisive');
clf(fig);
h = mexcluster.banner_plot(tree);
faces = get(h.bars, 'Faces');
vertices = get(h.bars, 'Vertices');
assert(size(faces, 1) == 29);
assert(isequal(min(reshape(vertices(faces', 1), 4, []))', tree.banner(2:end)));
assert(~isempty(strfind(get(get(h.axes, 'Title'), 'String'), sprintf('divisive coefficient %.3f', tree.coefficient))));

% 40 objects: the labels alone get smaller, in tree order beside their
% rows; the height ticks and the axis texts keep the axes' font.
tree = mexcluster.hierarchical_clustering(round(9 * rand(40, 2)), 'average');
clf(fig);
h = mexcluster.banner_plot(tree);
assert(numel(h.labels) == 40);
assert(isequal(texts(get(h.labels, 'String')), arrayfun(@(j) sprintf('%d', j), tree.order(:), 'UniformOutput', false)));
assert(all(cell2mat(get(h.labels, 'Position'))(:, 2)' == 1:40));
font = get(0, 'DefaultAxesFontSize');
assert(get(h.axes, 'FontSize') == font && all(cell2mat(get(h.labels, 'FontSize')) < font));
assert(strcmp(get(get(h.axes, 'YLabel'), 'String'), 'Objects in tree order'));
clf(fig);
h = mexcluster.banner_plot(tree, 'MaxLabels', 10);
assert(isempty(h.labels) && isempty(get(h.axes, 'YTick')));
assert(strcmp(get(get(h.axes, 'YLabel'), 'String'), 'Objects in tree order'));

% In subplots: where the labels stay apart (at the size the figure is
% printed at) they are drawn, beside blanks as wide as they are; where
% they would run together they are left out with the ticks, whose marks
% would form a band; the axes keep the place the subplot gave them.
names = arrayfun(@(j) sprintf('versicolor %d', j), 1:40, 'UniformOutput', false);
layouts = {[2 2 2], [10 10], 40, {}; [3 1 2], [7 5], 0, {}; [2 2 4], [10 10], 40, {'Labels', names}; ...
           [1 2 1], [7 5], 40, {}; [2 1 2], [7 5], 0, {'MaxLabels', Inf}};
for c = 1:size(layouts, 1)
  clf(fig);
  place = layouts{c, 1};
  ax = subplot(place(1), place(2), place(3));
  where = get(ax, 'Position');
  h = mexcluster.banner_plot(ax, tree, 'Size', layouts{c, 2}, layouts{c, 4}{:});
  assert(numel(h.labels) == layouts{c, 3}, sprintf('subplot %s: %d labels', mat2str(place), numel(h.labels)));
  check_labels_apart(h.axes, h.labels, 'y', layouts{c, 2});
  assert(isequal(get(h.axes, 'Position'), where));
end
clf(fig);
h = mexcluster.banner_plot(subplot(3, 1, 1), hierarchical_tree_of(150));
check_labels_apart(h.axes, h.labels, 'y', [7 5]);
assert(isempty(h.labels));

no_banner = rmfield(t, 'banner');
negative = setfield(t, 'banner', [0; -1; 1; 4; 2.5]);
for bad = {no_banner, negative}
  try
    mexcluster.banner_plot(bad{1});
    error('a tree without a usable banner was drawn');
  catch err
    assert(strcmp(err.identifier, 'mexcluster:banner_plot:badTree'), err.message);
  end
end
end

function tree = hierarchical_tree_of(n)
% An average-linkage tree of n random points.
rand('seed', 5);
tree = mexcluster.hierarchical_clustering(rand(n, 2), 'average');
end
