function layer_timing(repeats)
%LAYER_TIMING Time of the analysis layer's calls beside the module calls they make.
%   LAYER_TIMING(REPEATS) times, in the running host, each mexcluster
%   function on random data next to the bare module call that does its
%   work, best of REPEATS runs (default 3), and prints one line a pair:
%     NAME  SIZE  layer SECONDS  module SECONDS  overhead SECONDS
%   The modules and matlab/ must be on the path. The overhead is the
%   rearrangement between pdist order and the module orders and the
%   naming of the results.

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 1
  repeats = 3;
end
rand('seed', 1);
X = rand(3000, 5);
d = mexcluster.pairwise_dissimilarities(X);
packed = mexcluster.convert_dissimilarities(d, 'pdist', 'packed');
rowwise = mexcluster.convert_dissimilarities(d, 'pdist', 'rowwise');
[n, p] = size(X);
cases = {
  'pairwise_dissimilarities', 'n = 3000, p = 5', @() mexcluster.pairwise_dissimilarities(X), ...
      @() mixdiss(n, p, X, zeros(1, p), ones(1, p), 4 * ones(1, p), 1)
  'convert_dissimilarities pdist to packed', 'n = 3000', @() mexcluster.convert_dissimilarities(d, 'pdist', 'packed'), ...
      @() 0
  'medoid_clustering from data', 'n = 3000, k = 10', @() mexcluster.medoid_clustering(X, 10), ...
      @() medoidpart(n, 10, packed)
  'medoid_clustering from pdist', 'n = 3000, k = 10', @() mexcluster.medoid_clustering('Dissimilarities', d, 10), ...
      @() medoidpart(n, 10, packed)
  'hierarchical_clustering average', 'n = 3000', @() mexcluster.hierarchical_clustering('Dissimilarities', d), ...
      @() hiertree(n, packed, 1, 1)
  'fuzzy_clustering', 'n = 3000, k = 3', @() mexcluster.fuzzy_clustering('Dissimilarities', d, 3), ...
      @() fuzzypart(n, 3, rowwise)
  'silhouette_widths', 'n = 3000, 10 clusters', @() mexcluster.silhouette_widths('Dissimilarities', d, mod(1:n, 10)), ...
      @() 0
  'robust_scale', '10^6 x 2', @() mexcluster.robust_scale(rand(1e6, 2)), @() robscale(rand(1e6, 2))
};
for c = 1:size(cases, 1)
  times = zeros(1, 2);
  for which = 1:2
    best = Inf;
    for r = 1:repeats
      t = tic;
      result = cases{c, 2 + which}();
      best = min(best, toc(t));
      clear result;
    end
    times(which) = best;
  end
  fprintf('%-42s %-22s layer %8.4f s  module %8.4f s  overhead %8.4f s\n', cases{c, 1}, cases{c, 2}, times(1), ...
          times(2), times(1) - times(2));
end
end
