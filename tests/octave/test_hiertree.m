function test_hiertree()
% Checks hiertree in the real host: results of both branches, classes and
% shapes, refusals in order and every output count.

% SPDX-License-Identifier: BSD-3-Clause

% Agglomerative, average linkage: (1,2) at 1, then ({1,2},3) at (4 + 2)/2.
d3 = [0; 1; 4; 2];
[order, banner, coef, merge, work] = hiertree(3, d3, 1, 1);
assert(isa(order, 'int32') && isequal(order, int32([1 2 3])));
assert(isa(banner, 'double') && isequal(banner, [0 1 3]));
assert(isa(coef, 'double') && abs(coef - 4 / 9) < 1e-15);
assert(isa(merge, 'int32') && isequal(merge, int32([-1 -2 1 -3])));
assert(isequal(work, [0 1 3 2]));

% Every linkage on one fixture (step 1 joins 1 and 2 at 2).
d4 = [0; 2; 6; 8; 10; 4; 12];
w13 = sqrt((2 / 3) * 6 * 6 + (2 / 3) * 8 * 8 + (-1 / 3) * 2 * 2);
w14 = sqrt((2 / 3) * 10 * 10 + (2 / 3) * 4 * 4 + (-1 / 3) * 2 * 2);
cases = {
  1, [1 2 4 3], [0 2 7 (2 / 3) * 7 + (1 / 3) * 12], [-1 -2 1 -4 2 -3]
  2, [1 2 4 3], [0 2 4 6],                          [-1 -2 1 -4 2 -3]
  3, [1 2 3 4], [0 2 8 12],                         [-1 -2 1 -3 2 -4]
  4, [1 2 3 4], [0 2 w13 sqrt((3 / 4) * w14 * w14 + (2 / 4) * 12 * 12 + (-1 / 4) * w13 * w13)], [-1 -2 1 -3 2 -4]
  5, [1 2 4 3], [0 2 7 9.5],                        [-1 -2 1 -4 2 -3]
  0, [1 2 3 4], [0 2 6 10],                         [-1 -2 1 -3 2 -4]
  6, [1 2 3 4], [0 2 6 10],                         [-1 -2 1 -3 2 -4]
};
for k = 1:rows(cases)
  [o, b, c, m] = hiertree(4, d4, cases{k, 1}, 1);
  msg = sprintf('linkage %d', cases{k, 1});
  assert(isequal(o, int32(cases{k, 2})), msg);
  assert(isequal(b, cases{k, 3}), msg);
  assert(isequal(m, int32(cases{k, 4})), msg);
end

% Divisive: 2 is the splinter; then {1,3} splits at d(1,3).
dd = [0; 3; 1; 2];
[order, banner, coef, merge, work] = hiertree(3, dd, 1, 2);
assert(isequal(order, int32([1 3 2])) && isequal(banner, [0 1 3]));
assert(isequal(merge, int32([-1 -3 1 -2])) && abs(coef - 4 / 9) < 1e-15);
assert(isequal(work, dd'));
% Two pairs, coefficient 0.75; the splinter in front.
[o, b, c, m] = hiertree(4, [0; 1; 5; 4; 6; 5; 2], 1, 2);
assert(isequal(o, int32(1:4)) && isequal(b, [0 1 6 2]) && c == 0.75);
assert(isequal(m, int32([-1 -2 -3 -4 1 2])));
[o, b, c, m] = hiertree(4, [0; 5; 6; 1; 5; 2; 1], 1, 2);
assert(isequal(b, [0 6 1 2]) && isequal(m, int32([-2 -3 1 -4 -1 2])));

% Mode is truncated: 1.9 is agglomerative, 0.9, 0, -1 and 2 divisive.
[~, b] = hiertree(3, dd, 1, 1.9);
assert(isequal(b, [0 1 2.5]));
for mode = [0.9 0 -1 2]
  [~, b] = hiertree(3, dd, 1, mode);
  assert(isequal(b, [0 1 3]), sprintf('mode %g', mode));
end
% All zero: coefficient NaN. Rows beyond the slots stay 0 in output 5.
[~, ~, c] = hiertree(4, zeros(7, 1), 1, 1);
assert(isnan(c));
[~, ~, ~, ~, w] = hiertree(3, [d3; 7; 7], 1, 1);
assert(isequal(w, [0 1 3 2 0 0]));
% Odd values still give a whole hierarchy.
for mode = [1 2]
  o = hiertree(4, [NaN; -30; Inf; NaN; -Inf; -1e308; 5], 4, mode);
  assert(isequal(sort(o), int32(1:4)));
end
% Other numeric classes are numbers.
[~, b] = hiertree(int32(3), dd, int8(2), true);
assert(isequal(b, [0 1 2]));

% Every output count.
args = {3, d3, 1, 1};
hiertree(args{:});
assert(isequal(ans, int32([1 2 3])));
[a] = hiertree(args{:});
assert(isequal(a, int32([1 2 3])));
[a, b] = hiertree(args{:});
assert(isequal(b, [0 1 3]));
[a, b, c] = hiertree(args{:});
assert(abs(c - 4 / 9) < 1e-15);
[a, b, c, m] = hiertree(args{:});
assert(isequal(m, int32([-1 -2 1 -3])));
[a, b, c, m, w] = hiertree(3, dd, 1, 2);
assert(isequal(m, int32([-1 -3 1 -2])) && isequal(w, dd'));

% Refusals, in order.
expect_refused('hiertree', @() call_hiertree(0, {}), 'four input arguments required.');
expect_refused('hiertree', @() call_hiertree(6, {3, [0 1], 1}), 'four input arguments required.');
expect_refused('hiertree', @() call_hiertree(1, [args, {1}]), 'four input arguments required.');
expect_refused('hiertree', @() call_hiertree(6, {1, [0 1], 1, 1}), 'Too many output arguments.');
expect_refused('hiertree', @() call_hiertree(1, {{1}, [0 1 2], 1, 1}), 'Dissimilarities must be a columnvector.');
expect_refused('hiertree', @() call_hiertree(1, {3, zeros(1, 0), 1, 1}), 'Dissimilarities must be a columnvector.');
numbers = 'Object count, linkage method and mode must be numbers.';
expect_refused('hiertree', @() call_hiertree(1, {{3}, single(d3), 1, 1}), numbers);
expect_refused('hiertree', @() call_hiertree(1, {3, d3, 'a', 1}), numbers);
expect_refused('hiertree', @() call_hiertree(1, {3, d3, 1, struct('m', 1)}), numbers);
notDouble = 'Dissimilarities must be real double values.';
expect_refused('hiertree', @() call_hiertree(1, {0, single(d3), 1, 1}), notDouble);
expect_refused('hiertree', @() call_hiertree(1, {3, int32(d3), 1, 1}), notDouble);
expect_refused('hiertree', @() call_hiertree(1, {3, complex(d3, 1), 1, 1}), notDouble);
expect_refused('hiertree', @() call_hiertree(1, {3, sparse(d3), 1, 1}), notDouble);
fewObjects = 'At least two objects required.';
expect_refused('hiertree', @() call_hiertree(1, {1, 0, 1, 1}), fewObjects);
expect_refused('hiertree', @() call_hiertree(1, {1.9, d3, 1, 1}), fewObjects);
expect_refused('hiertree', @() call_hiertree(1, {-3, d3, 1, 1}), fewObjects);
expect_refused('hiertree', @() call_hiertree(1, {NaN, d3, 1, 1}), fewObjects);
expect_refused('hiertree', @() call_hiertree(1, {[], d3, 1, 1}), fewObjects);
fewValues = 'Dissimilarities must be a column of at least 1 + n(n-1)/2 values.';
expect_refused('hiertree', @() call_hiertree(1, {4, zeros(6, 1), 1, 1}), fewValues);
expect_refused('hiertree', @() call_hiertree(1, {3, [0 1; 1 4; 4 2], 1, 1}), fewValues);
expect_refused('hiertree', @() call_hiertree(1, {3, zeros(10, 0), 1, 1}), fewValues);
expect_refused('hiertree', @() call_hiertree(1, {1e12, d3, 1, 1}), fewValues);
end

function call_hiertree(nout, call)
if nout == 0
  hiertree(call{:});
else
  out = cell(1, nout);
  [out{:}] = hiertree(call{:}); %#ok<NASGU>
end
end
