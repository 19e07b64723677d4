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
%   S = mexcluster.robust_scale(..., 'Correction', false) leaves out the
%   small-sample factor d_n (see below).
%
%   The estimator (Rousseeuw and Croux, 1993) is, for a sample of n values,
%     S = (2.2219 * d_n) * q,   q the k-th smallest of the n*(n-1)/2
%                                 distances |x_i - x_j|, i < j,
%   with h = floor(n/2) + 1 and k = h*(h-1)/2 (the first quartile of the
%   distances, roughly). 2.2219 makes S consistent for the standard
%   deviation of a normal distribution; d_n corrects the bias of small
%   samples:
%     n    2      3      4      5      6      7      8      9
%     d_n  0.399  0.994  0.512  0.844  0.611  0.857  0.669  0.872
%   and from n = 10 on d_n = n/(n + 1.4) for odd n, n/(n + 3.8) for even
%   n (0.725 at n = 10, 0.979 at n = 178, 0.9975 at n = 569).
%   It resists up to half of the sample being outliers, and it is computed
%   by the robscale module in O(n log n) without forming the distances.
%   Fewer than two values give NaN. Values so large that their differences
%   could overflow are divided by 4 first and the estimate multiplied by 4
%   (exact): [-1e308; 1e308] gives 1.772e308.
%
%   With 'Correction', false the result is S / d_n (one division of the
%   module's value), which is 2.2219 * q up to that rounding. Other
%   programs choose other constants: statsmodels' qn_scale, for one, is
%   2.219144465985076 * q with no small-sample factor, that is
%   (2.219144465985076 / 2.2219) = 0.99876 times the value with
%   'Correction', false, and 0.99876 / d_n times S (2.0 % above S at
%   n = 178, 0.12 % at n = 569), up to rounding.
%
%   Reference: P. J. Rousseeuw and C. Croux (1993), Alternatives to the
%   median absolute deviation, Journal of the American Statistical
%   Association 88(424), 1273-1283.
%
%   Errors (identifier mexcluster:robust_scale:REASON): badData (not a real
%   numeric vector or matrix), badDim (DIM not 1 or 2), badOption,
%   badCorrection (not true or false), inexactConversion (int64 or uint64
%   values beyond 2^53, which a double cannot all hold).
%
%   Example
%     x = [1 2 3 4 5 6 7 8 9 100];
%     mexcluster.robust_scale(x)             % not moved far by the 100
%     X = [randn(50, 2); 8 NaN];
%     mexcluster.robust_scale(X, 1, 'omitnan')
%     mexcluster.robust_scale(1:10, 'Correction', false)   % 2.2219 * 2
%
%   See also mexcluster.medcouple, mexcluster.robust_zscores,
%   mexcluster.adjusted_boxplot, robscale.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'robust_scale';
[Y, dim, omit, options] = mexcluster.internal.statistic_arguments(fname, x, varargin, ...
                                                                   {'Correction', true, {'flag'}});
s = mexcluster.internal.per_sample(Y, omit, @mexcluster.internal.robscale_in_range);
if ~options.Correction
  s = s ./ mexcluster.internal.small_sample_factor(sample_sizes(Y, omit));
end
s = mexcluster.internal.orient(s, dim);
end

function n = sample_sizes(Y, omit)
% The number of values of each column, without its NaN when OMIT is true.
if omit
  n = sum(~isnan(Y), 1);
else
  n = repmat(size(Y, 1), 1, size(Y, 2));
end
end
