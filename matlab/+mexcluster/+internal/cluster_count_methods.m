function methods = cluster_count_methods()
%CLUSTER_COUNT_METHODS The clustering methods that a list of cluster counts can be evaluated for.
%   METHODS = mexcluster.internal.cluster_count_methods() is a cellstr:
%   'medoids' (mexcluster.medoid_clustering), 'fuzzy' (the crisp
%   clustering of mexcluster.fuzzy_clustering), 'sampled'
%   (mexcluster.sampled_medoid_clustering) and the methods of
%   mexcluster.hierarchical_clustering, whose tree is cut into each count
%   (mexcluster.cut_tree).

% SPDX-License-Identifier: BSD-3-Clause

methods = {'medoids', 'fuzzy', 'sampled', 'average', 'single', 'complete', 'ward', 'weighted', 'divisive'};
end
