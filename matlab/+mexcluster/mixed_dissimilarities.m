function d = mixed_dissimilarities(X, types, weights)
%MIXED_DISSIMILARITIES Gower dissimilarities of mixed data with missing values.
%   D = mexcluster.mixed_dissimilarities(X, TYPES) returns the general
%   dissimilarity coefficient of Gower (1971) of every pair of rows of the
%   n-by-p matrix X as a 1-by-n*(n-1)/2 row in the order pdist uses:
%   (1,2), (1,3), ..., (1,n), (2,3), ... Each value is the mean, over the
%   variables usable for the pair (neither value missing, and for an
%   asymmetric binary variable not both 0), of per-variable dissimilarities
%   in [0, 1]: |x_i - x_j| divided by the variable's range for a numeric
%   variable, 0/1 (equal/different) for a nominal or symmetric binary one,
%   0/1 for an asymmetric binary one; an ordinal variable is replaced by
%   its ranks r (ties given their mean rank) scaled to (r - 1)/(max r - 1)
%   and then taken as numeric (Kaufman and Rousseeuw, 1990; Podani, 1999).
%   mexcluster.prepare_mixed_variables has the details; the mixdiss
%   module computes the means.
%   D = mexcluster.mixed_dissimilarities(X, TYPES, WEIGHTS) gives Gower's
%   weighted form, d_ij = sum_v w_v delta_ijv d_ijv / sum_v w_v delta_ijv
%   (delta_ijv 1 when variable v is usable for the pair, else 0). Both
%   sums start from 0 and add the usable variables in increasing v, each
%   term w_v*d_ijv rounded once, and d_ijv is the module's term (for a
%   numeric variable |x_i/R - x_j/R|, R its range). The module's mean
%   divides by the count of usable variables, so no scaling of its inputs
%   gives these weights (a scaled numeric column still counts once, a
%   nominal or binary term is 0 or 1): the module gives each variable's
%   terms alone and the weighted sums are formed here. Weights of 1 give
%   the unweighted D bit for bit; a weight of 0 leaves a variable out.
%
%   Inputs
%     X      real numeric n-by-p matrix, objects in rows, NaN for missing.
%     TYPES  one name for all variables or a cell array of p names:
%            'numeric', 'ordinal', 'nominal', 'symmetric', 'asymmetric'.
%     WEIGHTS  p finite, non-negative numbers, not all 0; [] or none for
%            the plain mean.
%
%   Output
%     D      1-by-n*(n-1)/2 double row in pdist order, values in [0, 1].
%            Pass it on as mexcluster.medoid_clustering('Dissimilarities', D, k).
%
%   References: J. C. Gower (1971), A general coefficient of similarity
%   and some of its properties, Biometrics 27(4), 857-871. L. Kaufman and
%   P. J. Rousseeuw (1990), Finding Groups in Data, Wiley, New York
%   (section 1.2.6, ordinal variables). J. Podani (1999), Extending
%   Gower's general coefficient of similarity to ordinal characters,
%   Taxon 48(2), 331-340.
%
%   Errors (identifier mexcluster:mixed_dissimilarities:REASON): those of
%   mexcluster.prepare_mixed_variables (badData, notFinite, badTypes,
%   notBinary, inexactConversion), and
%     badWeights        WEIGHTS not p finite non-negative numbers with a
%                       positive, finite sum.
%     noCommonVariable  some pair of objects has no usable variable (of
%                       positive weight), so its dissimilarity is
%                       undefined; the message names the first such pair.
%
%   Example
%     X = [1 0 2.5; 0 NaN 3.0; 1 1 0.5; 1 1 NaN];
%     d = mexcluster.mixed_dissimilarities(X, {'asymmetric', 'nominal', 'numeric'})
%     D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
%     G = [1 2.5; 3 0.5; 3 NaN; 2 1.5];   % a grade (ordinal), a length
%     w = mexcluster.mixed_dissimilarities(G, {'ordinal', 'numeric'}, [2 1])
%
%   See also mexcluster.prepare_mixed_variables,
%   mexcluster.pairwise_dissimilarities, mexcluster.convert_dissimilarities.

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 3
  weights = [];
end
if nargin < 2
  error('mexcluster:mixed_dissimilarities:badTypes', 'mixed_dissimilarities: give the data X and the TYPES of its variables.');
end
d = mexcluster.internal.gower('mixed_dissimilarities', X, types, weights);
end
