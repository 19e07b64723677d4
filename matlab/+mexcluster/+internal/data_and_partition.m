function [X, codes, k, centroids, sizes, standardization] = data_and_partition(caller, args)
%DATA_AND_PARTITION Data, a partition of its rows, and the cluster centroids, checked.
%   [X, CODES, K, CENTROIDS, SIZES, STANDARDIZATION] =
%   mexcluster.internal.data_and_partition(CALLER, ARGS) reads ARGS = {X,
%   CLUSTERING, 'Standardize', METHOD}: X a real, finite n-by-p data
%   matrix, CLUSTERING n labels of any kind
%   (mexcluster.internal.label_codes), the option as for
%   mexcluster.input_dissimilarities (default 'none'). X is returned
%   standardised, STANDARDIZATION records what was done (method, centre,
%   scale, zero_spread). CODES are the clusters 1..K in the sorted order
%   of the labels, CENTROIDS the K-by-p means of their rows (each the sum
%   over the members in object order divided by the size), SIZES the
%   K-by-1 member counts. Refusals: mexcluster:CALLER:badData, notFinite,
%   inexactConversion, badLabels, lengthMismatch, badStandardize,
%   zeroScale, overflow, badOption.

% SPDX-License-Identifier: BSD-3-Clause

if numel(args) < 2
  error(['mexcluster:' caller ':badLabels'], '%s: give the data X and a clustering of its rows.', caller);
end
opts = mexcluster.internal.read_options(caller, args(3:end), 0, {'Standardize', false, {'any'}});
X = mexcluster.internal.nonempty_data(caller, args{1});
n = size(X, 1);
[codes, labels] = mexcluster.internal.label_codes(caller, args{2}, 'the clustering');
if numel(codes) ~= n
  error(['mexcluster:' caller ':lengthMismatch'], '%s: the clustering must label the %d objects (rows) of X; got %d labels.', ...
        caller, n, numel(codes));
end
method = mexcluster.internal.standardize_method(caller, opts.Standardize);
[standardization, X] = mexcluster.internal.standardization(caller, X, method);
k = numel(labels);
centroids = zeros(k, size(X, 2));
sizes = zeros(k, 1);
for i = 1:n
  centroids(codes(i), :) = centroids(codes(i), :) + X(i, :);
  sizes(codes(i)) = sizes(codes(i)) + 1;
end
centroids = bsxfun(@rdivide, centroids, sizes);
end
