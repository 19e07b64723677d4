function [X, codes, k, centroids, sizes] = data_and_partition(caller, args)
%DATA_AND_PARTITION Data, a partition of its rows, and the cluster centroids, checked.
%   [X, CODES, K, CENTROIDS, SIZES] = mexcluster.internal.data_and_partition(
%   CALLER, ARGS) reads ARGS = {X, CLUSTERING}: X a real, finite n-by-p
%   data matrix, CLUSTERING n labels of any kind
%   (mexcluster.internal.label_codes). CODES are the clusters 1..K in the
%   sorted order of the labels, CENTROIDS the K-by-p means of their rows
%   (each the sum over the members in object order divided by the size),
%   SIZES the K-by-1 member counts. Refusals: mexcluster:CALLER:badData,
%   notFinite, inexactConversion, badLabels, lengthMismatch, badOption.

% SPDX-License-Identifier: BSD-3-Clause

if numel(args) < 2
  error(['mexcluster:' caller ':badLabels'], '%s: give the data X and a clustering of its rows.', caller);
end
if numel(args) > 2
  error(['mexcluster:' caller ':badOption'], '%s: unexpected argument %s after the clustering.', caller, ...
        mexcluster.internal.describe(args{3}));
end
X = mexcluster.internal.nonempty_data(caller, args{1});
n = size(X, 1);
[codes, labels] = mexcluster.internal.label_codes(caller, args{2}, 'the clustering');
if numel(codes) ~= n
  error(['mexcluster:' caller ':lengthMismatch'], '%s: the clustering must label the %d objects (rows) of X; got %d labels.', ...
        caller, n, numel(codes));
end
k = numel(labels);
centroids = zeros(k, size(X, 2));
sizes = zeros(k, 1);
for i = 1:n
  centroids(codes(i), :) = centroids(codes(i), :) + X(i, :);
  sizes(codes(i)) = sizes(codes(i)) + 1;
end
centroids = bsxfun(@rdivide, centroids, sizes);
end
