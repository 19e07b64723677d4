function [db, standardization] = davies_bouldin_index(varargin)
%DAVIES_BOULDIN_INDEX Mean over clusters of the worst ratio of spread to separation (Davies and Bouldin, 1979).
%   DB = mexcluster.davies_bouldin_index(X, CLUSTERING) rates the partition
%   CLUSTERING (n labels of any kind, as for mexcluster.contingency_table;
%   K the number of distinct labels) of the rows of the data matrix X
%   (n-by-p): the smaller, the more compact and separated the clusters.
%   With c(r) the mean of cluster r's rows, Euclidean distances,
%     s(r)   = mean over the members i of r of ||x(i) - c(r)||
%     R(r,q) = (s(r) + s(q)) / ||c(r) - c(q)||
%     DB     = (1/K) * sum over r of max over q ~= r of R(r,q)
%   (Davies, D. L. and Bouldin, D. W. (1979), A cluster separation
%   measure, IEEE Transactions on Pattern Analysis and Machine
%   Intelligence 1, 224-227.)
%
%   [DB, STANDARDIZATION] = mexcluster.davies_bouldin_index(X, CLUSTERING,
%   'Standardize', METHOD) rates the partition of X with each column
%   standardised first, and records what was done, as
%   mexcluster.calinski_harabasz_index does.
%
%   Undefined cases: DB is NaN for K = 1 (no other cluster); R(r,q) is Inf
%   when the two centroids coincide (the clusters are not separated), 0
%   when they differ and both spreads are 0. scikit-learn's
%   davies_bouldin_score refuses K = 1 and counts coinciding centroids as
%   0, and gives 0 when all spreads or all centroid distances are close to
%   0; otherwise it agrees with it to rounding.
%
%   Errors (identifier mexcluster:davies_bouldin_index:REASON): badData,
%   notFinite, inexactConversion, badLabels, lengthMismatch,
%   badStandardize, zeroScale, overflow, badOption, as for
%   mexcluster.calinski_harabasz_index.
%
%   Example
%     X = [0 0; 0 2; 10 0; 10 2];
%     mexcluster.davies_bouldin_index(X, [1 1 2 2])   % (1 + 1) / 10 = 0.2
%
%   See also mexcluster.calinski_harabasz_index,
%   mexcluster.evaluate_cluster_counts.

% SPDX-License-Identifier: BSD-3-Clause

[X, codes, k, centroids, sizes, standardization] = ...
  mexcluster.internal.data_and_partition('davies_bouldin_index', varargin);
if k == 1
  db = NaN;
  return;
end
spread = zeros(k, 1);
for i = 1:size(X, 1)
  spread(codes(i)) = spread(codes(i)) + norm(X(i, :) - centroids(codes(i), :));
end
spread = spread ./ sizes;
worst = zeros(k, 1);
for r = 1:k
  ratios = zeros(1, k - 1);
  others = [1:r - 1, r + 1:k];
  for t = 1:k - 1
    q = others(t);
    ratios(t) = ratio(spread(r) + spread(q), norm(centroids(r, :) - centroids(q, :)));
  end
  worst(r) = max(ratios);
end
db = sum(worst) / k;
end

function v = ratio(spreads, separation)
if separation == 0
  v = Inf;
else
  v = spreads / separation;
end
end
