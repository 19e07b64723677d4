function test_numeric_range()
% No wrong numbers at the edges of the double range: data multiplied by a
% power of two give the distances, trees and clusterings of the data
% multiplied by it, bit for bit, far beyond where the direct computation
% would overflow or underflow; what truly overflows is refused, naming it;
% data without variables, empty data and int64 values that a double cannot
% hold are refused.

% SPDX-License-Identifier: BSD-3-Clause

X = iris_measurements();
rand('seed', 6);
ties = floor(4 * rand(30, 3));
% Scaling is exact: the distances of 2^k * X are those of X times 2^k, bit
% for bit, for exponents where the direct computation would overflow
% (squares beyond 2^1024) or fall below the normal range.
for data = {X, ties}
  for distance = {'euclidean', 'manhattan'}
    d = mexcluster.pairwise_dissimilarities(data{1}, distance{1});
    for k = [-1000 -700 -565 -300 300 520 700 1000]
      [scaled, packed] = mexcluster.pairwise_dissimilarities(data{1} * 2^k, distance{1});
      assert(isequal(scaled, d * 2^k) && isequal(packed(2:end), scaled(mexcluster.internal.packed_from_pdist_index(size(data{1}, 1)))'), ...
             sprintf('%s, 2^%d', distance{1}, k));
    end
  end
end
assert(abs(mexcluster.pairwise_dissimilarities(1e300 * [0 0; 1 1]) / (sqrt(2) * 1e300) - 1) < 4 * eps);
assert(abs(mexcluster.pairwise_dissimilarities(1e-170 * [0 0; 1 1]) / (sqrt(2) * 1e-170) - 1) < 4 * eps);
% The clustering functions over such data: the same medoids, memberships,
% merges and heights (scaled back), and no NaN height for Ward.
r = mexcluster.medoid_clustering(X, 3);
big = mexcluster.medoid_clustering(2^660 * X, 3);
assert(isequal(big.medoids, r.medoids) && big.objective_swap == r.objective_swap * 2^660);
big = mexcluster.medoid_clustering(1e200 * X, 3);
assert(isequal(big.medoids, r.medoids));
f = mexcluster.fuzzy_clustering(X, 3);
small = mexcluster.fuzzy_clustering(2^-565 * X, 3);
assert(isequal(small.membership, f.membership));
small = mexcluster.fuzzy_clustering(1e-170 * X, 2);
f = mexcluster.fuzzy_clustering(X, 2);
assert(isequal(small.clustering, f.clustering));
for method = {'ward', 'average', 'single', 'divisive'}
  t = mexcluster.hierarchical_clustering(X, method{1}, 'Distance', 'manhattan');
  for k = [-1000 1000]
    s = mexcluster.hierarchical_clustering(2^k * X, method{1}, 'Distance', 'manhattan');
    assert(isequal(s.height, t.height * 2^k) && isequal(s.merge, t.merge) && isequal(s.banner, t.banner * 2^k) && ...
           s.coefficient == t.coefficient, sprintf('%s, 2^%d', method{1}, k));
  end
end
t = mexcluster.hierarchical_clustering(1e300 * X, 'ward', 'Distance', 'manhattan');
assert(all(isfinite(t.height)) && all(t.height >= 0) && max(t.height) > 1e300);
D = mexcluster.pairwise_dissimilarities(ties);
t = mexcluster.hierarchical_clustering('Dissimilarities', D, 'ward');
s = mexcluster.hierarchical_clustering('Dissimilarities', D * 2^1000, 'ward');
assert(isequal(s.height, t.height * 2^1000) && isequal(s.order, t.order));
% Sampled medoids of scaled data: every dissimilarity of the result scaled.
plain = mexcluster.sampled_medoid_clustering(X, 3, 'SampleSize', 40, 'Samples', 3);
for k = [-1000 700]
  s = mexcluster.sampled_medoid_clustering(X * 2^k, 3, 'SampleSize', 40, 'Samples', 3);
  assert(isequal(s.medoids, plain.medoids) && isequal(s.clustering, plain.clustering) && isequal(s.silhouette, plain.silhouette));
  assert(isequal(s.objective, plain.objective * 2^k) && isequal(s.sample_objectives, plain.sample_objectives * 2^k));
  assert(isequal(s.dissimilarity_to_medoid, plain.dissimilarity_to_medoid * 2^k) && ...
         isequal(s.sample_cluster_table.separation, plain.sample_cluster_table.separation * 2^k) && ...
         isequal(s.raw.nearestmedoid.summary, plain.raw.nearestmedoid.summary .* [1 2^k 2^k]) && ...
         isequal(s.raw.medoidpart.clusterInfo, plain.raw.medoidpart.clusterInfo .* [1 2^k 2^k 2^k 2^k]));
end
s = mexcluster.sampled_medoid_clustering(1e200 * X, 3, 'SampleSize', 40);
assert(all(isfinite(s.dissimilarity_to_medoid)) && s.objective > 1e199 && s.objective < 1e201);

% Dissimilarities near the top of the double range, whose sums overflow
% in the modules: medoids, silhouettes and memberships of the scaled-down
% ones, dissimilarity results scaled back, bit for bit.
D = mexcluster.pairwise_dissimilarities(ties(1:12, :));
D = D / max(D);
r = mexcluster.medoid_clustering('Dissimilarities', D * 2^-1000, 3);
big = mexcluster.medoid_clustering('Dissimilarities', D * 2^1023, 3);
assert(isequal(big.silhouette, r.silhouette) && isequal(big.medoids, r.medoids) && isequal(big.isolation, r.isolation));
assert(isequal(big.objective_swap, (r.objective_swap * 2^1000) * 2^1023) && isequal(big.raw.meanToMedoid, (r.raw.meanToMedoid * 2^1000) * 2^1023));
for field = {'max_dissimilarity', 'mean_dissimilarity', 'diameter', 'separation'}
  assert(isequal(big.cluster_table.(field{1}), (r.cluster_table.(field{1}) * 2^1000) * 2^1023), field{1});
end
big = mexcluster.medoid_clustering('Dissimilarities', D * 2^1023, 1);
r = mexcluster.medoid_clustering('Dissimilarities', D, 1);
assert(big.objective_swap == r.objective_swap * 2^1023);
f = mexcluster.fuzzy_clustering('Dissimilarities', D, 2);
big = mexcluster.fuzzy_clustering('Dissimilarities', D * 2^1023, 2);
assert(isequal(big.membership, f.membership) && big.objective == f.objective * 2^1023 && isequal(big.silhouette, f.silhouette));

% What truly overflows is refused, with the pair.
expect_error('mexcluster:pairwise_dissimilarities:overflow', @() mexcluster.pairwise_dissimilarities(realmax * [0 0; 1 1]));
expect_error('mexcluster:medoid_clustering:overflow', @() mexcluster.medoid_clustering(realmax * [0; 1; -1], 2));
named = false;
try
  mexcluster.pairwise_dissimilarities([0 0; 1 1; realmax realmax]);
catch err
  named = ~isempty(strfind(err.message, 'objects 1 and 3'));
end
assert(named);

% Gower's range beyond the double range: the quotients all the same.
assert(isequal(mexcluster.mixed_dissimilarities([-realmax; realmax; 0], 'numeric'), [1 0.5 0.5]));
prep = mexcluster.prepare_mixed_variables([-realmax 1; realmax 2; 0 NaN], 'numeric');
assert(isinf(prep.range(1)) && isequal(prep.data(:, 1), [-0.5; 0.5; 0]) && prep.range(2) == 1);
assert(isequal(mexcluster.mixed_dissimilarities([1; 3; 2], 'numeric'), [1 0.5 0.5]));

% No distance without variables; empty data refused by every function.
expect_error('mexcluster:pairwise_dissimilarities:noVariables', @() mexcluster.pairwise_dissimilarities(zeros(3, 0)));
assert(isequal(size(mexcluster.pairwise_dissimilarities(zeros(1, 0))), [1 0]));
for data = {zeros(0, 0), zeros(0, 3), false(0, 2)}
  expect_error('mexcluster:monothetic_clustering:badData', @() mexcluster.monothetic_clustering(data{1}));
  expect_error('mexcluster:medoid_clustering:badData', @() mexcluster.medoid_clustering(data{1}, 1));
end

% int64 and uint64 beyond 2^53: refused, as a double cannot hold them all
% (2^53 + 1 would become 2^53, and the distance below 0); up to 2^53 exact.
x = [int64(2)^53 + 1, 0; int64(2)^53, 0];
expect_error('mexcluster:pairwise_dissimilarities:inexactConversion', @() mexcluster.pairwise_dissimilarities(x));
expect_error('mexcluster:medoid_clustering:inexactConversion', @() mexcluster.medoid_clustering(x, 1));
expect_error('mexcluster:mixed_dissimilarities:inexactConversion', @() mexcluster.mixed_dissimilarities(-x, 'numeric'));
expect_error('mexcluster:medcouple:inexactConversion', @() mexcluster.medcouple(uint64([1 2 2^60])));
expect_error('mexcluster:hierarchical_clustering:inexactConversion', ...
             @() mexcluster.hierarchical_clustering('Dissimilarities', uint64([1 2 2^60])));
assert(mexcluster.pairwise_dissimilarities(int64([2^53 0; -2^53 0])) == 2^54);
assert(mexcluster.pairwise_dissimilarities(uint64([2^53 0; 1 0])) == 2^53 - 1);
end
