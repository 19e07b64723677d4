function b = adjusted_boxplot(x, varargin)
%ADJUSTED_BOXPLOT Skewness-adjusted boxplot fences and outlier flags.
%   B = mexcluster.adjusted_boxplot(X) gives the fences of the boxplot
%   adjusted for skewness by the medcouple (Hubert and Vandervieren, 2008)
%   for the vector X, or for each column of the matrix X, and flags the
%   values outside them.
%   B = mexcluster.adjusted_boxplot(X, DIM) works along DIM (1: per column,
%   2: per row); B = mexcluster.adjusted_boxplot(..., 'omitnan') leaves NaN
%   out of each sample (with 'includenan', the default, a sample holding
%   NaN gets NaN fences and no flags); 'Coefficient', C replaces the
%   factor 1.5.
%
%   With the quartiles Q1 and Q3, IQR = Q3 - Q1 and MC the medcouple
%   (mexcluster.medcouple: the median of the kernels, the mean of the two
%   middle ones for an even count), the fences are
%     MC >= 0:  [Q1 - 1.5*exp(-4*MC)*IQR,  Q3 + 1.5*exp(3*MC)*IQR]
%     MC <  0:  [Q1 - 1.5*exp(-3*MC)*IQR,  Q3 + 1.5*exp(4*MC)*IQR]
%   each evaluated left to right (Q1 - ((1.5*exp(-4*MC))*IQR)). For MC = 0
%   they are Tukey's fences. Values strictly outside are outliers.
%
%   Quartiles: the definition of MATLAB's quantile and prctile (and the
%   default of Octave's quantile, method 5): for the sorted sample
%   y(1..n), the p-quantile is y(1) when n*p + 0.5 < 1, y(n) when
%   n*p + 0.5 >= n, and otherwise y(i) + f*(y(i+1) - y(i)) with
%   i + f = n*p + 0.5 (i whole, 0 <= f < 1): the piecewise linear
%   interpolation through the points ((i - 0.5)/n, y(i)).
%
%   B has the fields (one value per sample, a row for DIM 1, a column for
%   DIM 2, unless said otherwise)
%     q1, q3, iqr, medcouple, median (for an even count the midpoint of
%                    the two middle values a <= b: a + (b - a)/2 for values
%                    of one sign, (a + b)/2 otherwise)
%     lower_fence, upper_fence
%     lower_whisker, upper_whisker   the smallest and largest values inside
%                                    the fences (NaN when there is none).
%     outliers        logical, the size of X: true outside the fences.
%     coefficient     the factor used (1.5 unless given).
%
%   Reference: M. Hubert and E. Vandervieren (2008), An adjusted boxplot
%   for skewed distributions, Computational Statistics and Data Analysis
%   52(12), 5186-5201.
%
%   Errors (identifier mexcluster:adjusted_boxplot:REASON): badData,
%   badDim, badOption, badCoefficient (C not a finite number >= 0),
%   inexactConversion (int64 or uint64 values beyond 2^53).
%
%   Example
%     x = [1 2 2 3 3 3 4 4 5 6 8 11 40];
%     b = mexcluster.adjusted_boxplot(x);
%     % The 40, and the 1 below the lower fence that the long right tail
%     % moves up:
%     find(b.outliers)                    % [1 13]
%     [b.lower_fence b.upper_fence]
%
%   See also mexcluster.medcouple, mexcluster.robust_zscores.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'adjusted_boxplot';
[Y, dim, omit, options] = mexcluster.internal.statistic_arguments(fname, x, varargin, ...
                                                                   {'Coefficient', 1.5, {'number', 0, Inf}});
c = options.Coefficient;
N = size(Y, 2);
q1 = NaN(1, N);
q3 = NaN(1, N);
med = NaN(1, N);
for j = 1:N
  v = Y(:, j);
  if omit
    v = v(~isnan(v));
  end
  if ~isempty(v) && ~any(isnan(v))
    v = sort(v);
    q1(j) = quantile_of_sorted(v, 0.25);
    q3(j) = quantile_of_sorted(v, 0.75);
    med(j) = mexcluster.internal.sorted_median(v);
  end
end
mc = mexcluster.internal.per_sample(Y, omit, @mexcluster.internal.published_medcouple);
interquartile = q3 - q1;
lower = zeros(1, N);
upper = zeros(1, N);
right = mc >= 0;
lower(right) = q1(right) - c * exp(-4 * mc(right)) .* interquartile(right);
upper(right) = q3(right) + c * exp(3 * mc(right)) .* interquartile(right);
left = ~right;
lower(left) = q1(left) - c * exp(-3 * mc(left)) .* interquartile(left);
upper(left) = q3(left) + c * exp(4 * mc(left)) .* interquartile(left);
% A sample without quartiles has no fences (the medcouple alone may be a
% number, for instance 0 for an empty sample).
lower(isnan(q1)) = NaN;
upper(isnan(q1)) = NaN;
flags = Y < repmat(lower, size(Y, 1), 1) | Y > repmat(upper, size(Y, 1), 1);
inside = Y;
inside(flags | isnan(Y)) = NaN;
lowWhisker = NaN(1, N);
highWhisker = NaN(1, N);
for j = 1:N
  v = inside(~isnan(inside(:, j)), j);
  if ~isempty(v) && ~isnan(lower(j))
    lowWhisker(j) = min(v);
    highWhisker(j) = max(v);
  end
end
b.q1 = mexcluster.internal.orient(q1, dim);
b.q3 = mexcluster.internal.orient(q3, dim);
b.iqr = mexcluster.internal.orient(interquartile, dim);
b.medcouple = mexcluster.internal.orient(mc, dim);
b.median = mexcluster.internal.orient(med, dim);
b.lower_fence = mexcluster.internal.orient(lower, dim);
b.upper_fence = mexcluster.internal.orient(upper, dim);
b.lower_whisker = mexcluster.internal.orient(lowWhisker, dim);
b.upper_whisker = mexcluster.internal.orient(highWhisker, dim);
if dim == 1
  b.outliers = flags;
else
  b.outliers = flags.';
end
b.coefficient = c;
end

function q = quantile_of_sorted(y, p)
% The p-quantile of the sorted column y by the midpoint-interpolation rule.
n = numel(y);
h = n * p + 0.5;
if h < 1
  q = y(1);
elseif h >= n
  q = y(n);
else
  i = floor(h);
  q = y(i) + (h - i) * (y(i + 1) - y(i));
end
end
