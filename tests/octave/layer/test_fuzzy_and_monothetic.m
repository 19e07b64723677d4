function test_fuzzy_and_monothetic()
% Fuzzy partitions and monothetic splits through the layer: fields against
% the modules, input forms, worked examples, the silhouettes of the crisp
% clustering, the readable list of splits, and every refusal.

% SPDX-License-Identifier: BSD-3-Clause

% Two separated groups: the worked example of the fuzzy method.
X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
f = mexcluster.fuzzy_clustering(X, 2);
assert(f.sweeps <= 10 && f.converged && abs(f.objective - 2.21) < 0.01);
assert(abs(f.membership(1, 1) - 0.98) < 0.01 && abs(f.membership(4, 2) - 0.98) < 0.01);
assert(isequal(f.clustering, [1; 1; 1; 2; 2; 2]) && f.cluster_count == 2 && f.k == 2 && f.n == 6);
% The module reads the rowwise order, which the layer hands it.
d = mexcluster.pairwise_dissimilarities(X);
[u, coef, crisp, record, sil] = fuzzypart(6, 2, mexcluster.convert_dissimilarities(d, 'pdist', 'rowwise'));
assert(isequal(f.membership, u) && f.partition_coefficient == coef(1) && ...
       f.normalized_partition_coefficient == coef(2) && isequal(f.clustering, double(crisp')));
assert(isequal([f.sweeps f.objective], record) && isequal(f.raw.silhouettes, sil));
assert(isequal(f.silhouette(sil(:, 4)), sil(:, 3)) && isequal(f.neighbor(sil(:, 4)), sil(:, 2)));
assert(isequal(f, mexcluster.fuzzy_clustering('Dissimilarities', d, 2)));
assert(isequal(f, mexcluster.fuzzy_clustering('Dissimilarities', mexcluster.convert_dissimilarities(d, 'pdist', 'square'), 2)));
% The crisp clustering's silhouettes are those of the common rule.
s = mexcluster.silhouette_widths(X, f.clustering);
assert(isequal(s.silhouette, f.silhouette) && isequal(s.neighbor, f.neighbor));
assert(s.average_silhouette == f.average_silhouette && isequal(s.cluster_average_silhouette, f.cluster_average_silhouette));
% The worked silhouette table: widths 0.85, 0.8, 11/16 and 0.9, 23/26.
f = mexcluster.fuzzy_clustering('Dissimilarities', [1 2 10 10 3 10 10 6 10 1], 2);
assert(isequal(f.clustering, [1; 1; 1; 2; 2]));
assert(max(abs(f.silhouette - [0.85; 0.8; 11/16; 23/26; 0.9])) < 1e-15 && isequal(f.neighbor, [2; 2; 2; 1; 1]));
% Fewer crisp clusters than K: the unused column has no silhouette.
f = mexcluster.fuzzy_clustering([0; 0; 0; 0; 10; 10; 10; 10], 3);
assert(f.cluster_count == 2 && isequal(size(f.membership), [8 3]) && isnan(f.cluster_average_silhouette(3)));
assert(all(isfinite(f.cluster_average_silhouette(1:2))) && f.average_silhouette == 1);
% K = 1: one cluster, nothing to normalise, no silhouettes.
f = mexcluster.fuzzy_clustering(X, 1);
assert(f.sweeps == 1 && isnan(f.normalized_partition_coefficient) && all(isnan(f.silhouette)));
assert(max(abs(f.membership - 1)) < 1e-15);

% Mixed data in one call.
T = [5.1 1 0; 4.9 1 0; NaN 1 1; 7.0 2 1; 6.4 NaN 1; 6.9 2 NaN];
types = {'numeric', 'nominal', 'asymmetric'};
assert(isequal(mexcluster.fuzzy_clustering(T, 2, 'Types', types), ...
               mexcluster.fuzzy_clustering('Dissimilarities', mexcluster.mixed_dissimilarities(T, types), 2)));

id = 'mexcluster:fuzzy_clustering:';
cases = {
  {'badK', {X, 0}}
  {'badK', {X, 7}}
  {'badK', {X, 2.5}}
  {'badK', {X, [2 0]}}
  {'badK', {X}}
  {'tooFewObjects', {[1 2], 1}}
  {'notDefined', {'Dissimilarities', zeros(1, 6), 2}}
  {'notDefined', {[0; 1], 2}}
  {'badOption', {X, 2, 'm', 1.5}}
  {'notFinite', {'Dissimilarities', [1 NaN 1], 2}}
};
for c = 1:numel(cases)
  args = cases{c}{2};
  expect_error([id cases{c}{1}], @() mexcluster.fuzzy_clustering(args{:}));
end

% Monothetic splits: the worked example with two tied variables.
B = [1 1 1; 0 0 0; 1 1 1; 0 0 1; 0 0 0; 0 0 1; 1 1 0];
m = mexcluster.monothetic_clustering(B);
assert(isequal(m.order', [1 3 7 2 5 4 6]) && isequal(m.split_variable', [0 0 3 1 0 3 0]));
assert(isequal(m.split_step', [0 0 2 1 0 2 0]) && m.n == 7 && m.p == 3);
assert(isequal([m.splits.step], [1 2 2]) && isequal([m.splits.variable], [1 3 3]));
assert(isequal(m.splits(1).objects', [1 3 7 2 5 4 6]) && isequal(m.splits(1).first_group', [1 3 7]));
assert(isequal(m.splits(3).objects', [2 5 4 6]) && isequal(m.splits(3).second_group', [4 6]));
assert(m.splits(1).first_value == 1 && m.splits(1).second_value == 0 && m.splits(3).second_value == 1);
assert(strcmp(m.description{2}, 'step 2: variable 3 splits objects {1, 3, 7} into {1, 3} (value 1) and {7} (value 0)'));
assert(isequal(m.clustering', [1 2 1 3 2 3 4]));
[order, variable, step] = binsplit(7, 3, B');
assert(isequal(m.raw.order, order) && isequal(m.raw.variable, variable) && isequal(m.raw.step, step));
assert(isequal(m, mexcluster.monothetic_clustering(logical(B))));
% A missing value is filled from the complete variable before splitting.
filled = mexcluster.monothetic_clustering([1 1; 0 0; 1 1; 0 0; 1 0]);
m = mexcluster.monothetic_clustering([1 1; 0 0; 1 1; 0 NaN; 1 0]);
assert(isequal(rmfield(m, 'raw'), rmfield(filled, 'raw')) && isequal(m.order', [1 3 5 2 4]));
% No variable splits: one cluster, no splits.
m = mexcluster.monothetic_clustering([1 0; 1 0; 1 0]);
assert(isequal(m.order', 1:3) && isempty(m.splits) && isempty(m.description) && isequal(m.clustering, ones(3, 1)));

% Data the method refuses: the reason is named, and the module would have
% refused the same data (all its outputs zero).
id = 'mexcluster:monothetic_clustering:';
refused = {
  {'objectAllMissing', [1 0; NaN NaN; 0 1]}
  {'objectAllMissing', zeros(3, 0)}
  {'tooManyMissing', [1 0; NaN 1; NaN 0; 0 1]}
  {'constantVariable', [1 0; 1 NaN; 1 1; 1 0; 1 1]}
  {'noCompleteVariable', [NaN 0; 1 NaN; 0 1; 1 0; 0 1]}
};
for c = 1:numel(refused)
  data = refused{c}{2};
  expect_error([id refused{c}{1}], @() mexcluster.monothetic_clustering(data));
  [order, variable, step] = binsplit(size(data, 1), size(data, 2), data');
  assert(~any([order variable step]), refused{c}{1});
end
% Two missing values of five objects are accepted (two of four are not).
m = mexcluster.monothetic_clustering([1 0; NaN 1; NaN 0; 0 1; 1 1]);
assert(isequal(sort(m.order'), 1:5) && ~isempty(m.splits));
expect_error([id 'notBinary'], @() mexcluster.monothetic_clustering([1 0; 2 1]));
expect_error([id 'badData'], @() mexcluster.monothetic_clustering({1, 0}));
expect_error([id 'badData'], @() mexcluster.monothetic_clustering('10'));
end
