function w = within_dispersion(X, codes)
%WITHIN_DISPERSION Pooled within-cluster sum of squares of a partition of the rows of X.
%   W = mexcluster.internal.within_dispersion(X, CODES), CODES the clusters
%   1..K of the rows: the sum over clusters r of D(r) / (2 n(r)), D(r) the
%   sum of the squared Euclidean distances of all ordered pairs of r's
%   members, which is the sum of the squared distances of the members to
%   the cluster mean, computed so (the mean in object order, then the
%   squares over the variables, the objects in order).

% SPDX-License-Identifier: BSD-3-Clause

k = max(codes);
centroids = zeros(k, size(X, 2));
sizes = zeros(k, 1);
for i = 1:size(X, 1)
  centroids(codes(i), :) = centroids(codes(i), :) + X(i, :);
  sizes(codes(i)) = sizes(codes(i)) + 1;
end
centroids = bsxfun(@rdivide, centroids, max(sizes, 1));
w = 0;
for i = 1:size(X, 1)
  v = X(i, :) - centroids(codes(i), :);
  for j = 1:numel(v)
    w = w + v(j) * v(j);
  end
end
end
