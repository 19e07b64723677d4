function h = silhouette_plot(varargin)
%SILHOUETTE_PLOT Silhouette widths as bars, grouped by cluster.
%   H = mexcluster.silhouette_plot(S) draws the silhouettes of a partition
%   into the current axes: S is a result with the fields clustering and
%   silhouette (n-by-1, in object order), as mexcluster.medoid_clustering,
%   mexcluster.fuzzy_clustering and mexcluster.silhouette_widths give them.
%   Every object is one horizontal bar of its silhouette width. The
%   clusters follow one another from top to bottom, cluster 1 first, with a
%   gap between them; within a cluster the bars are sorted by decreasing
%   width, equal widths in increasing object number. The width axis runs
%   from just below 0, or below the most negative width when there are
%   any, to just beyond the largest width. Beside each group
%   stand the cluster number, its size and its average width; the title
%   gives the overall average width, which a dashed line marks too.
%
%   H = mexcluster.silhouette_plot(AX, S, ...) draws into the axes AX.
%   H = mexcluster.silhouette_plot(S, Name, Value, ...) takes the options
%     'Title'   the title (default: the number of clusters and the average
%               silhouette width).
%     'Parent', 'File', 'Size' as for mexcluster.tree_plot.
%
%   H is a struct:
%     axes     the axes drawn into.
%     bars     one patch object per cluster (empty clusters have none): the
%              bars of its members, one face each, from the top down.
%     members  a cell array, members{j} the object numbers of cluster j in
%              the order of its bars.
%     average  the dashed line at the average width.
%   The cluster labels are the tick labels of the vertical axis.
%
%   Example
%     X = [randn(10, 2); randn(10, 2) + 4];
%     r = mexcluster.medoid_clustering(X, 2);
%     h = mexcluster.silhouette_plot(r);
%
%   See also mexcluster.medoid_clustering, mexcluster.silhouette_widths,
%   mexcluster.cluster_plot.

% SPDX-License-Identifier: BSD-3-Clause

[ax, positional, opts] = mexcluster.internal.plot_inputs('silhouette_plot', varargin, 1, {'Title', [], {'label'}});
[clustering, width, average, cluster_average] = read_result(positional{1});
n = numel(clustering);
k = max(clustering);

[ax, held] = mexcluster.internal.begin_plot(ax);
[bars, members, tick, tick_label, rows] = draw_bars(ax, clustering, width, cluster_average, k, n);
[left, right] = width_limits(width, average);
average_line = plot(ax, [average, average], [0.5, rows + 0.5], '--', 'Color', [0.3 0.3 0.3]);
plot(ax, [0 0], [0.5, rows + 0.5], '-', 'Color', [0 0 0]);
set(ax, 'YDir', 'reverse', 'YLim', [0.5, rows + 0.5], 'XLim', [left, right], ...
    'YTick', tick, 'YTickLabel', tick_label, 'Box', 'on', 'TickDir', 'out');
xlabel(ax, 'Silhouette width');
ylabel(ax, 'Cluster: size | average width');
if isempty(opts.Title)
  title(ax, sprintf('Silhouettes of %d clusters; average width %.3f', k, average));
else
  title(ax, opts.Title);
end
mexcluster.internal.end_plot(ax, held, opts);
h = struct('axes', ax, 'bars', bars, 'average', average_line);
h.members = members;
end

function [left, right] = width_limits(width, average)
% The width axis from the data: from a little below 0, or below the most
% negative width, to a little beyond the largest width (or the average),
% within -1 and 1 except for the margin.
margin = 0.05 * max(0.2, max(width) - min(0, min(width)));
left = min(0, min(width)) - margin;
right = max([0, max(width), average]) + margin;
end

function [clustering, width, average, cluster_average] = read_result(s)
% The clustering and widths of a result, checked, and its averages (worked
% out here where the result has none).
if ~isstruct(s) || ~isscalar(s) || ~all(isfield(s, {'clustering', 'silhouette'}))
  error('mexcluster:silhouette_plot:badResult', ...
        'silhouette_plot needs a result with the fields clustering and silhouette.');
end
if ~real_numbers(s.clustering) || ~real_numbers(s.silhouette)
  error('mexcluster:silhouette_plot:badResult', ...
        'silhouette_plot: the clustering and the silhouette widths must be real numbers.');
end
clustering = double(full(s.clustering(:)));
width = double(full(s.silhouette(:)));
n = numel(clustering);
if n == 0 || numel(width) ~= n || any(clustering < 1 | clustering > n) || any(clustering ~= fix(clustering)) ...
   || any(~isfinite(width)) || any(abs(width) > 1)
  error('mexcluster:silhouette_plot:badResult', ...
        ['silhouette_plot: the clustering must number the clusters 1, 2, ... (at most n) and the widths lie ' ...
         'in [-1, 1], one of each per object.']);
end
k = max(clustering);
average = mean(width);
if isfield(s, 'average_silhouette')
  average = s.average_silhouette;
  if ~real_numbers(average) || ~isscalar(average) || ~isfinite(average) || abs(average) > 1
    error('mexcluster:silhouette_plot:badResult', ...
          'silhouette_plot: the result''s average_silhouette must be a number in [-1, 1].');
  end
  average = double(full(average));
end
cluster_average = [];
if isfield(s, 'cluster_average_silhouette') && real_numbers(s.cluster_average_silhouette) ...
   && numel(s.cluster_average_silhouette) >= k
  cluster_average = double(full(s.cluster_average_silhouette(:)));
end
end

function [bars, members, tick, tick_label, rows] = draw_bars(ax, clustering, width, cluster_average, k, n)
% One patch of bars per cluster, from the top, widths decreasing within
% each (equal widths in increasing object number), a gap between clusters;
% a tick beside each group with its size and average width. ROWS is the
% number of bar rows used, gaps included.
colours = mexcluster.palette(k);
members = cell(1, k);
bars = [];
tick = [];
tick_label = {};
row = 0;                             % bar rows from the top, 1 unit apart
gap = max(1, round(n / 40));
for j = 1:k
  in = find(clustering == j);
  if isempty(in)
    continue;
  end
  [~, rank] = sort(-width(in));
  in = in(rank);
  members{j} = in';
  m = numel(in);
  top = row + (1:m)' - 0.4;
  bottom = row + (1:m)' + 0.4;
  w = width(in);
  vertices = [zeros(m, 1), top; w, top; w, bottom; zeros(m, 1), bottom];
  r = (1:m)';
  faces = [r, r + m, r + 2 * m, r + 3 * m];
  bars(end + 1) = patch('Parent', ax, 'Faces', faces, 'Vertices', vertices, ...
                        'FaceColor', colours(j, :), 'EdgeColor', 'none'); %#ok<AGROW>
  tick(end + 1) = row + (m + 1) / 2; %#ok<AGROW>
  if isempty(cluster_average)
    group_average = mean(w);
  else
    group_average = cluster_average(j);
  end
  tick_label{end + 1} = sprintf('%d: %d | %.2f', j, m, group_average); %#ok<AGROW>
  row = row + m + gap;
end
rows = row - gap;
end

function yes = real_numbers(value)
yes = (isnumeric(value) || islogical(value)) && isreal(value);
end
