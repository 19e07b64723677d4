function test_cluster_counts()
% Calinski-Harabasz and Davies-Bouldin against scikit-learn, their
% undefined cases; the gap statistic against the paper's formulas
% computed here on the same reference sets, its reference boxes, rules
% and seeds; evaluate_cluster_counts for every method and criterion; the
% refusals.

% SPDX-License-Identifier: BSD-3-Clause

criteria_against_sklearn();
criteria_undefined_cases();
gap_against_formulas();
gap_behaviour();
evaluation_of_counts();
refusals();
end

function criteria_against_sklearn()
% Iris clusterings (medoids and Ward cuts, 2 to 6 clusters) and random
% partitions of random data, to 1e-12 relative.
X = iris_measurements();
t = mexcluster.hierarchical_clustering(X, 'ward');
C = zeros(150, 0);
for k = 2:6
  m = mexcluster.medoid_clustering(X, k);
  C = [C, m.clustering, mexcluster.cut_tree(t, k)]; %#ok<AGROW>
end
check_criteria(X, C, 'iris');
% Labels of any value: the criteria depend on the partition only.
assert(mexcluster.calinski_harabasz_index(X, 10 * C(:, 1) - 3) == mexcluster.calinski_harabasz_index(X, C(:, 1)));
names = {'setosa'; 'other'};
assert(mexcluster.davies_bouldin_index(X, names(C(:, 1))) == mexcluster.davies_bouldin_index(X, C(:, 1)));
rand('state', 7);
Y = [randn(80, 3) * 5; rand(40, 3) * 100 - 50];
R = zeros(120, 6);
for j = 1:6
  R(:, j) = [(1:j + 1)'; ceil(rand(119 - j, 1) * (j + 1))];   % every cluster present
end
check_criteria(Y, R, 'random');
% Standardised in the call, on wine: scikit-learn's scalers first. Its
% standard deviation has the n form, ours n - 1: a common factor of every
% column, which neither criterion sees.
wine = csvread('/usr/lib/python3/dist-packages/sklearn/datasets/data/wine_data.csv', 1, 0);
W = wine(:, 1:13);
C = [wine(:, 14), zeros(178, 4)];
for k = 2:5
  m = mexcluster.medoid_clustering(W, k, 'Standardize', true);
  C(:, k) = m.clustering;
end
check_criteria(W, C, 'wine z-scores', 'zscore', 'StandardScaler');
check_criteria(W, C, 'wine ranges', 'range', 'MinMaxScaler');
end

function check_criteria(X, C, what, method, scaler)
% With METHOD, 'Standardize' in the call against scikit-learn's SCALER,
% and the record of what was done.
options = {};
peer_arguments = {};
if nargin > 3
  options = {'Standardize', method};
  peer_arguments = {scaler};
end
peer = sklearn_peer('criteria', {X, C}, peer_arguments{:});
for j = 1:size(C, 2)
  [ch, s] = mexcluster.calinski_harabasz_index(X, C(:, j), options{:});
  [db, s2] = mexcluster.davies_bouldin_index(X, C(:, j), options{:});
  assert(isequal(s, s2) && isequal(s, mexcluster.internal.standardization('test', X, s.method)));
  assert(nargin == 3 || strcmp(s.method, method));
  ours = [ch, db];
  assert(all(abs(ours - peer(j, :)) <= 1e-12 * abs(peer(j, :))), ...
         sprintf('%s labeling %d: layer %s, scikit-learn %s', what, j, mat2str(ours, 17), mat2str(peer(j, :), 17)));
end
end

function criteria_undefined_cases()
X = [0 0; 0 2; 10 0; 10 2];
assert(isnan(mexcluster.calinski_harabasz_index(X, [1 1 1 1])));
assert(isnan(mexcluster.calinski_harabasz_index(X, 1:4)));
assert(isnan(mexcluster.davies_bouldin_index(X, [1 1 1 1])));
% Clusters of equal points: no within dispersion, infinite ratio.
assert(mexcluster.calinski_harabasz_index([0 0; 0 0; 1 1; 1 1], [1 1 2 2]) == Inf);
assert(mexcluster.davies_bouldin_index([0 0; 0 0; 1 1; 1 1], [1 1 2 2]) == 0);
% Coinciding centroids: the clusters are not separated at all.
assert(mexcluster.davies_bouldin_index([0 0; 1 0; 0 0; 1 0], [1 1 2 2]) == Inf);
% The worked value of the help: spreads 1 and 1, centroids 10 apart.
assert(abs(mexcluster.davies_bouldin_index(X, [1 1 2 2]) - 0.2) < 1e-15);
end

function gap_against_formulas()
% Gap(k), s(k) and the three rules computed here from the paper's
% definitions: W(k) from the sums over ordered pairs, the reference sets
% drawn from the library's stream in the documented order.
X = [iris_measurements(); 0 0 0 0];
B = 7;
seed = 123;
g = mexcluster.gap_statistic(X, 1:5, 'ReferenceSets', B, 'Seed', seed, 'Method', 'average');
[n, p] = size(X);
low = min(X);
high = max(X);
for t = 1:5
  logW = log(pairwise_dispersion(X, g.clusterings(:, t)));
  assert(abs(g.log_w(t) - logW) <= 1e-12 * abs(logW));
end
reference = zeros(B, 5);
for b = 1:B
  u = mexcluster.internal.random_integers(seed, (b - 1) * n * p + 1, n * p) / 2^53;
  Z = zeros(n, p);
  for j = 1:p
    for i = 1:n
      Z(i, j) = low(j) + u((j - 1) * n + i) * (high(j) - low(j));
    end
  end
  tree = mexcluster.hierarchical_clustering(Z, 'average');
  for t = 1:5
    reference(b, t) = log(pairwise_dispersion(Z, mexcluster.cut_tree(tree, t)));
  end
end
assert(max(abs(g.reference_log_w(:) - reference(:))) <= 1e-12 * max(abs(reference(:))));
expected = mean(reference);
s = std(reference, 1) * sqrt(1 + 1 / B);
assert(max(abs(g.gap - (expected - g.log_w))) <= 1e-12 && max(abs(g.standard_error - s)) <= 1e-12);
% The rules, each as the paper or the option defines it.
rules = {'standard-error', 'first-maximum', 'global-maximum'};
for r = 1:3
  h = mexcluster.gap_statistic(X, 1:5, 'ReferenceSets', B, 'Seed', seed, 'Method', 'average', 'Rule', rules{r});
  assert(isequal(h.gap, g.gap) && h.chosen_k == literal_rule(h.gap, h.standard_error, rules{r}), rules{r});
end
end

function w = pairwise_dispersion(X, c)
% sum over clusters r of D(r) / (2 n(r)), D(r) over all ordered pairs.
w = 0;
for r = unique(c)'
  members = X(c == r, :);
  D = 0;
  for i = 1:size(members, 1)
    for j = 1:size(members, 1)
      D = D + sum((members(i, :) - members(j, :)) .^ 2);
    end
  end
  w = w + D / (2 * size(members, 1));
end
end

function k = literal_rule(gap, s, rule)
m = numel(gap);
k = NaN;
switch rule
  case 'standard-error'
    for t = 1:m - 1
      if gap(t) >= gap(t + 1) - s(t + 1)
        k = t;
        return;
      end
    end
  case 'first-maximum'
    for t = 1:m - 1
      if gap(t) >= gap(t + 1)
        k = t;
        return;
      end
    end
    [~, k] = max(gap);
  otherwise
    [~, k] = max(gap);
end
end

function gap_behaviour()
% Three separated normal clouds give 3 and a uniform square 1, by the
% paper's rule; a seed gives the same sets, another seed others.
randn('state', 11);
rand('state', 11);
clouds = [randn(30, 2); randn(30, 2) + [8 0]; randn(30, 2) + [4 7]];
g = mexcluster.gap_statistic(clouds, 1:6, 'ReferenceSets', 30);
assert(g.chosen_k == 3, sprintf('three clouds gave %g', g.chosen_k));
u = mexcluster.gap_statistic(rand(60, 2), 1:5, 'ReferenceSets', 30, 'Method', 'ward');
assert(u.chosen_k == 1, sprintf('a uniform square gave %g', u.chosen_k));
same = mexcluster.gap_statistic(clouds, 1:6, 'ReferenceSets', 30);
other = mexcluster.gap_statistic(clouds, 1:6, 'ReferenceSets', 30, 'Seed', 1);
assert(isequaln(same, g) && ~isequal(other.reference_log_w, g.reference_log_w));
% The principal-component box of data along a diagonal is a thin
% rotated box: its reference points stay near the diagonal, as the data
% do, where the box of the variables fills the square.
line = (0:0.5:20)' * [1 1] + 0.1 * [sin(1:41)', -sin(1:41)'];
off = @(Z) max(abs(Z(:, 1) - Z(:, 2)));
pca = mexcluster.internal.reference_data(line, 'PCA', 0, 1);
box = mexcluster.internal.reference_data(line, 'uniform', 0, 1);
assert(off(pca) <= off(line) * (1 + 1e-12) && off(box) > 5 * off(line));
assert(all(min(box) >= min(line)) && all(max(box) <= max(line)));
% A list whose gaps keep growing by more than s has no choice by the
% paper's rule: NaN and a warning; the other rules still choose.
id = 'mexcluster:gap_statistic:noChoice';
warning('error', id);
expect_error(id, @() mexcluster.gap_statistic(clouds, 1:2, 'ReferenceSets', 10));
warning('off', id);
none = mexcluster.gap_statistic(clouds, 1:2, 'ReferenceSets', 10);
warning('on', id);
assert(isnan(none.chosen_k));
first = mexcluster.gap_statistic(clouds, 1:2, 'ReferenceSets', 10, 'Rule', 'first-maximum');
assert(first.chosen_k == 2);
end

function evaluation_of_counts()
% Every method with every criterion: the values are the criterion of the
% method's own partitions, the chosen K is the best value's, and on
% three separated clouds each chooses 3.
randn('state', 5);
X = [randn(15, 2); randn(15, 2) + [9 0]; randn(15, 2) + [4 8]];
ks = 1:5;
methods = {'medoids', 'fuzzy', 'sampled', 'average', 'single', 'complete', 'ward', 'weighted', 'divisive'};
for m = 1:numel(methods)
  for criterion = {'silhouette', 'CalinskiHarabasz', 'DaviesBouldin'}
    e = mexcluster.evaluate_cluster_counts(X, methods{m}, criterion{1}, ks);
    assert(e.chosen_k == 3 && isequal(e.chosen, e.results{3}), sprintf('%s %s', methods{m}, criterion{1}));
    for t = 1:numel(ks)
      assert(isequaln(e.values(t), criterion_value(X, e.clusterings(:, t), criterion{1})));
      assert(isequal(e.clusterings(:, t), e.results{t}.clustering));
    end
  end
end
% The partitions are the methods' own: a tree's cuts, the medoids' runs.
e = mexcluster.evaluate_cluster_counts(X, 'ward', 'silhouette', 2:4, 'Distance', 'cityblock');
tree = mexcluster.hierarchical_clustering(X, 'ward', 'Distance', 'manhattan');
assert(isequal(e.clusterings, [mexcluster.cut_tree(tree, 2), mexcluster.cut_tree(tree, 3), mexcluster.cut_tree(tree, 4)]));
e = mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 2:4);
assert(isequal(e.results{2}, mexcluster.medoid_clustering(X, 3)) && e.values(2) == e.results{2}.average_silhouette);
% The gap criterion is gap_statistic with the same options.
e = mexcluster.evaluate_cluster_counts(X, 'complete', 'gap', 1:5, 'ReferenceSets', 15, 'Seed', 4);
g = mexcluster.gap_statistic(X, 1:5, 'Method', 'complete', 'ReferenceSets', 15, 'Seed', 4);
assert(isequaln(e.gap, g) && isequal(e.values, g.gap) && e.chosen_k == g.chosen_k);
% Only NaN values (a single count of one cluster): no choice.
e = mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 1);
assert(isnan(e.chosen_k) && isempty(e.chosen));
end

function v = criterion_value(X, c, criterion)
switch criterion
  case 'silhouette'
    s = mexcluster.silhouette_widths(X, c);
    v = s.average_silhouette;
  case 'CalinskiHarabasz'
    v = mexcluster.calinski_harabasz_index(X, c);
  otherwise
    v = mexcluster.davies_bouldin_index(X, c);
end
end

function refusals()
X = [0 0; 0 1; 5 5; 6 5];
for f = {'calinski_harabasz_index', 'davies_bouldin_index'}
  call = @(varargin) feval(['mexcluster.' f{1}], varargin{:});
  id = @(reason) ['mexcluster:' f{1} ':' reason];
  expect_error(id('lengthMismatch'), @() call(X, [1 2 1]));
  expect_error(id('badLabels'), @() call(X, [1 2 NaN 1]));
  expect_error(id('badLabels'), @() call(X));
  expect_error(id('notFinite'), @() call([X; NaN 0], [1 1 2 2 2]));
  expect_error(id('badData'), @() call({1}, 1));
  expect_error(id('badData'), @() call(zeros(0, 2), zeros(0, 1)));
  expect_error(id('badOption'), @() call(X, [1 1 2 2], 3));
end
id = @(reason) ['mexcluster:gap_statistic:' reason];
expect_error(id('badK'), @() mexcluster.gap_statistic(X, [2 1]));
expect_error(id('badK'), @() mexcluster.gap_statistic(X, 1:5));
expect_error(id('badK'), @() mexcluster.gap_statistic(X));
expect_error(id('badMethod'), @() mexcluster.gap_statistic(X, 1:2, 'Method', 'kmeans'));
expect_error(id('badReferenceSets'), @() mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 0));
expect_error(id('badReferenceDistribution'), @() mexcluster.gap_statistic(X, 1:2, 'ReferenceDistribution', 'normal'));
expect_error(id('badRule'), @() mexcluster.gap_statistic(X, 1:2, 'Rule', 'elbow'));
expect_error(id('badSeed'), @() mexcluster.gap_statistic(X, 1:2, 'Seed', -1));
expect_error(id('notFinite'), @() mexcluster.gap_statistic([X; Inf 0], 1:2));
% A refusal of the method comes under the caller's name.
expect_error(id('tooManyObjects'), @() mexcluster.gap_statistic(ones(70000, 1), 1, 'Method', 'average'));
id = @(reason) ['mexcluster:evaluate_cluster_counts:' reason];
expect_error(id('badMethod'), @() mexcluster.evaluate_cluster_counts(X, 'kmeans', 'gap', 1:2));
expect_error(id('badCriterion'), @() mexcluster.evaluate_cluster_counts(X, 'medoids', 'elbow', 1:2));
expect_error(id('badK'), @() mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', [3 3]));
expect_error(id('badK'), @() mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette'));
expect_error(id('badOption'), @() mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 1:2, 'Rule', 'first-maximum'));
expect_error(id('badDistance'), @() mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 1:2, 'Distance', 'bogus'));
end
