function [t, d, standardization] = tree_and_dissimilarities(fname, args)
%TREE_AND_DISSIMILARITIES A tree and the dissimilarities of its objects.
%   [T, D, STANDARDIZATION] = mexcluster.internal.tree_and_dissimilarities(
%   FNAME, ARGS) reads ARGS = {T, input...}: a checked tree T, then any
%   input form of the clustering functions
%   (mexcluster.input_dissimilarities, 'Standardize' included), whose
%   dissimilarities D (a pdist row) must be of the tree's n objects;
%   STANDARDIZATION records what 'Standardize' did.
%   Errors: mexcluster:FNAME:badTree, mexcluster:FNAME:sizeMismatch, and
%   those of mexcluster.input_dissimilarities.

% SPDX-License-Identifier: BSD-3-Clause

if isempty(args)
  error(['mexcluster:' fname ':badTree'], '%s needs a tree and the dissimilarities of its objects.', fname);
end
t = args{1};
mexcluster.internal.check_tree(fname, t);
[d, n, ~, ~, ~, ~, standardization] = mexcluster.input_dissimilarities(fname, args(2:end), cell(0, 3), 0);
if n ~= double(t.n)
  error(['mexcluster:' fname ':sizeMismatch'], '%s: the tree has %d objects, the dissimilarities are of %d.', ...
        fname, double(t.n), n);
end
end
