function h = banner_plot(varargin)
%BANNER_PLOT Banner of a hierarchy: one horizontal bar per join, in tree order.
%   H = mexcluster.banner_plot(T) draws the banner of the hierarchy T, a
%   result of mexcluster.hierarchical_clustering, into the current axes.
%   The objects are listed from top to bottom in T.order. Between the
%   objects at places p-1 and p stands a bar that covers the heights from
%   T.banner(p), where the two are joined (agglomerative) or separated
%   (divisive), up to the largest height of the banner: the bar spans the
%   levels at which the two objects are in one cluster. The agglomerative
%   banner has heights rising from left to right, the divisive one falling
%   (it is read from the whole set on the left to single objects on the
%   right). The more the bars fill the frame, the stronger the clustering;
%   the title gives the agglomerative or divisive coefficient.
%
%   H = mexcluster.banner_plot(AX, T, ...) draws into the axes AX.
%   H = mexcluster.banner_plot(T, Name, Value, ...) takes the options
%     'Labels'    object labels in object order: a cell array of n texts or
%                 n numbers (default: the object numbers).
%     'MaxLabels' the most objects that are labelled (default 60). Below
%                 it the object labels (only they) get smaller where they
%                 would touch; the height ticks keep the axes' font.
%                 Labels that would need less than 4 points to stay apart
%                 at the figure's 'Size' (a small subplot) are left out,
%                 with the ticks, whose marks would run together.
%     'Title'     the title (default: the method and the coefficient).
%     'Parent', 'File', 'Size' as for mexcluster.tree_plot.
%
%   H is a struct of graphics handles:
%     axes    the axes drawn into.
%     bars    one patch object holding the n-1 bars, bar p-1 for the join
%             at place p: its vertices are the corners of the bar, from
%             height T.banner(p) to the largest height, between the rows
%             of the objects at places p-1 and p.
%
%   Example
%     X = [randn(10, 2); randn(10, 2) + 4];
%     t = mexcluster.hierarchical_clustering(X, 'divisive');
%     h = mexcluster.banner_plot(t);
%
%   See also mexcluster.hierarchical_clustering, mexcluster.tree_plot.

% SPDX-License-Identifier: BSD-3-Clause

option_table = {'Labels', [], {'any'}; 'MaxLabels', 60, {'whole', 0, Inf, 'Inf'}; 'Title', [], {'label'}};
[ax, positional, opts] = mexcluster.internal.plot_inputs('banner_plot', varargin, 1, option_table);
t = positional{1};
mexcluster.internal.check_tree('banner_plot', t);
if ~isfield(t, 'banner') || ~isnumeric(t.banner) || ~isreal(t.banner) || numel(t.banner) ~= t.n ...
   || ~all(isfinite(t.banner(:))) || any(t.banner(:) < 0)
  error('mexcluster:banner_plot:badTree', ...
        'banner_plot needs the tree''s banner: %d finite heights, not negative.', t.n);
end
n = double(t.n);
order = double(t.order(:));
banner = double(t.banner(:));
top = max(banner(2:end));
if top <= 0
  top = 1;                           % every join at height 0: full bars of width 1
end
divisive = isfield(t, 'method') && strcmpi(t.method, 'divisive');

% Bar p-1 lies between the rows of places p-1 and p (rows at y = place).
low = banner(2:n);
y0 = (1:n - 1)';
y1 = (2:n)';
vertices = [low, y0; repmat(top, n - 1, 1), y0; repmat(top, n - 1, 1), y1; low, y1];
rows = (1:n - 1)';
faces = [rows, rows + (n - 1), rows + 2 * (n - 1), rows + 3 * (n - 1)];

[ax, held] = mexcluster.internal.begin_plot(ax);
colours = mexcluster.palette(4);
bars = patch('Parent', ax, 'Faces', faces, 'Vertices', vertices, 'FaceColor', colours(4, :), ...
             'EdgeColor', 'none');
set(ax, 'YDir', 'reverse', 'YLim', [0.5, n + 0.5], 'XLim', [0, top], 'Box', 'on', 'Layer', 'top');
if divisive
  set(ax, 'XDir', 'reverse');
  xlabel(ax, 'Split level');
else
  set(ax, 'XDir', 'normal');
  xlabel(ax, 'Merge height');
end
ylabel(ax, 'Objects in tree order');
set(ax, 'YTick', []);
labels = [];
if n <= opts.MaxLabels
  names = mexcluster.internal.object_labels('banner_plot', opts.Labels, n);
  labels = mexcluster.internal.fitted_leaf_labels(ax, 'y', names(order), opts.Size);
end
title(ax, banner_title(t, opts.Title));
mexcluster.internal.end_plot(ax, held, opts);
h = struct('axes', ax, 'bars', bars, 'labels', labels);
end

function text = banner_title(t, given)
if ~isempty(given)
  text = given;
  return;
end
text = 'Banner';
method = mexcluster.internal.hierarchy_method_name(t);
if ~isempty(method)
  text = [text ' of ' method];
end
text = [text mexcluster.internal.coefficient_text(t)];
end
