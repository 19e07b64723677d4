function d = mixed_dissimilarities(X, types)
%MIXED_DISSIMILARITIES Gower dissimilarities of mixed data with missing values.
%   D = mexcluster.mixed_dissimilarities(X, TYPES) returns the general
%   dissimilarity coefficient of Gower (1971) of every pair of rows of the
%   n-by-p matrix X as a 1-by-n*(n-1)/2 row in the order pdist uses:
%   (1,2), (1,3), ..., (1,n), (2,3), ... Each value is the mean, over the
%   variables usable for the pair (neither value missing, and for an
%   asymmetric binary variable not both 0), of per-variable dissimilarities
%   in [0, 1]: |x_i - x_j| divided by the variable's range for a numeric
%   variable, 0/1 (equal/different) for a nominal or symmetric binary one,
%   0/1 for an asymmetric binary one. mexcluster.prepare_mixed_variables
%   has the details; the mixdiss module computes the means.
%
%   Inputs
%     X      real numeric n-by-p matrix, objects in rows, NaN for missing.
%     TYPES  one name for all variables or a cell array of p names:
%            'numeric', 'nominal', 'symmetric', 'asymmetric'.
%
%   Output
%     D      1-by-n*(n-1)/2 double row in pdist order, values in [0, 1].
%            Pass it on as mexcluster.medoid_clustering('Dissimilarities', D, k).
%
%   Reference: J. C. Gower (1971), A general coefficient of similarity and
%   some of its properties, Biometrics 27(4), 857-871.
%
%   Errors (identifier mexcluster:mixed_dissimilarities:REASON): those of
%   mexcluster.prepare_mixed_variables (badData, notFinite, badTypes,
%   notBinary, inexactConversion), and
%     noCommonVariable  some pair of objects has no usable variable, so its
%                       dissimilarity is undefined; the message names the
%                       first such pair.
%
%   Example
%     X = [1 0 2.5; 0 NaN 3.0; 1 1 0.5; 1 1 NaN];
%     d = mexcluster.mixed_dissimilarities(X, {'asymmetric', 'nominal', 'numeric'})
%     D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
%
%   See also mexcluster.prepare_mixed_variables,
%   mexcluster.pairwise_dissimilarities, mexcluster.convert_dissimilarities.

% SPDX-License-Identifier: BSD-3-Clause

d = mexcluster.internal.gower('mixed_dissimilarities', X, types);
end
