function test_robscale()
%TEST_ROBSCALE Checks of the robscale module in the running host.

% SPDX-License-Identifier: BSD-3-Clause

% Worked examples; the products are evaluated as the module does.
assert(robscale([1; 4]) == (2.2219 * 0.399) * 3);
assert(robscale([1; 4; 10]) == (2.2219 * 0.994) * 3);
assert(robscale((1:10)') == (2.2219 * (10 / 13.8)) * 2);
assert(robscale([5; 5; 5; 9]) == 0);

% One estimate per column, as a 1-by-N double row.
X = [1 5 -3; 4 5 8; 10 5 0.5; 2 9 2; 7 5 2];
S = robscale(X);
assert(strcmp(class(S), 'double') && isequal(size(S), [1 3]));
for j = 1:3
  assert(S(j) == robscale(X(:, j)));
end
assert(S(2) == 0);

% Against all pairwise differences, and independent of the value order.
rand('seed', 1);
for t = 1:40
  n = 2 + mod(t * 7, 37);
  x = floor(rand(n, 1) * 6);
  d = abs(x - x');
  d = sort(d(triu(true(n), 1)));
  h = floor(n / 2) + 1;
  k = h * (h - 1) / 2;
  assert(robscale(x) == robscale(x(end:-1:1)));
  assert(abs(robscale(x) - 2.2219 * dn(n) * d(k)) <= 1e-12 * max(1, d(k)));
end

% Fewer than two values, NaN and Inf: NaN. Empty shapes.
assert(isnan(robscale(3)));
assert(all(isnan(robscale(zeros(0, 3)))) && isequal(size(robscale(zeros(0, 3))), [1 3]));
assert(isequal(size(robscale([])), [1 0]));
assert(isnan(robscale([1; NaN; 2])) && isnan(robscale([1; Inf; 2])));

% Every output count, the call without outputs included.
[a] = robscale(X);
assert(isequal(a, S));
robscale(X);
assert(isequal(ans, S));

% Refusals, in their order; robscale's texts have no full stop.
expect_refused('robscale', @() robscale(), 'One inputargument is required (X)');
expect_refused('robscale', @() robscale(X, X), 'One inputargument is required (X)');
expect_refused('robscale', @() two_outputs(X), 'Too many output arguments');
expect_refused('robscale', @() robscale(int32([1 2 3])), 'Input must be vector of doubles');
expect_refused('robscale', @() robscale(single(X)), 'Input must be vector of doubles');
expect_refused('robscale', @() robscale(X > 2), 'Input must be vector of doubles');
expect_refused('robscale', @() robscale(complex(X, 1)), 'Input must be real and not sparse');
expect_refused('robscale', @() robscale(sparse(X)), 'Input must be real and not sparse');
expect_refused('robscale', @() robscale([1 2 3 4 5]), 'Input must be a columnvector');
expect_refused('robscale', @() robscale(zeros(1, 0)), 'Input must be a columnvector');
end

function d = dn(n)
table = [0 0.399 0.994 0.512 0.844 0.611 0.857 0.669 0.872];
if n <= 9
  d = table(n);
elseif mod(n, 2) == 1
  d = n / (n + 1.4);
else
  d = n / (n + 3.8);
end
end

function two_outputs(X)
[a, b] = robscale(X); %#ok<ASGLU>
end
