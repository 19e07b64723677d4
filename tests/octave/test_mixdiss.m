function test_mixdiss()
% Checks mixdiss in the real host: results, class and shape, refusals and
% every output count.

% SPDX-License-Identifier: BSD-3-Clause

x = [0 0; 3 4];
% Both metrics; any metric code but 1 is Manhattan.
assert(mixdiss(2, 2, x, [-9 -9], [1 1], [4 4], 1) == 5);
assert(mixdiss(2, 2, x, [-9 -9], [1 1], [4 4], 2) == 7);
assert(mixdiss(2, 2, x, [-9 -9], [1 1], [4 4], 0) == 7);
d = mixdiss(2, 2, x, [-9 -9], [1 1], [4 4], 1);
assert(isa(d, 'double') && isreal(d) && isequal(size(d), [1 1]));

% A missing value with flag -1: c = 1 of p = 2, so q = 2.
xm = [0 0; 3 99];
assert(mixdiss(2, 2, xm, [-9 99], [1 -1], [4 4], 1) == sqrt(9 * 2));
assert(mixdiss(2, 2, xm, [-9 99], [1 -1], [4 4], 2) == 6);
% Integer quotient: 5 variables, 2 usable, q = 2 (not 2.5).
x5 = [0 0 8 8 8; 3 4 8 8 8];
assert(mixdiss(2, 5, x5, [8 8 8 8 8], [1 1 -1 -1 -1], [4 4 4 4 4], 2) == 14);

% Flag 0: the code is consulted in the all-numeric mode, the variable is
% never usable in the mixed mode.
xf = [1 2; 4 6];
assert(mixdiss(2, 2, xf, [9 9], [0 0], [4 4], 2) == 7);
assert(mixdiss(2, 2, xf, [9 9], [0 0], [4 2], 2) == -1);

% Mixed mode: binary differs, nominal agrees, numeric adds |0.2 - 0.7|.
xb = [1 5 0.2; 0 5 0.7];
assert(mixdiss(2, 3, xb, [-9 -9 -9], [1 1 1], [1 2 4], 1) == (1 + abs(0.2 - 0.7)) / 3);
% Binary 0-0 is ignored; only 0-0 pairs leave nothing usable.
assert(mixdiss(2, 2, [0 0.2; 0 0.7], [-9 -9], [1 1], [1 4], 1) == abs(0.2 - 0.7));
assert(mixdiss(2, 1, [0; 0], -9, 1, 1, 1) == -1);

% Output order: object i has value 2^i, pair (i, j) at packed::largerFirstSlot(i, j) - 1.
n = 6;
v = 2 .^ (1:n)';
d = mixdiss(n, 1, v, -1, 1, 4, 2);
assert(isequal(size(d), [1 n * (n - 1) / 2]));
pos = 0;
for i = 2:n
  for j = 1:i - 1
    pos = pos + 1;
    assert(pos == (i - 1) * (i - 2) / 2 + j);
    assert(d(pos) == abs(v(i) - v(j)));
  end
end

% Small ends: one object, p = 0, n = 0.
assert(isequal(size(mixdiss(1, 2, [1 2], [0 0], [1 1], [4 4], 1)), [1 0]));
assert(isequal(mixdiss(3, 0, zeros(3, 0), [], [], [], 1), [-1 -1 -1]));
assert(isequal(size(mixdiss(0, 0, zeros(0, 0), [], [], [], 1)), [1 0]));
% Counts of another numeric class are read as numbers.
assert(mixdiss(int32(2), 2, x, [-9 -9], [1 1], [4 4], int32(1)) == 5);

% Every output count.
args = {2, 2, x, [-9 -9], [1 1], [4 4], 1};
mixdiss(args{:});
assert(ans == 5);
[a] = mixdiss(args{:});
assert(a == 5);

% Refusals.
expect_refused('mixdiss', @() mixdiss(), 'Seven input arguments required.');
expect_refused('mixdiss', @() mixdiss(args{1:6}), 'Seven input arguments required.');
expect_refused('mixdiss', @() mixdiss(args{:}, 1), 'Seven input arguments required.');
expect_refused('mixdiss', @() two_outputs(args), 'Too many output arguments.');
vectors = 'Missing codes, missing flags and variable types must be real doubles.';
bad = {
  1, '2',              'Object count, variable count and metric must be numbers.'
  3, int32(x),         'Data must be a real double matrix.'
  3, single(x),        'Data must be a real double matrix.'
  3, complex(x, 1),    'Data must be a real double matrix.'
  3, sparse(x),        'Data must be a real double matrix.'
  4, int32([-9 -9]),   vectors
  5, true(1, 2),       vectors
  6, sparse([4 4]),    vectors
  2, -1,               'Variable count must not be negative.'
  1, 3,                'Object count must equal the number of rows of the data.'
  1, -2,               'Object count must equal the number of rows of the data.'
  2, 3,                'Data must have at least as many columns as variables.'
  4, -9,               'Missing codes must hold one value per variable.'
  5, [],               'Missing flags must hold one value per variable.'
  6, 4,                'Variable types must hold one value per variable.'
};
for k = 1:rows(bad)
  call = args;
  call{bad{k, 1}} = bad{k, 2};
  expect_refused('mixdiss', @() mixdiss(call{:}), bad{k, 3});
end
end

function two_outputs(args)
[a, b] = mixdiss(args{:}); %#ok<ASGLU>
end
