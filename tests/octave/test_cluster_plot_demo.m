function test_cluster_plot_demo()
% The demo script runs headless on the iris data: it picks the number of
% clusters with the largest average silhouette width among its candidates
% and writes the four plots as PNG files into the folder it is given.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
demo_folder = tempname();
mkdir(demo_folder);
cluster_plot_demo;
assert(isequal(size(X), [150 4]));
assert(isequal([r.candidates.k], 2:6));
[~, best] = max([r.candidates.average_silhouette]);
assert(k == r.candidates(best).k && k == r.best_k);
assert(t.n == 150 && strcmp(t.method, 'average'));
for name = {'iris_tree', 'iris_banner', 'iris_silhouette', 'iris_cluster_plot'}
  file = fullfile(demo_folder, [name{1} '.png']);
  info = dir(file);
  assert(numel(info) == 1 && info.bytes > 10000, sprintf('%s is missing or empty', file));
  delete(file);
end
rmdir(demo_folder);
end
