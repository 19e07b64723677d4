function s = robust_scale(x, varargin)
%ROBUST_SCALE Robust scale from the pairwise differences of a sample.
%   S = mexcluster.robust_scale(X) is the robust scale of the vector X (a
%   row or a column gives one value), or of each column of the matrix X.
%   S = mexcluster.robust_scale(X, DIM) works along DIM: 1 gives a row with
%   one value per column, 2 a column with one value per row.
%   S = mexcluster.robust_scale(..., 'omitnan') leaves NaN out of each
%   sample; with 'includenan' (the default) a sample holding NaN or Inf
%   gives NaN.
%
%   The estimator (Rousseeuw and Croux, 1993) is the k-th smallest of the
%   n*(n-1)/2 distances |x_i - x_j| between the values of a sample, with
%   h = floor(n/2) + 1 and k = h*(h-1)/2, times the consistency factor
%   2.2219 (for the normal distribution) and a small-sample correction. It
%   resists up to half of the sample being outliers, and it is computed by
%   the robscale module in O(n log n) without forming the distances. Fewer
%   than two values give NaN.
%
%   Reference: P. J. Rousseeuw and C. Croux (1993), Alternatives to the
%   median absolute deviation, Journal of the American Statistical
%   Association 88(424), 1273-1283.
%
%   Errors (identifier mexcluster:robust_scale:REASON): badData (not a real
%   numeric vector or matrix), badDim (DIM not 1 or 2), badOption.
%
%   Example
%     x = [1 2 3 4 5 6 7 8 9 100];
%     mexcluster.robust_scale(x)             % not moved far by the 100
%     X = [randn(50, 2); 8 NaN];
%     mexcluster.robust_scale(X, 1, 'omitnan')
%
%   See also mexcluster.medcouple, mexcluster.robust_zscores,
%   mexcluster.adjusted_boxplot, robscale.

% SPDX-License-Identifier: BSD-3-Clause

[Y, dim, omit] = mexcluster.internal.statistic_arguments('robust_scale', x, varargin, struct());
s = mexcluster.internal.orient(mexcluster.internal.per_sample(Y, omit, @robscale), dim);
end
