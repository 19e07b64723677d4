function test_robskew()
%TEST_ROBSKEW Checks of the robskew module in the running host.

% SPDX-License-Identifier: BSD-3-Clause

% Worked examples.
assert(robskew([1; 2; 10]) == 0);
assert(abs(robskew([1; 2; 2; 3; 4; 5]) - 0.25) < 1e-15);
assert(robskew([1; 2; 3; 4; 5]) == 0 && robskew([1; 2; 3; 4; 100]) == 0);
assert(robskew([1; 5; 5; 5]) == -1 && robskew([1; 1; 1; 5]) == 1 && robskew(4 * ones(6, 1)) == -1);
assert(robskew([-1e-15; 0; 0; 1]) == 0);

% One medcouple per column, as a 1-by-N double row.
X = [1 1 1; 2 5 1; 10 5 1; 3 5 5];
M = robskew(X);
assert(strcmp(class(M), 'double') && isequal(size(M), [1 3]));
assert(isequal(M, [robskew(X(:, 1)), -1, 1]));

% Against all kernel values (integer data: no value within the tolerance
% of the median but off it), and independent of the value order.
rand('seed', 2);
for t = 1:40
  n = 3 + mod(t * 5, 41);
  x = floor(rand(n, 1) .^ 2 * 8);
  z = sort(x, 'descend');
  med = median(z);
  if med == z(1) || med == z(end)
    continue;
  end
  s = 2 * max(abs(z - med));
  z = (z - med) / s;
  plus = z(z > -1e-13);
  minus = z(z <= 1e-13);
  h1 = numel(plus);
  H = zeros(numel(minus), h1);
  for c = 1:h1
    for l = 1:numel(minus)
      if abs(plus(c) - minus(l)) < 2e-13
        H(l, c) = sign(h1 + 1 - c - l);
      else
        H(l, c) = (plus(c) + minus(l)) / (plus(c) - minus(l));
      end
    end
  end
  v = sort(H(:), 'descend');
  expected = v(floor(numel(v) / 2) + 1);
  assert(abs(robskew(x) - expected) < 1e-13);
  assert(robskew(x) == robskew(x(end:-1:1)));
end

% Short columns give 0; NaN and Inf give NaN.
assert(isequal(robskew(zeros(0, 3)), [0 0 0]) && robskew(7) == 0 && robskew([1; 2]) == 0);
assert(isequal(size(robskew([])), [1 0]));
assert(isnan(robskew([1; NaN; 2; 3])) && isnan(robskew([1; -Inf; 2; 3])));
% A column whose near-median values make the band search cycle still ends.
r = robskew([2.8e-13; 1.8e-13; 2.8e-13; 1; 2.8e-13; -1; -1.7e-13; -1.2e-13]);
assert(r >= -1 && r <= 1);

% Every output count, the call without outputs included.
[a] = robskew(X);
assert(isequal(a, M));
robskew(X);
assert(isequal(ans, M));

% Refusals, in their order.
expect_refused('robskew', @() robskew(), 'One input argument required.');
expect_refused('robskew', @() robskew(X, X), 'One input argument required.');
expect_refused('robskew', @() two_outputs(X), 'Too many output arguments.');
expect_refused('robskew', @() robskew(int32([1 2 3])), 'Input must be a columnvector.');
expect_refused('robskew', @() robskew([1 2 3 4 5]), 'Input must be a columnvector.');
expect_refused('robskew', @() robskew(zeros(1, 0)), 'Input must be a columnvector.');
refused = {int32(X), single(X), X > 2, complex(X, 1), sparse(X), ('abc')'};
for i = 1:numel(refused)
  expect_refused('robskew', @() robskew(refused{i}), 'Input must be a real double matrix.');
end
end

function two_outputs(X)
[a, b] = robskew(X); %#ok<ASGLU>
end
