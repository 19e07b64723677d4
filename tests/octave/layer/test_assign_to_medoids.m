function test_assign_to_medoids()
% New objects assigned to the medoids of a clustering: the clustered data
% give back the result's own clustering (ties included), new points agree
% with a plain nearest-medoid search and with pairwise_distances under every
% distance, mixed data with missing values are measured on the data's
% ranges, and the refusals.

% SPDX-License-Identifier: BSD-3-Clause

X = iris_measurements();

% The clustered data give the clustering and the distances to the medoid
% of the result, under both distances; iris has many tied rows.
for distance = {'euclidean', 'cityblock'}
  r = mexcluster.medoid_clustering(X, 3, 'Distance', distance{1});
  a = mexcluster.assign_to_medoids(r, X);
  assert(isequal(a.clustering, r.clustering));
  d = mexcluster.convert_dissimilarities(mexcluster.pairwise_dissimilarities(X, distance{1}), 'pdist', 'square');
  want = d(sub2ind(size(d), (1:150)', r.medoids(r.clustering)));
  assert(isequal(a.distance, want), 'the bits of the clustering''s own dissimilarities');
  assert(isequal(a.cluster_table.size, r.cluster_table.size));
  assert(isequal(a.cluster_table.max_dissimilarity, r.cluster_table.max_dissimilarity));
end

% New points against a plain search: the nearest medoid, the lower object
% number on ties, reported by the result's cluster numbers.
r = mexcluster.medoid_clustering(X, 4);
rand('seed', 3);
Y = round(4 * (4 + 4 * rand(60, 4))) / 4;
Y(1:4, :) = X(r.medoids, :);
a = mexcluster.assign_to_medoids(r, Y);
M = X(r.medoids, :);
for i = 1:size(Y, 1)
  dist = sqrt(sum((M - Y(i, :)) .^ 2, 2));
  near = find(dist == min(dist));
  [~, first] = min(r.medoids(near));
  assert(a.clustering(i) == near(first) && abs(a.distance(i) - min(dist)) <= 1e-12 * min(dist));
end
assert(isequal(a.clustering(1:4), (1:4)') && isequal(a.distance(1:4), zeros(4, 1)));
assert(isequal(a.cluster_table.size, accumarray(a.clustering, 1, [4 1])));
assert(abs(a.objective - mean(a.distance)) <= 1e-14 * a.objective);

% A point equally near two medoids goes to the lower object number,
% whichever cluster number it has.
T = [0; 1; 10; 11; 5.5];
rt = mexcluster.medoid_clustering(T, 2);
tie = mexcluster.assign_to_medoids(rt, 5.5);
[~, lower] = min(rt.medoids);
assert(tie.clustering == lower && tie.distance == abs(5.5 - T(rt.medoids(lower))));

% Mixed data with missing values: numeric variables divided by the range
% of the clustered data, not of the new rows; a new row with no variable
% in common with any medoid is left unassigned.
T = [5.1 1 0; 4.9 1 0; NaN 1 1; 7.0 2 1; 6.4 NaN 1; 6.9 2 NaN];
types = {'numeric', 'nominal', 'asymmetric'};
rm = mexcluster.medoid_clustering(T, 2, 'Types', types);
back = mexcluster.assign_to_medoids(rm, T);
assert(isequal(back.clustering, rm.clustering));
New = [6.0 2 1; 100 NaN 0; NaN NaN NaN; 5.0 1 NaN];
am = mexcluster.assign_to_medoids(rm, New);
range = 7.0 - 4.9;
for i = [1 2 4]
  want = zeros(2, 1);
  for c = 1:2
    want(c) = plain_gower(New(i, :), T(rm.medoids(c), :), range);
  end
  [best, cluster] = min(want);
  assert(am.clustering(i) == cluster && abs(am.distance(i) - best) <= 1e-15);
end
assert(isnan(am.clustering(3)) && isnan(am.distance(3)));
assert(sum(am.cluster_table.size) == 3);

% Refusals.
expect_error('mexcluster:assign_to_medoids:badColumns', @() mexcluster.assign_to_medoids(r, X(:, 1:3)));
expect_error('mexcluster:assign_to_medoids:badData', @() mexcluster.assign_to_medoids(r, {1, 2, 3, 4}));
expect_error('mexcluster:assign_to_medoids:badData', @() mexcluster.assign_to_medoids(r, 'abcd'));
expect_error('mexcluster:assign_to_medoids:notFinite', @() mexcluster.assign_to_medoids(r, [1 2 NaN 4]));
expect_error('mexcluster:assign_to_medoids:notBinary', @() mexcluster.assign_to_medoids(rm, [5 1 2]));
% Ordinal ranks among the clustered data and Gower's weighted form: the
% clustered rows get their clustering and their own dissimilarities back,
% bit for bit; a new row is measured alike (its ordinal value one of the
% data's); a value the data do not hold has no rank among them.
same = @(a, b) isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64'));
rand('seed', 9);
G = [floor(4 * rand(40, 1)), floor(3 * rand(40, 1)), rand(40, 1) > 0.5, round(10 * rand(40, 1)) / 10];
G(rand(40, 4) < 0.1) = NaN;
G(:, 2) = floor(3 * rand(40, 1));           % the nominal one never missing: every pair comparable
gtypes = {'ordinal', 'nominal', 'asymmetric', 'numeric'};
for weights = {[], [1 2 0.5 3], [0 1 1 2]}
  rg = mexcluster.medoid_clustering(G, 3, 'Types', gtypes, 'Weights', weights{1});
  back = mexcluster.assign_to_medoids(rg, G);
  assert(isequal(back.clustering, rg.clustering), 'ordinal and weighted: the clustering back');
  D = mexcluster.convert_dissimilarities(mexcluster.mixed_dissimilarities(G, gtypes, weights{1}), 'pdist', 'square');
  others = setdiff((1:40)', rg.medoids);
  assert(same(back.distance(others), D(sub2ind(size(D), others, rg.medoids(rg.clustering(others))))), ...
         'ordinal and weighted: the clustering''s own dissimilarities');
  row = [G(find(~isnan(G(:, 1)), 1), 1), 2, 1, 0.35];
  fresh = mexcluster.assign_to_medoids(rg, row);
  to = arrayfun(@(c) plain_weighted_gower(row, G(rg.medoids(c), :), rg, weights{1}), 1:3);
  [~, lowest] = sort(rg.medoids);
  best = lowest(find(to(lowest) == min(to), 1));
  assert(fresh.clustering == best && abs(fresh.distance - to(best)) <= 1e-15, 'a new row, ordinal and weighted');
end
expect_error('mexcluster:assign_to_medoids:unknownLevel', @() mexcluster.assign_to_medoids(rg, [0.5 1 1 0.3]));
r1 = mexcluster.medoid_clustering(T, 2, 'Types', types, 'Weights', [1 1 1]);
a1 = mexcluster.assign_to_medoids(r1, New);
assert(isequaln(a1.clustering, am.clustering) && isequaln(a1.distance, am.distance));
rd = mexcluster.medoid_clustering('Dissimilarities', mexcluster.pairwise_dissimilarities(X), 3);
expect_error('mexcluster:assign_to_medoids:noData', @() mexcluster.assign_to_medoids(rd, X));
expect_error('mexcluster:assign_to_medoids:badResult', @() mexcluster.assign_to_medoids(struct('medoids', 1), X));
rc = mexcluster.medoid_clustering(X, 3, 'Distance', 'cosine');
expect_error('mexcluster:assign_to_medoids:notFinite', @() mexcluster.assign_to_medoids(rc, [X(1:2, :); 0 0 0 0]));
rh = mexcluster.medoid_clustering(X, 3, 'Distance', @(a, B) sum(abs(B - a), 2));
rh.distance = @(a, B) -sum(abs(B - a), 2);
expect_error('mexcluster:assign_to_medoids:negative', @() mexcluster.assign_to_medoids(rh, X));
rh.distance = @(a, B) 1;
expect_error('mexcluster:assign_to_medoids:badDistanceFunction', @() mexcluster.assign_to_medoids(rh, X));
rs = mexcluster.medoid_clustering(X, 3, 'Distance', 'seuclidean');
rs.distance_parameter = [1 2];
expect_error('mexcluster:assign_to_medoids:badResult', @() mexcluster.assign_to_medoids(rs, X));

every_distance(X);
end

function every_distance(X)
% Under every distance the clustered rows get the clustering back with its
% own dissimilarities, bit for bit (the standardised Euclidean and
% Mahalanobis distances with the data's variances and covariance, also on
% standardised data); new rows get pairwise_distances' bits on the rows
% [medoids; new rows] under the same parameter, the nearest medoid by the
% lower object number on ties; the table's means are exactly rounded sums.
same = @(a, b) isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64'));
rand('seed', 5);
Y = [round(4 * (4 + 4 * rand(30, 4))) / 4; X(1:5, :)];
distances = {'euclidean', 'squaredeuclidean', 'seuclidean', {'seuclidean', [0.5 0.25 2 1]}, 'cityblock', ...
         'minkowski', {'minkowski', 3}, 'chebychev', 'cosine', 'correlation', 'spearman', 'mahalanobis', ...
         {'mahalanobis', eye(4) + 0.5}, 'hamming', 'jaccard', @(a, B) sum(abs(B - a), 2)};
for s = 1:numel(distances)
  distance = distances{s};
  what = sprintf('distance %d', s);
  for standardize = {'none', 'zscore'}
    r = mexcluster.medoid_clustering(X, 3, 'Distance', distance, 'Standardize', standardize{1});
    a = mexcluster.assign_to_medoids(r, X);
    assert(isequal(a.clustering, r.clustering), what);
    D = mexcluster.convert_dissimilarities(mexcluster.pairwise_distances(X, distance, 'Standardize', standardize{1}), ...
                                           'pdist', 'square');
    others = setdiff((1:150)', r.medoids);
    want = D(sub2ind(size(D), others, r.medoids(r.clustering(others))));
    assert(same(a.distance(others), want), [what ': the clustering''s own dissimilarities']);
  end
  r = mexcluster.medoid_clustering(X, 3, 'Distance', distance);
  [sorted, order] = sort(r.medoids);
  b = mexcluster.assign_to_medoids(r, Y);
  if ~any(s == [3 12])   % parameters fitted from the data: not those of the union
    U = mexcluster.pairwise_distances([X(sorted, :); Y], distance);
    n = 3 + rows(Y);
    for j = 1:rows(Y)
      to = arrayfun(@(i) U((i - 1) * n - (i - 1) * i / 2 + (3 + j - i)), 1:3);
      first = find(to == min(to), 1);
      assert(b.clustering(j) == order(first) && same(b.distance(j), to(first)), sprintf('%s row %d', what, j));
    end
  end
  shuffled = mexcluster.assign_to_medoids(r, Y(end:-1:1, :));
  assert(same(shuffled.cluster_table.mean_dissimilarity, b.cluster_table.mean_dissimilarity) ...
         && same(shuffled.objective, b.objective), [what ': the means depend on the order of the rows']);
  for c = 1:3
    in = b.clustering == c;
    if any(in)
      assert(same(b.cluster_table.mean_dissimilarity(c), rational_sum(b.distance(in)) / nnz(in)), what);
    end
  end
  assert(same(b.objective, rational_sum(b.distance) / rows(Y)), what);
end
end

function d = plain_weighted_gower(x, y, r, w)
% Gower's weighted coefficient of two rows of the ordinal fixture, from its
% definition: the ordinal variable by the scaled ranks the result holds,
% the numeric one by the clustered data's range.
if isempty(w)
  w = ones(1, 4);
end
levels = r.ordinal_levels{1};
rank = @(v) levels(levels(:, 1) == v, 2);
terms = NaN(1, 4);
if ~isnan(x(1)) && ~isnan(y(1))
  terms(1) = abs(rank(x(1)) - rank(y(1)));
end
if ~isnan(x(2)) && ~isnan(y(2))
  terms(2) = x(2) ~= y(2);
end
if ~isnan(x(3)) && ~isnan(y(3)) && (x(3) == 1 || y(3) == 1)
  terms(3) = x(3) ~= y(3);
end
if ~isnan(x(4)) && ~isnan(y(4))
  terms(4) = abs(x(4) - y(4)) / (r.variable_limits(2, 4) - r.variable_limits(1, 4));
end
usable = ~isnan(terms);
d = sum(w(usable) .* terms(usable)) / sum(w(usable));
end

function d = plain_gower(x, y, range)
% Gower's coefficient of two rows of the fixture above: a numeric
% variable of range RANGE, a nominal one, an asymmetric binary one.
terms = [];
if ~isnan(x(1)) && ~isnan(y(1))
  terms(end + 1) = abs(x(1) - y(1)) / range;
end
if ~isnan(x(2)) && ~isnan(y(2))
  terms(end + 1) = x(2) ~= y(2);
end
if ~isnan(x(3)) && ~isnan(y(3)) && (x(3) == 1 || y(3) == 1)
  terms(end + 1) = x(3) ~= y(3);
end
d = mean(terms);
if isempty(terms)
  d = Inf;
end
end
