function test_hostile_arguments()
% Every function of the layer, given a value of any kind in any argument,
% either computes or refuses with an identifier of its own
% (mexcluster:FUNCTION:reason), never with an error of Octave or of a
% module, which would mean an argument reached code that does not expect
% it.

% SPDX-License-Identifier: BSD-3-Clause

hostile = {@sin, struct('a', 1), {1, 2}, int8([1 2; 3 4]), sparse([1 0; 0 1]), [1+2i 3], [], NaN, Inf, -1, ...
           'abc', true, single([1 2; 3 4]), zeros(0, 3), ones(2, 2, 2), 1e308, (1:3)', -0.5};
X = [0 0; 0 1; 5 5; 6 5];
t = mexcluster.hierarchical_clustering(X);
calls = {
  'pairwise_dissimilarities', @(v) mexcluster.pairwise_dissimilarities(v)
  'pairwise_dissimilarities', @(v) mexcluster.pairwise_dissimilarities(X, v)
  'prepare_mixed_variables', @(v) mexcluster.prepare_mixed_variables(v, 'numeric')
  'prepare_mixed_variables', @(v) mexcluster.prepare_mixed_variables(X, v)
  'mixed_dissimilarities', @(v) mexcluster.mixed_dissimilarities(v, 'nominal')
  'convert_dissimilarities', @(v) mexcluster.convert_dissimilarities(v, 'pdist', 'square')
  'convert_dissimilarities', @(v) mexcluster.convert_dissimilarities(v, 'packed', 'square')
  'convert_dissimilarities', @(v) mexcluster.convert_dissimilarities([1 2 3], v, 'square')
  'medoid_clustering', @(v) mexcluster.medoid_clustering(v, 1)
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, v)
  'medoid_clustering', @(v) mexcluster.medoid_clustering('Dissimilarities', v, 1)
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, 'Distance', v)
  'medoid_clustering', @(v) mexcluster.medoid_clustering(X, 2, v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(v, 1)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Samples', v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Seed', v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Distance', v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(X, 2, 'Types', v)
  'sampled_medoid_clustering', @(v) mexcluster.sampled_medoid_clustering(v, 2, 'Types', 'numeric')
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(v)
  'hierarchical_clustering', @(v) mexcluster.hierarchical_clustering(X, v)
  'linkage_matrix', @(v) mexcluster.linkage_matrix(v)
  'cut_tree', @(v) mexcluster.cut_tree(v, 2)
  'cut_tree', @(v) mexcluster.cut_tree(t, v)
  'cut_tree', @(v) mexcluster.cut_tree(t, 'height', v)
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(v, 2)
  'fuzzy_clustering', @(v) mexcluster.fuzzy_clustering(X, v)
  'silhouette_widths', @(v) mexcluster.silhouette_widths(v, [1 1 2 2])
  'silhouette_widths', @(v) mexcluster.silhouette_widths(X, v)
  'monothetic_clustering', @(v) mexcluster.monothetic_clustering(v)
  'robust_scale', @(v) mexcluster.robust_scale(v)
  'robust_scale', @(v) mexcluster.robust_scale(X, v)
  'medcouple', @(v) mexcluster.medcouple(v)
  'medcouple', @(v) mexcluster.medcouple(X, 1, v)
  'adjusted_boxplot', @(v) mexcluster.adjusted_boxplot(v)
  'adjusted_boxplot', @(v) mexcluster.adjusted_boxplot(X, 'Coefficient', v)
  'robust_zscores', @(v) mexcluster.robust_zscores(v)
  'robust_zscores', @(v) mexcluster.robust_zscores(X, v)
};
foreign = {};
for c = 1:size(calls, 1)
  for h = 1:numel(hostile)
    try
      calls{c, 2}(hostile{h});
    catch err
      if ~strncmp(err.identifier, ['mexcluster:' calls{c, 1} ':'], numel(calls{c, 1}) + 12)
        foreign{end + 1} = sprintf('%s with value %d: [%s] %s', calls{c, 1}, h, err.identifier, err.message);
      end
    end
  end
end
assert(isempty(foreign), sprintf('errors without the function''s identifier:\n%s', strjoin(foreign, '\n')));
end
