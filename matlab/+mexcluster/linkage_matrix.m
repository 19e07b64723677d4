function Z = linkage_matrix(t)
%LINKAGE_MATRIX MATLAB's linkage matrix of a hierarchy.
%   Z = mexcluster.linkage_matrix(T) turns the result T of
%   mexcluster.hierarchical_clustering into the (n-1)-by-3 linkage matrix
%   that dendrogram, cluster and cophenet read (in MATLAB and in Octave's
%   statistics package): row s is merge step s; columns 1 and 2 are the
%   two clusters joined, the objects numbered 1..n and the cluster made in
%   row s numbered n + s, the smaller number first; column 3 is the height.
%
%   Errors: mexcluster:linkage_matrix:badTree when T is not such a result.
%
%   Example
%     X = [0 0; 0 1; 5 5; 5 6; 12 0];
%     Z = mexcluster.linkage_matrix(mexcluster.hierarchical_clustering(X))
%     % then, with a statistics toolbox or package: dendrogram(Z)
%
%   See also mexcluster.hierarchical_clustering, mexcluster.cut_tree.

% SPDX-License-Identifier: BSD-3-Clause

if ~isstruct(t) || ~isscalar(t) || ~all(isfield(t, {'n', 'merge', 'height'})) || ...
   ~isequal(size(t.merge), [t.n - 1, 2]) || numel(t.height) ~= t.n - 1
  error('mexcluster:linkage_matrix:badTree', ...
        'linkage_matrix: expected the result of mexcluster.hierarchical_clustering.');
end
labels = t.merge;
labels(labels < 0) = -labels(labels < 0);
labels(t.merge > 0) = t.merge(t.merge > 0) + t.n;
Z = [min(labels, [], 2), max(labels, [], 2), t.height(:)];
end
