function e = evaluate_cluster_counts(varargin)
%EVALUATE_CLUSTER_COUNTS Rate a list of cluster counts of one method by one criterion and choose the count.
%   E = mexcluster.evaluate_cluster_counts(X, METHOD, CRITERION, K)
%   partitions the rows of the data matrix X (n-by-p) into each number of
%   clusters in the increasing list K with METHOD, rates every partition
%   by CRITERION and chooses the count, as MATLAB's evalclusters does.
%     METHOD     'medoids' (mexcluster.medoid_clustering), 'fuzzy' (the
%                crisp clustering of mexcluster.fuzzy_clustering),
%                'sampled' (mexcluster.sampled_medoid_clustering), or a
%                method of mexcluster.hierarchical_clustering ('average',
%                'single', 'complete', 'ward', 'weighted', 'divisive'),
%                whose one tree is cut into each K (mexcluster.cut_tree).
%     CRITERION  'silhouette'        the average silhouette width
%                                    (mexcluster.silhouette_widths, with
%                                    the method's distance); largest wins.
%                'CalinskiHarabasz'  mexcluster.calinski_harabasz_index;
%                                    largest wins.
%                'DaviesBouldin'     mexcluster.davies_bouldin_index;
%                                    smallest wins.
%                'gap'               mexcluster.gap_statistic; its rule
%                                    chooses.
%   The silhouette needs the dissimilarities of all pairs of the n
%   objects, also with 'sampled'; for data too large for them, rate the
%   counts by 'CalinskiHarabasz' or 'DaviesBouldin', which need the data
%   and the centroids only. Names may be char or string, in any case. NaN values (a single
%   cluster has no silhouette, Calinski-Harabasz or Davies-Bouldin value)
%   are passed over; ties go to the first K.
%   E = mexcluster.evaluate_cluster_counts(..., NAME, VALUE, ...) with
%     'Standardize' 'zscore' (or true), 'range', 'robust' or 'none'
%                   (default): the data standardised first, as
%                   mexcluster.input_dissimilarities has it, for the
%                   method and the criterion alike; the result's field
%                   standardization records it.
%     'Distance'    the method's distance and the silhouette's: a distance
%                   of mexcluster.pairwise_distances (default
%                   'euclidean'), as the method takes it. The
%                   Calinski-Harabasz and
%                   Davies-Bouldin criteria and the gap's dispersion are
%                   Euclidean by definition, whatever the method's
%                   distance.
%     'Seed'        the seed of 'sampled' and of the gap's reference sets
%                   (default 0).
%     'ReferenceSets', 'ReferenceDistribution', 'Rule'  the gap's options
%                   (mexcluster.gap_statistic); refused with another
%                   criterion.
%
%   E has the fields
%     criterion, method   as given (the names as listed above).
%     k                   the list K (a row).
%     values              the criterion's value for each K.
%     chosen_k            the count chosen (NaN when none is: every value
%                         NaN, or the gap's rule satisfied by none).
%     chosen              the method's result for chosen_k (for a tree cut,
%                         a struct with clustering, k and tree; [] when
%                         chosen_k is NaN).
%     clusterings         n-by-numel(K) the partition for each K.
%     results             the method's result for each K (cell array).
%     gap                 with 'gap', the result of mexcluster.gap_statistic.
%
%   Errors (identifier mexcluster:evaluate_cluster_counts:REASON): badData,
%   notFinite, inexactConversion, tooFewObjects (one object), badK,
%   badMethod, badCriterion,
%   badDistance, badSeed, badReferenceSets, badReferenceDistribution,
%   badRule, badOption (an unknown option, or a gap option with another
%   criterion), badStandardize, zeroScale, overflow, and the refusals of
%   the method under this name. With 'gap', the warning
%   mexcluster:gap_statistic:noChoice when its rule chooses no K.
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10; 20 0; 21 0; 20 1];
%     e = mexcluster.evaluate_cluster_counts(X, 'average', 'CalinskiHarabasz', 2:5);
%     e.chosen_k          % 3
%     e.chosen.clustering'   % [1 1 1 2 2 2 3 3 3]
%
%   See also mexcluster.gap_statistic, mexcluster.silhouette_widths,
%   mexcluster.medoid_clustering, mexcluster.cut_tree.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'evaluate_cluster_counts';
[X, method, criterion, ks, opts, given] = evaluation_inputs(fname, varargin);
[standardization, X] = mexcluster.internal.standardization(fname, X, ...
                                                           mexcluster.internal.standardize_method(fname, opts.Standardize));
if strcmp(criterion, 'gap')
  g = mexcluster.gap_statistic(X, ks, 'Method', method, 'ReferenceSets', opts.ReferenceSets, ...
                               'ReferenceDistribution', opts.ReferenceDistribution, 'Rule', opts.Rule, ...
                               'Distance', opts.Distance, 'Seed', opts.Seed);
  clusterings = g.clusterings;
  results = g.results;
  values = g.gap;
  best = find(ks == g.chosen_k, 1);
else
  if given.ReferenceSets || given.ReferenceDistribution || given.Rule
    error(['mexcluster:' fname ':badOption'], ...
          '%s: ''ReferenceSets'', ''ReferenceDistribution'' and ''Rule'' are options of the ''gap'' criterion only.', fname);
  end
  [clusterings, results] = mexcluster.internal.cluster_counts_run(fname, X, method, ks, opts.Distance, opts.Seed, false);
  values = criterion_values(X, clusterings, criterion, opts.Distance);
  best = best_value(values, criterion);
end
e.criterion = criterion;
e.method = method;
e.k = ks;
e.values = values;
e.chosen_k = NaN;
e.chosen = [];
if ~isempty(best)
  e.chosen_k = ks(best);
  e.chosen = results{best};
end
e.clusterings = clusterings;
e.results = results;
e.standardization = standardization;
if strcmp(criterion, 'gap')
  e.gap = g;
end
end

function [X, method, criterion, ks, opts, given] = evaluation_inputs(fname, args)
option_table = {'Distance', 'euclidean', mexcluster.internal.distance_rule(); 'Seed', 0, {'whole', 0, 2^53 - 1}; ...
        'ReferenceSets', 100, {'whole', 1, 1e6}; 'ReferenceDistribution', 'uniform', {'choice', {'uniform', 'PCA'}}; ...
        'Rule', 'standard-error', {'choice', {'standard-error', 'first-maximum', 'global-maximum'}}; ...
        'Standardize', false, {'any'}};
[opts, positional, given] = mexcluster.internal.read_options(fname, args, 4, option_table);
if numel(positional) < 4
  error(['mexcluster:' fname ':badK'], '%s: give the data X, the method, the criterion and the list K of cluster counts.', ...
        fname);
end
X = mexcluster.internal.cluster_count_data(fname, positional{1});
method = named(fname, 'Method', positional{2}, mexcluster.internal.cluster_count_methods());
criterion = named(fname, 'Criterion', positional{3}, {'silhouette', 'CalinskiHarabasz', 'DaviesBouldin', 'gap'});
ks = mexcluster.internal.cluster_count_list(fname, positional{4}, size(X, 1));
end

function value = named(fname, what, value, choices)
[ok, value, expected] = mexcluster.internal.check_value(value, {'choice', choices});
if ~ok
  error(['mexcluster:' fname ':bad' what], '%s: the %s must be %s; got %s.', fname, lower(what), expected, ...
        mexcluster.internal.describe(value));
end
end

function values = criterion_values(X, clusterings, criterion, distance)
values = zeros(1, size(clusterings, 2));
for t = 1:numel(values)
  c = clusterings(:, t);
  switch criterion
    case 'silhouette'
      s = mexcluster.silhouette_widths(X, c, 'Distance', distance);
      values(t) = s.average_silhouette;
    case 'CalinskiHarabasz'
      values(t) = mexcluster.calinski_harabasz_index(X, c);
    otherwise
      values(t) = mexcluster.davies_bouldin_index(X, c);
  end
end
end

function best = best_value(values, criterion)
% The first K of the best value; empty when every value is NaN.
if all(isnan(values))
  best = [];
elseif strcmp(criterion, 'DaviesBouldin')
  best = find(values == min(values), 1);
else
  best = find(values == max(values), 1);
end
end
