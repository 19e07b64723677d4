function test_ellipsehull()
%TEST_ELLIPSEHULL Checks of the ellipsehull module in the running host.

% SPDX-License-Identifier: BSD-3-Clause

% Two points 1 and 3 on a line; column 1 is not read.
[dist, w, status] = ellipsehull([NaN 1; 7 3]);
assert(isequal(dist, [1 1]) && isequal(w, [0.5 0.5]) && isequal(status, 0));
assert(strcmp(class(dist), 'double') && strcmp(class(w), 'double') && strcmp(class(status), 'double'));
assert(isequal(size(dist), [1 2]) && isequal(size(w), [1 2]) && isequal(size(status), [1 1]));

% A single point and points without coordinates.
[dist, w] = ellipsehull(5);
assert(isequal(dist, 0) && isequal(w, 1));
[dist, w] = ellipsehull((1:4)');
assert(max(abs(dist)) < 1e-12 && isequal(w, repmat(0.25, 1, 4)));

% Points 1, 2, 4: the end weights alternate and the pass limit ends the
% iteration (status 1); after 4999 (odd) updates the point at 4 holds
% about 0.60.
[dist, w, status] = ellipsehull([0 1; 0 2; 0 4]);
assert(status == 1);
assert(abs(max(dist) - 1.48) < 0.005 && max(dist) > 1.01);
assert(abs(w(1) - 0.40) < 0.005 && abs(w(3) - 0.60) < 0.005 && w(2) < 1e-12);

% A point set in the plane: the ellipsoid from the weights holds every point.
y = [0 0; 4 1; 1 3; 2 2; 3 -1; -1 2; 2.5 0.5; 0.5 1];
[dist, w] = ellipsehull([rand(8, 1) y]);
assert(abs(sum(w) - 1) < 1e-12 && all(w >= 0));
assert(max(dist) <= 2 + 0.01);
mu = w * y;
S = (y - mu)' * diag(w) * (y - mu);
q = sum(((y - mu) / S) .* (y - mu), 2)';
assert(all(q <= max(dist) * (1 + 1e-9)) && max(abs(q - dist)) < 1e-8);
% Column 1 changes nothing.
[dist2, w2] = ellipsehull([-rand(8, 1) * 1e6 y]);
assert(isequal(dist2, dist) && isequal(w2, w));

% A moment matrix that cannot be inverted: status 2 at once, NaN distances,
% the weights of the failing pass (here the starting ones). Points on a
% curve in a plane, fewer points than coordinates plus one, the transposed
% point set (2 points in 5000 dimensions), a coordinate of zero spread.
t = (1:30)' / 30;
rand('seed', 3);
singular = {[zeros(30, 1) t t.^2 3*t], [zeros(3, 1) rand(3, 6)], rand(2, 5001), [0 2; 0 2; 0 2]};
for i = 1:numel(singular)
  n = rows(singular{i});
  [dist, w, status] = ellipsehull(singular{i});
  assert(status == 2 && all(isnan(dist)) && isequal(w, repmat(1 / n, 1, n)), 'singular case %d', i);
end

% No rows: empty rows out.
for p = [3 1e9]
  [dist, w, status] = ellipsehull(zeros(0, p));
  assert(isequal(size(dist), [1 0]) && isequal(size(w), [1 0]) && status == 0);
end

% Every output count, the call without outputs included.
x = [0 0; 0 4; 0 1; 0 2.5; 0 3];
[d3, w3, s3] = ellipsehull(x);
[a] = ellipsehull(x);
assert(isequal(a, d3));
[a, b] = ellipsehull(x);
assert(isequal(a, d3) && isequal(b, w3));
ellipsehull(x);
assert(isequal(ans, d3));

% Refusals.
expect_refused('ellipsehull', @() ellipsehull(), 'One input argument required.');
expect_refused('ellipsehull', @() ellipsehull(1, 2), 'One input argument required.');
expect_refused('ellipsehull', @() four_outputs(x), 'Too many output arguments.');
expect_refused('ellipsehull', @() ellipsehull([0 1 2]), 'Dissimilarities must be a columnvector.');
expect_refused('ellipsehull', @() ellipsehull(zeros(1, 0)), 'Dissimilarities must be a columnvector.');
expect_refused('ellipsehull', @() ellipsehull(zeros(3, 0)), 'Points must have at least one column.');
refused = {int32(x), single(x), x > 1, complex(x, 1), sparse(x), repmat('ab', 3, 1)};
for i = 1:numel(refused)
  expect_refused('ellipsehull', @() ellipsehull(refused{i}), 'Points must be a real full double matrix.');
end
end

function four_outputs(x)
[a, b, c, d] = ellipsehull(x); %#ok<ASGLU>
end
