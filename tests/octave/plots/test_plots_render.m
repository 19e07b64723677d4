function test_plots_render()
% Each of the four plots, and all four in one figure, renders to a PNG
% file with the running graphics toolkit: the file is a PNG of the asked
% size, and the cluster colours appear in it.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fprintf('graphics toolkit: %s\n', graphics_toolkit());
here = fileparts(mfilename('fullpath'));
data = csvread(fullfile(here, '..', '..', '..', 'data', 'iris.csv'), 1, 0);
X = data(:, 1:4);
r = mexcluster.medoid_clustering(X, 3);
t = mexcluster.hierarchical_clustering(X, 'average');
folder = tempname();
mkdir(folder);
cleanup = onCleanup(@() remove_folder(folder));
fig = figure('visible', 'off');
closing = onCleanup(@() close(fig));
colours = mexcluster.palette(4);   % orange for cluster 1; the banner is blue

plots = {'tree', @(ax, file) mexcluster.tree_plot(ax, t, 'Clusters', 3, 'File', file), 1; ...
         'banner', @(ax, file) mexcluster.banner_plot(ax, t, 'File', file), 4; ...
         'silhouette', @(ax, file) mexcluster.silhouette_plot(ax, r, 'File', file), 1; ...
         'cluster', @(ax, file) mexcluster.cluster_plot(ax, X, r, 'File', file, 'Size', [6 4]), 1; ...
         'boxplot', @(ax, file) mexcluster.adjusted_boxplot_plot(ax, X, 'File', file), 4};
for p = 1:size(plots, 1)
  clf(fig);
  file = fullfile(folder, [plots{p, 1} '.png']);
  plots{p, 2}(axes('Parent', fig), file);
  expected = [750, 1050];
  if strcmp(plots{p, 1}, 'cluster')
    expected = [600, 900];
  end
  check_png(file, expected, colours(plots{p, 3}, :));
end

% All four in one figure, saved by the last.
clf(fig);
mexcluster.tree_plot(subplot(2, 2, 1), t, 'Clusters', 3);
place = subplot(2, 2, 2);
where = get(place, 'Position');
banner = mexcluster.banner_plot(place, t, 'MaxLabels', Inf, 'Size', [10 8]);
mexcluster.silhouette_plot(subplot(2, 2, 3), r);
file = fullfile(folder, 'all.png');
mexcluster.cluster_plot(subplot(2, 2, 4), X, r, 'File', file, 'Size', [10 8]);
check_png(file, [1200, 1500], colours(1, :));
% The banner keeps its subplot's place (a toolkit that makes room for the
% texts around the axes, as Qt does, takes a little of it), its 150
% labels (too many for its rows) left out with their ticks.
now = get(banner.axes, 'Position');
assert(all(now(3:4) >= 0.8 * where(3:4)), sprintf('%s in the place of %s', mat2str(now, 3), mat2str(where, 3)));
check_labels_apart(banner.axes, banner.labels, 'y', [10 8]);
assert(isempty(banner.labels));
end

function check_png(file, expected, colour)
% A PNG file of the expected pixel size in which the colour appears.
fid = fopen(file, 'r');
assert(fid > 0, sprintf('%s was not written', file));
signature = fread(fid, 8, 'uint8')';
fclose(fid);
assert(isequal(signature, [137 80 78 71 13 10 26 10]), sprintf('%s is not a PNG file', file));
[image, map] = imread(file);
if ~isempty(map)
  image = uint8(255 * reshape(map(double(image) + 1, :), [size(image), 3]));
end
assert(abs(size(image, 1) - expected(1)) <= 2 && abs(size(image, 2) - expected(2)) <= 2, ...
       sprintf('%s: %d-by-%d pixels', file, size(image, 1), size(image, 2)));
pixels = double(reshape(image(:, :, 1:3), [], 3));
near = all(abs(pixels - 255 * colour) <= 12, 2);
assert(sum(near) >= 20, sprintf('%s: the cluster colour is missing', file));
end

function remove_folder(folder)
confirm_recursive_rmdir(false);
rmdir(folder, 's');
end
