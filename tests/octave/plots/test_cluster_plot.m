function test_cluster_plot()
% The cluster plot: every member inside its cluster's drawn ellipse (for
% clusters of one and two members, collinear, coincident and nearly
% collinear members too), spanning ellipses that are not oversized, one
% legend entry per cluster and one for the medoids, the shares of the
% point variability on the axes, the same picture from data and from
% dissimilarities; refusals.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));

rand('seed', 11);
groups = {rand(12, 2) * [3 1; 0 2], ...                   % 1: spread out
          [6 6], ...                                       % 2: one member
          [0 6; 1 7], ...                                  % 3: two members
          [4 0; 5 1; 6 2; 7 3] + [0 -3], ...               % 4: on one line
          [8 8; 8 8; 8 8], ...                             % 5: one point three times
          [(0:4)', 0.5 * (0:4)' + 1e-9 * rand(5, 1)] + [10 -2]}; % 6: nearly on a line
Y = vertcat(groups{:});
clustering = repelem((1:numel(groups))', cellfun(@(g) size(g, 1), groups));
n = size(Y, 1);
medoids = [3; 13; 14; 17; 19; 23];
D = sqrt(max(0, sum(Y .^ 2, 2) + sum(Y .^ 2, 2)' - 2 * (Y * Y')));
D = (D + D') / 2;
D(1:n + 1:end) = 0;
[h, g] = mexcluster.cluster_plot('Dissimilarities', D, struct('clustering', clustering, 'medoids', medoids));

assert(numel(h.points) == 6 && numel(h.ellipses) == 6 && numel(g.clusters) == 6);
assert(isequal({g.clusters.kind}, {'spanning', 'point', 'line', 'line', 'point', 'line'}));
for j = 1:6
  [x, y] = deal(get(h.points(j), 'XData'), get(h.points(j), 'YData'));
  assert(isequal([x(:), y(:)], g.coordinates(clustering == j, :)));
  outline = [get(h.ellipses(j), 'XData')(:), get(h.ellipses(j), 'YData')(:)];
  assert(all(inpolygon(x, y, outline(:, 1), outline(:, 2))), sprintf('cluster %d: a member outside', j));
  e = g.clusters(j);
  q = sum(((g.coordinates(e.members, :) - e.centre) / e.shape) .* (g.coordinates(e.members, :) - e.centre), 2);
  assert(max(q) <= 1 + 1e-9);
  if strcmp(e.kind, 'spanning')
    assert(max(q) > 1 - 1e-9);        % tight: the farthest member is on the ellipse
    % and the drawing is tight too: shrunk by a hundredth it leaves a member out
    shrunk = e.centre + 0.99 * (outline - e.centre);
    assert(~all(inpolygon(x, y, shrunk(:, 1), shrunk(:, 2))));
  end
end
assert(isequal(g.clusters(1).status, 0));
assert(isequal(texts(get(h.legend, 'String')), ...
               {'cluster 1 (12)'; 'cluster 2 (1)'; 'cluster 3 (2)'; 'cluster 4 (4)'; ...
                'cluster 5 (3)'; 'cluster 6 (5)'; 'medoids'}));
[colours, markers] = mexcluster.palette(6);
for j = 1:6
  assert(isequal(get(h.points(j), 'Color'), colours(j, :)) && strcmp(get(h.points(j), 'Marker'), markers{j}));
end
assert(isequal([get(h.medoids, 'XData')(:), get(h.medoids, 'YData')(:)], g.coordinates(medoids, :)));
cs = mexcluster.classical_scaling('Dissimilarities', D);
assert(isequal(g.coordinates, cs.coordinates));
assert(strcmp(get(get(h.axes, 'XLabel'), 'String'), ...
              sprintf('Coordinate 1 (%.1f%% of the point variability)', 100 * cs.explained(1))));
assert(strcmp(get(get(h.axes, 'YLabel'), 'String'), sprintf('Coordinate 2 (%.1f%%)', 100 * cs.explained(2))));
limits = [get(h.axes, 'XLim'), get(h.axes, 'YLim')];
assert(all(limits([1 3]) < min(g.coordinates)) && all(limits([2 4]) > max(g.coordinates)));

% The kind does not hang on rounding: coincident members a unit in the
% last place apart (as one linear algebra library places them) are one
% point, members on a line off it by rounding are a line; members off a
% line by a millionth of the span go to the module, whose weighted
% covariance is then too thin to use, and are drawn along the line;
% members clearly off it get the spanning ellipse.
span = 15;
cases = {[1.6183505812553376 6.7447963891860612; 1.6183505812553376 6.7447963891860621; ...
          1.6183505812553376 6.7447963891860621], 'point'; ...
         [0 0; 1 1; 2 2 + 4.4e-16; 3 3], 'line'; ...
         [0 0; 1 1 + 1e-12; 2 2], 'line'; ...
         [0 0; 6 3; 12 6 + 1.5e-5], 'line'; ...   % too thin for a usable covariance
         [0 0; 6 3; 12 6 + 0.1], 'spanning'};
for c = 1:size(cases, 1)
  e = mexcluster.internal.cluster_ellipse(cases{c, 1}, span / 50, 1e-8 * span);
  assert(strcmp(e.kind, cases{c, 2}), sprintf('shape case %d: %s', c, e.kind));
end

% Many small clusters on a coarse grid: ties, coincident members, members
% on a line, clusters of one and two; every member inside its drawn
% ellipse, whichever way the ellipse was made.
rand('seed', 21);
for trial = 1:25
  sizes = 1 + floor(6 * rand(1, 5));
  Y = round(4 * rand(sum(sizes), 2)) + 6 * repelem((1:5)', sizes) * [1 0.5];
  Y(1:sizes(1), 2) = Y(1, 2);                    % cluster 1 on a horizontal line
  groups = repelem((1:5)', sizes);
  clf(fig);
  [h, g] = mexcluster.cluster_plot(Y, groups);
  for j = 1:5
    x = get(h.points(j), 'XData');
    y = get(h.points(j), 'YData');
    outline = [get(h.ellipses(j), 'XData')(:), get(h.ellipses(j), 'YData')(:)];
    assert(all(inpolygon(x, y, outline(:, 1), outline(:, 2))), ...
           sprintf('trial %d, cluster %d (%s): a member outside', trial, j, g.clusters(j).kind));
  end
end

% Data and their dissimilarities give the same plot; a plain clustering
% vector has no medoids to mark.
X = [rand(15, 3); rand(10, 3) + 2];
c = [ones(15, 1); 2 * ones(10, 1)];
clf(fig);
[h1, g1] = mexcluster.cluster_plot(X, c);
assert(isequal(texts(get(h1.legend, 'String')), {'cluster 1 (15)'; 'cluster 2 (10)'}));
clf(fig);
[h2, g2] = mexcluster.cluster_plot('Dissimilarities', mexcluster.pairwise_dissimilarities(X), c);
assert(isequal(g1, g2) && isempty(h1.medoids) && isempty(h2.medoids));

% A medoid clustering result, drawn into one of several axes.
r = mexcluster.medoid_clustering(X, 2);
clf(fig);
ax = subplot(2, 1, 1);
h = mexcluster.cluster_plot(ax, X, r, 'Ellipses', false);
assert(h.axes == ax && isempty(h.ellipses) && numel(get(h.medoids, 'XData')) == 2);

% The legend sits inside the frame: in an empty corner, or, when every
% corner holds points, above them in a frame grown upward; the frame so
% keeps the figure's width instead of sharing it with the legend.
clf(fig);
cross = [(-20:20)', zeros(41, 1); zeros(17, 1), (-8:8)'];   % every corner empty
[h, g] = mexcluster.cluster_plot(cross, 1 + (cross(:, 2) ~= 0), 'Ellipses', false);
assert(strcmp(get(h.legend, 'Location'), 'northeast'));
limits = get(h.axes, 'YLim');
assert(limits(2) - max(g.coordinates(:, 2)) < 2, mat2str(limits));   % not grown (the pad alone)
corners = [-10 -5; 10 -5; -10 5; 10 5];      % a point in every corner
square = [corners; 0 0];
clf(fig);
h = mexcluster.cluster_plot(square, [1; 1; 2; 2; 2], 'Ellipses', false);
g = [get(h.points(1), 'YData')(:); get(h.points(2), 'YData')(:)];
limits = get(h.axes, 'YLim');
assert(strcmp(get(h.legend, 'Location'), 'northeast'));
assert(limits(2) - max(g) > 0.2 * (max(g) - min(g)), mat2str(limits));

% In a figure of a given size and in a subplot, the equal units fill the
% axes: the frame is widened along the direction with room to spare, about
% the points' middle, instead of leaving bands of the canvas empty.
cases = {[8 4], []; [4 8], []; [], [2 2 3]; [10 3], [1 2 1]};
for q = 1:size(cases, 1)
  clf(fig);
  ax = gca();
  size_inches = cases{q, 1};
  if ~isempty(cases{q, 2})
    place = cases{q, 2};
    ax = subplot(place(1), place(2), place(3));
  end
  [h, g] = mexcluster.cluster_plot(ax, X, r, 'Size', size_inches);
  if isempty(size_inches)
    size_inches = [7 5];
  end
  position = get(h.axes, 'Position');
  x = get(h.axes, 'XLim');
  y = get(h.axes, 'YLim');
  aspect = (diff(x) / diff(y)) / ((size_inches(1) * position(3)) / (size_inches(2) * position(4)));
  assert(abs(aspect - 1) < 1e-12, sprintf('case %d: frame %s by %s', q, mat2str(x, 3), mat2str(y, 3)));
  xy = g.coordinates;
  assert(all(xy(:, 1) > x(1) & xy(:, 1) < x(2) & xy(:, 2) > y(1) & xy(:, 2) < y(2)));
end

% Clusters renamed, and known classes by marker with clusters by colour.
clf(fig);
h = mexcluster.cluster_plot(X, c, 'ClusterNames', {'small', 'large'});
assert(isequal(texts(get(h.legend, 'String')), {'small'; 'large'}));
classes = repmat({'b'; 'a'; 'c'}, 9, 1)(1:25);
[colours, markers] = mexcluster.palette(3);
clf(fig);
h = mexcluster.cluster_plot(X, c, 'Groups', classes, 'ClusterNames', {'one', 'two'});
assert(isequal(texts(get(h.legend, 'String')), {'one'; 'two'; 'b'; 'a'; 'c'}));
assert(numel(h.points) == 6 && isequal(h.point_groups, [1 2 3 1 2 3]));
order = {'b', 'a', 'c'};
for p = 1:6
  cluster = 1 + (p > 3);
  x = get(h.points(p), 'XData');
  assert(strcmp(get(h.points(p), 'Marker'), markers{h.point_groups(p)}));
  assert(isequal(get(h.points(p), 'Color'), colours(cluster, :)));
  in = find(c == cluster & strcmp(classes, order{h.point_groups(p)}));
  assert(isequal(x(:), g1.coordinates(in, 1)));
end
clf(fig);
h = mexcluster.cluster_plot(X, c, 'Groups', 3 - mod(1:25, 2));
assert(isequal(texts(get(h.legend, 'String')), {'cluster 1 (15)'; 'cluster 2 (10)'; '2'; '3'}));

refusals = {{X, [1; 2]}, 'mexcluster:cluster_plot:badPartition'; ...
            {X, c, 'ClusterNames', {'one'}}, 'mexcluster:cluster_plot:badClusterNames'; ...
            {X, c, 'ClusterNames', [1 2]}, 'mexcluster:cluster_plot:badClusterNames'; ...
            {X, c, 'Groups', 1:24}, 'mexcluster:cluster_plot:badGroups'; ...
            {X, c, 'Groups', [NaN, 1:24]}, 'mexcluster:cluster_plot:badGroups'; ...
            {X, zeros(25, 1)}, 'mexcluster:cluster_plot:badPartition'; ...
            {X, struct('clustering', c, 'medoids', 26)}, 'mexcluster:cluster_plot:badPartition'; ...
            {X, 'abc'}, 'mexcluster:cluster_plot:badPartition'; ...
            {X}, 'mexcluster:cluster_plot:notEnoughInputs'; ...
            {X, c, 'File', 3}, 'mexcluster:cluster_plot:badFile'};
for k = 1:size(refusals, 1)
  try
    mexcluster.cluster_plot(refusals{k, 1}{:});
    error('case %d was not refused', k);
  catch err
    assert(strcmp(err.identifier, refusals{k, 2}), sprintf('case %d: %s', k, err.message));
  end
end
end
