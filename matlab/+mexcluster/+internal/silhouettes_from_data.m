function s = silhouettes_from_data(caller, source, labels)
%SILHOUETTES_FROM_DATA Silhouette widths of a partition with the dissimilarities computed from the data.
%   S = mexcluster.internal.silhouettes_from_data(CALLER, SOURCE, LABELS)
%   is mexcluster.internal.silhouette_core(D, N, LABELS) for D the
%   dissimilarities of the data described by SOURCE (the data path of
%   mexcluster.input_dissimilarities), without D: the clustersums module
%   gives every object's sums over the members of each cluster, added in
%   ascending object order as silhouette_core adds them, in memory
%   proportional to N times the number of clusters, and the widths follow
%   by silhouette_core's own arithmetic (mexcluster.internal.silhouette_from_sums).
%   The bits are silhouette_core's wherever the data's dissimilarities and
%   their sums stay in the double range.

% SPDX-License-Identifier: BSD-3-Clause

labels = reshape(labels, [], 1);
n = numel(labels);
[cluster_labels, ~, which] = unique(labels);
K = numel(cluster_labels);
if K < 2
  s = mexcluster.internal.silhouette_from_sums([], [], labels, 0);
  return;
end
[sums, largest] = mexcluster.internal.run_from_data(caller, 'clustersums', source.why, n, K, source.data, ...
                                                    source.codes{:}, source.metric, which);
sums = mexcluster.internal.times_power_of_two(sums, source.exponent);
largest = mexcluster.internal.times_power_of_two(largest, source.exponent);
s = mexcluster.internal.silhouette_from_sums(sums, accumarray(which, 1, [K 1]), labels, largest);
end
