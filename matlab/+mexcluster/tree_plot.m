function h = tree_plot(varargin)
%TREE_PLOT Dendrogram of a hierarchy, drawn in the tree's own order.
%   H = mexcluster.tree_plot(T) draws the hierarchy T, a result of
%   mexcluster.hierarchical_clustering, as a dendrogram into the current
%   axes: the objects stand along the horizontal axis in T.order, and every
%   merge step is a link at its height joining the two clusters it merges.
%   Because every cluster occupies a contiguous stretch of T.order, no two
%   links cross.
%
%   H = mexcluster.tree_plot(AX, T, ...) draws into the axes AX.
%   H = mexcluster.tree_plot(T, Name, Value, ...) takes the options
%     'Clusters'  K, a number of clusters: the tree is cut into K clusters
%                 by mexcluster.cut_tree, the links inside each cluster
%                 take its colour, every leaf gets its cluster's marker and
%                 a dashed line shows the cut; or an n-by-1 clustering of
%                 the objects, whose clusters colour the links inside them.
%     'Labels'    leaf labels in object order: a cell array of n texts or
%                 n numbers (default: the object numbers).
%     'MaxLabels' the most leaves that are labelled (default 60); beyond
%                 it the labels would overlap and are left out. Below it
%                 the leaf labels (only they) get smaller where they would
%                 touch; the height ticks keep the axes' font. Labels that
%                 would need less than 4 points to stay apart at the
%                 figure's 'Size' (a small subplot) are left out too.
%     'Title'     the title (default: the number of objects, the method
%                 and the agglomerative or divisive coefficient).
%     'Orientation'  where the root stands: 'top' (default; leaves along
%                 the bottom), 'bottom', 'left' or 'right' (leaves up the
%                 y axis on the other side), as for MATLAB's dendrogram.
%     'MaxLeaves' P: only the last P-1 merge steps are drawn, as MATLAB's
%                 dendrogram(Z, P) draws them; every cluster below them is
%                 one leaf, labelled '(m)' for its m objects (a leaf of
%                 one object keeps its label). 0 (default) or Inf draws
%                 all; 1 is refused (a tree needs two leaves).
%     'ColorThreshold'  a height, or 'default' (0.7 times the largest
%                 height), as for MATLAB's dendrogram: the links of each
%                 group that the steps below the threshold form take a
%                 colour of their own (the palette's, in turn along the
%                 order), the links above it are black. Not with
%                 'Clusters'.
%   Give mexcluster.optimal_leaf_order(T, X) as T to draw the tree in the
%   order with the least dissimilarity between neighbouring leaves.
%     'Parent'    the axes to draw into.
%     'File'      a file to save the figure to (.png, .pdf, .svg, .eps).
%     'Size'      [width height] of the saved figure in inches (default
%                 [7 5]).
%
%   H is a struct of graphics handles:
%     axes     the axes drawn into.
%     links    line objects of the links, one per colour: links(1) holds
%              the links above the cut (all links when no clusters are
%              given; with one cluster there are none and no such
%              element), then one for each cluster with links inside it (a
%              cluster of one object has none); every link is three
%              segments (up from the left cluster, across at the merge
%              height, down to the right cluster) between NaN gaps.
%     link_clusters  the cluster of each element of links (0 for links(1)).
%     leaves   one line object of leaf markers per cluster (empty without
%              clusters).
%     cut      the dashed line of the cut (empty when there is none).
%     legend   the legend of the clusters (empty without clusters), inside
%              the axes in the upper corner where the links leave room;
%              the height axis rises above the top link where the legend
%              needs it.
%     leaf_labels  text objects of the leaf labels in tree order where
%              they were drawn smaller than the axes' font (empty when
%              they are the tick labels, or there are none).
%     leaf_of_object  the leaf (place along the leaf axis) of each object.
%
%   Example
%     X = [randn(10, 2); randn(10, 2) + 4];
%     t = mexcluster.hierarchical_clustering(X, 'average');
%     h = mexcluster.tree_plot(t, 'Clusters', 2);
%
%   See also mexcluster.hierarchical_clustering, mexcluster.cut_tree,
%   mexcluster.banner_plot, mexcluster.palette.

% SPDX-License-Identifier: BSD-3-Clause

option_table = {'Clusters', [], {'any'}; 'Labels', [], {'any'}; 'MaxLabels', 60, {'whole', 0, Inf, 'Inf'}; ...
        'Title', [], {'label'}; 'Orientation', 'top', {'choice', {'top', 'bottom', 'left', 'right'}}; ...
        'MaxLeaves', 0, {'whole', 0, Inf, 'Inf'}; 'ColorThreshold', [], {'any'}};
[ax, positional, opts] = mexcluster.internal.plot_inputs('tree_plot', varargin, 1, option_table);
t = positional{1};
mexcluster.internal.check_tree('tree_plot', t);
if opts.MaxLeaves == 1
  error('mexcluster:tree_plot:badMaxLeaves', ...
        'tree_plot: ''MaxLeaves'' must be 0 (all leaves) or a whole number of leaves of 2 or more; got 1.');
end
n = double(t.n);
labels = mexcluster.internal.object_labels('tree_plot', opts.Labels, n);
[clustering, cut_height] = tree_colouring(t, opts.Clusters, n, double(t.height(:)));
[clustering, marked] = threshold_colouring(t, clustering, opts);
[drawn, labels, clustering, leaf_of_object] = mexcluster.internal.collapsed_tree(t, opts.MaxLeaves, labels, ...
                                                                                  clustering);
n = drawn.n;
order = drawn.order;
height = drawn.height;
[leaf_x, segments, group] = link_geometry(drawn.merge, height, order, n, clustering);

[ax, held] = mexcluster.internal.begin_plot(ax);
k = 0;
if ~isempty(clustering)
  k = max(clustering);
end
[colours, markers] = mexcluster.palette(k);
[links, link_clusters] = draw_links(ax, segments, group, colours, k);
[leaves, cut, names] = draw_leaves_and_cut(ax, leaf_x, clustering, cut_height, colours, markers, k * marked, n);
label_axes(ax, t, n, height, opts);
legend_handle = [];
if ~isempty(names)
  [where, ceiling] = legend_room(ax, segments, height, names, opts.Size);
  set(ax, 'YLim', [-0.03 * ceiling, ceiling]);
  legend_handle = legend(ax, [leaves, cut], names, 'Location', where);
end
along = mexcluster.internal.turn_dendrogram(ax, [links, leaves, cut], opts.Orientation, legend_handle);
leaf_labels = [];
if n <= opts.MaxLabels
  leaf_labels = mexcluster.internal.fitted_leaf_labels(ax, along, labels(order), opts.Size);
  align_turned_labels(ax, leaf_labels, opts.Orientation);
end
mexcluster.internal.end_plot(ax, held, opts);
h = struct('axes', ax, 'links', links, 'link_clusters', link_clusters, 'leaves', leaves, 'cut', cut, ...
           'legend', legend_handle, 'leaf_labels', leaf_labels, 'leaf_of_object', leaf_of_object);
end

function [clustering, marked] = threshold_colouring(t, clustering, opts)
% The groups of 'ColorThreshold', which colour the links only; MARKED is
% false then (no leaf markers, no legend).
marked = true;
threshold = opts.ColorThreshold;
if isempty(threshold)
  return;
end
[is_text, text] = mexcluster.internal.text_value(threshold);
numeric = isnumeric(threshold) && isreal(threshold) && isscalar(threshold) && isfinite(threshold) ...
          && threshold >= 0;
if ~(numeric || (is_text && strcmpi(text, 'default'))) || ~isempty(clustering)
  error('mexcluster:tree_plot:badColorThreshold', ...
        ['tree_plot: ''ColorThreshold'' must be a height (a real number, 0 or more) or ''default'', ' ...
         'and not with ''Clusters''; got %s.'], mexcluster.internal.describe(threshold));
end
if numeric
  text = double(full(threshold));
end
clustering = mexcluster.internal.threshold_clusters(t, text);
marked = false;
end

function align_turned_labels(ax, labels, orientation)
% Leaf labels drawn as texts stand outside the axes on the leaves' side:
% above the frame when the root is at the bottom, right of it when the
% root is at the left.
if isempty(labels)
  return;
end
if strcmp(orientation, 'bottom')
  set(labels, 'VerticalAlignment', 'bottom');
elseif strcmp(orientation, 'left')
  limits = get(ax, 'XLim');
  for k = 1:numel(labels)
    position = get(labels(k), 'Position');
    position(1) = limits(1) - 0.015 * (limits(2) - limits(1));
    set(labels(k), 'Position', position, 'HorizontalAlignment', 'left');
  end
end
end

function [clustering, cut_height] = tree_colouring(t, clusters, n, height)
% The clustering that colours the tree, and the cut line when it comes
% from a number of clusters (none where the cut falls between tied heights).
clustering = [];
cut_height = [];
if isempty(clusters)
  return;
end
numbers = isnumeric(clusters) && isreal(clusters) && all(isfinite(clusters(:))) ...
          && all(clusters(:) >= 1 & clusters(:) <= n & clusters(:) == fix(clusters(:)));
if numbers && isscalar(clusters)
  k = double(full(clusters));
  clustering = mexcluster.cut_tree(t, k);
  sorted = sort(height);
  if k >= 2 && k <= n - 1 && sorted(n - k) < sorted(n - k + 1)
    cut_height = (sorted(n - k) + sorted(n - k + 1)) / 2;
  end
elseif numbers && numel(clusters) == n
  clustering = double(full(clusters(:)));
else
  error('mexcluster:tree_plot:badClusters', ...
        ['tree_plot: ''Clusters'' must be a number of clusters in 1..%d or a clustering of the %d objects ' ...
         '(cluster numbers 1..%d); got %s.'], n, n, n, mexcluster.internal.describe(clusters));
end
end

function [leaf_x, segments, group] = link_geometry(merge, height, order, n, clustering)
% Leaf positions from the order; each step sits midway over its two parts.
% SEGMENTS holds x1 y1 x2 y2 x3 y3 x4 y4 of each link, GROUP the cluster of
% every step (0 when it joins objects of several clusters).
leaf_x = zeros(n, 1);
leaf_x(order) = (1:n)';
step_x = zeros(n - 1, 1);
group = zeros(n - 1, 1);
segments = zeros(n - 1, 8);
for s = 1:n - 1
  [xa, ya, ga] = link_end(merge(s, 1), leaf_x, step_x, height, group, clustering);
  [xb, yb, gb] = link_end(merge(s, 2), leaf_x, step_x, height, group, clustering);
  step_x(s) = (xa + xb) / 2;
  segments(s, :) = [xa, ya, xa, height(s), xb, height(s), xb, yb];
  if ga > 0 && ga == gb
    group(s) = ga;
  end
end
end

function [links, link_clusters] = draw_links(ax, segments, group, colours, k)
% One line object per cluster (black for the links between clusters).
links = [];
link_clusters = [];
for g = 0:k
  rows = find(group == g);
  if isempty(rows)
    % No link above the cut (one cluster), or none inside a cluster.
    continue;
  end
  xs = [segments(rows, [1 3 5 7]), nan(numel(rows), 1)]';
  ys = [segments(rows, [2 4 6 8]), nan(numel(rows), 1)]';
  colour = [0 0 0];
  if g > 0
    colour = colours(g, :);
  end
  links(end + 1) = plot(ax, xs(:), ys(:), '-', 'Color', colour, 'LineWidth', 1); %#ok<AGROW>
  link_clusters(end + 1) = g; %#ok<AGROW>
end
end

function [leaves, cut, names] = draw_leaves_and_cut(ax, leaf_x, clustering, cut_height, colours, markers, k, n)
% Each cluster's leaves in its colour and marker, the dashed cut line, and
% their legend texts.
leaves = [];
names = {};
for g = 1:k
  members = find(clustering == g);
  if isempty(members)
    continue;
  end
  leaves(end + 1) = plot(ax, leaf_x(members), zeros(numel(members), 1), markers{g}, ...
                         'Color', colours(g, :), 'MarkerFaceColor', colours(g, :), 'MarkerSize', 4); %#ok<AGROW>
  names{end + 1} = sprintf('cluster %d (%d)', g, numel(members)); %#ok<AGROW>
end
cut = [];
if ~isempty(cut_height)
  cut = plot(ax, [0.5, n + 0.5], [cut_height, cut_height], '--', 'Color', [0.4 0.4 0.4]);
  names{end + 1} = sprintf('cut into %d clusters', k);
end
end

function label_axes(ax, t, n, height, opts)
% Limits, axis labels, title; the leaf labels come later, once the legend
% has found its room.
top = max(height);
if top <= 0
  top = 1;
end
set(ax, 'XLim', [0.5, n + 0.5], 'YLim', [-0.03 * top, 1.04 * top], 'Box', 'off', 'TickDir', 'out', 'XTick', []);
xlabel(ax, 'Objects in tree order');
if isfield(t, 'method') && strcmpi(t.method, 'divisive')
  ylabel(ax, 'Split level');
else
  ylabel(ax, 'Merge height');
end
title(ax, tree_title(t, double(t.n), opts.Title));
end

function [where, ceiling] = legend_room(ax, segments, height, names, size_inches)
% The upper corner for the legend inside the axes where the links leave
% the most room, and the top of the height axis that leaves room enough
% for it above the links there.
if isempty(size_inches)
  size_inches = [7 5];
end
position = get(ax, 'Position');
limits = get(ax, 'XLim');
top = max([height; 0]);
if top <= 0
  top = 1;
end
% The legend's size as shares of the axes.
extent = mexcluster.internal.legend_extent(names);
wide = extent(1) / (size_inches(1) * position(3));
high = extent(2) / (size_inches(2) * position(4));
span = limits(2) - limits(1);
sides = {'northwest', 'northeast'; limits(1), limits(2) - wide * span; limits(1) + wide * span, limits(2)};
needed = zeros(1, 2);
for c = 1:2
  reached = max(segments(:, [1 5]), [], 2) >= sides{2, c} & min(segments(:, [1 5]), [], 2) <= sides{3, c};
  occupied = max([0; height(reached)]);
  % Room above the links: occupied <= ceiling - high * (ceiling + 0.03 top).
  needed(c) = max(1.04 * top, 1.03 * (occupied + 0.03 * high * top) / (1 - min(high, 0.8)));
end
[ceiling, best] = min(needed);
where = sides{1, best};
end

function [x, y, g] = link_end(label, leaf_x, step_x, height, group, clustering)
% Position, height and cluster of one side of a merge step: an object
% (negative label) or an earlier step.
if label < 0
  x = leaf_x(-label);
  y = 0;
  g = 0;
  if ~isempty(clustering)
    g = clustering(-label);
  end
else
  x = step_x(label);
  y = height(label);
  g = group(label);
end
end

function text = tree_title(t, n, given)
% The given title, or the size, the method and the coefficient.
if ~isempty(given)
  text = given;
  return;
end
text = sprintf('Tree of %d objects', n);
method = mexcluster.internal.hierarchy_method_name(t);
if ~isempty(method)
  text = [text ' by ' method];
end
text = [text mexcluster.internal.coefficient_text(t)];
end
