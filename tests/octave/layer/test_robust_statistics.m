function test_robust_statistics()
% Robust statistics with MATLAB's conventions: vectors and matrices along
% either dimension, NaN left out on request, the adjusted boxplot's fences
% and quartiles, robust z-scores, and every refusal.

% SPDX-License-Identifier: BSD-3-Clause

rand('seed', 8);
X = [floor(10 * rand(9, 3)), rand(9, 1) .^ 3];
functions = {@mexcluster.robust_scale, @mexcluster.medcouple};
modules = {@robscale, @kernel_medians};
for f = 1:2
  stat = functions{f};
  module = modules{f};
  % A vector gives one value whether it is a row or a column.
  v = X(:, 4);
  assert(isequal(stat(v), module(v)) && isequal(stat(v'), module(v)));
  % A matrix: per column, or per row with DIM 2.
  assert(isequal(stat(X), module(X)) && isequal(size(stat(X)), [1 4]));
  assert(isequal(stat(X, 1), module(X)));
  assert(isequal(stat(X, 2), module(X')') && isequal(size(stat(X, 2)), [9 1]));
  % A 1-by-N matrix along DIM 1: N samples of one value each.
  assert(same_values(stat(v', 1), arrayfun(module, v')));
  % NaN: propagated by default, left out with 'omitnan'.
  Y = X;
  Y([2 5], 1) = NaN;
  Y(7, 3) = NaN;
  r = stat(Y);
  assert(isnan(r(1)) && isnan(r(3)) && r(2) == module(X(:, 2)) && same_values(stat(Y, 'includenan'), r));
  r = stat(Y, 1, 'omitnan');
  assert(r(1) == module(X([1 3 4 6 7 8 9], 1)) && r(3) == module(X([1:6 8 9], 3)) && r(4) == module(X(:, 4)));
  assert(isequal(stat(Y', 2, 'omitnan'), r') && isequal(stat(Y(:, 1)', 'omitnan'), r(1)));
  assert(isequal(stat(logical(X > 4)), module(double(X > 4))));
end
assert(isnan(mexcluster.robust_scale(7)) && mexcluster.medcouple([1 2]) == 0);

% Adjusted boxplot: quartiles as MATLAB's and Octave's quantile, exact on
% data whose interpolation is exact, to rounding elsewhere.
for n = 1:9
  x = floor(5 * rand(n, 1));
  b = mexcluster.adjusted_boxplot(x);
  assert(isequal([b.q1 b.q3], reshape(quantile(x, [0.25 0.75]), 1, 2)), sprintf('n = %d', n));
end
x = rand(25, 1);
b = mexcluster.adjusted_boxplot(x);
assert(max(abs([b.q1 b.q3] - reshape(quantile(x, [0.25 0.75]), 1, 2))) < 1e-15 && b.median == median(x));
% Fences on both sides of MC = 0, evaluated as written; flags outside them.
right = [1 2 2 3 3 3 4 4 5 6 8 11 40];
left = -right;
for x = {right, left}
  b = mexcluster.adjusted_boxplot(x{1});
  mc = kernel_median(x{1}');
  assert(b.medcouple == mc && b.iqr == b.q3 - b.q1);
  if mc >= 0
    fences = [b.q1 - 1.5 * exp(-4 * mc) * b.iqr, b.q3 + 1.5 * exp(3 * mc) * b.iqr];
  else
    fences = [b.q1 - 1.5 * exp(-3 * mc) * b.iqr, b.q3 + 1.5 * exp(4 * mc) * b.iqr];
  end
  assert(isequal([b.lower_fence b.upper_fence], fences));
  assert(isequal(b.outliers, x{1} < fences(1) | x{1} > fences(2)) && isequal(size(b.outliers), size(x{1})));
  inside = x{1}(~b.outliers);
  assert(b.lower_whisker == min(inside) && b.upper_whisker == max(inside));
end
b = mexcluster.adjusted_boxplot(right);
assert(b.medcouple > 0 && isequal(find(b.outliers), [1 13]));
% The skew moves the fences: Tukey's fences would flag only the 40.
assert(b.upper_fence > 6.5 + 1.5 * 3.75 && b.lower_fence > 2.75 - 1.5 * 3.75);
b = mexcluster.adjusted_boxplot(right, 'Coefficient', 0);
assert(b.lower_fence == b.q1 && b.upper_fence == b.q3 && b.coefficient == 0);
% Per row, NaN, and a sample without values.
M = [right; left];
b = mexcluster.adjusted_boxplot(M, 2);
br = mexcluster.adjusted_boxplot(right);
bl = mexcluster.adjusted_boxplot(left);
assert(isequal(size(b.lower_fence), [2 1]) && isequal(b.outliers, [br.outliers; bl.outliers]));
assert(isequal(b.upper_fence, [br.upper_fence; bl.upper_fence]));
y = [right NaN];
b = mexcluster.adjusted_boxplot(y);
assert(isnan(b.lower_fence) && isnan(b.upper_fence) && ~any(b.outliers));
b = mexcluster.adjusted_boxplot(y, 'omitnan');
assert(isequal(b.outliers, [br.outliers false]) && b.upper_fence == br.upper_fence);
b = mexcluster.adjusted_boxplot([NaN; NaN], 'omitnan');
assert(isnan(b.lower_fence) && isnan(b.lower_whisker) && ~any(b.outliers));

% The median is the layer's own (a statistics package may shadow median):
% the core median's value to rounding, and no overflow for huge values.
for n = 1:8
  x = randn(n, 1) * 10;
  b = mexcluster.adjusted_boxplot(x);
  assert(abs(b.median - median(x)) <= eps(max(abs(x))), sprintf('n = %d', n));
end
b = mexcluster.adjusted_boxplot([1e308; 1.5e308; -1; 1.6e308]);
assert(b.median == 1e308 + (1.5e308 - 1e308) / 2);
b = mexcluster.adjusted_boxplot([-3; 1]);
assert(b.median == -1);

% Robust z-scores: the median and the robust scale of each sample.
z = mexcluster.robust_zscores(X);
assert(isequal(size(z), size(X)));
for j = 1:4
  assert(isequal(z(:, j), (X(:, j) - median(X(:, j))) / robscale(X(:, j))));
end
assert(isequal(mexcluster.robust_zscores(X', 2), z'));
Y = X;
Y(3, 2) = NaN;
z = mexcluster.robust_zscores(Y, 'omitnan');
keep = [1:2 4:9];
assert(isnan(z(3, 2)) && isequal(z(keep, 2), (X(keep, 2) - median(X(keep, 2))) / robscale(X(keep, 2))));
z = mexcluster.robust_zscores(Y);
assert(all(isnan(z(:, 2))) && isequal(z(:, 1), mexcluster.robust_zscores(X(:, 1))));
assert(isequal(mexcluster.robust_zscores(1:5), mexcluster.robust_zscores((1:5)')'));

% The constants of the robust scale, as its help states them: S =
% (2.2219 * d_n) * q for the k-th distance q; 'Correction', false gives
% S / d_n; statsmodels' qn_scale is 2.219144465985076 * q, so on real data
% sizes (wine, 178 objects; breast cancer, 569) it is the uncorrected value
% times 2.219144465985076 / 2.2219, to rounding.
table = [0.399 0.994 0.512 0.844 0.611 0.857 0.669 0.872];
for n = 2:40
  x = rand(n, 1);
  distances = abs(repmat(x, 1, n) - repmat(x', n, 1));
  distances = sort(distances(triu(true(n), 1)));
  h = floor(n / 2) + 1;
  q = distances(h * (h - 1) / 2);
  if n <= 9
    d = table(n - 1);
  elseif mod(n, 2) == 1
    d = n / (n + 1.4);
  else
    d = n / (n + 3.8);
  end
  s = mexcluster.robust_scale(x);
  assert(s == (2.2219 * d) * q, sprintf('n = %d', n));
  assert(mexcluster.robust_scale(x, 'Correction', false) == s / d, sprintf('n = %d', n));
  assert(abs(mexcluster.robust_scale(x, 'Correction', false) - 2.2219 * q) <= 2 * eps(2.2219 * q));
end
for source = {'wine', 'breast-cancer'}
  [peer, D] = statsmodels_peer('qn_scale', source{1});
  plain = mexcluster.robust_scale(D, 'Correction', false);
  assert(max(abs(plain * (2.219144465985076 / 2.2219) ./ peer - 1)) < 1e-14, source{1});
  assert(max(abs(mexcluster.robust_scale(D) ./ plain - mexcluster.internal.small_sample_factor(size(D, 1)))) < 1e-15);
end
% 'Correction' with 'omitnan': each sample's own count.
Y = X;
Y(1:3, 2) = NaN;
r = mexcluster.robust_scale(Y, 'omitnan', 'Correction', false);
assert(r(2) == robscale(X(4:9, 2)) / 0.611 && r(1) == robscale(X(:, 1)) / 0.872);
expect_error('mexcluster:robust_scale:badCorrection', @() mexcluster.robust_scale(X, 'Correction', 'no'));
expect_error('mexcluster:robust_scale:badCorrection', @() mexcluster.robust_scale(X, 'Correction', 2));

% Differences beyond the double range: the module's value where its own
% differences stay in range, and the estimate of the quartered values
% times 4 where only the selected difference overflows (n = 2, where
% 2.2219 * 0.399 < 1); still Inf where the estimate is beyond the range.
x = [-1e308; 1e308; 0; 3e307; -5e307];
assert(mexcluster.robust_scale(x) == robscale(x) && isfinite(robscale(x)));
assert(mexcluster.robust_scale([-1e308; 1e308]) == ((2.2219 * 0.399) * (1e308 / 2)) * 4 && isinf(robscale([-1e308; 1e308])));
assert(isinf(mexcluster.robust_scale([-1e308; 1e308; 0])));

% Refusals, the same for the four functions.
names = {'robust_scale', 'medcouple', 'adjusted_boxplot', 'robust_zscores'};
calls = {@mexcluster.robust_scale, @mexcluster.medcouple, @mexcluster.adjusted_boxplot, @mexcluster.robust_zscores};
bad = {
  {'badData', {{1, 2}}}
  {'badData', {[1 2] + 1i}}
  {'badData', {ones(2, 2, 2)}}
  {'badData', {'abc'}}
  {'badDim', {X, 3}}
  {'badDim', {X, 0}}
  {'badDim', {X, [1 2]}}
  {'badOption', {X, 1, 'omitnan', 'extra'}}
  {'badOption', {X, 'omitmissing'}}
};
for f = 1:4
  for c = 1:numel(bad)
    args = bad{c}{2};
    expect_error(['mexcluster:' names{f} ':' bad{c}{1}], @() calls{f}(args{:}));
  end
end
expect_error('mexcluster:adjusted_boxplot:badCoefficient', @() mexcluster.adjusted_boxplot(X, 'Coefficient', -1));
expect_error('mexcluster:adjusted_boxplot:badCoefficient', @() mexcluster.adjusted_boxplot(X, 'Coefficient', 'x'));
expect_error('mexcluster:adjusted_boxplot:badOption', @() mexcluster.adjusted_boxplot(X, 'Coefficient'));
end

function mc = kernel_medians(Y)
% The brute-force medcouple of every column of Y.
mc = zeros(1, size(Y, 2));
for j = 1:size(Y, 2)
  mc(j) = kernel_median(Y(:, j));
end
end

function same = same_values(a, b)
% Equal sizes and values, NaN matching NaN.
same = isequal(size(a), size(b)) && all(a(:) == b(:) | isnan(a(:)) & isnan(b(:)));
end
