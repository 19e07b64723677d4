function test_mdsprep()
%TEST_MDSPREP Checks of the mdsprep module in the running host.

% SPDX-License-Identifier: BSD-3-Clause

line3 = [0 1 2; 1 0 1; 2 1 0];
for s = [0 1]
  R = mdsprep(line3, 3, s);
  assert(strcmp(class(R), 'double') && isequal(size(R), [3 3]));
  assert(max(max(abs(R - [1 0 -1; 0 0 0; -1 0 1]))) < 1e-14);
end

D = [0 1 3; 1 0 1; 3 1 0];
assert(max(max(abs(mdsprep(D, 3, 1) - [4 0 -4; 0 0 0; -4 0 4]))) < 1e-13);
R0 = [19/9 5/18 -43/18; 5/18 -5/9 5/18; -43/18 5/18 19/9];
assert(max(max(abs(mdsprep(D, 3, 0) - R0))) < 1e-14);
% Any switch other than 1 (after truncation) is off.
assert(isequal(mdsprep(D, 3, 1.9), mdsprep(D, 3, 1)));
assert(isequal(mdsprep(D, 3, 2), mdsprep(D, 3, 0)) && isequal(mdsprep(D, 3, NaN), mdsprep(D, 3, 0)));

% Four objects, D(1,4) = 5, others 1: c = 3 from the triple (1, 2, 4); all
% means exact, so the result is exact.
D4 = ones(4) - eye(4);
D4(1, 4) = 5; D4(4, 1) = 5;
R4 = [15 1 1 -17; 1 3 -5 1; 1 -5 3 1; -17 1 1 15];
assert(isequal(mdsprep(D4, 4, 1), R4));
% Below the diagonal only the squares change, not c.
E = D4; E(4, 1) = 0;
P = (E + 3) .^ 2; P(logical(eye(4))) = 0;
m = mean(P, 1);
assert(isequal(mdsprep(E, 4, 1), -0.5 * (P - m' - m + mean(m))));

% Symmetric input: every row and column of R sums to 0.
X = [1 2; 3 1; 0 0; 2 3; 4 4; 1 1];
Dx = sqrt((X(:, 1) - X(:, 1)') .^ 2 + (X(:, 2) - X(:, 2)') .^ 2);
for s = [0 1]
  R = mdsprep(Dx, 6, s);
  assert(max(abs(sum(R, 1))) < 1e-12 && max(abs(sum(R, 2))) < 1e-12);
end

% The matrix is read as n x n whatever its shape; n = 1 and n = 0.
assert(isequal(mdsprep(D4(:)', 4, 1), R4));
assert(isequal(mdsprep(7, 1, 1), 0));
assert(isequal(size(mdsprep([], 0, 1)), [0 0]));

% Every output count, the call without outputs included.
[a] = mdsprep(D4, 4, 1);
assert(isequal(a, R4));
mdsprep(D4, 4, 1);
assert(isequal(ans, R4));

% Refusals.
expect_refused('mdsprep', @() mdsprep(D4, 4), 'Three input arguments required.');
expect_refused('mdsprep', @() mdsprep(D4, 4, 1, 1), 'Three input arguments required.');
expect_refused('mdsprep', @() two_outputs(D4), 'Too many output arguments.');
expect_refused('mdsprep', @() mdsprep(D4, -1, 1), 'Number of objects must not be negative.');
expect_refused('mdsprep', @() mdsprep(D4, 5, 1), 'Dissimilarities must hold at least n*n values.');
expect_refused('mdsprep', @() mdsprep(D4, 1e10, 1), 'Dissimilarities must hold at least n*n values.');
expect_refused('mdsprep', @() mdsprep(D4, Inf, 1), 'Dissimilarities must hold at least n*n values.');
expect_refused('mdsprep', @() mdsprep(D4, '4', 1), 'Object count and switch must be numbers.');
expect_refused('mdsprep', @() mdsprep(D4, 4, {1}), 'Object count and switch must be numbers.');
assert(isequal(mdsprep(D4, int32(4), true), R4));
refused = {int32(D4), single(D4), D4 > 0, complex(D4, 1), sparse(D4)};
for i = 1:numel(refused)
  expect_refused('mdsprep', @() mdsprep(refused{i}, 4, 1), 'Dissimilarities must be a real full double matrix.');
end
end

function two_outputs(D)
[a, b] = mdsprep(D, 4, 1); %#ok<ASGLU>
end
