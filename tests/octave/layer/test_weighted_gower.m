function test_weighted_gower()
% Ordinal variables and per-variable weights in Gower's coefficient: the
% layer agrees with a plain computation of the weighted coefficient, done
% here pair by pair from its definition (ranks with ties given their mean
% rank, missing values, asymmetric 0-0 pairs left out), on a fixed table
% and on random tables full of ties; weights of 1 (and equal powers of
% two) give the unweighted coefficient bit for bit, a weight of 0 that of
% the table without the variable; the clustering functions take
% 'Weights' with 'Types'; the refusals.

% SPDX-License-Identifier: BSD-3-Clause

types = {'ordinal', 'numeric', 'nominal', 'asymmetric', 'symmetric', 'ordinal'};
X = [3 1.5 1 0 1 10
     1 NaN 2 0 0 10
     2 0.5 1 1 NaN 20
     3 4.0 3 0 1 NaN
     NaN 2.5 2 1 0 30
     1 1.0 NaN 0 1 20];
w = [2 1 0.5 3 1 0.25];
d = mexcluster.mixed_dissimilarities(X, types, w);
assert(max(abs(d - plain_gower(X, types, w))) < 1e-15);
% The ordinal column 1 by hand: values 3 1 2 3 . 1 have ranks 4.5 1.5 3
% 4.5 . 1.5, so z = (r - 1)/3.5 = 1, 1/7, 4/7, 1, ., 1/7, of range 6/7,
% which the numeric rule divides by.
prep = mexcluster.prepare_mixed_variables(X(:, 1), 'ordinal');
assert(max(abs(prep.data([1 2 3 4 6])' - [7 1 4 7 1] / 6)) < 1e-15 && prep.data(5) < 1 / 6);
assert(abs(prep.range - 6 / 7) < 1e-15 && prep.variable_type == 3 && strcmp(prep.types{1}, 'ordinal'));

rand('seed', 11);
refused = 0;
for trial = 1:20
  n = 3 + floor(12 * rand());
  T = floor(4 * rand(n, 6));
  T(:, [4 5]) = T(:, [4 5]) > 1;
  T(rand(n, 6) < 0.15) = NaN;
  T(:, 2) = T(:, 2) + rand(n, 1) .* (rand(n, 1) < 0.5);
  weights = floor(4 * rand(1, 6)) .* (0.5 + rand(1, 6));
  weights(1 + floor(6 * rand())) = 1;
  try
    d = mexcluster.mixed_dissimilarities(T, types, weights);
  catch err
    % A pair without a variable of positive weight in common is refused,
    % exactly when the plain computation has no denominator.
    assert(strcmp(err.identifier, 'mexcluster:mixed_dissimilarities:noCommonVariable'));
    assert(any(isnan(plain_gower(T, types, weights))), sprintf('trial %d refused', trial));
    refused = refused + 1;
    continue;
  end
  assert(max(abs(d - plain_gower(T, types, weights))) < 1e-15, sprintf('trial %d', trial));
end
% Most tables have a value for every pair.
assert(refused <= 5, sprintf('%d of 20 random tables refused', refused));

exact_cases(X, types);
clustering_and_refusals(X, types, w);
end

function exact_cases(X, types)
% Weights that change nothing in exact arithmetic change nothing in bits.
plain = mexcluster.mixed_dissimilarities(X, types);
assert(isequal(mexcluster.mixed_dissimilarities(X, types, ones(1, 6)), plain));
assert(isequal(mexcluster.mixed_dissimilarities(X, types, 4 * ones(1, 6)), plain));
assert(isequal(mexcluster.mixed_dissimilarities(X, types, []), plain));
dropped = mexcluster.mixed_dissimilarities(X(:, [1 2 4 5 6]), types([1 2 4 5 6]));
assert(isequal(mexcluster.mixed_dissimilarities(X, types, [1 1 0 1 1 1]), dropped));
end

function clustering_and_refusals(X, types, w)
d = mexcluster.mixed_dissimilarities(X, types, w);
r = mexcluster.medoid_clustering(X, 2, 'Types', types, 'Weights', w);
% The same clustering; the result of data records them besides.
recorded = {'medoid_data', 'distance', 'types', 'variable_limits', 'weights', 'distance_parameter', 'ordinal_levels'};
assert(isequal(rmfield(r, recorded), rmfield(mexcluster.medoid_clustering('Dissimilarities', d, 2), recorded)));
t = mexcluster.hierarchical_clustering(X, 'average', 'Types', types, 'Weights', w);
assert(isequal(t, mexcluster.hierarchical_clustering('Dissimilarities', d, 'average')));
% The sampled method ranks an ordinal variable over all objects.
s = mexcluster.sampled_medoid_clustering(X, 2, 'Types', types, 'SampleSize', 6);
full = mexcluster.medoid_clustering(X, 2, 'Types', types);
assert(isequal(s.medoids, full.medoids));
bad = {[1 1 1], -w, [w(1:5) NaN], zeros(1, 6), [w(1:5) Inf], [realmax realmax 1 1 1 1], 'abc', {1}, ones(2, 6)};
for b = 1:numel(bad)
  expect_error('mexcluster:mixed_dissimilarities:badWeights', @() mexcluster.mixed_dissimilarities(X, types, bad{b}));
end
expect_error('mexcluster:medoid_clustering:badWeights', @() mexcluster.medoid_clustering(X, 2, 'Types', types, 'Weights', -w));
expect_error('mexcluster:medoid_clustering:badOption', @() mexcluster.medoid_clustering(X(:, 2:3), 2, 'Weights', [1 2]));
% Objects 2 and 6 share only variables weighted 0 here.
expect_error('mexcluster:mixed_dissimilarities:noCommonVariable', ...
             @() mexcluster.mixed_dissimilarities(X(:, [1 3]), {'ordinal', 'nominal'}, [0 1]));
expect_error('mexcluster:prepare_mixed_variables:badTypes', @() mexcluster.prepare_mixed_variables(X, 'ordinals'));
end

function d = plain_gower(X, types, w)
% Gower's weighted coefficient from its definition, pair by pair in pdist
% order; NaN where no variable of positive weight is usable.
[n, p] = size(X);
Z = X;
for v = find(strcmp(types, 'ordinal'))
  Z(:, v) = ranks_scaled(X(:, v));
end
d = zeros(1, 0);
for i = 1:n
  for j = i + 1:n
    top = 0;
    bottom = 0;
    for v = 1:p
      a = Z(i, v);
      b = Z(j, v);
      if isnan(a) || isnan(b) || (strcmp(types{v}, 'asymmetric') && a == 0 && b == 0)
        continue;
      end
      if any(strcmp(types{v}, {'numeric', 'ordinal'}))
        held = Z(~isnan(Z(:, v)), v);
        spread = max(held) - min(held);
        term = 0;
        if spread > 0
          term = abs(a - b) / spread;
        end
      else
        term = double(a ~= b);
      end
      top = top + w(v) * term;
      bottom = bottom + w(v);
    end
    d(end + 1) = top / bottom; %#ok<AGROW>
  end
end
end

function z = ranks_scaled(x)
% Each value's rank among the non-missing values, ties given the mean of
% the places they share: (count below) + (count equal + 1)/2; then
% (r - 1)/(max r - 1).
held = x(~isnan(x));
z = NaN(size(x));
for i = find(~isnan(x))'
  z(i) = sum(held < x(i)) + (sum(held == x(i)) + 1) / 2;
end
top = max(z);
if top > 1
  z = (z - 1) / (top - 1);
else
  z(~isnan(z)) = 0;
end
end
