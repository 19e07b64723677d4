function test_standardize()
% 'Standardize' in the call: on wine it lifts the agreement of three
% medoid clusters with the cultivars from adjusted Rand 0.37 to 0.74; the
% statistics are the stated ones (z-scores with the n - 1 deviation, range
% onto [0, 1], median and robust scale as robust_zscores); every function
% that takes data gives with the option what it gives for the data
% standardised beforehand, and records what was done, so that it can be
% applied to new data; zero spread, missing values, the ends of the double
% range and the refusals.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
wine = csvread('/usr/lib/python3/dist-packages/sklearn/datasets/data/wine_data.csv', 1, 0);
X = wine(:, 1:13);
cultivar = wine(:, 14);
plain = mexcluster.medoid_clustering(X, 3);
scaled = mexcluster.medoid_clustering(X, 3, 'Standardize', true);
assert(round(100 * adjusted_rand(plain.clustering, cultivar)) == 37);
assert(round(100 * adjusted_rand(scaled.clustering, cultivar)) == 74);
assert(strcmp(plain.standardization.method, 'none') && strcmp(scaled.standardization.method, 'zscore'));

statistics_as_stated(X);
same_as_standardised_beforehand(X(1:40, :));
zero_spread_and_missing_values();
ends_of_the_range();
refusals(X(1:10, :));
end

function statistics_as_stated(X)
% z-scores: the mean as the sum in row order over m, the deviation with
% m - 1, written out here one operation at a time; range and robust.
[m, p] = size(X);
s = mexcluster.internal.standardization('test', X, 'zscore');
for v = 1:p
  total = 0;
  for i = 1:m
    total = total + X(i, v);
  end
  centre = total / m;
  squares = 0;
  for i = 1:m
    squares = squares + (X(i, v) - centre) * (X(i, v) - centre);
  end
  assert(s.centre(v) == centre && s.scale(v) == sqrt(squares / (m - 1)), sprintf('z-score column %d', v));
end
% Octave's zscore-like arithmetic agrees to rounding.
assert(max(abs(s.centre ./ mean(X) - 1)) < 1e-14 && max(abs(s.scale ./ std(X) - 1)) < 1e-14);
[r, Y] = mexcluster.internal.standardization('test', X, 'range');
assert(isequal(r.centre, min(X)) && isequal(r.scale, max(X) - min(X)));
assert(isequal(min(Y), zeros(1, p)) && isequal(max(Y), ones(1, p)));
[b, Y] = mexcluster.internal.standardization('test', X, 'robust');
assert(isequal(Y, mexcluster.robust_zscores(X)) && isequal(b.scale, mexcluster.robust_scale(X)));
end

function same_as_standardised_beforehand(X)
% Each function with 'Standardize' gives what it gives for the data
% standardised first, bit for bit, and carries the standardisation.
labels = 1 + (mod(1:size(X, 1), 3) > 0)';
for method = {'zscore', 'range', 'robust'}
  [s, Y] = mexcluster.internal.standardization('test', X, method{1});
  calls = {
    @(input, varargin) mexcluster.medoid_clustering(input, 3, varargin{:})
    @(input, varargin) mexcluster.medoid_clustering(input, 2:4, varargin{:})
    @(input, varargin) mexcluster.hierarchical_clustering(input, 'ward', varargin{:})
    @(input, varargin) mexcluster.fuzzy_clustering(input, 2, 'Exponent', 1.2, varargin{:})
    @(input, varargin) mexcluster.silhouette_widths(input, labels, varargin{:})
    @(input, varargin) mexcluster.classical_scaling(input, 2, varargin{:})
    @(input, varargin) mexcluster.sampled_medoid_clustering(input, 3, 'SampleSize', 20, 'Seed', 4, varargin{:})
    @(input, varargin) mexcluster.fuzzy_clustering(input, 2:3, 'Exponent', 1.2, varargin{:})
    @(input, varargin) mexcluster.sampled_medoid_clustering(input, 2:3, 'SampleSize', 20, varargin{:})
  };
  for c = 1:numel(calls)
    with = calls{c}(X, 'Standardize', method{1}, 'Distance', 'manhattan');
    before = calls{c}(Y, 'Distance', 'manhattan');
    assert(isequal(with.standardization, s), sprintf('%s: call %d records another standardisation', method{1}, c));
    assert(strcmp(before.standardization.method, 'none'));
    assert(isequal(unrecorded(with), unrecorded(before)), sprintf('%s: call %d differs from standardising first', ...
                                                                  method{1}, c));
  end
  [ch, recorded] = mexcluster.calinski_harabasz_index(X, labels, 'Standardize', method{1});
  [db, recorded2] = mexcluster.davies_bouldin_index(X, labels, 'standardize', method{1});
  assert(isequal(ch, mexcluster.calinski_harabasz_index(Y, labels)) && isequal(recorded, s));
  assert(isequal(db, mexcluster.davies_bouldin_index(Y, labels)) && isequal(recorded2, s));
  tree = mexcluster.hierarchical_clustering(X, 'average', 'Standardize', method{1});
  [c, coph, recorded] = mexcluster.cophenetic_correlation(tree, X, 'Standardize', method{1});
  [c0, coph0, recorded0] = mexcluster.cophenetic_correlation(tree, Y);
  assert(isequal(c, c0) && isequal(coph, coph0) && isequal(recorded, s) && strcmp(recorded0.method, 'none'));
  [ordered, recorded] = mexcluster.optimal_leaf_order(tree, X, 'Standardize', method{1});
  assert(isequal(ordered, mexcluster.optimal_leaf_order(tree, Y)) && isequal(recorded, s));
  [d, packed, recorded] = mexcluster.pairwise_dissimilarities(X, 'manhattan', 'Standardize', method{1});
  [d0, packed0] = mexcluster.pairwise_dissimilarities(Y, 'manhattan');
  assert(isequal(d, d0) && isequal(packed, packed0) && isequal(recorded, s));
  figure('visible', 'off');
  [~, geometry] = mexcluster.cluster_plot(X, labels, 'Standardize', method{1});
  [~, geometry0] = mexcluster.cluster_plot(Y, labels);
  close(gcf);
  assert(isequal(geometry.coordinates, geometry0.coordinates) && isequal(geometry.standardization, s));
end
% pdist's distances take it too, NaN (a missing value) left out of the
% statistics and giving NaN distances as pdist does.
gappy = X(1:8, :);
gappy(3, 2) = NaN;
[s, Y] = mexcluster.internal.standardization('test', gappy, 'zscore');
[d, recorded] = mexcluster.pairwise_distances(gappy, 'cityblock', 'Standardize', 'zscore');
assert(isequaln(d, mexcluster.pairwise_distances(Y, 'cityblock')) && isequal(recorded, s) && sum(isnan(d)) == 7);
[d, recorded] = mexcluster.pairwise_distances(X, 'Standardize', 'range');
assert(isequal(d, mexcluster.pairwise_distances((X - min(X)) ./ (max(X) - min(X)))) && strcmp(recorded.method, 'range'));
d = mexcluster.pairwise_distances(X, 'minkowski', 3, 'Standardize', true);
assert(isequal(d, mexcluster.pairwise_distances(mexcluster.internal.standardized(X, ...
               mexcluster.internal.standardization('test', X, 'zscore')), 'minkowski', 3)));
expect_error('mexcluster:pairwise_distances:notFinite', @() mexcluster.pairwise_distances([1 Inf; 2 3], 'Standardize', 'zscore'));
% Choosing k on standardised data: method and criterion see the same
% standardised values; the gap's reference sets are drawn for them.
[s, Y] = mexcluster.internal.standardization('test', X, 'zscore');
e = mexcluster.evaluate_cluster_counts(X, 'medoids', 'CalinskiHarabasz', 2:4, 'Standardize', 'zscore');
e0 = mexcluster.evaluate_cluster_counts(Y, 'medoids', 'CalinskiHarabasz', 2:4);
assert(isequal(e.values, e0.values) && isequal(e.clusterings, e0.clusterings) && isequal(e.standardization, s));
g = mexcluster.gap_statistic(X, 1:3, 'ReferenceSets', 4, 'Standardize', true);
g0 = mexcluster.gap_statistic(Y, 1:3, 'ReferenceSets', 4);
assert(isequal(g.gap, g0.gap) && isequal(g.standardization, s));
% What a result records puts new objects on its scale.
r = mexcluster.medoid_clustering(X(1:30, :), 2, 'Standardize', 'zscore');
fresh = X(31:end, :);
expected = (fresh - repmat(r.standardization.centre, size(fresh, 1), 1)) ./ repmat(r.standardization.scale, size(fresh, 1), 1);
assert(isequal(mexcluster.internal.standardized(fresh, r.standardization), expected));
% Assigning objects to a standardised result's medoids puts them on its
% scale first: the clustered objects get their own clusters back, and the
% medoid rows are held as clustered.
for method = {'zscore', 'range', 'robust'}
  r = mexcluster.medoid_clustering(X, 3, 'Standardize', method{1}, 'Distance', 'cityblock');
  a = mexcluster.assign_to_medoids(r, X);
  assert(isequal(a.clustering, r.clustering), method{1});
  assert(isequal(r.medoid_data, mexcluster.internal.standardized(X(r.medoids, :), r.standardization)), method{1});
end
% No standardisation is the identity, also on new data.
plain = mexcluster.medoid_clustering(X, 2);
assert(isequal(mexcluster.internal.standardized(fresh, plain.standardization), fresh));
assert(isequal(plain, mexcluster.medoid_clustering(X, 2, 'Standardize', false)));
assert(isequal(mexcluster.medoid_clustering(X, 2, 'Standardize', 1), mexcluster.medoid_clustering(X, 2, 'STANDARDIZE', "ZScore")));
end

function zero_spread_and_missing_values()
% A constant column is centred and divided by 1: it becomes 0 and leaves
% the distances of the other columns as they are; so is a column of one
% object. NaN values are left out of the statistics and stay NaN.
X = [1 7 0; 2 7 5; 4 7 9; 8 7 1];
for method = {'zscore', 'range', 'robust'}
  [s, Y] = mexcluster.internal.standardization('test', X, method{1});
  assert(isequal(s.zero_spread, [false true false]) && s.scale(2) == 1 && s.centre(2) == 7 && all(Y(:, 2) == 0));
  assert(isequal(mexcluster.pairwise_dissimilarities(X, 'Standardize', method{1}), ...
                 mexcluster.pairwise_dissimilarities(Y(:, [1 3]))));
  one = mexcluster.internal.standardization('test', [3 -2], method{1});
  assert(isequal(one.centre, [3 -2]) && isequal(one.scale, [1 1]) && all(one.zero_spread));
  gappy = [X(:, [1 3]); NaN NaN];
  [g, Z] = mexcluster.internal.standardization('test', [gappy, NaN(5, 1)], method{1});
  full = mexcluster.internal.standardization('test', X(:, [1 3]), method{1});
  assert(isequal(g.centre, [full.centre 0]) && isequal(g.scale, [full.scale 1]) && g.zero_spread(3));
  assert(all(isnan(Z(5, :))) && all(isnan(Z(:, 3))) && ~any(isnan(Z(1:4, 1))));
end
% A robust scale of 0 for a column that is not constant: no robust
% z-scores, refused, while z-scores exist.
lumpy = [0; 0; 0; 0; 1; 2];
expect_error('mexcluster:medoid_clustering:zeroScale', @() mexcluster.medoid_clustering(lumpy, 2, 'Standardize', 'robust'));
r = mexcluster.medoid_clustering(lumpy, 2, 'Standardize', 'zscore');
assert(~r.standardization.zero_spread);
end

function ends_of_the_range()
% Values so large that their sums overflow give the statistics of the
% values times a power of two, multiplied back; spreads truly beyond the
% double range are refused.
X = [1 2; 3 5; 4 4; 10 1];
base = mexcluster.internal.standardization('test', X, 'zscore');
Z = mexcluster.internal.standardized(X, base);
for k = [-1000 -700 700 1000]
  [s, Y] = mexcluster.internal.standardization('test', X * 2^k, 'zscore');
  assert(isequal(s.centre, base.centre * 2^k) && isequal(s.scale, base.scale * 2^k) && isequal(Y, Z), ...
         sprintf('2^%d', k));
end
expect_error('mexcluster:medoid_clustering:overflow', ...
             @() mexcluster.medoid_clustering([-realmax; realmax; 0], 2, 'Standardize', 'range'));
expect_error('mexcluster:medoid_clustering:overflow', ...
             @() mexcluster.medoid_clustering([-realmax; realmax; realmax; -realmax], 2, 'Standardize', 'zscore'));
% The deviation of [-realmax; realmax; 0] is realmax itself.
r = mexcluster.medoid_clustering([-realmax; realmax; 0], 2, 'Standardize', 'zscore');
assert(r.standardization.scale == realmax && r.standardization.centre == 0);
% A centred difference beyond the double range is formed from halves.
s = struct('method', 'zscore', 'centre', -realmax, 'scale', 4, 'zero_spread', false);
assert(mexcluster.internal.standardized(realmax, s) == realmax / 2);
end

function refusals(X)
d = mexcluster.pairwise_dissimilarities(X);
bad = {'abc', 2, -1, NaN, {'zscore'}, @sin, [true true]};
for b = 1:numel(bad)
  expect_error('mexcluster:medoid_clustering:badStandardize', @() mexcluster.medoid_clustering(X, 2, 'Standardize', bad{b}));
end
expect_error('mexcluster:pairwise_dissimilarities:badStandardize', ...
             @() mexcluster.pairwise_dissimilarities(X, 'Standardize', 'mad'));
expect_error('mexcluster:sampled_medoid_clustering:badStandardize', ...
             @() mexcluster.sampled_medoid_clustering(X, 2, 'Standardize', 'mad'));
labels = [1 1 1 1 1 2 2 2 2 2];
expect_error('mexcluster:calinski_harabasz_index:badStandardize', ...
             @() mexcluster.calinski_harabasz_index(X, labels, 'Standardize', 'mad'));
expect_error('mexcluster:davies_bouldin_index:zeroScale', ...
             @() mexcluster.davies_bouldin_index([X(:, 1), [0 0 0 0 0 0 0 1 2 3]'], labels, 'Standardize', 'robust'));
expect_error('mexcluster:davies_bouldin_index:badOption', @() mexcluster.davies_bouldin_index(X, labels, 'Standardize'));
% Dissimilarities have no columns; Gower's coefficient scales by the range.
expect_error('mexcluster:medoid_clustering:badOption', @() mexcluster.medoid_clustering('Dissimilarities', d, 2, 'Standardize', true));
expect_error('mexcluster:hierarchical_clustering:badOption', @() mexcluster.hierarchical_clustering(d, 'Standardize', 'range'));
expect_error('mexcluster:medoid_clustering:badOption', ...
             @() mexcluster.medoid_clustering(X, 2, 'Types', 'numeric', 'Standardize', 'zscore'));
expect_error('mexcluster:sampled_medoid_clustering:badOption', ...
             @() mexcluster.sampled_medoid_clustering(X, 2, 'Types', 'numeric', 'Standardize', 'zscore'));
% Without standardising, those inputs still go.
r = mexcluster.medoid_clustering('Dissimilarities', d, 2, 'Standardize', 'none');
assert(strcmp(r.standardization.method, 'none'));
end

function r = unrecorded(r)
% R without its record of the standardisation (and its candidates').
r = rmfield(r, 'standardization');
if isfield(r, 'candidates')
  r.candidates = rmfield(r.candidates, 'standardization');
end
end

function a = adjusted_rand(x, y)
% Hubert and Arabie's adjusted Rand index from the contingency table.
[~, ~, x] = unique(x(:));
[~, ~, y] = unique(y(:));
T = accumarray([x y], 1);
pairs = @(v) sum(v(:) .* (v(:) - 1) / 2);
index = pairs(T);
rows = pairs(sum(T, 2));
columns = pairs(sum(T, 1));
expected = rows * columns / pairs(numel(x));
a = (index - expected) / ((rows + columns) / 2 - expected);
end
