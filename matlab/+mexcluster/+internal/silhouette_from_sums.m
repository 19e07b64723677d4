function s = silhouette_from_sums(sums, sizes, labels, largest)
%SILHOUETTE_FROM_SUMS Silhouette widths from each object's summed dissimilarities to every cluster.
%   S = mexcluster.internal.silhouette_from_sums(SUMS, SIZES, LABELS,
%   LARGEST) gives the struct of mexcluster.internal.silhouette_core for
%   the partition LABELS (n values, K distinct) from SUMS, K-by-n: SUMS(c,
%   j) the sum of the dissimilarities of object j to the members of cluster
%   c (the c-th smallest label), added in ascending object order from 0 (its
%   own 0 included); SIZES the K cluster sizes; LARGEST the largest
%   dissimilarity (0 included). With fewer than two clusters SUMS and SIZES
%   are not read and every value is NaN. silhouette_core and the path from
%   the data (mexcluster.internal.silhouettes_from_data) share this step, so
%   that the same sums give the same bits.

% SPDX-License-Identifier: BSD-3-Clause

labels = reshape(labels, [], 1);
n = numel(labels);
[cluster_labels, ~, which] = unique(labels);
K = numel(cluster_labels);
s.cluster_labels = cluster_labels;
if K < 2
  s.silhouette = NaN(n, 1);
  s.neighbor = NaN(n, 1);
  s.average_silhouette = NaN;
  s.cluster_average_silhouette = NaN(K, 1);
  return;
end
means = sums ./ repmat(sizes, 1, n);
own = sub2ind([K n], which.', 1:n);
means(own) = Inf;
[b, nb] = min(means, [], 1);
big = 1.1 * largest + 1.0;
nb(~(b < big)) = 0;
b(~(b < big)) = big;
ownSize = sizes(which).';
a = sums(own) ./ (ownSize - 1);
w = zeros(1, n);
both = a > 0 & b > 0;
w(both & a < b) = 1 - a(both & a < b) ./ b(both & a < b);
w(both & a > b) = b(both & a > b) ./ a(both & a > b) - 1;
w(both & w <= -1) = -1;
w(both & w >= 1) = 1;
w(a > 0 & b <= 0) = -1;
w(a <= 0 & b > 0) = 1;
w(ownSize == 1) = 0;
s.silhouette = w.';
neighbor = NaN(n, 1);
neighbor(nb > 0) = cluster_labels(nb(nb > 0));
neighbor(nb == 0) = -1;
s.neighbor = neighbor;
clusterSums = zeros(K, 1);
for c = 1:K
  sorted = cumsum(sort(w(which == c), 'descend'));
  clusterSums(c) = sorted(end);
end
total = cumsum(clusterSums);
s.average_silhouette = total(end) / n;
s.cluster_average_silhouette = clusterSums ./ sizes;
end
