function d = cophenetic_dissimilarities(t)
%COPHENETIC_DISSIMILARITIES Heights at which a tree first joins each pair.
%   D = mexcluster.cophenetic_dissimilarities(T) returns, for the tree T
%   (a result of mexcluster.hierarchical_clustering, agglomerative or
%   divisive), the cophenetic dissimilarity of every pair of objects: the
%   height of the merge step that first puts the two objects in one
%   cluster (for a divisive tree, the level of the split that separates
%   them). D is a 1-by-n*(n-1)/2 row in pdist order, (1,2), (1,3), ...,
%   (1,n), (2,3), ..., as MATLAB's cophenet and scipy's cophenet give it.
%
%   Errors: mexcluster:cophenetic_dissimilarities:badTree when T is not
%   such a result.
%
%   Example
%     X = [0 0; 0 1; 5 5; 5 6; 12 0];
%     t = mexcluster.hierarchical_clustering(X, 'single');
%     d = mexcluster.cophenetic_dissimilarities(t)
%
%   See also mexcluster.cophenetic_correlation,
%   mexcluster.hierarchical_clustering, mexcluster.optimal_leaf_order.

% SPDX-License-Identifier: BSD-3-Clause

mexcluster.internal.check_tree('cophenetic_dissimilarities', t);
n = double(full(t.n));
merge = double(full(t.merge));
height = double(full(t.height(:)));
[leaves, first] = mexcluster.internal.step_leaves(merge, n);
d = zeros(1, n * (n - 1) / 2);
for s = 1:n - 1
  left = leaves{s}(1:first(s));
  right = leaves{s}(first(s) + 1:end);
  [a, b] = ndgrid(left, right);
  i = min(a(:), b(:));
  j = max(a(:), b(:));
  % Slot of the pair (i, j), i < j, in pdist order.
  d((i - 1) .* n - (i - 1) .* i / 2 + j - i) = height(s);
end
end

