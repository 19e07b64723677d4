function [c, d, standardization] = cophenetic_correlation(varargin)
%COPHENETIC_CORRELATION How well a tree keeps the dissimilarities it was built from.
%   C = mexcluster.cophenetic_correlation(T, X) returns the cophenetic
%   correlation coefficient of the tree T (a result of
%   mexcluster.hierarchical_clustering) with the dissimilarities of the
%   data X: Pearson's correlation between the dissimilarities y and the
%   cophenetic dissimilarities z of the same pairs (see
%   mexcluster.cophenetic_dissimilarities),
%     C = sum((y - mean(y)) .* (z - mean(z)))
%         / sqrt(sum((y - mean(y)).^2) * sum((z - mean(z)).^2)),
%   as MATLAB's cophenet(Z, Y) and scipy's cophenet(Z, Y) define it. X
%   takes every input form of the clustering functions: data with
%   'Distance' or 'Types', a pdist row in the place of X, or
%   'Dissimilarities', D (pdist order or square). Give the
%   dissimilarities the tree was built from: for a tree built with
%   'Standardize', the same 'Standardize' (the tree's field
%   standardization tells which).
%   [C, D, STANDARDIZATION] = mexcluster.cophenetic_correlation(...) also
%   returns the cophenetic dissimilarities as a row in pdist order, and
%   what 'Standardize' did to X (method, centre, scale, zero_spread).
%
%   C is NaN when either set of dissimilarities has no spread (all equal),
%   where the correlation is undefined.
%
%   Errors (identifier mexcluster:cophenetic_correlation:REASON): badTree
%   (T not such a tree), sizeMismatch (dissimilarities of another number
%   of objects than the tree's), badOption, and those of
%   mexcluster.input_dissimilarities.
%
%   Example
%     X = [0 0; 0 1; 5 5; 5 6; 12 0];
%     t = mexcluster.hierarchical_clustering(X, 'average');
%     c = mexcluster.cophenetic_correlation(t, X)
%
%   See also mexcluster.cophenetic_dissimilarities,
%   mexcluster.hierarchical_clustering, mexcluster.optimal_leaf_order.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'cophenetic_correlation';
[t, y, standardization] = mexcluster.internal.tree_and_dissimilarities(fname, varargin);
d = mexcluster.cophenetic_dissimilarities(t);
y = y - mean(y);
z = d - mean(d);
c = sum(y .* z) / sqrt(sum(y .* y) * sum(z .* z));
if ~isfinite(c)
  c = NaN;
end
end
