function test_medcouple()
% The medcouple of the layer is the published one: the median of the
% kernels, the mean of the two middle ones for an even count, ties with the
% median by the rule by places. Checked bit for bit against a brute-force
% kernel median on samples full of ties, and against statsmodels' medcouple
% on continuous data (an independent computation).

% SPDX-License-Identifier: BSD-3-Clause

% The published values where the robskew module gives its own.
assert(mexcluster.medcouple([1; 1; 1; 1; 2]) == 0.5 && robskew([1; 1; 1; 1; 2]) == 1);
assert(mexcluster.medcouple([2; 1; 2; 2; 2]) == -0.5);
assert(mexcluster.medcouple([5; 5; 5; 5]) == 0 && mexcluster.medcouple(7 * ones(9, 1)) == 0);
x = [0.0305; 0.05407; -5.931];
assert(abs(mexcluster.medcouple(x) - (-0.496061867279748)) < 1e-14);
b = mexcluster.adjusted_boxplot(x);
assert(round(10 * b.lower_fence) == -343 && round(1000 * b.upper_fence) == 974);

% Brute force, bit for bit: small integer samples (exact ties), many with
% the median at the largest or the smallest value, and values exactly on
% the tolerance of the tie test (1e-13 after the scaling).
rand('seed', 23);
for t = 1:1500
  n = 3 + floor(30 * rand);
  x = floor((1 + floor(5 * rand)) * rand(n, 1)) - 1;
  r = rand;
  if r < 0.25
    x(1:ceil(n / 2)) = max(x);
  elseif r < 0.5
    x(1:ceil(n / 2)) = min(x);
  elseif r < 0.7
    % The median 0, the largest distance from it 2: +-4e-13 scales to 1e-13.
    x = [min(max(x, -2), 2); 2; zeros(2 * n, 1)];
    x(end) = (2 * (rand < 0.5) - 1) * 4e-13;
  end
  got = mexcluster.medcouple(x);
  assert(isequal(got, kernel_median(x)), sprintf('sample %s: %.17g, kernels %.17g', mat2str(x'), got, kernel_median(x)));
end
X = floor(3 * rand(12, 40));
expected = zeros(1, 40);
for j = 1:40
  expected(j) = kernel_median(X(:, j));
end
assert(isequal(mexcluster.medcouple(X), expected) && isequal(mexcluster.medcouple(X', 2), expected'));
b = mexcluster.adjusted_boxplot(X);
assert(isequal(b.medcouple, expected));
% Values near the median without being on it: the module's search may end
% on a neighbouring kernel value, which differs from +-1 by the size of
% the offset relative to the spread (here below 1e-13).
for t = 1:300
  x = floor(4 * rand(5 + floor(10 * rand), 1));
  i = ceil(numel(x) * rand);
  x(i) = x(i) + (2 * rand - 1) * 1e-14;
  assert(abs(mexcluster.medcouple(x) - kernel_median(x)) < 1e-12, mat2str(x', 17));
end

% Spread beyond the double range: the value of the sample divided by a
% power of two, where the module alone gives 0 (every value "tied").
x = [-1e308; 0; 0.5e308; 1e308];
assert(mexcluster.medcouple(x) == kernel_median(x / 4) && mexcluster.medcouple(x) == mexcluster.medcouple(x * 2^-100));
assert(mexcluster.medcouple(x) == -0.125 && robskew(x) == 0);
x = [-1.7e308; -1e308; 1.7e308];
assert(mexcluster.medcouple(x) == kernel_median(x / 4) && isnan(robskew(x)) && isfinite(mexcluster.medcouple(x)));
assert(isnan(mexcluster.medcouple([1; 2; Inf; 4])) && mexcluster.medcouple([1; 2; NaN; 4; 9], 'omitnan') == mexcluster.medcouple([1; 2; 4; 9]));

% statsmodels on continuous data, odd and even counts, and on column 25
% of the breast cancer data as scikit-learn ships it. statsmodels forms
% the kernels from the unscaled values: agreement to rounding.
randn('seed', 23);
Y = exp(randn(201, 1));
for n = [3 4 7 10 51 100 201]
  file = [tempname() '.csv'];
  dlmwrite(file, Y(1:n), 'precision', '%.17g');
  peer = statsmodels_peer('medcouple', file);
  delete(file);
  mc = mexcluster.medcouple(Y(1:n));
  assert(abs(mc - peer) < 1e-13, sprintf('n = %d: %.17g, statsmodels %.17g', n, mc, peer));
end
[peer, X] = statsmodels_peer('medcouple', 'breast-cancer');
assert(isequal(size(X), [569 30]));
mc = mexcluster.medcouple(X);
assert(max(abs(mc - peer)) < 1e-13 && round(1e6 * mc(25)) == 35371, sprintf('%.17g, statsmodels %.17g', mc(25), peer(25)));
end
