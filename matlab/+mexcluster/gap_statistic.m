function g = gap_statistic(varargin)
%GAP_STATISTIC Number of clusters by the gap statistic (Tibshirani, Walther and Hastie, 2001).
%   G = mexcluster.gap_statistic(X, K) compares, for every number of
%   clusters in the increasing list K, the within-cluster dispersion of a
%   partition of the rows of the data matrix X (n-by-p) with its expected
%   value under a reference distribution without clusters, and chooses the
%   number of clusters. The partitions are those of
%   mexcluster.medoid_clustering unless 'Method' says otherwise.
%   G = mexcluster.gap_statistic(X, K, NAME, VALUE, ...) with
%     'Method'      'medoids' (default), 'fuzzy' (the crisp clustering of
%                   mexcluster.fuzzy_clustering), 'sampled'
%                   (mexcluster.sampled_medoid_clustering), or a method of
%                   mexcluster.hierarchical_clustering ('average',
%                   'single', 'complete', 'ward', 'weighted', 'divisive'),
%                   whose tree is cut into each K (mexcluster.cut_tree).
%     'ReferenceSets'  B, the number of reference data sets (default 100).
%     'ReferenceDistribution'  'uniform' (default): uniform over the range
%                   of each variable; 'PCA': uniform over the box of the
%                   data's principal components, turned back.
%     'Rule'        how K is chosen from the gaps:
%                   'standard-error' (default) the first K(t) with
%                     Gap(K(t)) >= Gap(K(t+1)) - s(K(t+1)), as the paper
%                     proposes;
%                   'first-maximum' the first K(t) with
%                     Gap(K(t)) >= Gap(K(t+1)) (the largest gap when the
%                     gaps grow throughout);
%                   'global-maximum' the K of the largest gap (the first
%                     on ties).
%     'Distance'    the distance of the method: a distance of
%                   mexcluster.pairwise_distances (default 'euclidean'),
%                   as the method takes it.
%     'Seed'        a whole number in 0..2^53-1 (default 0) for the
%                   reference sets (and the samples of 'sampled').
%
%   With W(k) the pooled within-cluster sum of squares of the partition of
%   X into k clusters (sum over clusters r of D(r)/(2 n(r)), D(r) the sum
%   of the squared Euclidean distances of all ordered pairs in r: the
%   squared distances to the cluster means) and W*(k, b) that of the same
%   method's partition of reference set b:
%     l(k)   = (1/B) sum_b log W*(k, b)
%     Gap(k) = l(k) - log W(k)
%     sd(k)  = sqrt((1/B) sum_b (log W*(k, b) - l(k))^2)
%     s(k)   = sd(k) * sqrt(1 + 1/B)
%   (Tibshirani, R., Walther, G. and Hastie, T. (2001), Estimating the
%   number of clusters in a data set via the gap statistic, Journal of the
%   Royal Statistical Society B 63, 411-423.) The same B reference sets
%   serve every k. A W of 0 (k = n, or clusters of equal points) has no
%   logarithm: its gap is NaN, and the rules pass over NaN gaps. When no K
%   satisfies the rule (with 'standard-error': the gaps keep growing by
%   more than s), chosen_k is NaN and the warning
%   mexcluster:gap_statistic:noChoice says so: try a longer list.
%
%   The reference sets come from the library's own generator, not the
%   host's rand, so a seed gives the same sets in MATLAB and Octave:
%   element (i, j) of set b is low(j) + u*(high(j) - low(j)), u = t/2^53
%   and t number (b-1)*n*p + (j-1)*n + i of the splitmix64 stream from the
%   seed (as the samples of mexcluster.sampled_medoid_clustering). With
%   'uniform' the sets are the same bits in both hosts; with 'PCA' they
%   pass through the host's singular value decomposition (each axis
%   signed so that its largest entry is positive) and agree to its
%   rounding.
%
%   G has the fields
%     k                 the list K (a row).
%     gap               Gap(k) for each k.
%     log_w             log W(k) of the data.
%     expected_log_w    l(k).
%     standard_error    s(k).
%     reference_log_w   B-by-numel(K) log W*(k, b).
%     chosen_k          the K chosen by the rule (NaN: none).
%     clusterings       n-by-numel(K) the partitions of the data.
%     results           the method's result for each K (cell array).
%     method, rule, reference_distribution, reference_sets, seed
%     standardization   what 'Standardize' did (method, centre, scale,
%                       zero_spread): with 'Standardize', METHOD
%                       ('zscore' or true, 'range', 'robust'; default
%                       'none') the data are standardised first, as
%                       mexcluster.input_dissimilarities has it, and the
%                       reference sets drawn for the standardised data.
%
%   Errors (identifier mexcluster:gap_statistic:REASON): badData,
%   notFinite, inexactConversion (the data), tooFewObjects (one object),
%   badK (K not an increasing list of whole numbers in 1..n), badMethod,
%   badReferenceSets,
%   badReferenceDistribution, badRule, badDistance, badSeed, badOption,
%   badStandardize, zeroScale, overflow,
%   and the refusals of the method under this name. Warning: noChoice.
%
%   Example
%     X = [0 0; 0 1; 1 0; 1 1; 10 10; 10 11; 11 10; 11 11];
%     g = mexcluster.gap_statistic(X, 1:4, 'ReferenceSets', 20);
%     g.chosen_k          % 2
%
%   See also mexcluster.evaluate_cluster_counts,
%   mexcluster.calinski_harabasz_index, mexcluster.davies_bouldin_index.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'gap_statistic';
[X, ks, opts] = gap_inputs(fname, varargin);
[standardization, X] = mexcluster.internal.standardization(fname, X, ...
                                                           mexcluster.internal.standardize_method(fname, opts.Standardize));
g = gap_values(fname, X, ks, opts);
g.standardization = standardization;
end

function [X, ks, opts] = gap_inputs(fname, args)
option_table = {'Method', 'medoids', {'choice', mexcluster.internal.cluster_count_methods()}; ...
        'ReferenceSets', 100, {'whole', 1, 1e6}; 'ReferenceDistribution', 'uniform', {'choice', {'uniform', 'PCA'}}; ...
        'Rule', 'standard-error', {'choice', {'standard-error', 'first-maximum', 'global-maximum'}}; ...
        'Distance', 'euclidean', mexcluster.internal.distance_rule(); 'Seed', 0, {'whole', 0, 2^53 - 1}; ...
        'Standardize', false, {'any'}};
[opts, positional] = mexcluster.internal.read_options(fname, args, 2, option_table);
if numel(positional) < 2
  error(['mexcluster:' fname ':badK'], '%s: give the data X and the list K of cluster counts.', fname);
end
X = mexcluster.internal.cluster_count_data(fname, positional{1});
ks = mexcluster.internal.cluster_count_list(fname, positional{2}, size(X, 1));
end

function g = gap_values(fname, X, ks, opts)
B = opts.ReferenceSets;
[clusterings, results] = mexcluster.internal.cluster_counts_run(fname, X, opts.Method, ks, opts.Distance, ...
                                                                opts.Seed, false);
logW = zeros(1, numel(ks));
for t = 1:numel(ks)
  logW(t) = safe_log(mexcluster.internal.within_dispersion(X, clusterings(:, t)));
end
reference = zeros(B, numel(ks));
for b = 1:B
  Z = mexcluster.internal.reference_data(X, opts.ReferenceDistribution, opts.Seed, b);
  referenceClusterings = mexcluster.internal.cluster_counts_run(fname, Z, opts.Method, ks, opts.Distance, ...
                                                                opts.Seed, true);
  for t = 1:numel(ks)
    reference(b, t) = safe_log(mexcluster.internal.within_dispersion(Z, referenceClusterings(:, t)));
  end
end
expected = sum(reference, 1) / B;
sd = sqrt(sum(bsxfun(@minus, reference, expected) .^ 2, 1) / B);
g.k = ks;
g.gap = expected - logW;
g.log_w = logW;
g.expected_log_w = expected;
g.standard_error = sd * sqrt(1 + 1 / B);
g.reference_log_w = reference;
g.chosen_k = chosen(fname, ks, g.gap, g.standard_error, opts.Rule);
g.clusterings = clusterings;
g.results = results;
g.method = opts.Method;
g.rule = opts.Rule;
g.reference_distribution = opts.ReferenceDistribution;
g.reference_sets = B;
g.seed = opts.Seed;
end

function v = safe_log(w)
% The logarithm of a dispersion; NaN for 0, which has none.
if w > 0
  v = log(w);
else
  v = NaN;
end
end

function k = chosen(fname, ks, gap, s, rule)
m = numel(ks);
t = [];
switch rule
  case 'standard-error'
    t = find(gap(1:m - 1) >= gap(2:m) - s(2:m), 1);
  case 'first-maximum'
    t = find(gap(1:m - 1) >= gap(2:m), 1);
    if isempty(t)
      t = first_largest(gap);
    end
  otherwise
    t = first_largest(gap);
end
if isempty(t)
  k = NaN;
  warning(['mexcluster:' fname ':noChoice'], ...
          '%s: no K of the list satisfies the rule ''%s''; the gaps are still growing: try a longer list.', fname, rule);
else
  k = ks(t);
end
end

function t = first_largest(gap)
t = find(gap == max(gap), 1);
end
