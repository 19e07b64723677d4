function r = sampled_medoid_clustering(X, k, varargin)
%SAMPLED_MEDOID_CLUSTERING Medoid clustering of large data from repeated samples, in bounded memory.
%   R = mexcluster.sampled_medoid_clustering(X, K) partitions the n objects
%   in the rows of the data matrix X into K clusters around K medoids
%   without the n*(n-1)/2 dissimilarities of all pairs: it draws a number
%   of random samples of the objects, partitions each sample around
%   medoids exactly (the medoidpart module on the sample's own
%   dissimilarities, as mexcluster.medoid_clustering does), assigns every
%   object to the nearest of that sample's medoids (the nearestmedoid
%   module; the nearestdist module for distances other than Euclidean and
%   Manhattan), and keeps the medoids with the smallest mean dissimilarity
%   over all objects (the first sample on ties). Memory grows as
%   n*p + S^2 for samples of S objects, time as n*K*p per sample.
%   Distances are Euclidean unless 'Distance' says otherwise.
%   R = mexcluster.sampled_medoid_clustering(X, K, NAME, VALUE, ...) with
%     'Samples'     the number of samples (default 5; 1 when the sample
%                   size is n, as every sample would hold all objects),
%                   with Samples times the sample size at most 2^31-1.
%     'SampleSize'  objects per sample, K..n (default min(n, 100 + 10*K):
%                   on normal data, n = 10^6, p = 5, K = 10, 200 objects
%                   give a mean dissimilarity 4% below that of 60, at
%                   about the same time).
%     'Distance'    any distance of mexcluster.pairwise_distances: a pdist
%                   name ('euclidean', the default; 'cityblock' or
%                   'manhattan', 'seuclidean', 'mahalanobis', 'cosine',
%                   ...), {NAME, PARAMETER}, or a function handle F called
%                   as pdist2 calls it, F(ROW, ROWS) giving a column of the
%                   distances of ROW to each of ROWS. The standardised
%                   Euclidean and Mahalanobis distances take the variances
%                   and covariance of all n objects (after 'Standardize'),
%                   for the samples and the assignment alike, so that a
%                   distance is pairdist's on X, bit for bit.
%     'Types'       the Gower dissimilarities of mixed data with NaN for
%                   missing values instead (TYPES as for
%                   mexcluster.mixed_dissimilarities; numeric variables
%                   are scaled by their range over all n objects).
%     'Seed'        a whole number in 0..2^53-1 (default 0).
%     'Standardize' 'zscore' (or true), 'range', 'robust' or 'none'
%                   (default): each column of numeric data standardised
%                   first, with the statistics of all n objects, as for
%                   mexcluster.input_dissimilarities (not with 'Types').
%   Option names and texts may be char or string, in any case; numbers of
%   any numeric class (sparse too) are read as their values.
%
%   The samples come from the library's own generator, not the host's
%   rand, so a seed gives the same samples, and so the same result, in
%   MATLAB and Octave: the splitmix64 stream of 64-bit numbers started
%   from the seed (mexcluster.internal.random_integers, exact in doubles;
%   for seed 0 the first number is 0xE220A8397B1DCDAF), of which sample b
%   takes numbers (b-1)*S+1 .. b*S, top 53 bits t(1..S). A partial
%   Fisher-Yates shuffle of 1..n swaps, for i = 1..S, element i with
%   element i + mod(t(i), n-i+1); the first S elements, sorted, are the
%   sample. With 'SampleSize' n the one sample is all objects in order,
%   and the medoids, clustering, silhouettes and cluster sizes are those
%   of mexcluster.medoid_clustering(X, K).
%
%   R holds, named as in mexcluster.medoid_clustering where they mean the
%   same:
%     clustering     n-by-1 cluster numbers 1..K of all objects, clusters
%                    numbered in the order of their lowest-numbered object.
%     medoids        K-by-1 object numbers (rows of X) of the medoids.
%     k, n           the cluster and object counts.
%     objective      mean dissimilarity of all objects to their medoid:
%                    the exactly rounded sum divided by n, so that it does
%                    not depend on the order of the objects (likewise the
%                    table's means).
%     dissimilarity_to_medoid  n-by-1 dissimilarity of each object to the
%                    medoid of its cluster.
%     cluster_table  struct of K-by-1 columns over all objects: size,
%                    max_dissimilarity and mean_dissimilarity (to the
%                    medoid).
%     silhouette, neighbor  S-by-1 silhouette widths and neighbour
%                    clusters of the objects of the best sample (the
%                    silhouettes of all n objects would need all pairs),
%                    in the order of silhouette_objects.
%     silhouette_objects    S-by-1 object numbers of the best sample.
%     average_silhouette, cluster_average_silhouette  (K-by-1) over the
%                    best sample.
%     sample_clustering     S-by-1 clusters of the best sample's objects
%                    (the same as clustering(silhouette_objects)).
%     sample_cluster_table, sample_isolation  the best sample's table
%                    and isolation codes as medoid_clustering gives them
%                    (with diameter and separation), rows in the cluster
%                    numbers above.
%     sample_objective_build, sample_objective_swap  the best sample's
%                    objective_build and objective_swap.
%     best_sample    which sample won.
%     sample_objectives     Samples-by-1 mean dissimilarity of all objects
%                    to each sample's medoids.
%     samples        Samples-by-S object numbers of every sample.
%     sample_size, seed
%     standardization  what 'Standardize' did: method, centre and scale
%                    (1-by-p) and zero_spread, as medoid_clustering has it.
%     raw            the best sample's module outputs: medoidpart (its
%                    fields as in medoid_clustering's raw) and
%                    nearestmedoid, or nearestdist for the other distances
%                    (nearest, distance, summary, objective; medoids listed
%                    in ascending object number).
%
%   Numeric data so large or so small that their distances could leave the
%   double range are clustered times a power of two and every dissimilarity
%   of R multiplied back: exact, the values of the direct computation
%   wherever it stays in range.
%
%   Errors (identifier mexcluster:sampled_medoid_clustering:REASON):
%   badData (X not a real numeric matrix, or empty), notFinite (NaN or Inf
%   without 'Types'; a distance that is NaN or Inf, as a zero row's
%   cosine), negative and badDistanceFunction (a function handle that
%   returns negative distances, fails or gives no column), badParameter
%   and badCovariance (as for mexcluster.pairwise_distances), overflow (a dissimilarity of the result beyond the
%   double range), emptyRow (with 'Types',
%   an object whose values are all NaN), noCommonVariable (two objects, or
%   an object and every medoid, without a variable usable for both), badK,
%   kExceedsSampleSize, badSampleSize, sampleSizeExceedsObjects,
%   badSamples, badSeed, badDistance, badStandardize, zeroScale,
%   badOption (an unknown option or argument, a name without its value,
%   or 'Standardize' with 'Types'), outOfMemory (the samples'
%   table or a module's memory), tooManyObjects (a sample of more than
%   65536 objects), inexactConversion (int64 or uint64 data beyond 2^53),
%   and badTypes and notBinary as in mexcluster.prepare_mixed_variables.
%
%   When K is a vector, every K is run (each with its own default sample
%   size and the same seed) and the result is that of the K with the
%   largest average silhouette over its best sample (the first such K on
%   ties), as for mexcluster.medoid_clustering, with the fields
%     best_k         the K chosen.
%     candidates     struct array, one full result per element of K.
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     r = mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 6);
%     r.medoids'          % [1 4]
%     r.clustering'       % [1 1 1 2 2 2]
%     s = mexcluster.sampled_medoid_clustering(X, 2, 'SampleSize', 4, 'Samples', 3, 'Seed', 7);
%     size(s.samples)     % [3 4]
%     v = mexcluster.sampled_medoid_clustering(X, 2:3, 'SampleSize', 6);
%     v.best_k            % 2
%
%   See also mexcluster.medoid_clustering, mexcluster.mixed_dissimilarities,
%   nearestmedoid, medoidpart.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'sampled_medoid_clustering';
if nargin < 2
  error(['mexcluster:' fname ':badK'], '%s: give the data X and the number of clusters K.', fname);
end
[samples, sampleSize, distance, types, haveTypes, seed, method] = options(fname, varargin);
[data, how, standardization] = module_data(fname, X, distance, types, haveTypes, method);
% Numeric data whose distances could leave the double range are clustered
% times a power of two, and every dissimilarity of the result multiplied
% back (exact: the values of the direct computation wherever it stays in
% range; the samples, medoids, clusters and silhouettes do not change).
e = 0;
if ~haveTypes && strcmp(how.module, 'nearestmedoid')
  e = mexcluster.internal.safe_range_exponent(data, size(data, 2));
  data = mexcluster.internal.times_power_of_two(data, -e);
end
ks = cluster_counts(fname, k);
for t = 1:numel(ks)
  result = one_k(fname, data, how, ks(t), sampleSize, samples, seed, e);
  result.standardization = standardization;
  results(t) = result;
end
if numel(ks) == 1
  r = results;
else
  [~, best] = max([results.average_silhouette]);
  r = results(best);
  r.best_k = ks(best);
  r.candidates = results;
end
end

function ks = cluster_counts(fname, k)
% K, one or more whole numbers of at least 1, as a row of doubles.
if ~isnumeric(k) || ~isreal(k) || isempty(k) || ~isvector(k) || any(k ~= fix(k)) || any(k < 1 | ~isfinite(k))
  error(['mexcluster:' fname ':badK'], '%s: K must be whole numbers of at least 1; got %s.', fname, ...
        mexcluster.internal.describe(k));
end
ks = double(full(k(:)))';
end

function r = one_k(fname, data, how, k, sampleSize, samples, seed, e)
n = size(data, 1);
[k, s] = cluster_and_sample_size(fname, k, sampleSize, n);
% A sample of all objects is the same whichever the seed: it is drawn once.
if s == n
  samples = 1;
end
if samples * s > 2^31 - 1
  error(['mexcluster:' fname ':badSamples'], ...
        '%s: %d samples of %d objects exceed the 2^31-1 entries of the table of samples; ask for fewer ''Samples''.', ...
        fname, samples, s);
end
[kept, best, objectives, allSamples] = best_sample(fname, data, how, k, s, samples, seed);

r = whole_data_result(kept, k, n);
r = with_sample_results(r, kept);
r.best_sample = best;
r.sample_objectives = objectives;
r.samples = allSamples;
r.sample_size = s;
r.seed = seed;
r.raw.medoidpart = kept.result.raw;
r.raw.(how.module) = struct('nearest', kept.nearest, 'distance', kept.distance, 'summary', kept.summary, ...
                            'objective', kept.objective);
if e ~= 0
  r = dissimilarities_scaled_back(fname, r, e);
end
end

function r = dissimilarities_scaled_back(fname, r, e)
% Every dissimilarity of the result R times 2^E; one beyond the double
% range is refused.
up = @(v) mexcluster.internal.times_power_of_two(v, e);
r.objective = up(r.objective);
r.dissimilarity_to_medoid = up(r.dissimilarity_to_medoid);
r.cluster_table.max_dissimilarity = up(r.cluster_table.max_dissimilarity);
r.cluster_table.mean_dissimilarity = up(r.cluster_table.mean_dissimilarity);
for field = {'max_dissimilarity', 'mean_dissimilarity', 'diameter', 'separation'}
  r.sample_cluster_table.(field{1}) = up(r.sample_cluster_table.(field{1}));
end
r.sample_objective_build = up(r.sample_objective_build);
r.sample_objective_swap = up(r.sample_objective_swap);
r.sample_objectives = up(r.sample_objectives);
r.raw.medoidpart.meanToMedoid = up(r.raw.medoidpart.meanToMedoid);
r.raw.medoidpart.objective = up(r.raw.medoidpart.objective);
r.raw.medoidpart.clusterInfo(:, 2:5) = up(r.raw.medoidpart.clusterInfo(:, 2:5));
r.raw.nearestmedoid.distance = up(r.raw.nearestmedoid.distance);
r.raw.nearestmedoid.summary(:, 2:3) = up(r.raw.nearestmedoid.summary(:, 2:3));
r.raw.nearestmedoid.objective = up(r.raw.nearestmedoid.objective);
if any(isinf([r.dissimilarity_to_medoid; r.sample_cluster_table.diameter; r.sample_cluster_table.separation]))
  error(['mexcluster:' fname ':overflow'], '%s: a dissimilarity of the data is beyond the double range (above %g).', ...
        fname, realmax);
end
end

function [data, how, standardization] = module_data(fname, X, distance, types, haveTypes, method)
% The data, checked, and how their objects are measured (HOW): by mixdiss
% and nearestmedoid with their variable codes (Gower's coefficient,
% Euclidean and Manhattan distances), or by pairdist's other distances or
% a function handle, with nearestdist. Numeric data are standardised by
% METHOD over all objects, and the distance's parameter (variances,
% covariance) is fixed from all of them.
standardization = mexcluster.internal.standardization(fname, zeros(0, 0), 'none');
how = struct('module', 'nearestmedoid', 'codes', {{}}, 'metric', 1, 'code', 0, 'parameter', [], 'handle', [], ...
             'name', '');
if haveTypes
  prep = mexcluster.internal.mixed_variables(fname, X, types);
  data = prep.data;
  how.codes = {prep.missing_code, prep.missing_flag, prep.variable_type};
  empty = find(all(isnan(X), 2), 1);
  if ~isempty(empty)
    error(['mexcluster:' fname ':emptyRow'], ...
          '%s: object %d has no value (every variable is NaN); remove it or give it a value.', fname, empty);
  end
else
  if ~(isnumeric(X) || islogical(X)) || ~isreal(X) || ndims(X) ~= 2
    error(['mexcluster:' fname ':badData'], ...
          '%s: data must be a real numeric n-by-p matrix (objects in rows); got %s.', fname, ...
          mexcluster.internal.describe(X));
  end
  data = mexcluster.internal.exact_double(fname, X);
  if ~all(isfinite(data(:)))
    error(['mexcluster:' fname ':notFinite'], ...
          '%s: data must be finite; got NaN or Inf. For missing values give ''Types''.', fname);
  end
  [code, given, handle, name] = mexcluster.internal.distance_metric(fname, distance, [], size(data, 2));
  [standardization, data] = mexcluster.internal.standardization(fname, data, method);
  p = size(data, 2);
  how.codes = {zeros(1, p), ones(1, p), 4 * ones(1, p)};
  how.metric = 1 + (code == 4);
  if ~isempty(handle) || (code ~= 1 && code ~= 4)
    how.module = 'nearestdist';
    [how.code, how.handle, how.name] = deal(code, handle, name);
    if size(data, 1) > 0
      how.parameter = mexcluster.internal.distance_parameter(fname, code, given, data);
    end
  end
end
if size(data, 1) == 0
  error(['mexcluster:' fname ':badData'], '%s: the data matrix is empty; give at least one object (a row).', fname);
end
end

function [k, s] = cluster_and_sample_size(fname, k, sampleSize, n)
% The sample size for K, checked; the default sample size grows with K.
if isempty(sampleSize)
  sampleSize = min(n, 100 + 10 * k);
elseif sampleSize > n
  error(['mexcluster:' fname ':sampleSizeExceedsObjects'], ...
        '%s: the sample size %d exceeds the number of objects %d.', fname, sampleSize, n);
end
if k > sampleSize
  error(['mexcluster:' fname ':kExceedsSampleSize'], ...
        '%s: K = %d exceeds the sample size %d; a sample must hold K to n = %d objects.', fname, k, ...
        sampleSize, n);
end
s = sampleSize;
end

function [kept, best, objectives, allSamples] = best_sample(fname, data, how, k, s, samples, seed)
% Every sample: its medoids, then all objects assigned to them; the sample
% with the smallest mean dissimilarity over all objects is kept (the first
% on ties).
n = size(data, 1);
try
  allSamples = zeros(samples, s);
  objectives = zeros(samples, 1);
catch
  error(['mexcluster:' fname ':outOfMemory'], ...
        '%s: the table of %d samples of %d objects does not fit in memory; ask for fewer ''Samples''.', fname, samples, s);
end
for b = 1:samples
  members = mexcluster.internal.sample_objects(seed, n, s, b);
  allSamples(b, :) = members;
  d = sample_dissimilarities(fname, data(members, :), how, members);
  result = mexcluster.medoid_clustering('Dissimilarities', d, k);
  medoids = sort(members(result.medoids));
  [nearest, distances, summary, objective] = all_objects_assigned(fname, data, medoids, how, b);
  objectives(b) = objective;
  if b == 1 || objective < objectives(best)
    best = b;
    kept = struct('result', result, 'members', members, 'medoids', medoids, 'nearest', nearest, ...
                  'distance', distances, 'summary', summary, 'objective', objective);
  end
end
end

function d = sample_dissimilarities(fname, sample, how, members)
% The dissimilarities of a sample's objects in pdist order: mixdiss's, or
% for the other distances nearestdist's (or the handle's) of each object
% to the later ones, which are pairdist's pairs with the parameter fixed
% from all objects.
if strcmp(how.module, 'nearestmedoid')
  d = mexcluster.internal.module_pairs(fname, sample, how.codes, how.metric, members);
else
  s = size(sample, 1);
  d = zeros(1, s * (s - 1) / 2);
  at = 0;
  for i = 1:s - 1
    [~, to] = mexcluster.internal.nearest_rows(fname, sample(i + 1:s, :), sample(i, :), how.code, how.parameter, ...
                                               how.handle);
    d(at + 1:at + s - i) = to;
    at = at + s - i;
  end
end
if any(d < 0)
  error(['mexcluster:' fname ':negative'], '%s: the distance function returned negative distances.', fname);
end
if ~all(isfinite(d))
  error(['mexcluster:' fname ':notFinite'], ...
        ['%s: the distances of the data are not all finite (Inf beyond the double range: rescale the data; NaN: ' ...
         'a zero row has no cosine, a constant row no correlation).'], fname);
end
end

function [nearest, distances, summary, objective] = all_objects_assigned(fname, data, medoids, how, b)
% Every object assigned to the nearest of a sample's medoids (ascending
% object numbers: the first wins a tie); each medoid belongs to itself.
if strcmp(how.module, 'nearestmedoid')
  [nearest, distances, summary, objective] = mexcluster.internal.run_module(fname, 'nearestmedoid', data, medoids, ...
                                                                            how.codes{:}, how.metric);
  alone = find(nearest == 0, 1);
  if ~isempty(alone)
    error(['mexcluster:' fname ':noCommonVariable'], ...
          ['%s: object %d has no variable in common with any medoid of sample %d (every variable is missing ' ...
           'for one of them, or asymmetric binary and 0 for both); its dissimilarity is undefined.'], fname, alone, b);
  end
else
  [nearest, distances] = mexcluster.internal.nearest_rows(fname, data, data(medoids, :), how.code, how.parameter, ...
                                                          how.handle);
  k = numel(medoids);
  nearest(medoids) = 1:k;
  distances(medoids) = 0;
  if any(distances < 0)
    error(['mexcluster:' fname ':negative'], '%s: the distance function returned negative distances.', fname);
  end
  [nearest, distances] = deal(nearest', distances');
  [table, objective] = mexcluster.internal.assignment_table(fname, nearest, distances, k);
  summary = [table.size, table.max_dissimilarity, table.mean_dissimilarity];
end
if ~isfinite(objective)
  error(['mexcluster:' fname ':notFinite'], ...
        ['%s: the distances of the data to the medoids of sample %d are not all finite (Inf beyond the double ' ...
         'range: rescale the data; NaN: a zero row has no cosine, a constant row no correlation).'], fname, b);
end
end

function r = whole_data_result(kept, k, n)
% The kept sample's medoids over all objects, clusters numbered in the
% order of their lowest-numbered object; every medoid position occurs,
% since each medoid belongs to itself.
[positions, first] = unique(double(kept.nearest(:)), 'first');
[~, order] = sort(first);
byCluster = positions(order);
number = zeros(k, 1);
number(byCluster) = (1:k)';
r.clustering = number(double(kept.nearest(:)));
r.medoids = kept.medoids(byCluster)';
r.k = k;
r.n = n;
r.objective = kept.objective;
r.dissimilarity_to_medoid = kept.distance(:);
r.cluster_table.size = kept.summary(byCluster, 1);
r.cluster_table.max_dissimilarity = kept.summary(byCluster, 2);
r.cluster_table.mean_dissimilarity = kept.summary(byCluster, 3);
end

function r = with_sample_results(r, kept)
% The best sample's silhouettes and table in the whole result's cluster
% numbers: sample cluster c is the cluster of its medoid.
k = r.k;
sampleResult = kept.result;
toWhole = r.clustering(kept.members(sampleResult.medoids));
toSample = zeros(k, 1);
toSample(toWhole) = (1:k)';
r.silhouette = sampleResult.silhouette;
r.neighbor = sampleResult.neighbor;
known = ~isnan(r.neighbor);
r.neighbor(known) = toWhole(r.neighbor(known));
r.silhouette_objects = kept.members(:);
r.average_silhouette = sampleResult.average_silhouette;
r.cluster_average_silhouette = sampleResult.cluster_average_silhouette(toSample);
r.sample_clustering = toWhole(sampleResult.clustering);
sampleTable = sampleResult.cluster_table;
for field = fieldnames(sampleTable)'
  column = sampleTable.(field{1});
  if numel(column) == k
    sampleTable.(field{1}) = column(toSample);
  end
end
r.sample_cluster_table = sampleTable;
r.sample_isolation = sampleResult.isolation(toSample);
r.sample_objective_build = sampleResult.objective_build;
r.sample_objective_swap = sampleResult.objective_swap;
end

function [samples, sampleSize, distance, types, haveTypes, seed, method] = options(fname, args)
% The name-value options, checked.
option_table = {'Samples', 5, {'whole', 1, Inf}; 'SampleSize', [], {'whole', 1, Inf}; ...
        'Distance', 'euclidean', mexcluster.internal.distance_rule(); 'Types', [], {'any'}; ...
        'Seed', 0, {'whole', 0, 2^53 - 1}; 'Standardize', false, {'any'}};
[opts, ~, given] = mexcluster.internal.read_options(fname, args, 0, option_table);
if given.Types && given.Distance
  error(['mexcluster:' fname ':badOption'], ...
        '%s: ''Types'' (Gower dissimilarities of the data) does not go with ''Distance''.', fname);
end
method = mexcluster.internal.standardize_method(fname, opts.Standardize);
if given.Types && ~strcmp(method, 'none')
  error(['mexcluster:' fname ':badOption'], ...
        '%s: ''Standardize'' does not go with ''Types'': Gower''s coefficient divides each numeric variable by its range itself.', ...
        fname);
end
samples = opts.Samples;
sampleSize = opts.SampleSize;
distance = opts.Distance;
types = opts.Types;
haveTypes = given.Types;
seed = opts.Seed;
end
