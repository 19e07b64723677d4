function test_pairwise_distances()
% Every distance name of MATLAB's and scipy's pdist, with its parameters,
% in pairwise_distances and in the 'Distance' option of the clustering
% functions; function handles called as pdist calls them; the refusals.
% Octave's statistics package (pdist) checks the names' meanings.

% SPDX-License-Identifier: BSD-3-Clause

X = [1 0 2; 3 4 0; 6 8 1; 1 7 7; 2 3 2; 0 5 3];
% Each name is its pairdist metric; the aliases give the same bits.
names = {'euclidean', 1; 'squaredeuclidean', 2; 'sqeuclidean', 2; 'seuclidean', 3; 'cityblock', 4; ...
         'manhattan', 4; 'minkowski', 5; 'chebychev', 6; 'chebyshev', 6; 'cosine', 7; 'correlation', 8; ...
         'spearman', 9; 'mahalanobis', 10; 'hamming', 11; 'jaccard', 12};
for r = 1:size(names, 1)
  [name, code] = names{r, :};
  assert(isequal(mexcluster.pairwise_distances(X, upper(name)), pairdist(X, code)), name);
end
assert(isequal(mexcluster.pairwise_distances(X), pairdist(X, 1)));
assert(isequal(mexcluster.pairwise_distances(X, 'minkowski', 3), pairdist(X, 5, 3)));
assert(isequal(mexcluster.pairwise_distances(X, 'seuclidean', [1 2 3]), pairdist(X, 3, [1 2 3])));
C = [2 1 0; 1 2 0; 0 0 1];
assert(isequal(mexcluster.pairwise_distances(X, 'mahalanobis', C), pairdist(X, 10, C)));

% The meanings MATLAB gives these names, as Octave's statistics package
% implements them (another order of operations: 1e-12 relative).
warning('off', 'Octave:shadowed-function');
pkg load statistics
for r = 1:size(names, 1)
  name = names{r, 1};
  if any(strcmp(name, {'sqeuclidean', 'manhattan', 'chebyshev'}))
    continue;
  end
  theirs = pdist(X, name);
  ours = mexcluster.pairwise_distances(X, name);
  assert(max(abs(ours - theirs)) <= 1e-12 * max(abs(theirs)), ['statistics pdist: ' name]);
end
assert(max(abs(mexcluster.pairwise_distances(X, 'minkowski', 3) - pdist(X, 'minkowski', 3))) < 1e-12);

% A function handle: row i against the rows after it, a column back.
record_call('reset');
d = mexcluster.pairwise_distances(X(1:4, :), @record_call);
assert(isequal(d, pairdist(X(1:4, :), 4)), 'handle: city block');
calls = record_call('get');
assert(numel(calls) == 3 && isequal(calls{1}{1}, X(1, :)) && isequal(calls{1}{2}, X(2:4, :)) && ...
       isequal(calls{3}{1}, X(3, :)) && isequal(calls{3}{2}, X(4, :)), 'handle calls');
g = @(xi, xj) sum(abs(xj - xi), 2);
assert(isequal(mexcluster.pairwise_distances(X, g), pairdist(X, 4)));
assert(isequal(size(mexcluster.pairwise_distances(X(1, :), g)), [1 0]));

% 'Distance' of the clustering functions: the same as passing those
% distances as dissimilarities.
for distance = {'cosine', {'minkowski', 3}, g, "chebyshev", {'mahalanobis', C}}
  d = mexcluster.pairwise_distances(X, distance{1});
  if iscell(distance{1})
    d = mexcluster.pairwise_distances(X, distance{1}{:});
  end
  viaData = mexcluster.medoid_clustering(X, 2, 'Distance', distance{1});
  viaD = mexcluster.medoid_clustering('Dissimilarities', d, 2);
  assert(isequal(viaData.clustering, viaD.clustering) && viaData.objective_swap == viaD.objective_swap);
  t = mexcluster.hierarchical_clustering(X, 'Distance', distance{1});
  u = mexcluster.hierarchical_clustering(d);
  assert(isequal(t.merge, u.merge) && isequal(t.height, u.height));
end

% Refusals: of the names, the parameters, the handle, undefined distances.
expect_error('mexcluster:pairwise_distances:badDistance', @() mexcluster.pairwise_distances(X, 'euclid'));
expect_error('mexcluster:pairwise_distances:badDistance', @() mexcluster.pairwise_distances(X, 3));
expect_error('mexcluster:pairwise_distances:badData', @() mexcluster.pairwise_distances({1}, 'cosine'));
expect_error('mexcluster:pairwise_distances:badParameter', @() mexcluster.pairwise_distances(X, 'cosine', 2));
expect_error('mexcluster:pairwise_distances:badParameter', @() mexcluster.pairwise_distances(X, 'minkowski', 0));
expect_error('mexcluster:pairwise_distances:badParameter', @() mexcluster.pairwise_distances(X, 'minkowski', 'a'));
expect_error('mexcluster:pairwise_distances:badParameter', @() mexcluster.pairwise_distances(X, 'seuclidean', [1 2]));
expect_error('mexcluster:pairwise_distances:badParameter', @() mexcluster.pairwise_distances(X, 'mahalanobis', eye(2)));
expect_error('mexcluster:pairwise_distances:badCovariance', @() mexcluster.pairwise_distances(X, 'mahalanobis', -C));
expect_error('mexcluster:pairwise_distances:badCovariance', @() mexcluster.pairwise_distances([X(:, 1:2) ones(6, 1)], 'mahalanobis'));
expect_error('mexcluster:pairwise_distances:badDistanceFunction', @() mexcluster.pairwise_distances(X, @(a, b) 1));
expect_error('mexcluster:pairwise_distances:badDistanceFunction', @() mexcluster.pairwise_distances(X, @(a, b) error('no')));
expect_error('mexcluster:pairwise_distances:badDistanceFunction', @() mexcluster.pairwise_distances(X, @(a, b) {b}));
expect_error('mexcluster:medoid_clustering:badDistance', @() mexcluster.medoid_clustering(X, 2, 'Distance', 'foo'));
expect_error('mexcluster:medoid_clustering:badParameter', ...
             @() mexcluster.medoid_clustering(X, 2, 'Distance', {'cosine', 1}));
expect_error('mexcluster:medoid_clustering:badCovariance', ...
             @() mexcluster.medoid_clustering(X, 2, 'Distance', {'mahalanobis', -C}));
expect_error('mexcluster:fuzzy_clustering:notFinite', @() mexcluster.fuzzy_clustering([X; 0 0 0], 2, 'Distance', 'cosine'));
expect_error('mexcluster:medoid_clustering:negative', ...
             @() mexcluster.medoid_clustering(X, 2, 'Distance', @(a, b) -sum(b, 2)));
% The sampled method takes every distance, and refuses what the others do.
expect_error('mexcluster:sampled_medoid_clustering:badDistance', ...
             @() mexcluster.sampled_medoid_clustering(X, 2, 'Distance', 'foo'));
expect_error('mexcluster:sampled_medoid_clustering:badCovariance', ...
             @() mexcluster.sampled_medoid_clustering(X, 2, 'Distance', {'mahalanobis', -C}));
% pairwise_distances lets NaN through as pdist does; the clustering
% functions refuse it in the data.
Y = X;
Y(2, 2) = NaN;
d = mexcluster.pairwise_distances(Y, 'cityblock');
assert(isequal(isnan(d), ismember(1:15, [1 6 7 8 9])));
end

function v = record_call(xi, xj)
% City block distances, each call's arguments kept ('reset', 'get').
persistent calls
if ischar(xi) && strcmp(xi, 'reset')
  calls = {};
  return;
end
if ischar(xi)
  v = calls;
  return;
end
calls{end + 1} = {xi, xj};
v = sum(abs(xj - xi), 2);
end
