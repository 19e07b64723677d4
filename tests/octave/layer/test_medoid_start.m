function test_medoid_start()
% 'Start' of medoid_clustering: BUILD's medoids (found here from the
% method's definition) as the start give the default result bit for bit,
% a poor start is improved by SWAP to the best medoids, other classes of
% the same numbers give the same result, and every refusal.

% SPDX-License-Identifier: BSD-3-Clause

X = iris_measurements();
D = mexcluster.convert_dissimilarities(mexcluster.pairwise_dissimilarities(X), 'pdist', 'square');
for k = [1 3 5]
  built = build_medoids(D, k);
  plain = mexcluster.medoid_clustering(X, k);
  started = mexcluster.medoid_clustering(X, k, 'Start', built(end:-1:1));
  assert(isequal(started.start, built(end:-1:1)'));
  assert(isequaln(rmfield(started, 'start'), rmfield(plain, 'start')), sprintf('k = %d', k));
  assert(strcmp(plain.start, 'build'));
end

% Objects at 0, 1, 2, 10, 11, 12: from {1, 2} SWAP reaches {2, 5}.
points = [0 1 2 10 11 12]';
r = mexcluster.medoid_clustering(points, 2, 'Start', [1 2]);
assert(isequal(r.medoids, [2; 5]) && isequal(r.clustering, [1 1 1 2 2 2]'));
assert(r.objective_build == 31 / 6 && r.objective_swap == 4 / 6);
for v = {int8([1 2]), single([1; 2]), sparse([1 2]), uint16([2 1])}
  s = mexcluster.medoid_clustering(points, 2, 'Start', v{1});
  assert(isequal(s.medoids, [2; 5]));
end
assert(isequal(mexcluster.medoid_clustering(points, 2, 'start', 'BUILD'), mexcluster.medoid_clustering(points, 2)));
% K = 1: SWAP runs from the start too, to the first object of the
% smallest sum (objects 3 and 4 tie at 30).
r = mexcluster.medoid_clustering(points, 1, 'Start', 6);
assert(r.medoids == 3 && r.objective_build == 36 / 6 && r.objective_swap == 30 / 6);

id = 'mexcluster:medoid_clustering:';
cases = {
  {'badStart', {points, 2, 'Start', [1 1]}}
  {'badStart', {points, 2, 'Start', [1 2 3]}}
  {'badStart', {points, 2, 'Start', [0 2]}}
  {'badStart', {points, 2, 'Start', [1 7]}}
  {'badStart', {points, 2, 'Start', [1.5 2]}}
  {'badStart', {points, 2, 'Start', [NaN 2]}}
  {'badStart', {points, 2, 'Start', [1 2; 3 4]}}
  {'badStart', {points, 2, 'Start', 'plus'}}
  {'badStart', {points, 2, 'Start', [true false]}}
  {'badStart', {points, 2, 'Start', {1, 2}}}
  {'badStart', {points, 2, 'Start', []}}
  {'badStart', {points, 2:3, 'Start', [1 2]}}
  {'badOption', {points, 2, 'Start'}}
};
for c = 1:numel(cases)
  args = cases{c}{2};
  expect_error([id cases{c}{1}], @() mexcluster.medoid_clustering(args{:}));
end
end

function medoids = build_medoids(D, k)
% BUILD as the method defines it: each pick the non-medoid whose gain, the
% sum over the objects in ascending order of the positive differences
% between their nearest-medoid distance and their distance to it, is the
% largest, the last one on ties; nearest distances start above every
% dissimilarity.
n = size(D, 1);
nearest = repmat(1.1 * max(D(:)) + 1, 1, n);
medoids = zeros(1, 0);
for count = 1:k
  best = 0;
  pick = 0;
  for j = 1:n
    if any(medoids == j)
      continue;
    end
    gain = 0;
    for i = 1:n
      t = nearest(i) - D(j, i);
      if t > 0
        gain = gain + t;
      end
    end
    if best <= gain
      best = gain;
      pick = j;
    end
  end
  medoids(end + 1) = pick; %#ok<AGROW>
  nearest = min(nearest, D(pick, :));
end
end
