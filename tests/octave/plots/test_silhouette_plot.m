function test_silhouette_plot()
% The silhouette plot: one bar per object, clusters from the top in
% cluster order and apart, bars sorted by decreasing width within each
% cluster with ties in object order, group labels with size and average,
% the average in the title; the same order as the medoid module's own
% silhouette table; refusals.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));

% Ties (objects 2, 5 and 7), negative widths, a cluster of one member and
% an empty cluster 3.
s = struct('clustering', [1; 1; 2; 4; 1; 2; 1; 2], ...
           'silhouette', [0.3; 0.5; -0.3; 0; 0.5; 0.7; 0.5; 0.1]);
h = mexcluster.silhouette_plot(s);
assert(numel(h.bars) == 3);
assert(isequal(h.members, {[2 5 7 1], [6 8 3], [], 4}));
widths = {[0.5 0.5 0.5 0.3], [0.7 0.1 -0.3], 0};
previous_bottom = -Inf;
[colours] = mexcluster.palette(4);
for b = 1:3
  faces = get(h.bars(b), 'Faces');
  vertices = get(h.bars(b), 'Vertices');
  drawn = vertices(faces(:, 2), 1)';
  assert(isequal(drawn, widths{b}), sprintf('group %d: widths %s', b, mat2str(drawn)));
  assert(all(vertices(faces(:, 1), 1) == 0));
  assert(all(diff(drawn) <= 0));
  rows = vertices(faces(:, 1), 2);
  assert(all(diff(rows) > 0) && min(rows) > previous_bottom + 1);   % apart from the group above
  previous_bottom = max(vertices(faces(:, 4), 2));
end
assert(isequal(get(h.bars(3), 'FaceColor'), colours(4, :)));
assert(isequal(texts(get(h.axes, 'YTickLabel')), {'1: 4 | 0.45'; '2: 3 | 0.17'; '4: 1 | 0.00'}));
assert(~isempty(strfind(get(get(h.axes, 'Title'), 'String'), sprintf('average width %.3f', mean(s.silhouette)))));
assert(isequal(get(h.average, 'XData'), mean(s.silhouette) * [1 1]));

% A medoid clustering: the plot's order is the module's silhouette table.
rand('seed', 5);
X = [round(3 * rand(20, 2)); round(3 * rand(15, 2)) + 4; round(3 * rand(10, 2)) + [0 5]];
r = mexcluster.medoid_clustering(X, 3);
clf(fig);
h = mexcluster.silhouette_plot(r);
table = r.raw.silhouetteInfo;
assert(isequal([h.members{:}], table(:, 4)'));
assert(~isempty(strfind(get(get(h.axes, 'Title'), 'String'), sprintf('%.3f', r.average_silhouette))));

% A fuzzy clustering: the order of the module's own table too; a tree cut
% through silhouette_widths: sorted within each cluster.
f = mexcluster.fuzzy_clustering(X, 3);
clf(fig);
h = mexcluster.silhouette_plot(f);
assert(isequal([h.members{:}], f.raw.silhouettes(:, 4)'));
t = mexcluster.hierarchical_clustering(X, 'complete');
w = mexcluster.silhouette_widths(X, mexcluster.cut_tree(t, 4));
clf(fig);
h = mexcluster.silhouette_plot(w);
for j = 1:numel(h.members)
  assert(all(diff(w.silhouette(h.members{j})) <= 0));
  assert(all(w.clustering(h.members{j}) == j));
end
assert(sum(cellfun(@numel, h.members)) == numel(w.clustering));

% Into given axes, hold state kept.
clf(fig);
ax = subplot(1, 2, 2);
hold(ax, 'on');
h = mexcluster.silhouette_plot(ax, s);
assert(h.axes == ax && ishold(ax));

bad = {struct('clustering', [1; 2]), ...
       struct('clustering', [1; 2], 'silhouette', [0.5; 1.5]), ...
       struct('clustering', [0; 1], 'silhouette', [0.5; 0.5]), ...
       struct('clustering', [1; 2; 2], 'silhouette', [0.5; 0.5])};
for b = 1:numel(bad)
  try
    mexcluster.silhouette_plot(bad{b});
    error('case %d was not refused', b);
  catch err
    assert(strcmp(err.identifier, 'mexcluster:silhouette_plot:badResult'), err.message);
  end
end

% The width axis comes from the data: widths below 0.5 leave no empty
% half, and negative widths are inside the axis.
clf(fig);
low = struct('clustering', [1; 1; 2; 2], 'silhouette', [0.3; 0.2; 0.4; 0.1]);
h = mexcluster.silhouette_plot(low);
limits = get(h.axes, 'XLim');
assert(limits(2) > 0.4 && limits(2) < 0.5 && limits(1) < 0 && limits(1) > -0.1, mat2str(limits));
clf(fig);
h = mexcluster.silhouette_plot(s);
limits = get(h.axes, 'XLim');
assert(limits(1) < -0.3 && limits(1) > -0.4 && limits(2) > 0.7 && limits(2) < 0.8, mat2str(limits));
end
