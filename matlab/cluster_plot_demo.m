%CLUSTER_PLOT_DEMO The iris measurements from data to the four cluster plots.
%   CLUSTER_PLOT_DEMO is a script. It reads the iris measurements
%   (data/iris.csv: 150 flowers, four measurements in cm, then the
%   species; the Octave package installs it beside this script, a checkout
%   holds it at its top), partitions them around medoids for 2 to 6
%   clusters and keeps the number with the largest average silhouette
%   width (printing its clusters against the species), builds the
%   average-linkage tree, and draws
%     iris_tree.png        the tree, cut into that many clusters,
%     iris_banner.png      its banner,
%     iris_silhouette.png  the silhouettes of the medoid clusters,
%     iris_cluster_plot.png  the clusters on the two leading
%                          classical-scaling coordinates, with their
%                          spanning ellipses and medoids,
%   into invisible figures saved in the folder named by the variable
%   demo_folder when it exists, else in the current folder. It leaves the
%   data X, the medoid result r, the tree t and the chosen number k in the
%   workspace.
%
%   Build the modules first:
%     build_modules('out'); addpath('out');
%     cluster_plot_demo
%
%   See also mexcluster.medoid_clustering, mexcluster.tree_plot,
%   mexcluster.banner_plot, mexcluster.silhouette_plot,
%   mexcluster.cluster_plot.

% SPDX-License-Identifier: BSD-3-Clause

% The data: in data/ beside this script where the Octave package installed
% it, else in data/ at the top of the checkout.
demo_here = fileparts(mfilename('fullpath'));
iris_file = fullfile(demo_here, 'data', 'iris.csv');
if ~exist(iris_file, 'file')
  iris_file = fullfile(demo_here, '..', 'data', 'iris.csv');
end
fid = fopen(iris_file, 'r');
if fid < 0
  error('mexcluster:cluster_plot_demo:noData', 'cluster_plot_demo: the iris data (%s) cannot be read.', iris_file);
end
fgetl(fid);                                           % the header line
columns = textscan(fid, '%f%f%f%f%s', 'Delimiter', ',');
fclose(fid);
X = [columns{1:4}];
species = columns{5};
fprintf('%d flowers, %d measurements.\n', size(X, 1), size(X, 2));

% The number of clusters with the largest average silhouette width.
r = mexcluster.medoid_clustering(X, 2:6);
for c = 1:numel(r.candidates)
  fprintf('k = %d: average silhouette width %.3f\n', r.candidates(c).k, r.candidates(c).average_silhouette);
end
k = r.best_k;
fprintf('Chosen: k = %d. Clusters against the species:\n', k);
names = unique(species);
for c = 1:k
  counts = cellfun(@(name) sum(strcmp(species(r.clustering == c), name)), names);
  fprintf('  cluster %d: %s\n', c, strjoin(cellfun(@(name, m) sprintf('%s %d', name, m), names(:)', ...
                                                      num2cell(counts(:)'), 'UniformOutput', false), ', '));
end
t = mexcluster.hierarchical_clustering(X, 'average');

if ~exist('demo_folder', 'var')
  demo_folder = pwd;
end
demo_figure = figure('visible', 'off');
mexcluster.tree_plot(t, 'Clusters', k, 'File', fullfile(demo_folder, 'iris_tree.png'));
clf(demo_figure);
mexcluster.banner_plot(t, 'File', fullfile(demo_folder, 'iris_banner.png'));
clf(demo_figure);
mexcluster.silhouette_plot(r, 'File', fullfile(demo_folder, 'iris_silhouette.png'));
clf(demo_figure);
mexcluster.cluster_plot(X, r, 'File', fullfile(demo_folder, 'iris_cluster_plot.png'));
close(demo_figure);
fprintf('The four plots are in %s.\n', demo_folder);
