function test_nearestdist()
% Checks nearestdist in the real host: for every metric the distances are
% pairdist's, bit for bit, on the rows [medoid rows; objects] (ties, NaN,
% given and fitted parameters), the nearest rows by the tie rule, the
% summary order-free, and the thread count not changing a result.

% SPDX-License-Identifier: BSD-3-Clause

rand('state', 26);
same = @(a, b) isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64'));
for metric = 1:12
  for trial = 1:3
    m = 20 + 13 * trial;
    p = 1 + mod(metric + trial, 4);
    x = floor(4 * rand(m, p)) - 1;
    continuous = rand(m, p) < 0.3;
    x(continuous) = rand(nnz(continuous), 1);
    rows = floor(4 * rand(1 + trial, p)) - 1;
    if metric ~= 10 && trial == 2
      x(3, 1) = NaN;
    end
    k = size(rows, 1);
    given = {};
    ours = {};
    if metric == 3
      s = 0.5 + floor(6 * rand(1, p)) / 3;
      given = {s};
      ours = {s .* s};
    elseif metric == 5
      given = {3};
      ours = given;
    elseif metric == 10
      given = {eye(p) + 0.25};
      ours = given;
    end
    [nearest, distance, summary, objective] = nearestdist(x, rows, metric, ours{:});
    assert(isa(nearest, 'int32') && isequal(size(nearest), [1 m]) && isequal(size(summary), [k 3]));
    d = pairdist([rows; x], metric, given{:});
    n = m + k;
    for j = 1:m
      to = zeros(1, k);
      for i = 1:k
        to(i) = d((i - 1) * n - (i - 1) * i / 2 + (k + j - i));
      end
      want = 1;
      for i = 2:k
        if to(i) < to(want)
          want = i;
        end
      end
      what = sprintf('metric %d trial %d object %d', metric, trial, j);
      assert(nearest(j) == want, what);
      assert(same(distance(j), to(want)) || (isnan(distance(j)) && isnan(to(want))), what);
    end
    % The summary does not depend on the objects' order.
    order = randperm(m);
    [~, ~, summary2, objective2] = nearestdist(x(order, :), rows, metric, ours{:});
    assert(isequaln(summary, summary2) && isequaln(objective, objective2), sprintf('metric %d: order', metric));
  end
end

% Fitted parameters: medoid rows taken from the data get pairdist's
% default distances of the data; the parameter given back gives the same.
x = floor(5 * rand(40, 3)) + rand(40, 3);
for metric = [3 10]
  [nearest, distance, ~, ~, parameter] = nearestdist(x, x([4 30], :), metric);
  d = squareform_pdist(pairdist(x, metric), 40);
  medoids = [4 30];
  for j = 1:40
    assert(same(distance(j), d(j, medoids(nearest(j)))), sprintf('metric %d object %d', metric, j));
  end
  [~, again] = nearestdist(x, x([4 30], :), metric, parameter);
  assert(same(again, distance));
end

% Threads: one against several on enough objects to be split.
big = floor(4 * rand(30000, 3));
setenv('MEXCLUSTER_THREADS', '1');
[a1, b1, c1, d1] = nearestdist(big, big([5 77 300], :), 7);
setenv('MEXCLUSTER_THREADS', '3');
[a3, b3, c3, d3] = nearestdist(big, big([5 77 300], :), 7);
unsetenv('MEXCLUSTER_THREADS');
assert(isequal(a1, a3) && same(b1, b3) && same(c1, c3) && same(d1, d3));

expect_refused('nearestdist', @() nearestdist(x, x(1, :)), 'Three or four input arguments required.');
expect_refused('nearestdist', @() nearestdist(x, x(1, 1:2), 1), 'Medoid rows must have the columns of the data.');
expect_refused('nearestdist', @() nearestdist(x, x(1, :), 3, [1 2]), ...
               'Variances must be empty or hold one value per column.');
end

function s = squareform_pdist(d, n)
s = zeros(n);
at = 0;
for i = 1:n - 1
  s(i, i + 1:n) = d(at + 1:at + n - i);
  at = at + n - i;
end
s = s + s';
end
