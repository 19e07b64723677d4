function clustering = threshold_clusters(t, threshold)
%THRESHOLD_CLUSTERS The groups a colour threshold gives the links of a tree.
%   CLUSTERING = mexcluster.internal.threshold_clusters(T, THRESHOLD) makes
%   every merge step of the checked tree T whose height is below THRESHOLD
%   (mexcluster.cut_tree(T, 'height', THRESHOLD)) and numbers the groups
%   of two or more objects 1, 2, ... in the order in which they first
%   stand in T.order; an object alone is 0, as it has no link to colour.
%   THRESHOLD 'default' is 0.7 times the largest height, as for MATLAB's
%   dendrogram.

% SPDX-License-Identifier: BSD-3-Clause

if ischar(threshold)
  threshold = 0.7 * max(double(t.height(:)));
end
cut = mexcluster.cut_tree(t, 'height', threshold);
order = double(t.order(:));
sizes = accumarray(cut(:), 1);
number = zeros(numel(sizes), 1);
k = 0;
for p = 1:numel(order)
  group = cut(order(p));
  if number(group) == 0 && sizes(group) >= 2
    k = k + 1;
    number(group) = k;
  end
end
clustering = number(cut(:));
end
