function [h, geometry] = cluster_plot(varargin)
%CLUSTER_PLOT Clusters on the two leading classical-scaling coordinates.
%   H = mexcluster.cluster_plot(X, R) draws the objects in the rows of the
%   data matrix X on their two leading classical-scaling coordinates (see
%   mexcluster.classical_scaling) into the current axes, each cluster of
%   the partition R with its own colour and marker, with the ellipse that
%   spans it; R is a clustering result (a struct with the field clustering
%   and, for medoid results, medoids) or an n-by-1 clustering with the
%   cluster numbers 1, 2, ... . Medoids are marked. The axis labels give
%   the share of the point variability each coordinate carries, the legend
%   names every cluster with its size.
%
%   H = mexcluster.cluster_plot('Dissimilarities', D, R) starts from
%   dissimilarities: a pdist-order row or a symmetric square matrix.
%   H = mexcluster.cluster_plot(AX, ...) draws into the axes AX.
%   H = mexcluster.cluster_plot(..., Name, Value) takes the options
%     'Distance'          'euclidean' (default) or 'manhattan' (MATLAB's
%                         'cityblock' too), or any distance of
%                         mexcluster.pairwise_distances, for data.
%     'Standardize'       'zscore' (or true), 'range', 'robust' or 'none'
%                         (default): standardise each column of the data
%                         first, as for mexcluster.input_dissimilarities.
%     'AdditiveConstant'  true to raise the dissimilarities by the constant
%                         that makes them satisfy the triangle inequality
%                         before the scaling (default false).
%     'Ellipses'          false to leave the ellipses out (default true).
%     'Title'             the title: a text or a cell array of lines.
%     'ClusterNames'      the legend texts of the clusters 1..k, a cell
%                         array (or string array) of k texts (default:
%                         'cluster J (SIZE)').
%     'Groups'            known classes of the objects, n numbers or texts,
%                         shown by marker while the clusters keep their
%                         colours (as gscatter shows groups): the legend
%                         gives each cluster's colour, then each class's
%                         marker (numbers in increasing order, texts in
%                         the order they first appear).
%   'AdditiveConstant' and 'Ellipses' take true, false, 1 or 0; option
%   names and texts may be char or string, in any case.
%     'Parent', 'File', 'Size' as for mexcluster.tree_plot; without 'Size'
%                         a saved plot that fills its figure is 7 inches
%                         wide and as high as the equal units of the two
%                         axes need (one of several subplots: 7 by 5).
%                         With 'Size', and in a subplot, the frame is
%                         widened about the points along the direction
%                         with room to spare, so that its equal units fill
%                         the axes.
%
%   The ellipse of a cluster of three or more members not on one line is
%   the minimum-volume ellipse of the ellipsehull module, scaled so that it
%   contains every member, also when the module's iteration stopped at its
%   pass limit (non-zero status). Members on one line (two members
%   included) get a thin ellipse along the line, a single member (or
%   members at one point) a small circle. Which of the three a cluster
%   gets is decided with a tolerance of 1e-8 times the span of the plot
%   (the larger of the ranges of the two coordinates over all objects):
%   members whose extent along their principal direction is at most that
%   are one point, members whose extent across it is at most that are on
%   one line. Coordinates that differ by rounding alone, as they do from
%   one linear algebra library (or thread count) to another, so give the
%   same picture.
%
%   H is a struct of graphics handles:
%     axes      the axes drawn into.
%     points    one line object of markers per cluster (empty clusters
%               have none), in cluster order.
%     ellipses  one line object per cluster drawn (empty without them).
%     medoids   the medoid markers (empty when R has no medoids).
%     legend    the legend, inside the frame in its first empty corner
%               (northeast, northwest, southeast, southwest; the frame
%               grows upward to make one when none is; in axes too small
%               for that, the corner it covers least of): one entry per
%               cluster, one per class with 'Groups', then one for medoids.
%     point_groups  with 'Groups', the class of each element of points
%               (which then holds one line object per cluster and class in
%               it, clusters in order); empty otherwise.
%   GEOMETRY is a struct:
%     coordinates  n-by-2, the plotted positions.
%     explained    2-by-1, the shares of the point variability.
%     clusters     one element per cluster, with the fields members (the
%                  object numbers), centre, shape (the ellipse is the set
%                  of y with (y - centre) * inv(shape) * (y - centre)' <=
%                  1), kind ('spanning', 'line' or 'point') and status
%                  (ellipsehull's status, NaN when not used).
%     standardization  what 'Standardize' did (method, centre, scale,
%                  zero_spread), as mexcluster.classical_scaling gives it.
%
%   Errors (identifier mexcluster:cluster_plot:REASON): those of
%   mexcluster.classical_scaling for the input (under cluster_plot's
%   name), badPartition (not a result or clustering of the n objects with
%   cluster numbers 1..n, or medoids that are no object numbers),
%   badOption, badDistance, badStandardize, badAdditiveConstant,
%   badEllipses, badTitle, badClusterNames, badGroups,
%   notEnoughInputs, badParent, badFile, badSize.
%
%   Example
%     X = [randn(20, 2); randn(20, 2) + 4];
%     r = mexcluster.medoid_clustering(X, 2);
%     h = mexcluster.cluster_plot(X, r);
%
%   See also mexcluster.classical_scaling, mexcluster.medoid_clustering,
%   ellipsehull, mexcluster.palette.

% SPDX-License-Identifier: BSD-3-Clause

[ax, input, partition, opts, given] = plot_arguments(varargin);
options = {'AdditiveConstant', opts.AdditiveConstant};
for name = {'Distance', 'Standardize'}
  if given.(name{1})
    options = [options, {name{1}, opts.(name{1})}]; %#ok<AGROW>
  end
end
cs = scaling(input, options);
n = cs.n;
xy = cs.coordinates;
explained = cs.explained;
[clustering, medoids] = read_partition(partition, n);
k = max(clustering);
[clusters, outlines] = spanning_ellipses(xy, clustering, k);

names = cluster_names(opts.ClusterNames, clusters, k);
[group, group_names] = read_groups(opts.Groups, n);

[ax, held] = mexcluster.internal.begin_plot(ax);
[points, ellipses, medoid_marks, entries, names] = draw_clusters(ax, xy, clusters, outlines, medoids, names, ...
                                                                 group, group_names, opts.Ellipses);
extent = xy;
if opts.Ellipses
  extent = [extent; vertcat(outlines{:})];
end
box = frame_axes(ax, extent, explained, k, n, opts.Title);
% The legend goes into an empty corner of the frame; when no corner is
% empty the frame grows upward by the legend's height.
width = 7 * 0.775;                   % the frame's width in a saved figure
room = frame_inches(ax, opts.Size);
[where, box] = legend_corner(extent, box, mexcluster.internal.legend_extent(names), room);
if ~isempty(opts.Size) || ~fills_figure(ax)
  box = filled_box(box, room);
end
set(ax, 'XLim', box(1:2), 'YLim', box(3:4));
legend_handle = legend(ax, entries, names, 'Location', where);
if isempty(opts.Size) && fills_figure(ax)
  % A figure as high as the equal units need, for a frame the plot fills.
  ratio = (box(4) - box(3)) / (box(2) - box(1));
  opts.Size = [7, min(7, max(3, width * ratio / 0.815 + 0.3))];
end
mexcluster.internal.end_plot(ax, held, opts);
h = struct('axes', ax, 'points', points, 'ellipses', ellipses, 'medoids', medoid_marks, ...
           'legend', legend_handle, 'point_groups', []);
if ~isempty(group)
  h.point_groups = point_groups(clusters, group);
end
geometry = struct('coordinates', xy, 'explained', explained(1:2), 'clusters', clusters, ...
                  'standardization', cs.standardization);
end

function [ax, input, partition, opts, given] = plot_arguments(args)
% The axes (only an axes handle in front counts: data may be a number that
% is also a figure handle), the data or dissimilarities, the partition and
% the options.
first = 1;
if ~isempty(args) && (isnumeric(args{1}) || isa(args{1}, 'matlab.graphics.axis.Axes')) && isscalar(args{1}) ...
   && isreal(args{1}) && ishghandle(args{1}) && strcmp(get(args{1}, 'Type'), 'axes')
  first = 2;
end
npositional = 2;
if numel(args) >= first
  [isText, name] = mexcluster.internal.text_value(args{first});
  if isText && strcmpi(name, 'Dissimilarities')
    npositional = 3;
  end
end
option_table = {'Distance', 'euclidean', mexcluster.internal.distance_rule(); 'AdditiveConstant', false, {'flag'}; ...
        'Ellipses', true, {'flag'}; 'Title', [], {'label'}; 'ClusterNames', [], {'any'}; 'Groups', [], {'any'}; ...
        'Standardize', false, {'any'}};
[ax, positional, opts, given] = mexcluster.internal.plot_inputs('cluster_plot', args, npositional, option_table);
input = positional(1:npositional - 1);
partition = positional{npositional};
end

function cs = scaling(input, options)
% The two leading coordinates; a refusal of the input is cluster_plot's own.
try
  cs = mexcluster.classical_scaling(input{:}, 2, options{:});
catch err
  if ~strncmp(err.identifier, 'mexcluster:classical_scaling:', 29)
    rethrow(err);
  end
  error(strrep(err.identifier, ':classical_scaling:', ':cluster_plot:'), '%s', ...
        strrep(err.message, 'classical_scaling:', 'cluster_plot:'));
end
end

function [clusters, outlines] = spanning_ellipses(xy, clustering, k)
% Each cluster's members and spanning ellipse, the outline holding every
% member; degenerate shapes are told apart at a tolerance relative to the
% span of the plot.
span = max(max(xy, [], 1) - min(xy, [], 1));
if span <= 0
  span = 1;
end
tolerance = 1e-8 * span;
clusters = struct('members', {}, 'centre', {}, 'shape', {}, 'kind', {}, 'status', {});
outlines = cell(1, k);
for j = 1:k
  members = find(clustering == j);
  clusters(j).members = members';
  if isempty(members)
    continue;
  end
  e = mexcluster.internal.cluster_ellipse(xy(members, :), span / 50, tolerance);
  clusters(j).centre = e.centre;
  clusters(j).shape = e.shape;
  clusters(j).kind = e.kind;
  clusters(j).status = e.status;
  outlines{j} = e.outline;
end
end

function [points, ellipses, medoid_marks, entries, names] = draw_clusters(ax, xy, clusters, outlines, medoids, ...
                                                                          cluster_name, group, group_names, ...
                                                                          with_ellipses)
% Each cluster's points in its colour and marker (with groups: in the
% marker of each point's group), its ellipse, the medoids ringed, and the
% legend entries with their texts.
k = numel(clusters);
[colours, markers] = mexcluster.palette(k);
[~, group_markers] = mexcluster.palette(numel(group_names));
points = [];
ellipses = [];
entries = [];
names = {};
for j = 1:k
  members = clusters(j).members;
  if isempty(members)
    continue;
  end
  if isempty(group)
    points(end + 1) = plot(ax, xy(members, 1), xy(members, 2), markers{j}, 'Color', colours(j, :), ...
                           'MarkerSize', 6, 'LineWidth', 1.2); %#ok<AGROW>
    entries(end + 1) = points(end); %#ok<AGROW>
  else
    for g = unique(group(members))'
      in = members(group(members) == g);
      points(end + 1) = plot(ax, xy(in, 1), xy(in, 2), group_markers{g}, 'Color', colours(j, :), ...
                             'MarkerSize', 6, 'LineWidth', 1.2); %#ok<AGROW>
    end
    % The cluster's colour in the legend, apart from the groups' markers.
    entries(end + 1) = plot(ax, NaN, NaN, 's', 'Color', colours(j, :), 'MarkerFaceColor', colours(j, :), ...
                            'MarkerSize', 8); %#ok<AGROW>
  end
  names{end + 1} = cluster_name{j}; %#ok<AGROW>
  if with_ellipses
    ellipses(end + 1) = plot(ax, outlines{j}(:, 1), outlines{j}(:, 2), '-', ...
                             'Color', colours(j, :), 'LineWidth', 1.5); %#ok<AGROW>
  end
end
for g = 1:numel(group_names)
  entries(end + 1) = plot(ax, NaN, NaN, group_markers{g}, 'Color', [0 0 0], 'MarkerSize', 6, 'LineWidth', 1.2); %#ok<AGROW>
  names{end + 1} = group_names{g}; %#ok<AGROW>
end
medoid_marks = [];
if ~isempty(medoids)
  medoid_marks = plot(ax, xy(medoids, 1), xy(medoids, 2), 'o', 'Color', [0 0 0], ...
                      'MarkerSize', 11, 'LineWidth', 1.5);
  entries(end + 1) = medoid_marks;
  names{end + 1} = 'medoids';
end
end

function names = cluster_names(given, clusters, k)
% The legend text of each cluster: its number and size, or the name given.
if isempty(given)
  names = arrayfun(@(j) sprintf('cluster %d (%d)', j, numel(clusters(j).members)), 1:k, 'UniformOutput', false);
  return;
end
if isa(given, 'string')
  given = cellstr(given);
end
if ~iscellstr(given) || numel(given) ~= k || ~all(cellfun(@(c) isempty(c) || size(c, 1) == 1, given))
  error('mexcluster:cluster_plot:badClusterNames', ...
        'cluster_plot: ''ClusterNames'' must be %d texts, one per cluster; got %s.', k, ...
        mexcluster.internal.describe(given));
end
names = given(:)';
end

function [group, names] = read_groups(given, n)
% The group number of each object (numbers in increasing order, texts in
% the order they first appear, as gscatter takes them) and the groups'
% legend texts.
group = [];
names = {};
if isempty(given)
  return;
end
if isa(given, 'string')
  given = cellstr(given);
end
if iscellstr(given) && isvector(given) && numel(given) == n
  [names, first, group] = unique(given(:), 'first');
  [~, rank] = sort(first);
  renumber = zeros(numel(rank), 1);
  renumber(rank) = 1:numel(rank);
  group = renumber(group(:));
  names = names(rank)';
elseif (isnumeric(given) || islogical(given)) && isreal(given) && isvector(given) && numel(given) == n ...
       && all(isfinite(given(:)))
  [values, ~, group] = unique(double(full(given(:))));
  names = arrayfun(@(v) sprintf('%g', v), values', 'UniformOutput', false);
  group = group(:);
else
  error('mexcluster:cluster_plot:badGroups', ...
        'cluster_plot: ''Groups'' must give each of the %d objects a class (finite numbers or texts); got %s.', ...
        n, mexcluster.internal.describe(given));
end
end

function groups = point_groups(clusters, group)
% The group of each element of the points, in drawing order.
groups = [];
for j = 1:numel(clusters)
  members = clusters(j).members;
  if ~isempty(members)
    groups = [groups, unique(group(members))']; %#ok<AGROW>
  end
end
end

function box = frame_axes(ax, extent, explained, k, n, given_title)
% Equal units on both axes, tight around the points and the ellipses; the
% axis labels with each coordinate's share of the point variability; the
% title. Returns the frame [xmin xmax ymin ymax].
low = min(extent, [], 1);
high = max(extent, [], 1);
pad = 0.04 * max(high - low);
if pad <= 0
  pad = 1;
end
box = [low(1) - pad, high(1) + pad, low(2) - pad, high(2) + pad];
set(ax, 'XLim', box(1:2), 'YLim', box(3:4), 'DataAspectRatio', [1 1 1], 'Box', 'on');
xlabel(ax, sprintf('Coordinate 1 (%.1f%% of the point variability)', 100 * explained(1)));
ylabel(ax, sprintf('Coordinate 2 (%.1f%%)', 100 * explained(2)));
if isempty(given_title)
  title(ax, sprintf('%d clusters of %d objects; coordinates 1 and 2 carry %.1f%%', ...
                    k, n, 100 * (explained(1) + explained(2))));
else
  title(ax, given_title);
end
end

function inches = frame_inches(ax, size_inches)
% The room of the axes in inches: in a figure of SIZE_INCHES, or without
% it 7 inches wide and, for axes that fill the figure, as high as the plot
% needs (at most 7 inches), else 5 (the size a plot is saved at).
position = get(ax, 'Position');
if isempty(size_inches)
  size_inches = [7 5];
  if fills_figure(ax)
    size_inches = [7 7];
  end
end
inches = size_inches(:)' .* position(3:4);
end

function box = filled_box(box, room)
% The frame widened about its centre along the direction with room to
% spare, so that in equal units it fills axes of ROOM inches (a figure of
% a given size, or a subplot) instead of leaving bands empty beside it.
span = [box(2) - box(1), box(4) - box(3)];
grow = (max(span ./ room) * room - span) / 2;
box = box + [-grow(1), grow(1), -grow(2), grow(2)];
end

function yes = fills_figure(ax)
% Axes that take the figure alone (not one of several subplots).
position = get(ax, 'Position');
yes = position(3) >= 0.7 && position(4) >= 0.7;
end

function [where, box] = legend_corner(extent, box, legend_inches, room)
% The first corner of the frame (northeast, northwest, southeast,
% southwest) whose legend-sized rectangle holds no point or outline
% vertex; when none is empty the frame grows upward until the legend fits
% above everything and takes the top right, unless the axes are too small
% for that (then it takes the corner where it covers the fewest). The frame's equal units fill
% the width or the height of ROOM (inches), whichever binds, also once
% it has grown.
x = extent(:, 1);
y = extent(:, 2);
scale = max((box(2) - box(1)) / room(1), (box(4) - box(3)) / room(2));   % data units per inch
w = legend_inches(1) * scale;
u = legend_inches(2) * scale;
corners = {'northeast', 'northwest', 'southeast', 'southwest'};
inside = [sum(x > box(2) - w & y > box(4) - u), sum(x < box(1) + w & y > box(4) - u), ...
          sum(x > box(2) - w & y < box(3) + u), sum(x < box(1) + w & y < box(3) + u)];
best = find(inside == 0, 1);
if isempty(best) && (legend_inches(1) > 0.6 * room(1) || legend_inches(2) > 0.45 * room(2))
  % Axes too small to hold the legend above the points (a small subplot):
  % it takes the corner it covers least of.
  [~, best] = min(inside);
  where = corners{best};
  return;
end
if isempty(best)
  % Rows below the legend: max(y) - box(3); the legend on top takes its
  % inches at the grown frame's scale, set by the width or the height.
  below = max(y) - box(3);
  by_width = below + legend_inches(2) * (box(2) - box(1)) / room(1);
  by_height = below / (1 - min(0.9, legend_inches(2) / room(2)));
  box(4) = max(box(4), box(3) + max(by_width, by_height));
  best = 1;
end
where = corners{best};
end

function [clustering, medoids] = read_partition(partition, n)
% The clustering and the medoids of a result struct or a clustering vector.
medoids = [];
if isstruct(partition) && isscalar(partition) && isfield(partition, 'clustering')
  clustering = partition.clustering;
  if isfield(partition, 'medoids')
    medoids = partition.medoids;
  end
elseif isnumeric(partition) || islogical(partition)
  clustering = partition;
else
  error('mexcluster:cluster_plot:badPartition', ...
        'cluster_plot: the partition must be a clustering result or a vector of cluster numbers; got %s.', ...
        mexcluster.internal.describe(partition));
end
if ~is_numbers(clustering) || numel(clustering) ~= n
  error('mexcluster:cluster_plot:badPartition', ...
        'cluster_plot: the clustering must give each of the %d objects a cluster number; got %s.', n, ...
        mexcluster.internal.describe(clustering));
end
clustering = double(full(clustering(:)));
if any(clustering < 1 | clustering > n | clustering ~= fix(clustering))
  error('mexcluster:cluster_plot:badPartition', ...
        'cluster_plot: the cluster numbers must be whole numbers from 1 to %d (the number of objects).', n);
end
if ~is_numbers(medoids)
  error('mexcluster:cluster_plot:badPartition', 'cluster_plot: the medoids must be object numbers; got %s.', ...
        mexcluster.internal.describe(medoids));
end
medoids = double(full(medoids(:)));
if any(medoids < 1 | medoids > n | medoids ~= fix(medoids))
  error('mexcluster:cluster_plot:badPartition', 'cluster_plot: the medoids must be object numbers from 1 to %d.', n);
end
end

function yes = is_numbers(value)
yes = (isnumeric(value) || islogical(value)) && isreal(value) && (isvector(value) || isempty(value));
end
