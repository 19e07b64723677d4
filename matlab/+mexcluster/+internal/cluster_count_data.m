function X = cluster_count_data(caller, X)
%CLUSTER_COUNT_DATA The data on which counts of clusters are compared, checked.
%   X = mexcluster.internal.cluster_count_data(CALLER, X) is
%   mexcluster.internal.nonempty_data(CALLER, X) with at least 2 objects
%   (rows): one row would be read as a pdist row by the clustering
%   methods. Refusals: those of nonempty_data, mexcluster:CALLER:tooFewObjects.

% SPDX-License-Identifier: BSD-3-Clause

X = mexcluster.internal.nonempty_data(caller, X);
if size(X, 1) < 2
  error(['mexcluster:' caller ':tooFewObjects'], '%s: counts of clusters are compared on at least 2 objects; got 1.', caller);
end
end
