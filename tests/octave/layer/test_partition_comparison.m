function test_partition_comparison()
% Contingency tables of labels of every kind, and the adjusted Rand index,
% normalised mutual information (four means) and Fowlkes-Mallows index
% against scikit-learn on iris clusterings against the species and on
% random labelings, the degenerate cases as scikit-learn defines them,
% and the refusals.

% SPDX-License-Identifier: BSD-3-Clause

% Labels of any kind give the same table: numbers of any value and class,
% texts as a cellstr or a char matrix (one label a row), logicals.
[C, rows, columns] = mexcluster.contingency_table([3 3 -1.5 -1.5 1e9], {'b', 'a', 'a', 'b', 'b'});
assert(isequal(C, [1 1; 1 1; 0 1]) && isequal(rows, [-1.5; 3; 1e9]) && isequal(columns, {'a'; 'b'}));
assert(isequal(mexcluster.contingency_table(int8([3; 3; -1; -1; 9]), ['bb'; 'aa'; 'aa'; 'bb'; 'bb']), C));
[L, rows] = mexcluster.contingency_table([true false true], [2 2 2]);
assert(isequal(L, [1; 2]) && isequal(rows, [0; 1]));
assert(mexcluster.contingency_table('x', 7) == 1);

% Against scikit-learn: iris clusterings (medoids, trees) against the
% species, whose names the layer reads as texts and Python as numbers.
X = iris_measurements();
species = iris_labels();
[~, ~, speciesCode] = unique(species);
t = mexcluster.hierarchical_clustering(X, 'ward');
a = mexcluster.hierarchical_clustering(X, 'average');
clusterings = {};
for k = 2:5
  m = mexcluster.medoid_clustering(X, k);
  clusterings = [clusterings, {m.clustering, mexcluster.cut_tree(t, k), mexcluster.cut_tree(a, k)}]; %#ok<AGROW>
end
pairs = {};
for c = 1:numel(clusterings)
  pairs = [pairs, {speciesCode, clusterings{c}}]; %#ok<AGROW>
end
peer = sklearn_peer('compare', pairs);
for c = 1:numel(clusterings)
  check_scores(species, clusterings{c}, peer(c, :), sprintf('iris clustering %d', c));
end

% Random labelings: sizes from 1 to 500, from one label to all distinct,
% label values spread out, degenerate pairs among them.
rand('state', 26);
pairs = {};
sizes = [1 2 3 5 8 30 100 500];
for r = 1:60
  n = sizes(mod(r - 1, 8) + 1);
  ka = ceil(rand() * n);
  kb = ceil(rand() * n);
  pairs = [pairs, {17 * ceil(rand(n, 1) * ka) - 40, ceil(rand(n, 1) * kb)}]; %#ok<AGROW>
end
degenerate = {ones(6, 1), 2 * ones(6, 1); (1:6)', (6:-1:1)'; ones(6, 1), (1:6)'; (1:6)', ones(6, 1); ...
              1, 5; [1; 2], [1; 1]; [1 1 2 2 3 3]', [3 3 1 1 2 2]'; [1 2 1 2]', [1 1 2 2]'};
for d = 1:size(degenerate, 1)
  pairs = [pairs, degenerate(d, :)]; %#ok<AGROW>
end
peer = sklearn_peer('compare', pairs);
for c = 1:numel(pairs) / 2
  check_scores(pairs{2 * c - 1}, pairs{2 * c}, peer(c, :), sprintf('random pair %d', c));
end

% The degenerate cases, as the help defines them: one cluster each side
% and all objects alone each side are the same partition (adjusted Rand
% and mutual information 1; Fowlkes-Mallows 0 when no pair is together).
assert(mexcluster.adjusted_rand_index(ones(6, 1), 2 * ones(6, 1)) == 1);
assert(mexcluster.adjusted_rand_index(1:6, 6:-1:1) == 1);
assert(mexcluster.adjusted_rand_index(ones(1, 6), 1:6) == 0);
assert(mexcluster.normalized_mutual_information(ones(1, 6), 1:6, 'Normalization', 'min') == 0);
assert(mexcluster.normalized_mutual_information(ones(1, 6), 3 * ones(1, 6), 'Normalization', 'geometric') == 1);
assert(mexcluster.fowlkes_mallows_index(1:6, 6:-1:1) == 0);
assert(mexcluster.fowlkes_mallows_index(ones(1, 6), 2 * ones(1, 6)) == 1);
% The second output is the mutual information itself: log(2) for two
% equal halves compared with themselves.
[nmi, mi] = mexcluster.normalized_mutual_information([1 1 2 2], [5 5 6 6]);
assert(nmi == 1 && abs(mi - log(2)) < 1e-15);

% Refusals.
for f = {'contingency_table', 'adjusted_rand_index', 'normalized_mutual_information', 'fowlkes_mallows_index'}
  id = @(reason) ['mexcluster:' f{1} ':' reason];
  call = @(varargin) feval(['mexcluster.' f{1}], varargin{:});
  expect_error(id('lengthMismatch'), @() call([1 2 3], [1 2]));
  expect_error(id('badLabels'), @() call([1 NaN], [1 2]));
  expect_error(id('badLabels'), @() call([1 2], {1, 2}));
  expect_error(id('badLabels'), @() call([1 2; 3 4], [1 2 3 4]));
  expect_error(id('badLabels'), @() call(struct('a', 1), 1));
  expect_error(id('badLabels'), @() call([1 2]));
  expect_error(id('noObjects'), @() call(zeros(0, 1), zeros(0, 1)));
end
expect_error('mexcluster:adjusted_rand_index:badOption', @() mexcluster.adjusted_rand_index(1, 1, 1));
expect_error('mexcluster:normalized_mutual_information:badNormalization', ...
             @() mexcluster.normalized_mutual_information(1, 1, 'Normalization', 'harmonic'));
expect_error('mexcluster:normalized_mutual_information:badOption', ...
             @() mexcluster.normalized_mutual_information(1, 1, 'Average', 'min'));
end

function check_scores(a, b, peer, what)
% The layer's five scores of A and B against scikit-learn's row PEER, to
% 1e-12 (all lie in [-1, 1]).
means = {'arithmetic', 'geometric', 'min', 'max'};
ours = zeros(1, 6);
ours(1) = mexcluster.adjusted_rand_index(a, b);
for m = 1:4
  ours(1 + m) = mexcluster.normalized_mutual_information(a, b, 'Normalization', means{m});
end
ours(6) = mexcluster.fowlkes_mallows_index(a, b);
assert(all(abs(ours - peer) <= 1e-12), sprintf('%s: layer %s, scikit-learn %s', what, mat2str(ours, 17), ...
                                                  mat2str(peer, 17)));
end
