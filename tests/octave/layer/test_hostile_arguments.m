function test_hostile_arguments()
% Every function of the layer, given a value of any kind in any argument,
% either computes or refuses with an identifier of its own
% (mexcluster:FUNCTION:reason) and a short one-line message, never with an
% error of Octave or of a module. Which values each argument takes is
% fixed here, so that a value refused by mistake, or accepted by mistake,
% fails as well; a value taken in another class (int8, single, logical,
% sparse) must give what its double value gives. Then the calls a review
% found leaking errors or taking values silently, each with its outcome,
% and MATLAB's conventions (pdist rows, 'cityblock', 'maxclust',
% 'cutoff', the warning for data that look like dissimilarities).

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
% A single count has no gap to compare with; the warning says so.
warning('off', 'mexcluster:gap_statistic:noChoice');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));
hostile = {@sin, struct('a', 1), {1, 2}, int8([1 2; 3 4]), sparse([1 0; 0 1]), [1+2i 3], [], NaN, Inf, -1, ...
           'abc', true, single([1 2; 3 4]), zeros(0, 3), ones(2, 2, 2), 1e308, (1:3)', -0.5, sparse(2), 1e10};
X = [0 0; 0 1; 5 5; 6 5];
t = mexcluster.hierarchical_clustering(X);
r = mexcluster.medoid_clustering(X, 2);
% Function, call, the values (by number in HOSTILE) that the call takes.
calls = {
  'pairwise_dissimilarities', @(v) mexcluster.pairwise_dissimilarities(v), [4 5 7 10 12 13 14 16 17 18 19 20]
  'pairwise_dissimilarities', @(v) mexcluster.pairwise_dissimilarities(X, v), []
  'prepare_mixed_variables', @(v) mexcluster.prepare_mixed_variables(v, 'numeric'), [4 5 7 8 10 12 13 14 16 17 18 19 20]
  'prepare_mixed_variables', @(v) mexcluster.prepare_mixed_variables(X, v), []
  'mixed_dissimilarities', @(v) mexcluster.mixed_dissimilarities(v, 'nominal'), [4 5 7 8 10 12 13 14 16 17 18 19 20]
  'convert_dissimilarities', @(v) mexcluster.convert_dissimilarities(v, 'pdist', 'square'), [7 8 9 10 12 14 16 17 18 19 20]
  'convert_dissimilarities', @(v) mexcluster.convert_dissimilarities(v, 'packed', 'square'), []
  'convert_dissimilarities', @(v) mexcluster.convert_dissimilarities([1 2 3], v, 'square'), []
  'medoid_clustering', @(v) mexcluster.medoid_clustering(v, 1), [4 5 12 13 16 17 19 20]
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, v), [17 19]
  'medoid_clustering', @(v) mexcluster.medoid_clustering('Dissimilarities', v, 1), [7 12 14 16 17 19 20]
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, 'Distance', v), []
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, v), []
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, 'Start', v), []
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 1, 'Start', v), [19]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(v, 1), [4 5 10 12 13 16 17 18 19 20]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, v), [17 19]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, v), []
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Samples', v), [16 19 20]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', v), [19]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Seed', v), [19 20]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Distance', v), []
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Types', v), []
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(v, 2, 'Types', 'numeric'), [4 5 13 17]
  'assign_to_medoids', @(v) mexcluster.assign_to_medoids(r, v), [4 5 13]
  'assign_to_medoids', @(v) mexcluster.assign_to_medoids(v, X), []
  'assign_to_medoids', @(v) mexcluster.assign_to_medoids(setfield(r, 'medoid_data', v), X), []
  'assign_to_medoids', @(v) mexcluster.assign_to_medoids(setfield(r, 'medoids', v), X), []
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(v), [4 5 12 13 16 17 19 20]
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(X, v), []
  'linkage_matrix', @(v) mexcluster.linkage_matrix(v), []
  'cut_tree', @(v) mexcluster.cut_tree(v, 2), []
  'cut_tree', @(v) mexcluster.cut_tree(t, v), [19]
  'cut_tree', @(v) mexcluster.cut_tree(t, 'height', v), [9 10 16 18 19 20]
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(v, 2), [16 17]
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(X, v), [17 19]
  'silhouette_widths', @(v) mexcluster.silhouette_widths(v, [1 1 2 2]), []
  'silhouette_widths', @(v) mexcluster.silhouette_widths(X, v), []
  'monothetic_clustering', @(v) mexcluster.monothetic_clustering(v), [5 12]
  'robust_scale', @(v) mexcluster.robust_scale(v), [4 5 7 8 9 10 12 13 14 16 17 18 19 20]
  'robust_scale', @(v) mexcluster.robust_scale(X, v), [19]
  'medcouple', @(v) mexcluster.medcouple(v), [4 5 7 8 9 10 12 13 14 16 17 18 19 20]
  'medcouple', @(v) mexcluster.medcouple(X, 1, v), []
  'adjusted_boxplot', @(v) mexcluster.adjusted_boxplot(v), [4 5 7 8 9 10 12 13 14 16 17 18 19 20]
  'adjusted_boxplot', @(v) mexcluster.adjusted_boxplot(X, 'Coefficient', v), [16 19 20]
  'adjusted_boxplot_plot', @(v) mexcluster.adjusted_boxplot_plot(v), [4 5 8 10 12 13 17 18 19 20]
  'adjusted_boxplot_plot', @(v) mexcluster.adjusted_boxplot_plot(X, 'Coefficient', v), [16 19 20]
  'adjusted_boxplot_plot', @(v) mexcluster.adjusted_boxplot_plot(X, 'Labels', v), [3 7 14]
  'adjusted_boxplot_plot', @(v) mexcluster.adjusted_boxplot_plot(X, 'Title', v), [7 11 14]
  'adjusted_boxplot_plot', @(v) mexcluster.adjusted_boxplot_plot(X, v), []
  'robust_zscores', @(v) mexcluster.robust_zscores(v), [4 5 7 8 9 10 12 13 14 16 17 18 19 20]
  'robust_zscores', @(v) mexcluster.robust_zscores(X, v), [19]
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, 'Types', v), []
  'medoid_clustering', @(v) mexcluster.input_dissimilarities('medoid_clustering', v), [3]
  'medoid_clustering', @(v) mexcluster.input_dissimilarities('medoid_clustering', {v, 2}), [4 5 12 13 16 17 19 20]
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(X, 'average', 'Distance', v), []
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(X, 'average', v), []
  'cut_tree', @(v) mexcluster.cut_tree(t, 'maxclust', v), [19]
  'cut_tree', @(v) mexcluster.cut_tree(t, 'cutoff', v), [9 10 16 18 19 20]
  'cut_tree', @(v) mexcluster.cut_tree(t, v, 2), []
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(X, 2, 'Distance', v), []
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(X, 2, v), []
  'silhouette_widths', @(v) mexcluster.silhouette_widths(X, [1 1 2 2], v), []
  'classical_scaling', @(v) mexcluster.classical_scaling(v), [4 5 12 13 17 19 20]
  'classical_scaling', @(v) mexcluster.classical_scaling(X, v), [19]
  'classical_scaling', @(v) mexcluster.classical_scaling(X, 2, 'AdditiveConstant', v), [12]
  'classical_scaling', @(v) mexcluster.classical_scaling(X, 2, 'Distance', v), []
  'classical_scaling', @(v) mexcluster.classical_scaling(X, 2, v), []
  'cluster_plot', @(v) mexcluster.cluster_plot(v, r), []
  'cluster_plot', @(v) mexcluster.cluster_plot(X, v), []
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'Ellipses', v), [12]
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'AdditiveConstant', v), [12]
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'Title', v), [7 11 14]
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'Distance', v), []
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'ClusterNames', v), [7 14]
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'Groups', v), [7 14]
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, v), []
  'silhouette_plot', @(v) mexcluster.silhouette_plot(v), []
  'silhouette_plot', @(v) mexcluster.silhouette_plot(r, 'Title', v), [7 11 14]
  'silhouette_plot', @(v) mexcluster.silhouette_plot(r, v), []
  'tree_plot', @(v) mexcluster.tree_plot(v), []
  'tree_plot', @(v) mexcluster.tree_plot(t, 'Clusters', v), [4 7 13 14 19]
  'tree_plot', @(v) mexcluster.tree_plot(t, 'Labels', v), [4 5 7 13 14]
  'tree_plot', @(v) mexcluster.tree_plot(t, 'MaxLabels', v), [9 16 19 20]
  'tree_plot', @(v) mexcluster.tree_plot(t, 'Title', v), [7 11 14]
  'tree_plot', @(v) mexcluster.tree_plot(t, 'Size', v), [7 14]
  'tree_plot', @(v) mexcluster.tree_plot(t, 'Parent', v), [7 14]
  'tree_plot', @(v) mexcluster.tree_plot(t, v), []
  'tree_plot', @(v) mexcluster.tree_plot(t, 'Orientation', v), []
  'tree_plot', @(v) mexcluster.tree_plot(t, 'MaxLeaves', v), [9 16 19 20]
  'tree_plot', @(v) mexcluster.tree_plot(t, 'ColorThreshold', v), [7 14 16 19 20]
  'cophenetic_dissimilarities', @(v) mexcluster.cophenetic_dissimilarities(v), []
  'cophenetic_correlation', @(v) mexcluster.cophenetic_correlation(v, X), []
  'cophenetic_correlation', @(v) mexcluster.cophenetic_correlation(t, v), []
  'cophenetic_correlation', @(v) mexcluster.cophenetic_correlation(t, X, v), []
  'optimal_leaf_order', @(v) mexcluster.optimal_leaf_order(v, X), []
  'optimal_leaf_order', @(v) mexcluster.optimal_leaf_order(t, v), []
  'optimal_leaf_order', @(v) mexcluster.optimal_leaf_order(t, X, 'Distance', v), []
  'banner_plot', @(v) mexcluster.banner_plot(v), []
  'banner_plot', @(v) mexcluster.banner_plot(t, 'Labels', v), [4 5 7 13 14]
  'banner_plot', @(v) mexcluster.banner_plot(t, 'MaxLabels', v), [9 16 19 20]
  'palette', @(v) mexcluster.palette(v), [19]
  'palette', @(v) mexcluster.palette(2, v), [7 14]
  'contingency_table', @(v) mexcluster.contingency_table(v, v), [10 11 12 16 17 18 19 20]
  'contingency_table', @(v) mexcluster.contingency_table(v, 1), [10 11 12 16 18 19 20]
  'adjusted_rand_index', @(v) mexcluster.adjusted_rand_index(v, v), [10 11 12 16 17 18 19 20]
  'adjusted_rand_index', @(v) mexcluster.adjusted_rand_index([1 2], [1 2], v), []
  'normalized_mutual_information', @(v) mexcluster.normalized_mutual_information(v, v), [10 11 12 16 17 18 19 20]
  'normalized_mutual_information', @(v) mexcluster.normalized_mutual_information([1 2], [1 2], 'Normalization', v), []
  'normalized_mutual_information', @(v) mexcluster.normalized_mutual_information([1 2], [1 2], v), []
  'fowlkes_mallows_index', @(v) mexcluster.fowlkes_mallows_index(v, v), [10 11 12 16 17 18 19 20]
  'calinski_harabasz_index', @(v) mexcluster.calinski_harabasz_index(v, 1), [10 12 16 18 19 20]
  'calinski_harabasz_index', @(v) mexcluster.calinski_harabasz_index(X, v), []
  'davies_bouldin_index', @(v) mexcluster.davies_bouldin_index(v, 1), [10 12 16 18 19 20]
  'davies_bouldin_index', @(v) mexcluster.davies_bouldin_index(X, v), []
  'gap_statistic', @(v) mexcluster.gap_statistic(v, 1, 'ReferenceSets', 2), [4 5 13 17]
  'gap_statistic', @(v) mexcluster.gap_statistic(X, v, 'ReferenceSets', 2), [17 19]
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', v), [19]
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 2, 'Method', v), []
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 2, 'ReferenceDistribution', v), []
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 2, 'Rule', v), []
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 2, 'Seed', v), [19 20]
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, v), []
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(v, 'medoids', 'silhouette', 1), [4 5 13 17]
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(X, v, 'silhouette', 2), []
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(X, 'medoids', v, 2), []
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', v), [17 19]
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 2, v), []
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(X, 'ward', 'gap', 1:2, 'ReferenceSets', v), [19]
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, 'Standardize', v), [12]
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(X, 'average', 'Standardize', v), [12]
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(X, 2, 'Standardize', v), [12]
  'silhouette_widths', @(v) mexcluster.silhouette_widths(X, [1 1 2 2], 'Standardize', v), [12]
  'classical_scaling', @(v) mexcluster.classical_scaling(X, 2, 'Standardize', v), [12]
  'cluster_plot', @(v) mexcluster.cluster_plot(X, r, 'Standardize', v), [12]
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Standardize', v), [12]
  'pairwise_dissimilarities', @(v) mexcluster.pairwise_dissimilarities(X, 'euclidean', 'Standardize', v), [12]
  'mixed_dissimilarities', @(v) mexcluster.mixed_dissimilarities(X, 'numeric', v), [7]
  'pairwise_distances', @(v) mexcluster.pairwise_distances(X, 'cityblock', 'Standardize', v), [12]
  'evaluate_cluster_counts', @(v) mexcluster.evaluate_cluster_counts(X, 'medoids', 'silhouette', 2, 'Standardize', v), [12]
  'gap_statistic', @(v) mexcluster.gap_statistic(X, 1:2, 'ReferenceSets', 2, 'Standardize', v), [12]
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, 'Types', {'ordinal', 'numeric'}, 'Weights', v), [7]
};
wrong = {};
for c = 1:size(calls, 1)
  for h = 1:numel(hostile)
    problem = outcome_problem(calls{c, 1}, calls{c, 2}, hostile{h}, any(calls{c, 3} == h));
    if ~isempty(problem)
      wrong{end + 1} = sprintf('call %d (%s) with value %d: %s', c, calls{c, 1}, h, problem); %#ok<AGROW>
    end
  end
end
assert(isempty(wrong), sprintf('wrong outcomes:\n%s', strjoin(wrong, '\n')));

named_refusals(X, r);
named_acceptances(X, t, r);
end

function problem = outcome_problem(fname, f, value, takes)
% Empty when F(VALUE) has the outcome it must: computed (the result that
% the value in double gives) when TAKES, refused by FNAME otherwise.
problem = '';
try
  out = f(value);
catch err
  if takes
    problem = sprintf('refused [%s] %s', err.identifier, err.message);
  else
    problem = foreign_refusal(fname, err);
  end
  return;
end
if ~takes
  problem = 'accepted';
elseif isempty(strfind(fname, '_plot')) && (isnumeric(value) || islogical(value)) ...
       && (~isa(value, 'double') || issparse(value))
  if ~isequaln(out, f(double(full(value))))
    problem = 'accepted with another result than the value as a full double';
  end
end
end

function problem = foreign_refusal(fname, err)
% Empty for a refusal of FNAME's own: its identifier, one short line.
problem = '';
if ~strncmp(err.identifier, ['mexcluster:' fname ':'], numel(fname) + 12)
  problem = sprintf('foreign error [%s] %s', err.identifier, err.message);
elseif numel(err.message) > 300 || any(err.message == sprintf('\n'))
  problem = sprintf('a message of %d characters or several lines', numel(err.message));
end
end

function named_refusals(X, r)
% Calls that leaked errors of Octave or of a module, or took values they
% cannot use: each refused with its own identifier and a short message.
big = ones(70000, 2);
cases = {
  'medoid_clustering:badArguments', @() mexcluster.input_dissimilarities('medoid_clustering', NaN)
  'input_dissimilarities:badCaller', @() mexcluster.input_dissimilarities(3, {X, 2})
  'classical_scaling:outOfMemory', @() mexcluster.classical_scaling(X, 1e10)
  'classical_scaling:badCount', @() mexcluster.classical_scaling(X, rand(3, 3, 2))
  'classical_scaling:badCount', @() mexcluster.classical_scaling(X, big)
  'classical_scaling:notFinite', @() mexcluster.classical_scaling(1e300 * X, 2, 'Distance', 'manhattan')
  'classical_scaling:badAdditiveConstant', @() mexcluster.classical_scaling(X, 2, 'AdditiveConstant', NaN)
  'classical_scaling:badAdditiveConstant', @() mexcluster.classical_scaling(X, 2, 'AdditiveConstant', 1 + 2i)
  'classical_scaling:badAdditiveConstant', @() mexcluster.classical_scaling(X, 2, 'AdditiveConstant', Inf)
  'classical_scaling:badAdditiveConstant', @() mexcluster.classical_scaling(X, 2, 'AdditiveConstant', -1)
  'sampled_medoid_clustering:badSamples', @() mexcluster.sampled_medoid_clustering([X; 3 3], 2, 'SampleSize', 4, 'Samples', 1e9)
  'palette:badCount', @() mexcluster.palette(1e10)
  'palette:badCount', @() mexcluster.palette(Inf)
  'palette:badBackground', @() mexcluster.palette(2, containers.Map())
  'cluster_plot:badEllipses', @() mexcluster.cluster_plot(X, r, 'Ellipses', NaN)
  'cluster_plot:badEllipses', @() mexcluster.cluster_plot(X, r, 'Ellipses', @sin)
  'cluster_plot:badEllipses', @() mexcluster.cluster_plot(X, r, 'Ellipses', struct('a', 1))
  'cluster_plot:distanceWithDissimilarities', @() mexcluster.cluster_plot([1 2 3 4 5 6], r, 'Distance', 'manhattan')
  'silhouette_plot:badTitle', @() mexcluster.silhouette_plot(r, 'Title', @sin)
  'medoid_clustering:tooManyObjects', @() mexcluster.medoid_clustering(big, 2, 'Distance', 'cosine')
  'pairwise_dissimilarities:tooManyObjects', @() mexcluster.pairwise_dissimilarities(big)
  'medoid_clustering:badOption', @() mexcluster.medoid_clustering(X, 2, 'Distanse', 'manhattan')
  'medoid_clustering:badOption', @() mexcluster.medoid_clustering(X, 2, 'Distance')
  'medoid_clustering:badOption', @() mexcluster.medoid_clustering(X, 'Distance', 'manhattan', 2)
  'medoid_clustering:badDistance', @() mexcluster.medoid_clustering(X, 2, 'Distance', 'cosinus')
  'medoid_clustering:distanceWithDissimilarities', @() mexcluster.medoid_clustering([1 2 3], 2, 'Distance', 'manhattan')
  'tree_plot:badFile', @() mexcluster.tree_plot(mexcluster.hierarchical_clustering(X), 'File', 3)
  'tree_plot:badClusters', @() mexcluster.tree_plot(mexcluster.hierarchical_clustering(X), 'Clusters', 5)
  'cut_tree:badOption', @() mexcluster.cut_tree(mexcluster.hierarchical_clustering(X), 2, 'maxclust', 2)
  'cut_tree:badTree', @() mexcluster.cut_tree(struct('n', 2, 'merge', [NaN -2], 'height', 1), 1)
  'cut_tree:badTree', @() mexcluster.cut_tree(struct('n', 2, 'merge', [1 -2], 'height', 1), 1)
  'silhouette_plot:badResult', @() mexcluster.silhouette_plot(struct('clustering', @sin, 'silhouette', 0))
  'silhouette_plot:badResult', @() mexcluster.silhouette_plot(struct('clustering', [1 2], 'silhouette', [0 0], ...
                                                                     'average_silhouette', 'abc'))
  'silhouette_plot:badResult', @() mexcluster.silhouette_plot(struct('clustering', [1 1e10], 'silhouette', [0 0]))
  'banner_plot:badTree', @() mexcluster.banner_plot(setfield(mexcluster.hierarchical_clustering(X), 'banner', {1, 2}))
};
for c = 1:size(cases, 1)
  try
    cases{c, 2}();
    error('case %d (%s) was not refused', c, cases{c, 1});
  catch err
    assert(strcmp(err.identifier, ['mexcluster:' cases{c, 1}]), ...
           sprintf('case %d: expected %s, got [%s] %s', c, cases{c, 1}, err.identifier, err.message));
    assert(numel(err.message) <= 300 && ~any(err.message == sprintf('\n')), sprintf('case %d: %s', c, err.message));
  end
end
end

function named_acceptances(X, t, r)
% Values taken as MATLAB users give them, with the results they mean.
d = mexcluster.pairwise_dissimilarities(X);
D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
same = {
  mexcluster.medoid_clustering(d, 3), mexcluster.medoid_clustering('Dissimilarities', d, 3)
  mexcluster.medoid_clustering(X, sparse(2)), mexcluster.medoid_clustering(X, 2)
  mexcluster.medoid_clustering(X, 2, 'Distance', 'cityblock'), mexcluster.medoid_clustering(X, 2, 'Distance', 'manhattan')
  mexcluster.medoid_clustering(X, 2, 'DISTANCE', 'Manhattan'), mexcluster.medoid_clustering(X, 2, 'Distance', 'manhattan')
  mexcluster.medoid_clustering([], 2, 'Dissimilarities', d), mexcluster.medoid_clustering('Dissimilarities', d, 2)
  mexcluster.hierarchical_clustering(d, 'single'), mexcluster.hierarchical_clustering('Dissimilarities', d, 'single')
  mexcluster.hierarchical_clustering(d), mexcluster.hierarchical_clustering('Dissimilarities', d, 'average')
  mexcluster.hierarchical_clustering(X, 'Distance', 'cityblock'), mexcluster.hierarchical_clustering(X, 'average', 'Distance', 'manhattan')
  mexcluster.fuzzy_clustering(d, 2), mexcluster.fuzzy_clustering('Dissimilarities', d, 2)
  mexcluster.silhouette_widths(d, [1 1 2 2]), mexcluster.silhouette_widths('Dissimilarities', d, [1 1 2 2])
  mexcluster.classical_scaling(d), mexcluster.classical_scaling('Dissimilarities', d)
  mexcluster.classical_scaling(X, 2, 'AdditiveConstant', 1), mexcluster.classical_scaling(X, 2, 'AdditiveConstant', true)
  mexcluster.pairwise_dissimilarities(X, 'cityblock'), mexcluster.pairwise_dissimilarities(X, 'manhattan')
  mexcluster.cut_tree(t, 'maxclust', 2), mexcluster.cut_tree(t, 2)
  mexcluster.cut_tree(t, 'cutoff', 3), mexcluster.cut_tree(t, 'height', 3)
  mexcluster.cut_tree(t, 'MaxClust', int8(3)), mexcluster.cut_tree(t, 3)
  mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 3, 'Seed', sparse(2)), ...
      mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 3, 'Seed', 2)
  mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 3, 'Samples', int8(3), 'Distance', 'cityblock'), ...
      mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 3, 'Samples', 3, 'Distance', 'manhattan')
  mexcluster.adjusted_boxplot(X, 'coefficient', single(3)), mexcluster.adjusted_boxplot(X, 'Coefficient', 3)
  mexcluster.robust_scale(X, 1, 'OmitNaN'), mexcluster.robust_scale(X, 1, 'omitnan')
  mexcluster.palette(int8(3), 'Dark'), mexcluster.palette(3, 'dark')
  mexcluster.palette(2, []), mexcluster.palette(2, 'white')
};
for c = 1:size(same, 1)
  assert(isequaln(same{c, 1}, same{c, 2}), sprintf('accepted case %d gives another result', c));
end
% The one value of a 1-by-1 row is the dissimilarity of two objects, as
% for linkage: a hierarchy of two objects merged at that height.
one = mexcluster.hierarchical_clustering(2.5);
assert(one.n == 2 && one.height == 2.5);
% A column stays data: three objects of one variable.
column = mexcluster.medoid_clustering([0; 1; 10], 2);
assert(column.n == 3 && isequal(column.clustering, [1; 1; 2]));
% Square data that look like dissimilarities are clustered as data, with
% a warning that says how to pass dissimilarities.
id = 'mexcluster:medoid_clustering:looksLikeDissimilarities';
warning('error', id);
expect_error(id, @() mexcluster.medoid_clustering(D, 2));
mexcluster.medoid_clustering(X, 2);                  % no warning for data that are not square
mexcluster.medoid_clustering('Dissimilarities', D, 2);
warning('off', id);
looking = mexcluster.medoid_clustering(D, 2);
warning('on', id);
distances = mexcluster.pairwise_dissimilarities(D);
dataFields = {'medoid_data', 'distance', 'types', 'variable_limits', 'weights', 'distance_parameter', 'ordinal_levels'};
assert(isequal(rmfield(looking, dataFields), ...
               rmfield(mexcluster.medoid_clustering('Dissimilarities', distances, 2), dataFields)) && looking.n == 4);
assert(isequal(looking.medoid_data, D(looking.medoids, :)));
% Plot options in MATLAB's forms: 0/1 flags, [] for the default title.
[h, geometry] = mexcluster.cluster_plot(X, r, 'Ellipses', 0, 'Distance', 'cityblock', 'Title', []);
cs = mexcluster.classical_scaling(X, 'Distance', 'manhattan');
assert(isempty(h.ellipses) && isequal(geometry.coordinates, cs.coordinates));
% A result whose coefficient was changed to something else still draws,
% its title without the coefficient.
h = mexcluster.tree_plot(setfield(t, 'coefficient', {1}));
assert(isempty(strfind(get(get(h.axes, 'Title'), 'String'), ';')));
h = mexcluster.tree_plot(t, 'Clusters', 1, 'Title', {'two', 'lines'});
lines = get(get(h.axes, 'Title'), 'String');
assert(isequal(h.link_clusters, 1) && isequal(lines(:)', {'two', 'lines'}));
end
