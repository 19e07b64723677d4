function test_sampled_medoid_clustering()
% Medoid clustering from samples: a sample of all objects gives exactly the
% full medoid clustering; every object's medoid and dissimilarity are
% mixdiss's, bit for bit, under the tie rule; the generator's first values
% against an independent computation, seeds reproducing; and every refusal.

% SPDX-License-Identifier: BSD-3-Clause

X = iris_measurements();
f = @mexcluster.sampled_medoid_clustering;

% All objects as the one sample: the full method's result. Iris, integer
% data full of ties (Manhattan), and mixed data with missing values; K = 1
% and K = n too.
rand('state', 3);
ties = floor(3 * rand(40, 3));
mixed = [floor(3 * rand(30, 1)), rand(30, 1) > 0.5, round(10 * rand(30, 1)) / 10];
% Missing values in the binary and numeric columns; the nominal one, never
% missing, keeps every pair comparable.
missing = [false(30, 1), rand(30, 2) < 0.15];
mixed(missing) = NaN;
types = {'nominal', 'asymmetric', 'numeric'};
cases = {
  X,      3,  {}
  X,      1,  {}
  ties,   4,  {'Distance', 'manhattan'}
  ties,   40, {}
  mixed,  3,  {'Types', types}
};
for c = 1:rows(cases)
  [data, k, opts] = cases{c, :};
  n = rows(data);
  full = mexcluster.medoid_clustering(data, k, opts{:});
  r = f(data, k, 'SampleSize', n, 'Samples', 4, opts{:});
  what = sprintf('case %d', c);
  assert(isequal(r.samples, 1:n) && r.best_sample == 1, what);
  assert(isequal(r.clustering, full.clustering) && isequal(r.medoids, full.medoids), what);
  assert(isequaln(r.silhouette, full.silhouette) && isequaln(r.neighbor, full.neighbor), what);
  assert(isequaln(r.average_silhouette, full.average_silhouette), what);
  assert(isequaln(r.cluster_average_silhouette, full.cluster_average_silhouette), what);
  assert(isequal(r.cluster_table.size, full.cluster_table.size), what);
  assert(isequal(r.cluster_table.max_dissimilarity, full.cluster_table.max_dissimilarity), what);
  % The means over all objects are exactly rounded sums (nearestmedoid),
  % the full method's sums in object order (medoidpart): equal up to
  % rounding.
  means = full.cluster_table.mean_dissimilarity;
  assert(all(abs(r.cluster_table.mean_dissimilarity - means) <= n * eps(means)), what);
  assert(isequaln(r.sample_cluster_table, full.cluster_table) && isequal(r.sample_isolation, full.isolation), what);
  assert(r.sample_objective_swap == full.objective_swap, what);
end

% Sampled: every object's dissimilarity is mixdiss's to the medoid of its
% cluster, the smallest to any medoid, ties to the lowest-numbered medoid;
% the cluster table and the objective are exactly rounded sums.
rand('state', 5);
big = [floor(4 * rand(400, 2)), rand(400, 1) > 0.7, floor(5 * rand(400, 1)) / 4];
big([false(400, 1), rand(400, 3) < 0.05]) = NaN;
bigTypes = {'numeric', 'nominal', 'asymmetric', 'numeric'};
prep = mexcluster.prepare_mixed_variables(big, bigTypes);
plain = floor(5 * rand(400, 3));
checks = {
  big,   5, {'Types', bigTypes},        prep.data, {prep.missing_code, prep.missing_flag, prep.variable_type}, 1
  plain, 6, {'Distance', 'manhattan'},  plain,     {zeros(1, 3), ones(1, 3), 4 * ones(1, 3)},                 2
  plain, 6, {},                         plain,     {zeros(1, 3), ones(1, 3), 4 * ones(1, 3)},                 1
};
for c = 1:rows(checks)
  [data, k, opts, coded, codes, metric] = checks{c, :};
  n = rows(data);
  r = f(data, k, 'SampleSize', 40, 'Samples', 3, 'Seed', 11, opts{:});
  pairs = mixdiss(n, columns(coded), coded, codes{:}, metric);
  d = @(i, j) pairs((max(i, j) - 1) * (max(i, j) - 2) / 2 + min(i, j));
  ascending = sort(r.medoids);
  for j = 1:n
    near = r.medoids(r.clustering(j));
    if any(r.medoids == j)
      assert(near == j, 'a medoid belongs to itself');
      want = 0;
    else
      all_d = arrayfun(@(m) d(j, m), ascending);
      want = min(all_d);
      assert(near == ascending(find(all_d == want, 1)), sprintf('check %d object %d: medoid %d', c, j, near));
      assert(isequal(typecast(d(j, near), 'uint64'), typecast(want, 'uint64')));
    end
    assert(isequal(typecast(r.dissimilarity_to_medoid(j), 'uint64'), typecast(want, 'uint64')), ...
           sprintf('check %d object %d', c, j));
  end
  assert(r.objective == rational_sum(r.dissimilarity_to_medoid) / n);
  assert(r.objective == r.sample_objectives(r.best_sample));
  assert(r.best_sample == find(r.sample_objectives == min(r.sample_objectives), 1));
  [~, firsts] = unique(r.clustering, 'first');
  assert(issorted(firsts), 'clusters numbered by their lowest-numbered object');
  for l = 1:k
    members = find(r.clustering == l);
    sum_l = rational_sum(r.dissimilarity_to_medoid(members));
    assert(r.cluster_table.size(l) == numel(members) && r.cluster_table.mean_dissimilarity(l) == sum_l / numel(members));
    assert(r.cluster_table.max_dissimilarity(l) == max(r.dissimilarity_to_medoid(members)));
  end
  % The best sample's clusters are its objects' clusters among all objects.
  assert(isequal(r.samples(r.best_sample, :)', r.silhouette_objects));
  assert(isequal(r.sample_clustering, r.clustering(r.silhouette_objects)));
  assert(all(ismember(r.neighbor, 1:k)) && all(r.neighbor ~= r.sample_clustering));
end

% The generator: splitmix64's first outputs (top 53 bits), worked out with
% Python's integers, and the samples that the shuffle rule gives.
assert(isequal(mexcluster.internal.random_integers(0, 1, 3), [7956156453446585; 3886858653415212; 238094247788840]));
assert(isequal(mexcluster.internal.random_integers(12345678901234, 1, 2), [5584241752014625; 1127285708153272]));
three = mexcluster.internal.random_integers(0, 1, 3);
assert(isequal(mexcluster.internal.random_integers(0, 2, 2), three(2:3)));
assert(isequal(mexcluster.internal.sample_objects(42, 1000, 8, 1), [153 255 440 472 662 822 926 966]));
assert(isequal(mexcluster.internal.sample_objects(42, 1000, 8, 2), [90 110 172 221 376 381 720 772]));
assert(isequal(mexcluster.internal.sample_objects(2^53 - 1, 10, 10, 1), 1:10));
% Seeds reproduce, and the result's samples are the rule's.
a = f(plain, 4, 'Seed', 99, 'SampleSize', 30);
assert(isequal(a, f(plain, 4, 'Seed', 99, 'SampleSize', 30)));
assert(~isequal(a.samples, f(plain, 4, 'Seed', 98, 'SampleSize', 30).samples));
for b = 1:5
  assert(isequal(a.samples(b, :), mexcluster.internal.sample_objects(99, 400, 30, b)));
end
assert(a.seed == 99 && a.sample_size == 30 && isequal(size(a.samples), [5 30]));
% Defaults grow with K and stop at n.
whole = f(plain, 30);
assert(f(plain, 2).sample_size == 120 && whole.sample_size == 400 && rows(whole.samples) == 1);

% Refusals.
id = @(reason) ['mexcluster:sampled_medoid_clustering:' reason];
expect_error(id('kExceedsSampleSize'), @() f(plain, 31, 'SampleSize', 30));
expect_error(id('kExceedsSampleSize'), @() f(X(1:3, :), 4));
expect_error(id('sampleSizeExceedsObjects'), @() f(plain, 2, 'SampleSize', 401));
expect_error(id('badSampleSize'), @() f(plain, 2, 'SampleSize', 2.5));
expect_error(id('badSamples'), @() f(plain, 2, 'Samples', 0));
expect_error(id('badSeed'), @() f(plain, 2, 'Seed', -1));
expect_error(id('badSeed'), @() f(plain, 2, 'Seed', 2^53));
expect_error(id('badK'), @() f(plain, 0));
expect_error(id('badK'), @() f(plain, [2 0]));
expect_error(id('badK'), @() f(plain));
expect_error(id('badOption'), @() f(plain, 2, 'Sample', 3));
expect_error(id('badOption'), @() f(plain, 2, 'Seed'));
expect_error(id('badOption'), @() f(mixed, 2, 'Types', types, 'Distance', 'manhattan'));
expect_error(id('badDistance'), @() f(plain, 2, 'Distance', 'nosuch'));
expect_error(id('notFinite'), @() f([plain; 0 0 0], 2, 'Distance', 'cosine', 'SampleSize', 401));
expect_error(id('negative'), @() f(plain, 2, 'Distance', @(a, B) -sum(abs(B - a), 2)));
expect_error(id('badData'), @() f({1, 2}, 2));
expect_error(id('badData'), @() f(zeros(0, 3), 1));
expect_error(id('notFinite'), @() f([plain; NaN 1 1], 2));
expect_error(id('overflow'), @() f([realmax 0; -realmax 0; 0.9 * realmax 0], 1, 'SampleSize', 3));
expect_error(id('emptyRow'), @() f([mixed; NaN NaN NaN], 2, 'Types', types));
expect_error(id('badTypes'), @() f(mixed, 2, 'Types', {'numeric'}));
expect_error(id('notBinary'), @() f([2 1 1; 0 1 2], 1, 'Types', {'asymmetric', 'numeric', 'numeric'}));
% Objects with no variable in common: within a sample, and with every
% medoid of a sample (seed 0 draws objects 1 and 2, and object 3 shares
% no variable with either).
apart = [1 NaN; 2 NaN; NaN 5; NaN 6];
expect_error(id('noCommonVariable'), @() f(apart, 2, 'Types', 'numeric', 'SampleSize', 4));
expect_error(id('noCommonVariable'), @() f(apart, 1, 'Types', 'numeric', 'SampleSize', 2, 'Samples', 1));

every_distance(X(1:2:end, :));
end

function every_distance(X)
% Under every distance (the standardised ones with the variances and
% covariance of all objects): a sample of all objects gives the full
% method's medoids and clusters, and sampled runs give every object
% pairwise_distances' bits to its medoid, the nearest by the lower object
% number on ties, with exactly rounded means.
f = @mexcluster.sampled_medoid_clustering;
same = @(a, b) isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64'));
n = rows(X);
distances = {'euclidean', 'squaredeuclidean', 'seuclidean', {'seuclidean', [0.5 0.25 2 1]}, 'cityblock', ...
         'minkowski', {'minkowski', 3}, 'chebychev', 'cosine', 'correlation', 'spearman', 'mahalanobis', ...
         'hamming', 'jaccard', @(a, B) sum(abs(B - a), 2)};
for s = 1:numel(distances)
  distance = distances{s};
  what = sprintf('distance %d', s);
  full = mexcluster.medoid_clustering(X, 3, 'Distance', distance);
  r = f(X, 3, 'SampleSize', n, 'Distance', distance);
  assert(isequal(r.medoids, full.medoids) && isequal(r.clustering, full.clustering), what);
  r = f(X, 3, 'SampleSize', 20, 'Samples', 3, 'Seed', 4, 'Distance', distance, 'Standardize', 'zscore');
  D = mexcluster.convert_dissimilarities(mexcluster.pairwise_distances(X, distance, 'Standardize', 'zscore'), ...
                                         'pdist', 'square');
  ascending = sort(r.medoids);
  for j = setdiff(1:n, r.medoids)
    to = D(j, ascending);
    first = find(to == min(to), 1);
    assert(r.medoids(r.clustering(j)) == ascending(first), sprintf('%s object %d', what, j));
    assert(same(r.dissimilarity_to_medoid(j), to(first)), sprintf('%s object %d', what, j));
  end
  assert(all(r.dissimilarity_to_medoid(r.medoids) == 0), what);
  assert(same(r.objective, rational_sum(r.dissimilarity_to_medoid) / n), what);
end
end
