function [ch, standardization] = calinski_harabasz_index(varargin)
%CALINSKI_HARABASZ_INDEX Ratio of between- to within-cluster dispersion of a partition (Calinski and Harabasz, 1974).
%   CH = mexcluster.calinski_harabasz_index(X, CLUSTERING) rates the
%   partition CLUSTERING (n labels of any kind, as for
%   mexcluster.contingency_table; K the number of distinct labels) of the
%   rows of the data matrix X (n-by-p): the larger, the more compact and
%   separated the clusters. With c the mean of all rows, c(r) the mean and
%   n(r) the size of cluster r, and squared Euclidean distances:
%     B  = sum over clusters r of n(r) * ||c(r) - c||^2
%     W  = sum over objects i of ||x(i) - c(r(i))||^2
%     CH = (B / (K - 1)) / (W / (n - K))
%   (Calinski, T. and Harabasz, J. (1974), A dendrite method for cluster
%   analysis, Communications in Statistics 3, 1-27.) Sums run in object
%   order, over the variables inside each squared distance.
%
%   [CH, STANDARDIZATION] = mexcluster.calinski_harabasz_index(X,
%   CLUSTERING, 'Standardize', METHOD) rates the partition of X with each
%   column standardised first: 'zscore' (or true), 'range', 'robust' or
%   'none' (default), as mexcluster.input_dissimilarities has them, so
%   that the partition is rated on the scale it was made on (as
%   mexcluster.evaluate_cluster_counts does with 'Standardize').
%   STANDARDIZATION records the method, each column's centre and scale
%   and zero_spread.
%
%   Undefined cases: CH is NaN for K = 1 and for K = n (no cluster count
%   between), and Inf when W = 0 < B (every cluster a single point):
%   scikit-learn's calinski_harabasz_score refuses K = 1 and K = n and
%   gives 1 for W = 0. Otherwise it agrees with it to rounding.
%
%   Errors (identifier mexcluster:calinski_harabasz_index:REASON): badData,
%   notFinite, inexactConversion (as for the data of every layer
%   function), badLabels, lengthMismatch (CLUSTERING not n labels),
%   badStandardize, zeroScale, overflow (as for 'Standardize' of
%   mexcluster.input_dissimilarities), badOption.
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     mexcluster.calinski_harabasz_index(X, [1 1 1 2 2 2])   % 450
%     [ch, s] = mexcluster.calinski_harabasz_index(X, [1 1 1 2 2 2], 'Standardize', 'range')
%
%   See also mexcluster.davies_bouldin_index, mexcluster.gap_statistic,
%   mexcluster.evaluate_cluster_counts.

% SPDX-License-Identifier: BSD-3-Clause

[X, codes, k, centroids, sizes, standardization] = ...
  mexcluster.internal.data_and_partition('calinski_harabasz_index', varargin);
n = size(X, 1);
if k == 1 || k == n
  ch = NaN;
  return;
end
c = sum(X, 1) / n;
between = 0;
for r = 1:k
  between = between + sizes(r) * squared_norm(centroids(r, :) - c);
end
within = 0;
for i = 1:n
  within = within + squared_norm(X(i, :) - centroids(codes(i), :));
end
ch = (between / (k - 1)) / (within / (n - k));
end

function s = squared_norm(v)
s = 0;
for j = 1:numel(v)
  s = s + v(j) * v(j);
end
end
