function test_string_arguments()
% Option names and text values given as MATLAB string scalars give what
% the same texts give as char rows, in every function that reads texts; a
% missing string is refused as a text would be that names nothing. Octave
% has no string class, so a stand-in (string_class/) plays its part: it is
% what MATLAB's isstring, char and ismissing see of a string scalar.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:shadowed-function');
here = fileparts(mfilename('fullpath'));
addpath(fullfile(here, 'string_class'));
restore = onCleanup(@() rmpath(fullfile(here, 'string_class')));
warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
closing = onCleanup(@() close(fig));
s = @string;

X = [0 0; 0 1; 5 5; 6 5; 2 8];
t = mexcluster.hierarchical_clustering(X);
d = mexcluster.pairwise_dissimilarities(X);
T = [1 0; 2 1; NaN 1; 4 0; 5 1];
same = {
  mexcluster.medoid_clustering(X, 2, s('Distance'), s('cityblock')), mexcluster.medoid_clustering(X, 2, 'Distance', 'manhattan')
  mexcluster.medoid_clustering(s('Dissimilarities'), d, 2), mexcluster.medoid_clustering('Dissimilarities', d, 2)
  mexcluster.medoid_clustering(T, 2, s('Types'), {s('numeric'), 'nominal'}), mexcluster.medoid_clustering(T, 2, 'Types', {'numeric', 'nominal'})
  mexcluster.hierarchical_clustering(X, s('Ward')), mexcluster.hierarchical_clustering(X, 'ward')
  mexcluster.fuzzy_clustering(X, 2, s('distance'), s('manhattan')), mexcluster.fuzzy_clustering(X, 2, 'Distance', 'manhattan')
  mexcluster.silhouette_widths(X, [1 1 2 2 1], s('Distance'), s('manhattan')), mexcluster.silhouette_widths(X, [1 1 2 2 1], 'Distance', 'manhattan')
  mexcluster.sampled_medoid_clustering(X, 2, s('SampleSize'), 3, s('Seed'), 4), mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 3, 'Seed', 4)
  mexcluster.cut_tree(t, s('maxclust'), 2), mexcluster.cut_tree(t, 2)
  mexcluster.cut_tree(t, s('cutoff'), 3), mexcluster.cut_tree(t, 'height', 3)
  mexcluster.pairwise_dissimilarities(X, s('manhattan')), mexcluster.pairwise_dissimilarities(X, 'manhattan')
  mexcluster.mixed_dissimilarities(T, s('numeric')), mexcluster.mixed_dissimilarities(T, 'numeric')
  mexcluster.prepare_mixed_variables(T, {'numeric', s('symmetric')}), mexcluster.prepare_mixed_variables(T, {'numeric', 'symmetric'})
  mexcluster.convert_dissimilarities(d, s('pdist'), s('square')), mexcluster.convert_dissimilarities(d, 'pdist', 'square')
  mexcluster.classical_scaling(X, 2, s('AdditiveConstant'), true), mexcluster.classical_scaling(X, 2, 'AdditiveConstant', true)
  mexcluster.robust_scale(X, 1, s('omitnan')), mexcluster.robust_scale(X, 1, 'omitnan')
  mexcluster.robust_zscores(X, s('includenan')), mexcluster.robust_zscores(X)
  mexcluster.adjusted_boxplot(X, s('Coefficient'), 2), mexcluster.adjusted_boxplot(X, 'Coefficient', 2)
  mexcluster.palette(3, s('dark')), mexcluster.palette(3, 'dark')
  mexcluster.normalized_mutual_information([1 1 2], [1 2 2], s('Normalization'), s('MAX')), ...
      mexcluster.normalized_mutual_information([1 1 2], [1 2 2], 'Normalization', 'max')
  mexcluster.gap_statistic(X, 1:2, s('ReferenceSets'), 3, s('ReferenceDistribution'), s('pca'), s('Rule'), ...
                           s('global-maximum'), s('Method'), s('ward')), ...
      mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 3, 'ReferenceDistribution', 'PCA', 'Rule', ...
                               'global-maximum', 'Method', 'ward')
  mexcluster.evaluate_cluster_counts(X, s('average'), s('calinskiharabasz'), 2:3, s('Distance'), s('cityblock')), ...
      mexcluster.evaluate_cluster_counts(X, 'average', 'CalinskiHarabasz', 2:3, 'Distance', 'cityblock')
};
for c = 1:size(same, 1)
  assert(isequaln(same{c, 1}, same{c, 2}), sprintf('case %d: a string gives another result than its char', c));
end
h = mexcluster.tree_plot(t, s('Title'), s('A tree'), s('Labels'), {s('a'), 'b', 'c', 'd', 'e'});
assert(strcmp(get(get(h.axes, 'Title'), 'String'), 'A tree'));
labels = get(h.axes, 'XTickLabel');
assert(any(strcmp(labels, 'a')));
[~, g] = mexcluster.cluster_plot(s('Dissimilarities'), d, [1 1 2 2 1], s('Ellipses'), false);
assert(numel(g.clusters) == 2);

% A missing string names nothing, so it is refused like an unknown text.
expect_error('mexcluster:medoid_clustering:badOption', @() mexcluster.medoid_clustering(X, 2, s(), 1));
expect_error('mexcluster:medoid_clustering:badDistance', @() mexcluster.medoid_clustering(X, 2, 'Distance', s()));
expect_error('mexcluster:medoid_clustering:badDistance', @() mexcluster.medoid_clustering(X, 2, 'Distance', s('cosinus')));
expect_error('mexcluster:hierarchical_clustering:badMethod', @() mexcluster.hierarchical_clustering(X, s('median')));
expect_error('mexcluster:palette:badBackground', @() mexcluster.palette(2, s()));
expect_error('mexcluster:evaluate_cluster_counts:badCriterion', ...
             @() mexcluster.evaluate_cluster_counts(X, 'medoids', s(), 2:3));
end
