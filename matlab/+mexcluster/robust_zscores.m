function z = robust_zscores(x, varargin)
%ROBUST_ZSCORES Standardized values from the median and the robust scale.
%   Z = mexcluster.robust_zscores(X) returns (X - median(X)) ./ S for the
%   vector X, or for each column of the matrix X, with S the robust scale
%   of mexcluster.robust_scale (Rousseeuw and Croux, 1993). Z has the size
%   of X. The median of an even count is the midpoint of the two middle
%   values, a + (b - a)/2 for values of one sign and (a + b)/2 otherwise
%   (computed by the layer, whatever median function is on the path). Values far out (|Z| above 2.5 or 3, say) are suspect whatever the
%   other outliers do, since neither the median nor S is moved much by
%   them.
%   Z = mexcluster.robust_zscores(X, DIM) standardizes along DIM (1: each
%   column, 2: each row). Z = mexcluster.robust_zscores(..., 'omitnan')
%   leaves NaN out of the median and the scale (the NaN values stay NaN in
%   Z); with 'includenan', the default, a sample holding NaN is all NaN.
%
%   A sample of fewer than two values, or one whose scale is 0 (more than
%   half of the values equal), has no finite z-scores: the division gives
%   Inf, -Inf or NaN.
%
%   Reference: P. J. Rousseeuw and C. Croux (1993), Alternatives to the
%   median absolute deviation, Journal of the American Statistical
%   Association 88(424), 1273-1283.
%
%   Errors (identifier mexcluster:robust_zscores:REASON): badData, badDim,
%   badOption, inexactConversion (int64 or uint64 values beyond 2^53).
%
%   Example
%     X = [1 10; 2 20; 3 30; 4 40; 50 45];
%     Z = mexcluster.robust_zscores(X)      % the 50 stands out
%
%   See also mexcluster.robust_scale, mexcluster.adjusted_boxplot.

% SPDX-License-Identifier: BSD-3-Clause

[Y, dim, omit] = mexcluster.internal.statistic_arguments('robust_zscores', x, varargin, cell(0, 3));
N = size(Y, 2);
centre = NaN(1, N);
for j = 1:N
  v = Y(:, j);
  if omit
    v = v(~isnan(v));
  end
  if ~isempty(v) && ~any(isnan(v))
    centre(j) = mexcluster.internal.sorted_median(sort(v));
  end
end
scale = mexcluster.internal.per_sample(Y, omit, @robscale);
Z = (Y - repmat(centre, size(Y, 1), 1)) ./ repmat(scale, size(Y, 1), 1);
if dim == 1
  z = Z;
else
  z = Z.';
end
end
