% mexcluster: cluster analysis and robust statistics over the mexcluster modules.
%
% Dissimilarities (results in pdist order: (1,2), (1,3), ..., (n-1,n))
%   pairwise_dissimilarities  - Euclidean or Manhattan distances of the rows of X.
%   pairwise_distances        - Every distance of pdist by its name, or a distance function.
%   mixed_dissimilarities     - Gower dissimilarities of mixed data, NaN missing.
%   prepare_mixed_variables   - the scaled data and codes behind them.
%   convert_dissimilarities   - between pdist, square and the module orders.
%   input_dissimilarities     - the input forms every clustering function takes.
%
% Clustering (input: data X, 'Dissimilarities', D, or a pdist row D in X's place)
%   medoid_clustering         - partitioning around medoids, one or several k.
%   assign_to_medoids         - new objects to the nearest medoid of a result.
%   hierarchical_clustering   - agglomerative (5 linkages) or divisive trees.
%   linkage_matrix            - MATLAB's linkage matrix of a tree.
%   cut_tree                  - a clustering from a tree: k clusters or a height.
%   cophenetic_dissimilarities - the height at which a tree joins each pair.
%   cophenetic_correlation    - how well a tree keeps its dissimilarities.
%   optimal_leaf_order        - the tree's order with the least neighbour dissimilarity.
%   fuzzy_clustering          - fuzzy partition, coefficients, silhouettes.
%   monothetic_clustering     - splits of binary data, variable by variable.
%   silhouette_widths         - silhouettes of any partition.
%   sampled_medoid_clustering - medoids from samples, for large n.
%
% Comparing partitions (labels of any kind: numbers, texts)
%   contingency_table             - counts of objects by their two labels.
%   adjusted_rand_index           - pair agreement corrected for chance.
%   normalized_mutual_information - mutual information over a mean entropy.
%   fowlkes_mallows_index         - geometric mean of pair precision and recall.
%
% Choosing the number of clusters
%   calinski_harabasz_index   - between over within dispersion of a partition.
%   davies_bouldin_index      - mean worst spread-to-separation ratio.
%   gap_statistic             - log dispersion against uniform reference data.
%   evaluate_cluster_counts   - a list of k for a method by a criterion.
%
% Robust statistics (along a dimension, with 'omitnan')
%   robust_scale              - scale from the pairwise differences.
%   medcouple                 - robust skewness.
%   adjusted_boxplot          - skewness-adjusted fences and outlier flags.
%   robust_zscores            - (x - median) / robust scale.
%
% Plots
%   palette                   - colour-blind-safe colours and markers.
%   tree_plot, banner_plot, silhouette_plot, cluster_plot, classical_scaling
%   adjusted_boxplot_plot     - adjusted boxplots of the columns.
%
% Call every function as mexcluster.NAME; help mexcluster.NAME for details.

% SPDX-License-Identifier: BSD-3-Clause
