function test_fuzzy_exponent()
% The membership exponent of the fuzzy partition and the warning when the
% memberships are all close to 1/K: standardised wine and breast cancer
% (scikit-learn's data sets), where exponent 2 gives every membership 1/K
% to within 1e-7, and a smaller exponent gives memberships with structure;
% the module outputs behind the result; the refusals of 'Exponent'.

% SPDX-License-Identifier: BSD-3-Clause

id = 'mexcluster:fuzzy_clustering:';
[~, wine] = statsmodels_peer('medcouple', 'wine');
[~, cancer] = statsmodels_peer('medcouple', 'breast-cancer');
wine = standardised(wine);
cancer = standardised(cancer);

% Exponent 2: no structure, said with the warning and in the result.
cases = {
  {wine, 2, 'euclidean'}
  {wine, 3, 'euclidean'}
  {wine, 5, 'manhattan'}
  {cancer, 2, 'euclidean'}
};
for c = 1:numel(cases)
  [X, k, distance] = cases{c}{:};
  [f, warned] = clustering_and_warning(X, k, 'Distance', distance);
  assert(strcmp(warned, [id 'nearUniform']), sprintf('case %d: warning "%s"', c, warned));
  assert(f.near_uniform && f.exponent == 2 && f.membership_deviation < 1e-6, sprintf('case %d', c));
  assert(f.membership_deviation == max(abs(f.membership(:) - 1 / k)));
  assert(f.normalized_partition_coefficient < 1e-12);
end

% A smaller exponent: memberships with structure, no warning; the result
% holds fuzzypartexp's outputs.
[f, warned] = clustering_and_warning(wine, 3, 'Exponent', 1.5);
assert(isempty(warned) && ~f.near_uniform && f.exponent == 1.5 && f.membership_deviation > 0.3);
assert(f.cluster_count == 3 && f.normalized_partition_coefficient > 0.1);
n = size(wine, 1);
rowwise = mexcluster.convert_dissimilarities(mexcluster.pairwise_dissimilarities(wine), 'pdist', 'rowwise');
[u, coef, crisp, record, sil] = fuzzypartexp(n, 3, rowwise, 1.5);
assert(isequal(f.raw, struct('memberships', u, 'coefficients', coef, 'crisp', crisp, ...
                             'iterationRecord', record, 'silhouettes', sil)));
assert(isequal(f.membership, u) && f.partition_coefficient == coef(1) && isequal(f.clustering, double(crisp')));
% Exponent 2 given or not: fuzzypart's outputs, which fuzzypartexp gives
% bit for bit.
[f2, warned] = clustering_and_warning(wine, 3, 'Exponent', 2);
[u, coef, crisp, record, sil] = fuzzypartexp(n, 3, rowwise, 2);
assert(strcmp(warned, [id 'nearUniform']) && isequal(f2.raw.memberships, u) && isequal(f2.raw.coefficients, coef));
assert(isequal(f2.raw.crisp, crisp) && isequal(f2.raw.iterationRecord, record) && isequal(f2.raw.silhouettes, sil));
assert(isequaln(f2, clustering_and_warning(wine, 3)));  % NaN: an unused column's silhouette

% Separated groups: crisper memberships with a smaller exponent, no
% warning with either; K = 1 is never near uniform.
X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
[f15, warned15] = clustering_and_warning(X, 2, 'Exponent', 1.5);
[f2, warned2] = clustering_and_warning(X, 2);
assert(isempty(warned15) && isempty(warned2) && ~f15.near_uniform && ~f2.near_uniform);
assert(f15.partition_coefficient > f2.partition_coefficient && isequal(f15.clustering, [1; 1; 1; 2; 2; 2]));
[f1, warned] = clustering_and_warning(X, 1, 'Exponent', 3);
assert(isempty(warned) && ~f1.near_uniform && f1.membership_deviation < 1e-15);

refusals = {
  {'badExponent', {X, 2, 'Exponent', 1}}
  {'badExponent', {X, 2, 'Exponent', 0.5}}
  {'badExponent', {X, 2, 'Exponent', NaN}}
  {'badExponent', {X, 2, 'Exponent', Inf}}
  {'badExponent', {X, 2, 'Exponent', 1.5 + 1i}}
  {'badExponent', {X, 2, 'Exponent', [1.5 2]}}
  {'badExponent', {X, 2, 'Exponent', '1.5'}}
  {'badExponent', {X, 2, 'Exponent', {1.5}}}
  {'badOption', {X, 2, 'Exponent'}}
  {'badOption', {X, 2, 'Exponent', 1.5, 'm', 2}}
  {'notDefined', {X, 2, 'Exponent', 1.0001}}
};
for c = 1:numel(refusals)
  args = refusals{c}{2};
  expect_error([id refusals{c}{1}], @() mexcluster.fuzzy_clustering(args{:}));
end
end

function Z = standardised(X)
Z = (X - mean(X)) ./ std(X);
end

function [f, identifier] = clustering_and_warning(varargin)
% The result and the identifier of the last warning it gave ('' if none).
lastwarn('', '');
f = mexcluster.fuzzy_clustering(varargin{:});
[~, identifier] = lastwarn();
end
