function [d, packed, standardization] = pairwise_dissimilarities(X, varargin)
%PAIRWISE_DISSIMILARITIES Euclidean or Manhattan distances between the rows of a data matrix.
%   D = mexcluster.pairwise_dissimilarities(X) returns the Euclidean
%   distance of every pair of rows of the n-by-p matrix X (objects in rows)
%   as a 1-by-n*(n-1)/2 row in the order pdist uses:
%   (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
%   D = mexcluster.pairwise_dissimilarities(X, 'manhattan') gives the sums
%   of absolute differences instead; 'euclidean' is the default. For the
%   other distances of pdist (cosine, correlation, Mahalanobis, ...) use
%   mexcluster.pairwise_distances, and convert_dissimilarities for the
%   module order.
%   D = mexcluster.pairwise_dissimilarities(X, ..., 'Standardize', METHOD)
%   standardises each column of X first: 'zscore' (or true; mean and
%   standard deviation, the n - 1 form of MATLAB's zscore), 'range'
%   (smallest value and range, onto [0, 1]), 'robust' (median and
%   mexcluster.robust_scale) or 'none' (default), as
%   mexcluster.input_dissimilarities has them.
%
%   Inputs
%     X         real numeric (or logical) n-by-p matrix, finite values.
%     DISTANCE  'euclidean' (default) or 'manhattan'.
%
%   Outputs
%     D         1-by-n*(n-1)/2 double row in pdist order (1-by-0 for n = 1).
%     PACKED    the same values as the medoidpart and hiertree modules
%               read them: a column with a leading 0, then (2,1), (3,1),
%               (3,2), ... (what convert_dissimilarities(D, 'pdist',
%               'packed') gives, without a second rearrangement).
%     STANDARDIZATION  what 'Standardize' did: method, centre and scale
%               (1-by-p rows, each column became (x - centre)/scale) and
%               zero_spread.
%
%   The distances are computed by the mixdiss module: the square root of
%   the sum over the variables, in column order, of squared differences, or
%   the sum of absolute differences. Missing values are not accepted here
%   (NaN is refused); mexcluster.mixed_dissimilarities handles them. Data
%   so large or so small that the squares or the sums would overflow or
%   fall below the normal double range are multiplied by a power of two
%   first and the distances multiplied back: exact, so the values are those
%   of the direct computation wherever it neither overflows nor underflows
%   (1e300*[0 0; 1 1] gives 1.4142e300, 1e-170*[0 0; 1 1] 1.4142e-170). A
%   distance beyond the double range is refused, naming its pair.
%
%   Errors (identifier mexcluster:pairwise_dissimilarities:REASON)
%     badData      X is not a real numeric matrix.
%     notFinite    X holds NaN or Inf.
%     badDistance  DISTANCE is not 'euclidean' or 'manhattan'.
%     badStandardize  METHOD is none of those above.
%     badOption    an unknown option or argument.
%     zeroScale    'robust' for a column that is not constant but whose
%                  robust scale is 0.
%     noVariables  X has no columns (and more than one row): no distance
%                  is defined without variables.
%     overflow     a distance, a standardised value or the spread of a
%                  column is beyond the double range (about 1.8e308).
%     inexactConversion  X is int64 or uint64 with values beyond 2^53 in
%                  magnitude, which a double cannot all hold.
%
%   Example
%     X = [0 0; 3 4; 6 8];
%     d = mexcluster.pairwise_dissimilarities(X)               % [5 10 5]
%     m = mexcluster.pairwise_dissimilarities(X, 'manhattan')  % [7 14 7]
%
%   See also mexcluster.convert_dissimilarities,
%   mexcluster.mixed_dissimilarities, mexcluster.medoid_clustering.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'pairwise_dissimilarities';
[opts, positional] = mexcluster.internal.read_options(fname, varargin, 1, {'Standardize', false, {'any'}});
distance = 'euclidean';
if ~isempty(positional)
  distance = positional{1};
end
X = mexcluster.internal.check_data(fname, X);
metric = mexcluster.internal.distance_code(fname, distance);
method = mexcluster.internal.standardize_method(fname, opts.Standardize);
[standardization, X] = mexcluster.internal.standardization(fname, X, method);
[d, packed] = mexcluster.internal.distances_in_range(fname, X, metric);
end
