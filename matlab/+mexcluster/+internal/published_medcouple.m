function mc = published_medcouple(Y)
%PUBLISHED_MEDCOUPLE The medcouple of every column: the median of its kernels.
%   MC = mexcluster.internal.published_medcouple(Y) gives a 1-by-N row, the
%   medcouple of each column of Y: the median of the kernel values that the
%   robskew module forms, the mean of the two middle ones when their count
%   is even.
%
%   robskew takes the lower middle of an even count. Negating a sample
%   negates every kernel value (the halves swap and reverse, and the tie
%   rule by positions swaps +1 and -1), so the upper middle of the kernels
%   of x is -robskew(-x), and the median is their mean. Two places break
%   that symmetry and are counted here instead:
%   - the module's short cut for a median equal to the largest or the
%     smallest value (-1 and +1 whatever the ties): with k values tied
%     with that median and n in all, the kernels are k*(k-1)/2 of -1, k of
%     0 and k*(k-1)/2 of +1 from the tied pairs, and mostly -1 (median at
%     the maximum) or +1 (at the minimum) from the others, which are
%     counted, and formed only for values near the median but not on it;
%   - a scaled value lying exactly on the tolerance of the tie test, which
%     counts as tied on one side of the median and not on the other: there
%     the upper middle is counted from the kernels row by row.
%   A column so spread out that the module's centring or scaling would
%   overflow is divided by 4 first: exact, and the kernels do not change
%   with the scale.

% SPDX-License-Identifier: BSD-3-Clause

finite = all(isfinite(Y), 1);
huge = finite & max(abs(Y), [], 1) > realmax / 4;
Y(:, huge) = Y(:, huge) / 4;
lowerMiddle = robskew(Y);
upperMiddle = -robskew(-Y);
mc = (lowerMiddle + upperMiddle) / 2;
if size(Y, 1) < 3
  return;
end
[z, med, Z] = module_scaling(Y(:, finite));
columns = find(finite);
tolerance = 1e-13;
for c = find(med == Z(1, :) | med == Z(end, :))
  mc(columns(c)) = shortcut_median(z(:, c), tolerance);
end
for c = find(any(abs(z) == tolerance, 1) & ~(med == Z(1, :) | med == Z(end, :)))
  mc(columns(c)) = on_tolerance_median(z(:, c), lowerMiddle(columns(c)), tolerance);
end
end

function [z, med, Z] = module_scaling(Y)
% As the module prepares each column: Z the negated values sorted
% ascending, med their median, z the values centred at it and scaled by
% twice the largest distance from it, in descending order.
n = size(Y, 1);
Z = sort(-Y, 1);
if mod(n, 2) == 1
  med = Z((n + 1) / 2, :);
else
  med = (Z(n / 2, :) + Z(n / 2 + 1, :)) / 2;
end
z = Z - repmat(med, n, 1);
s = 2 * z(n, :);
wider = z(n, :) < -z(1, :);
s(wider) = -2 * z(1, wider);
z = -z ./ repmat(s, n, 1);
z(:, s == 0) = 0;   % a column of equal values: all tied with the median
end

function mc = shortcut_median(z, tolerance)
% The median of the kernels of a column whose median is its largest or
% smallest value (z its scaled values, descending: then no value lies
% beyond the tolerance on one side of the median). The k values tied with
% the median (within the tolerance) give k*(k-1)/2 of -1, k of 0 and
% k*(k-1)/2 of +1 by the rule by places. A value exactly at the median
% against one at least twice the tolerance away gives exactly +1 or -1
% ((a + 0)/(a - 0) or (0 + b)/(0 - b)); the few other pairs, of values
% near the median but not on it, are formed.
if all(z == 0)
  mc = 0;
  return;
end
n = numel(z);
h1 = sum(z > -tolerance);
h2 = sum(z <= tolerance);
k = h1 + h2 - n;
upperHalf = z(1:h1);
lowerHalf = z(n - h2 + 1:n);
far = abs(z) >= 2 * tolerance;
values = [-1; 0; 1];
counts = [k * (k - 1) / 2; k; k * (k - 1) / 2];
% Values above the tied ones, against the whole lower half.
rows = (1:h1 - k)';
farRows = rows(far(rows));
counts(3) = counts(3) + numel(farRows) * sum(lowerHalf == 0);
columns = find(lowerHalf ~= 0)';
formed = {kernel_block(upperHalf, lowerHalf, farRows, columns, h1 + 1, tolerance), ...
          kernel_block(upperHalf, lowerHalf, rows(~far(rows)), 1:h2, h1 + 1, tolerance)};
% The tied values against the values below them.
rows = (h1 - k + 1:h1)';
columns = k + 1:h2;
farColumns = columns(far(n - h2 + columns));
counts(1) = counts(1) + numel(farColumns) * sum(upperHalf(rows) == 0);
formed{3} = kernel_block(upperHalf, lowerHalf, rows(upperHalf(rows) ~= 0), farColumns, h1 + 1, tolerance);
formed{4} = kernel_block(upperHalf, lowerHalf, rows, columns(~far(n - h2 + columns)), h1 + 1, tolerance);
formed = [formed{1}(:); formed{2}(:); formed{3}(:); formed{4}(:)];
mc = median_of_counted([values; formed], [counts; ones(numel(formed), 1)]);
end

function m = median_of_counted(values, counts)
% The median of the multiset holding counts(i) copies of values(i).
[values, order] = sort(values);
total = cumsum(counts(order));
N = total(end);
m = (values(find(total >= N - floor(N / 2), 1)) + values(find(total >= floor(N / 2) + 1, 1))) / 2;
end

function mc = on_tolerance_median(z, lowerMiddle, tolerance)
% The median of the kernels of the scaled column z (descending) that has a
% value exactly on the tolerance, from the module's lower middle and the
% upper middle counted here.
upperHalf = z(z > -tolerance);
lowerHalf = z(z <= tolerance);
h1 = numel(upperHalf);
count = h1 * numel(lowerHalf);
if mod(count, 2) == 1
  mc = lowerMiddle;
  return;
end
% The lower middle has rank count/2 from the smallest: the upper middle is
% the same value when more than count/2 kernels are at most it, else the
% smallest kernel above it.
atMost = 0;
above = Inf;
for c = 1:h1
  h = kernel_block(upperHalf, lowerHalf, c, 1:numel(lowerHalf), h1 + 1, tolerance).';
  atMost = atMost + sum(h <= lowerMiddle);
  above = min([above; h(h > lowerMiddle)]);
end
if atMost > count / 2
  mc = lowerMiddle;
else
  mc = (lowerMiddle + above) / 2;
end
end

function h = kernel_block(upperHalf, lowerHalf, rows, columns, k, tolerance)
% The module's kernels of the upper values at the places ROWS (a column)
% with the lower values at the places COLUMNS (a row): the rule by places
% for values closer than twice the tolerance, (a + b)/(a - b) otherwise.
a = upperHalf(rows(:));
b = reshape(lowerHalf(columns), 1, []);
h = bsxfun(@rdivide, bsxfun(@plus, a, b), bsxfun(@minus, a, b));
places = bsxfun(@plus, rows(:), reshape(columns, 1, []));
tied = 2 * tolerance > abs(bsxfun(@minus, a, b));
h(tied) = sign(k - places(tied));
end
