function result = cluster_plot_demo(csvfile, pngfile, k)
%CLUSTER_PLOT_DEMO Cluster plot from the library's own results.
%   CLUSTER_PLOT_DEMO reads the iris measurements (data/iris.csv next to
%   this folder: a header line, four numeric columns, then the species),
%   computes their Euclidean dissimilarities, partitions them into three
%   clusters with MEDOIDPART, places the objects in the plane by classical
%   scaling (the two leading eigenvectors of MDSPREP's matrix, from EIG),
%   and draws every cluster's points with its spanning ellipse from
%   ELLIPSEHULL. The plot goes to cluster_plot.png in the current folder
%   when a graphics toolkit is available; without one the demo says so and
%   prints the coordinates instead.
%
%   CLUSTER_PLOT_DEMO(CSVFILE, PNGFILE, K) reads another file of the same
%   form (numeric columns first, one text column last), writes PNGFILE and
%   makes K clusters. Without the file a small built-in set of three groups
%   in four variables is used, and the demo says so.
%
%   RESULT = CLUSTER_PLOT_DEMO(...) returns a struct with the coordinates
%   (xy), the clustering, the medoids and, per cluster, the ellipse's
%   centre, axes, half-lengths and support points, and the name of the PNG
%   file ('' when none was written). The support points are those whose
%   weight is at least a twentieth of the largest: the iteration stops with
%   the weights of interior points small, but not yet zero.
%
%   Build the modules first:
%     build_modules(dir, {'medoidpart', 'mdsprep', 'ellipsehull'});
%     addpath(dir);
%     cluster_plot_demo();
%
%   See also MEDOIDPART, MDSPREP, ELLIPSEHULL, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause

here = fileparts(mfilename('fullpath'));
if nargin < 1 || isempty(csvfile)
  csvfile = fullfile(here, '..', 'data', 'iris.csv');
end
if nargin < 2 || isempty(pngfile)
  pngfile = 'cluster_plot.png';
end
if nargin < 3 || isempty(k)
  k = 3;
end

[X, labels] = read_measurements(csvfile);
n = size(X, 1);
fprintf('%d objects in %d variables.\n', n, size(X, 2));

% Euclidean dissimilarities: the full matrix for mdsprep, and the pairs in
% the order (2,1), (3,1), (3,2), (4,1), ... behind a leading 0 for medoidpart.
D = zeros(n);
for v = 1:size(X, 2)
  D = D + (X(:, v) - X(:, v)') .^ 2;
end
D = sqrt(D);
mask = tril(true(n), -1)';           % pairs b < a, taken column by column
Dt = D';
dv = [0; Dt(mask)];

[~, ~, avgSil, medoids, objective, clustering] = medoidpart(n, k, dv);
fprintf('medoidpart: %d clusters, objective %.6g after BUILD and %.6g after SWAP, average silhouette width %.4f.\n', ...
        k, objective(1), objective(2), avgSil);

% Classical scaling: the two leading eigenvectors of the centred matrix,
% scaled by the square roots of their eigenvalues.
R = mdsprep(D, n, 0);
[V, L] = eig((R + R') / 2);
[lambda, order] = sort(diag(L), 'descend');
xy = V(:, order(1:2)) * diag(sqrt(max(lambda(1:2), 0)));
fprintf('Classical scaling: leading eigenvalues %.6g and %.6g (%.1f%% of the positive ones).\n', ...
        lambda(1), lambda(2), 100 * sum(lambda(1:2)) / sum(lambda(lambda > 0)));

clusters = struct('members', {}, 'centre', {}, 'axes', {}, 'halfLengths', {}, 'support', {}, 'outline', {});
for c = 1:k
  members = find(clustering == c);
  clusters(c) = spanning_ellipse(xy(members, :), members);
  e = clusters(c);
  fprintf('Cluster %d: %d objects, medoid %d', c, numel(members), medoids(c));
  if isempty(e.centre)
    fprintf(', too few distinct points for an ellipse.\n');
  else
    fprintf(', centre (%.4f, %.4f), half-axes %.4f and %.4f, support points %s.\n', ...
            e.centre(1), e.centre(2), e.halfLengths(1), e.halfLengths(2), mat2str(e.support(:)'));
  end
end
if ~isempty(labels)
  names = unique(labels);
  fprintf('Clusters against the last column:\n');
  for s = 1:numel(names)
    counts = accumarray(double(clustering(strcmp(labels, names{s})))', 1, [k 1])';
    fprintf('  %-12s %s\n', names{s}, mat2str(counts));
  end
end

written = draw_plot(xy, clustering, medoids, clusters, pngfile);
if isempty(written)
  fprintf('x\ty\tcluster\n');
  fprintf('%.6f\t%.6f\t%d\n', [xy double(clustering(:))]');
end

if nargout > 0
  result = struct('xy', xy, 'clustering', clustering, 'medoids', medoids, ...
                  'clusters', clusters, 'png', written);
end
end

function [X, labels] = read_measurements(csvfile)
% Numeric columns first, one text column last, a header line.
labels = {};
if exist(csvfile, 'file')
  fid = fopen(csvfile, 'r');
  header = fgetl(fid);
  columns = numel(strsplit(header, ','));
  format = [repmat('%f', 1, columns - 1) '%s'];
  data = textscan(fid, format, 'Delimiter', ',');
  fclose(fid);
  X = [data{1:columns - 1}];
  labels = data{columns};
  fprintf('Read %s.\n', csvfile);
  return;
end
fprintf('No file %s: using a small built-in set of three groups.\n', csvfile);
base = [5.0 3.4 1.5 0.2; 5.9 2.8 4.3 1.3; 6.6 3.0 5.6 2.1];
steps = [0 0 0 0; 0.3 -0.2 0.1 0.1; -0.2 0.3 -0.1 0; 0.1 0.1 0.2 -0.1; -0.3 -0.1 0 0.1; 0.2 -0.3 -0.2 0];
X = zeros(0, 4);
for g = 1:3
  X = [X; base(g, :) + steps]; %#ok<AGROW>
end
end

function e = spanning_ellipse(points, members)
% Centre = weighted mean, shape = weighted covariance scaled to the largest
% distance, from ellipsehull's distances and weights.
e = struct('members', members(:)', 'centre', [], 'axes', [], 'halfLengths', [], 'support', [], 'outline', []);
if size(points, 1) < 3
  return;  % no ellipse through one or two points
end
[dist, w] = ellipsehull([zeros(size(points, 1), 1) points]);
if ~all(isfinite(dist)) || ~all(isfinite(w))
  return;  % points on one line: the covariance is singular
end
mu = w * points;
S = (points - mu)' * diag(w) * (points - mu);
[A, Lm] = eig(S * max(dist));
half = sqrt(max(diag(Lm), 0));
t = linspace(0, 2 * pi, 200);
e.centre = mu;
e.axes = A;
e.halfLengths = half';
e.support = e.members(w >= max(w) / 20);
e.outline = (mu' + A * diag(half) * [cos(t); sin(t)])';
end

function written = draw_plot(xy, clustering, medoids, clusters, pngfile)
% Draws into an invisible figure and prints it to pngfile; '' when this
% host has no graphics toolkit or drawing fails.
written = '';
if exist('OCTAVE_VERSION', 'builtin') && isempty(available_graphics_toolkits())
  fprintf('No graphics toolkit is available: no plot drawn, the coordinates follow.\n');
  return;
end
quiet = warning('off', 'all');  % a toolkit's notes on itself are not the demo's business
restore = onCleanup(@() warning(quiet));
try
  fig = figure('visible', 'off');
  hold on;
  colours = lines(numel(clusters));
  for c = 1:numel(clusters)
    in = clustering == c;
    plot(xy(in, 1), xy(in, 2), 'o', 'Color', colours(c, :), 'MarkerSize', 4);
    if ~isempty(clusters(c).outline)
      plot(clusters(c).outline(:, 1), clusters(c).outline(:, 2), '-', 'Color', colours(c, :));
      plot(xy(clusters(c).support, 1), xy(clusters(c).support, 2), 'x', 'Color', colours(c, :), 'MarkerSize', 8);
    end
  end
  plot(xy(medoids, 1), xy(medoids, 2), 'k*', 'MarkerSize', 10);
  % Room for every point and every ellipse, equal units on both axes.
  extent = [xy; vertcat(clusters.outline)];
  low = min(extent, [], 1);
  high = max(extent, [], 1);
  pad = 0.05 * max(high - low);
  xlim([low(1) - pad, high(1) + pad]);
  ylim([low(2) - pad, high(2) + pad]);
  daspect([1 1 1]);
  xlabel('Component 1');
  ylabel('Component 2');
  title('Clusters around medoids with their spanning ellipses');
  hold off;
  print(fig, '-dpng', pngfile);
  close(fig);
  written = pngfile;
  fprintf('Plot written to %s.\n', pngfile);
catch err
  fprintf('Drawing failed (%s): no plot drawn, the coordinates follow.\n', err.message);
end
end
