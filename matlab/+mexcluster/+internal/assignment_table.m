function [table, objective] = assignment_table(caller, clustering, distance, k)
%ASSIGNMENT_TABLE Per-cluster size, largest and mean distance of an assignment.
%   [TABLE, OBJECTIVE] = mexcluster.internal.assignment_table(CALLER,
%   CLUSTERING, DISTANCE, K) describes the objects with CLUSTERING in 1..K
%   (NaN for an object assigned to none) at DISTANCE from their medoid:
%   TABLE.size, TABLE.max_dissimilarity (0 for a cluster of none) and
%   TABLE.mean_dissimilarity (NaN for a cluster of none), K-by-1 each,
%   and OBJECTIVE, the mean over all assigned objects (NaN for none). The
%   means are exactly rounded sums divided by the count
%   (mexcluster.internal.exact_mean), so the order of the objects does not
%   matter.

% SPDX-License-Identifier: BSD-3-Clause

table.size = zeros(k, 1);
table.max_dissimilarity = zeros(k, 1);
table.mean_dissimilarity = NaN(k, 1);
for c = 1:k
  in = clustering == c;
  table.size(c) = sum(in);
  if any(in)
    table.max_dissimilarity(c) = max(distance(in));
    table.mean_dissimilarity(c) = mexcluster.internal.exact_mean(caller, distance(in));
  end
end
objective = mexcluster.internal.exact_mean(caller, distance(~isnan(clustering)));
end
