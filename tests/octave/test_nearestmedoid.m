function test_nearestmedoid()
% Checks nearestmedoid in the real host: distances bit for bit those of
% mixdiss on random data full of ties (numeric and mixed, with missing
% values), the tie rule, the outputs' classes and shapes, refusals, and
% the summaries not depending on the objects' order or the thread count.

% SPDX-License-Identifier: BSD-3-Clause

rand('state', 20);
for trial = 1:40
  n = 5 + mod(trial * 7, 50);
  p = 1 + mod(trial, 4);
  levels = [0 1 0.1 1/3 -0.7 2.2];
  x = reshape(levels(ceil(numel(levels) * rand(n, p))), n, p);
  code = -9 * ones(1, p);
  flag = ones(1, p);
  if mod(trial, 2) == 0
    types = 4 * ones(1, p);
  else
    types = 1 + mod(1:p, 3);            % binary, nominal, numeric in turn
    x(:, types == 1) = x(:, types == 1) > 0.5;
  end
  miss = rand(n, p) < 0.1;
  x(miss) = -9;
  flag(any(miss, 1)) = -1;
  metric = 1 + (mod(trial, 3) == 0);
  medoids = randperm(n)(1:1 + mod(trial, min(n, 5)));
  [nearest, distance, summary, objective] = nearestmedoid(x, medoids, code, flag, types, metric);
  assert(isa(nearest, 'int32') && isequal(size(nearest), [1 n]));
  assert(isequal(size(distance), [1 n]) && isequal(size(summary), [numel(medoids) 3]));

  % The plain rule over mixdiss's dissimilarities.
  pairs = mixdiss(n, p, x, code, flag, types, metric);
  d = @(i, j) pairs((max(i, j) - 1) * (max(i, j) - 2) / 2 + min(i, j));
  for j = 1:n
    self = find(medoids == j, 1);
    if ~isempty(self)
      want = self;
      dist = 0;
    else
      want = 0;
      dist = -1;
      for m = 1:numel(medoids)
        dm = d(j, medoids(m));
        if dm ~= -1 && (want == 0 || dm < dist)
          want = m;
          dist = dm;
        end
      end
    end
    assert(nearest(j) == want, sprintf('trial %d object %d: medoid %d, expected %d', trial, j, nearest(j), want));
    assert(isequal(typecast(distance(j), 'uint64'), typecast(dist, 'uint64')), ...
           sprintf('trial %d object %d: %.17g, expected %.17g', trial, j, distance(j), dist));
  end
  % Exactly rounded sums: the objects in another order give the same
  % summary and objective, bit for bit, and the objective lies within the
  % rounding of the plain sum.
  order = randperm(n);
  where = zeros(1, n);
  where(order) = 1:n;
  [~, ~, summary2, objective2] = nearestmedoid(x(order, :), where(medoids), code, flag, types, metric);
  assert(isequal(typecast([summary(:); objective], 'uint64'), typecast([summary2(:); objective2], 'uint64')), ...
         sprintf('trial %d: the summary depends on the order of the objects', trial));
  plain = sum(distance(nearest > 0)) / nnz(nearest);
  assert(abs(objective - plain) <= n * eps(plain));
end

% Ties: object 2 is 5 from both medoids and goes to the one listed first.
x = [0 0; 3 4; 6 8; 6 9];
assert(isequal(nearestmedoid(x, [1 3], [0 0], [1 1], [4 4], 1), int32([1 1 2 2])));
assert(isequal(nearestmedoid(x, [3; 1], [0 0], [1 1], [4 4], 1), int32([2 1 1 1])));

% Threads: one against several on enough objects to be split.
big = floor(4 * rand(30000, 3));
setenv('MEXCLUSTER_THREADS', '1');
[a1, b1, c1] = nearestmedoid(big, [5 77 30000], zeros(1, 3), ones(1, 3), 4 * ones(1, 3), 2);
setenv('MEXCLUSTER_THREADS', '3');
[a3, b3, c3] = nearestmedoid(big, [5 77 30000], zeros(1, 3), ones(1, 3), 4 * ones(1, 3), 2);
unsetenv('MEXCLUSTER_THREADS');
assert(isequal(a1, a3) && isequal(b1, b3) && isequal(c1, c3));

args = {x, [1 3], [0 0], [1 1], [4 4], 1};
expect_refused('nearestmedoid', @() nearestmedoid(args{1:5}), 'Six input arguments required.');
expect_refused('nearestmedoid', @() five_outputs(args), 'Too many output arguments.');
expect_refused('nearestmedoid', @() nearestmedoid(int32(x), args{2:end}), 'Data must be a real double matrix.');
expect_refused('nearestmedoid', @() nearestmedoid(x, int32([1 3]), args{3:end}), 'Medoids must be real double values.');
expect_refused('nearestmedoid', @() nearestmedoid(x, [1 5], args{3:end}), ...
               'Medoids must be object numbers between 1 and the number of objects.');
expect_refused('nearestmedoid', @() nearestmedoid(x, [], args{3:end}), 'At least one medoid required.');
expect_refused('nearestmedoid', @() nearestmedoid(args{1:5}, 'e'), 'Metric must be a number.');
expect_refused('nearestmedoid', @() nearestmedoid(x, [1 3], [0 0], [1 1], 4, 1), ...
               'Variable types must hold one value per variable.');
end

function five_outputs(args)
[a, b, c, d, e] = nearestmedoid(args{:}); %#ok<ASGLU>
end
