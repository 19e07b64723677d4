function s = silhouette_core(d, n, labels)
%SILHOUETTE_CORE Silhouette widths of a partition, by the rule of the medoidpart module.
%   S = mexcluster.internal.silhouette_core(D, N, LABELS) takes the
%   dissimilarities D (pdist order) of N objects and a label per object and
%   returns a struct with the fields silhouette, neighbor (n-by-1),
%   average_silhouette, cluster_average_silhouette and cluster_labels (one
%   per distinct label, ascending). The arithmetic is that of the modules:
%   for object j in cluster l of s members, a = (sum of d(j, i) over the
%   members i of l in ascending order) / (s - 1); for every other cluster c
%   the mean of d(j, i) over its members (summed in ascending order,
%   divided by their count); b the smallest of those (the lowest cluster on
%   ties: the neighbour). The width is 0 for s = 1, otherwise 1 - a/b when
%   a < b, b/a - 1 when a > b, 0 when equal (for a > 0 and b > 0), -1 for
%   a > 0 and b <= 0, 1 for a <= 0 < b, 0 for both <= 0. Cluster sums add
%   the widths in decreasing order, the overall average adds the cluster
%   sums in cluster order and divides by N: the module's order, so the
%   bits agree. With fewer than two clusters every value is NaN. The widths
%   from the sums are mexcluster.internal.silhouette_from_sums.

% SPDX-License-Identifier: BSD-3-Clause

labels = reshape(labels, [], 1);
[cluster_labels, ~, which] = unique(labels);
K = numel(cluster_labels);
if K < 2
  s = mexcluster.internal.silhouette_from_sums([], [], labels, 0);
  return;
end
sizes = accumarray(which, 1, [K 1]);
% sums(c, j): the dissimilarities of object j to the members of cluster c,
% added member by member in ascending order. Row i of the dissimilarity
% matrix is read from the pdist vector (no n-by-n matrix is formed); its
% own element is 0.
sums = zeros(K, n);
before = (1:n - 1)';
for i = 1:n
  row = zeros(1, n);
  j = before(1:i - 1);
  row(j) = d((j - 1) * n - j .* (j - 1) / 2 + (i - j));
  row(i + 1:n) = d((i - 1) * n - i * (i - 1) / 2 + (1:n - i));
  sums(which(i), :) = sums(which(i), :) + row;
end
s = mexcluster.internal.silhouette_from_sums(sums, sizes, labels, max([0 d]));
end
