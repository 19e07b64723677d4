function test_medoid_clustering()
% Partitioning around medoids through the layer: the pdist-order trap on
% iris, the three input forms giving identical results, the fields against
% the module's outputs, several K, silhouettes of any partition, and every
% refusal.

% SPDX-License-Identifier: BSD-3-Clause

X = iris_measurements();

% The natural calls cannot run into the module's own pair order.
r = mexcluster.medoid_clustering(X, 3);
assert(isequal(r.medoids, [8; 79; 113]));
assert(round(1000 * r.average_silhouette) == 553);
d = mexcluster.pairwise_dissimilarities(X);
D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
forms = {mexcluster.medoid_clustering('Dissimilarities', d, 3), mexcluster.medoid_clustering('Dissimilarities', D, 3), ...
         mexcluster.medoid_clustering([], 3, 'Dissimilarities', d.')};
% Only the data, which dissimilarities do not hold, are not in their results.
dataFields = {'medoid_data', 'distance', 'types', 'variable_limits', 'weights', 'distance_parameter', 'ordinal_levels'};
assert(isequal(r.medoid_data, X(r.medoids, :)) && strcmp(r.distance, 'euclidean'));
for f = 1:numel(forms)
  assert(isempty(forms{f}.medoid_data) && isempty(forms{f}.distance));
  assert(isequal(rmfield(forms{f}, dataFields), rmfield(r, dataFields)), 'every input form gives the same bits');
end
warning('off', 'Octave:shadowed-function');
warning('off', 'Octave:gnuplot-graphics');
pkg load statistics
rp = mexcluster.medoid_clustering('Dissimilarities', pdist(X), 3);
assert(isequal(rp.medoids, [8; 79; 113]));

% The fields are the module's outputs, by name and in object order.
packed = mexcluster.convert_dissimilarities(d, 'pdist', 'packed');
[~, b, c, md, e, f, g, h, iso] = medoidpart(150, 3, packed);
assert(isequal(r.medoids, double(md')) && isequal(r.clustering, double(f')));
assert(r.objective_build == e(1) && r.objective_swap == e(2) && r.average_silhouette == c);
assert(isequal([r.cluster_table.size, r.cluster_table.max_dissimilarity, r.cluster_table.mean_dissimilarity, ...
                r.cluster_table.diameter, r.cluster_table.separation], g));
assert(isequal(r.silhouette(h(:, 4)), h(:, 3)) && isequal(r.neighbor(h(:, 4)), h(:, 2)));
names = {'none', 'L', 'L*'};
assert(isequal(r.isolation, names(double(iso) + 1)'));
assert(isequal(r.raw.meanToMedoid, b) && isequal(r.raw.silhouetteInfo, h));
assert(isa(r.clustering, 'double') && isequal(size(r.clustering), [150 1]));
% Manhattan is the module's Manhattan.
rm = mexcluster.medoid_clustering(X, 3, 'Distance', 'manhattan');
[~, ~, ~, md] = medoidpart(150, 3, mexcluster.convert_dissimilarities(pdist_literal(X, 'manhattan'), 'pdist', 'packed'));
assert(isequal(rm.medoids, double(md')));

% Silhouettes of any partition: the module's bits for its own partition,
% and labels may be any numbers.
s = mexcluster.silhouette_widths(X, r.clustering);
assert(isequal(s.silhouette, r.silhouette) && isequal(s.neighbor, r.neighbor));
assert(s.average_silhouette == r.average_silhouette);
assert(isequal(s.cluster_average_silhouette, r.cluster_average_silhouette));
relabel = [7; -2; 30];
t = mexcluster.silhouette_widths('Dissimilarities', D, relabel(r.clustering)');
assert(isequal(t.silhouette, r.silhouette) && isequal(t.cluster_labels, [-2; 7; 30]));
assert(isequal(t.neighbor, relabel(r.neighbor)));
assert(isequal(t.cluster_average_silhouette, r.cluster_average_silhouette([2 1 3])));
% The statistics package's silhouette gives the same widths to rounding
% (with Euclidean distances; its default is squared Euclidean) for a
% partition without clusters of one object, which it gives 1, not 0.
rand('seed', 4);
Y = rand(40, 3);
labels = 1 + floor(4 * rand(40, 1));
figure('visible', 'off');
theirs = silhouette(Y, labels, 'Euclidean');
close all;
s = mexcluster.silhouette_widths(Y, labels);
assert(max(abs(s.silhouette - theirs)) < 1e-12);
% Hand cases of the width rule: a one-object cluster has width 0; a member
% whose own dissimilarities are all 0 has width 1.
s = mexcluster.silhouette_widths('Dissimilarities', [0 4 4], [1 1 2]);
assert(isequal(s.silhouette, [1; 1; 0]) && isequal(s.neighbor, [2; 2; 1]) && s.average_silhouette == 2 / 3);
s = mexcluster.silhouette_widths('Dissimilarities', [1 2 3], [5 5 5]);
assert(all(isnan([s.silhouette; s.neighbor; s.average_silhouette])));

% Mixed data with missing values in one call: the Gower dissimilarities.
T = [5.1 1 0; 4.9 1 0; NaN 1 1; 7.0 2 1; 6.4 NaN 1; 6.9 2 NaN];
types = {'numeric', 'nominal', 'asymmetric'};
g = mexcluster.mixed_dissimilarities(T, types);
assert(isequal(rmfield(mexcluster.medoid_clustering(T, 2, 'Types', types), dataFields), ...
               rmfield(mexcluster.medoid_clustering('Dissimilarities', g, 2), dataFields)));
assert(isequal(mexcluster.silhouette_widths(T, [1 1 2 2 2 2], 'Types', types), ...
               mexcluster.silhouette_widths('Dissimilarities', g, [1 1 2 2 2 2])));

% Several K: the best average silhouette, every result kept.
many = mexcluster.medoid_clustering(X, [4 2 3]);
assert(many.best_k == 2 && numel(many.candidates) == 3);
for t = 1:3
  one = mexcluster.medoid_clustering(X, many.candidates(t).k);
  assert(isequal(one, many.candidates(t)));
end
assert(isequal(rmfield(many, {'best_k', 'candidates'}), many.candidates(2)));

% K = 1 and K = n: no silhouettes from the module; undefined or 0 here.
small = [0 0; 0 1; 5 5; 6 5];
one = mexcluster.medoid_clustering(small, 1);
assert(all(isnan(one.silhouette)) && isnan(one.average_silhouette) && isnan(one.cluster_table.separation));
assert(isequal(one.isolation, {'none'}) && one.objective_build == one.objective_swap);
all4 = mexcluster.medoid_clustering(small, 4);
assert(isequal(all4.silhouette, zeros(4, 1)) && isequal(all4.neighbor, [2; 1; 4; 3]) && all4.average_silhouette == 0);
assert(isequal(all4.cluster_table.separation, [1; 1; 1; 1]));
% A square data matrix is data unless it is named dissimilarities (the
% warning that it looks like them is tested with the hostile arguments).
S = [0 1 2; 1 0 3; 2 3 0];
warning('off', 'mexcluster:medoid_clustering:looksLikeDissimilarities');
asData = mexcluster.medoid_clustering(S, 1);
warning('on', 'mexcluster:medoid_clustering:looksLikeDissimilarities');
asDiss = mexcluster.medoid_clustering('Dissimilarities', S, 1);
DS = mexcluster.convert_dissimilarities(mexcluster.pairwise_dissimilarities(S), 'pdist', 'square');
assert(asData.n == 3 && asData.objective_swap == min(sum(DS)) / 3);
assert(asDiss.medoids == 1 && asDiss.objective_swap == 1);

% Refusals, each with its identifier.
id = 'mexcluster:medoid_clustering:';
cases = {
  {'badK', {small, 0}}
  {'badK', {small, 5}}
  {'badK', {small, 1.5}}
  {'badK', {small, []}}
  {'badK', {small, 'two'}}
  {'badK', {small}}
  {'badOption', {small, 2, 'Replicates', 3}}
  {'missingInput', {}}
  {'badOption', {'Dissimilarities'}}
  {'badOption', {small, 2, 'Distance'}}
  {'badOption', {small, 2, 'Dissimilarities', [1 2 3]}}
  {'badData', {{1, 2}, 2}}
  {'badData', {zeros(0, 2), 1}}
  {'notFinite', {[1 2; NaN 3], 1}}
  {'overflow', {[realmax 0; -realmax 0], 1}}
  {'badDistance', {small, 2, 'Distance', 'cosinus'}}
  {'distanceWithDissimilarities', {'Dissimilarities', [1 2 3], 2, 'Distance', 'euclidean'}}
  {'badLength', {'Dissimilarities', [1 2 3 4], 2}}
  {'notSymmetric', {'Dissimilarities', [0 1; 2 0], 1}}
  {'nonzeroDiagonal', {'Dissimilarities', [0 1; 1 1], 1}}
  {'badDissimilarities', {'Dissimilarities', ones(2, 3), 1}}
  {'notFinite', {'Dissimilarities', [1 NaN 3], 1}}
  {'notFinite', {'Dissimilarities', [1 Inf 3], 1}}
  {'negative', {'Dissimilarities', [1 -2 3], 1}}
  {'badOption', {T, 2, 'Types', types, 'Distance', 'manhattan'}}
  {'badOption', {'Dissimilarities', g, 2, 'Types', types}}
  {'badOption', {T, 2, 'Types'}}
  {'badTypes', {T, 2, 'Types', {'numeric'}}}
  {'noCommonVariable', {[NaN 1; 2 NaN; 3 4], 1, 'Types', 'numeric'}}
};
for c = 1:numel(cases)
  args = cases{c}{2};
  expect_error([id cases{c}{1}], @() mexcluster.medoid_clustering(args{:}));
end
id = 'mexcluster:silhouette_widths:';
expect_error([id 'badClustering'], @() mexcluster.silhouette_widths(small, [1 2 1]));
expect_error([id 'badClustering'], @() mexcluster.silhouette_widths(small, [1 2 NaN 1]));
expect_error([id 'badClustering'], @() mexcluster.silhouette_widths(small, {1, 2, 1, 2}));
expect_error([id 'badOption'], @() mexcluster.silhouette_widths(small));
expect_error([id 'negative'], @() mexcluster.silhouette_widths('Dissimilarities', [1 -1 1], [1 1 2]));
end
