function test_cluster_plot_demo()
% The cluster-plot demo runs end to end on the iris data: three clusters,
% plane coordinates, and every object inside its cluster's spanning
% ellipse; the plot is written when a graphics toolkit works, and its
% absence is reported, not fatal.

% SPDX-License-Identifier: BSD-3-Clause

png = [tempname() '.png'];
r = cluster_plot_demo('', png, 3);
assert(isequal(size(r.xy), [150 2]));
assert(all(isfinite(r.xy(:))));
assert(isequal(sort(unique(r.clustering(:)))', [1 2 3]));
assert(numel(r.medoids) == 3);
assert(numel(r.clusters) == 3);
for c = 1:3
  e = r.clusters(c);
  assert(isequal(e.members, find(r.clustering == c)));
  X = r.xy(e.members, :) - e.centre;
  M = e.axes * diag(e.halfLengths .^ 2) * e.axes';
  q = sum((X / M) .* X, 2);
  assert(max(q) <= 1 + 1e-9, sprintf('cluster %d: a point outside its ellipse (%g)', c, max(q)));
  assert(all(ismember(e.support, e.members)));
end
if isempty(r.png)
  disp('no graphics toolkit: the demo printed the coordinates instead');
else
  assert(strcmp(r.png, png) && exist(png, 'file') == 2);
  delete(png);
end
end
