function r = medoid_clustering(varargin)
%MEDOID_CLUSTERING Partitioning around medoids, with silhouettes and cluster statistics.
%   R = mexcluster.medoid_clustering(X, K) partitions the n objects in the
%   rows of the data matrix X into K clusters around K medoids (objects
%   chosen so that the mean dissimilarity of every object to its nearest
%   medoid is small: a greedy BUILD phase, then SWAP exchanges while they
%   lower it). Distances are Euclidean.
%   R = mexcluster.medoid_clustering(X, K, 'Distance', 'manhattan') (or
%   MATLAB's 'cityblock') uses Manhattan distances (any distance of
%   mexcluster.pairwise_distances: a pdist name, {NAME, PARAMETER} or a
%   function handle);
%   R = mexcluster.medoid_clustering(X, K, 'Types',
%   TYPES) the Gower dissimilarities of mixed data with NaN for missing
%   values (TYPES as for mexcluster.mixed_dissimilarities).
%   'Standardize', METHOD standardises each column of the data first:
%   'zscore' (or true), 'range' or 'robust'; the default 'none' (or false)
%   uses them as they are (mexcluster.input_dissimilarities has the
%   arithmetic).
%   R = mexcluster.medoid_clustering('Dissimilarities', D, K) clusters from
%   dissimilarities: D a vector in pdist order ((1,2), (1,3), ..., (1,n),
%   (2,3), ...; what pdist and mexcluster.pairwise_dissimilarities return)
%   or a square symmetric matrix with zero diagonal.
%   R = mexcluster.medoid_clustering(D, K) with D a row of n*(n-1)/2
%   values (n >= 2), as pdist returns it, reads D as dissimilarities, as
%   MATLAB's linkage does; a 1-by-1 D is the one dissimilarity of two
%   objects. A column, or a row of another length, is data. A square X
%   without 'Dissimilarities' is always read as data; when it is
%   symmetric, non-negative and has a zero diagonal, the warning
%   mexcluster:medoid_clustering:looksLikeDissimilarities says so.
%   Option names and text values may be char or string, in any case; the
%   options follow K.
%   R = mexcluster.medoid_clustering(..., K, 'Start', MEDOIDS) begins SWAP
%   from the K objects numbered MEDOIDS (distinct whole numbers in 1..n, in
%   any order; the medoidswap module) in place of BUILD's; 'Start',
%   'build' is the default. Started from BUILD's medoids it gives the
%   result of the default bit for bit. MATLAB's kmedoids also takes K rows
%   of data as 'Start'; here the start is objects, so that the result does
%   not depend on how a point is matched to an object under the chosen
%   distance: give the numbers of the objects nearest those rows.
%   When K is a vector, every K is run and the result is that of the K with
%   the largest average silhouette (the first such K on ties), with all
%   results kept in R.candidates.
%
%   Beyond the dissimilarity matrix: 'Path', 'auto' (the default),
%   'packed' or 'data'. The packed path computes the n*(n-1)/2
%   dissimilarities first and holds them (8*n*(n-1)/2 bytes, about three
%   times over); the path from the data (the medoiddata module) computes
%   each dissimilarity from the data when it is needed, in memory
%   proportional to n*(p + K), with the same result bit for bit (wherever
%   the dissimilarities and their sums stay in the double range). 'auto'
%   takes the packed path when n <= 65536 and one copy of the
%   dissimilarities is at most a quarter of the memory available, the path
%   from the data otherwise (the memory: the MemAvailable line of
%   /proc/meminfo on Linux, in MATLAB and Octave alike, elsewhere the
%   host's memory function, PhysicalMemory.Available (MATLAB on Windows);
%   where neither answers, the object count alone decides). The path from
%   the data exists for the Euclidean and Manhattan distances of numeric
%   data (after any 'Standardize') and for Gower's coefficient ('Types',
%   without weights other than 1), with BUILD's start; a call without it
%   whose dissimilarities do not fit is refused (tooManyObjects), saying
%   what would run. R.path says which path ran.
%   Cost: a call cannot be interrupted. Either path evaluates about
%   (K + S + 3)*n^2 pairs of p variables, S the number of SWAP passes
%   (often 1 to 3 times K), divided among the threads (MEXCLUSTER_THREADS;
%   every core by default). Measured on this project's 15-core build
%   machine (AMD EPYC, shared with other work) in Octave 7, normal data,
%   p = 10, K = 10, from the data: n = 20000 in 15 s on one thread and
%   2.4 s on 15; n = 10^5 in 54 s on 15 threads (peak memory 104 MB for
%   the whole Octave process). The time grows as n^2*p; mixed data or
%   missing values go pair by pair, several times slower.
%
%   The medoidpart module (medoidswap with 'Start', medoiddata on the path
%   from the data) does the work; R holds its results by name:
%     clustering     n-by-1 cluster numbers 1..K; clusters are numbered in
%                    the order of their lowest-numbered object.
%     medoids        K-by-1 object numbers of the medoids, by cluster.
%     k, n           the cluster and object counts.
%     objective_build, objective_swap
%                    mean dissimilarity of the objects to their nearest
%                    medoid after BUILD (with 'Start', at the start) and
%                    after SWAP.
%     start          'build', or the K-by-1 starting medoids given.
%     silhouette     n-by-1 silhouette widths in object order (NaN for
%                    K = 1; 0 for clusters of one object).
%     neighbor       n-by-1 neighbour cluster: the other cluster with the
%                    smallest mean dissimilarity to the object (NaN for K = 1).
%     average_silhouette          mean width over all objects (NaN for K = 1).
%     cluster_average_silhouette  K-by-1 mean width per cluster.
%     cluster_table  struct of K-by-1 columns: size, max_dissimilarity and
%                    mean_dissimilarity (to the medoid), diameter (largest
%                    dissimilarity inside), separation (smallest
%                    dissimilarity to an object outside; NaN for K = 1).
%     isolation      K-by-1 cellstr: 'L*' (every member is nearer to all
%                    members than to any object outside, and the separation
%                    exceeds the diameter), 'L' (the first without the
%                    second) or 'none'.
%     medoid_data    K-by-p data rows of the medoids, by cluster, as they
%                    were clustered ([] for a result from dissimilarities);
%                    with distance, types and variable_limits what
%                    mexcluster.assign_to_medoids needs.
%     distance       the 'Distance' given (its default 'euclidean'; a name
%                    as mexcluster.pairwise_distances lists it); ''
%                    with 'Types' or dissimilarities.
%     distance_parameter  what the distance was fixed with on the clustered
%                    data, as the nearestdist module takes it: the
%                    variances of 'seuclidean' (the squares of the scales
%                    given, or those of the data), the covariance of
%                    'mahalanobis', the exponent of 'minkowski'; [] for the
%                    other distances, 'Types' and dissimilarities.
%     types          1-by-p cellstr of the 'Types' ({} without).
%     ordinal_levels 1-by-p cell: for an ordinal variable the m-by-2 table
%                    of its distinct values and the scaled ranks Gower's
%                    coefficient measured them by; [] for the others ({}
%                    without 'Types').
%     variable_limits  2-by-p smallest and largest value of each numeric
%                    variable of mixed data (Gower's range is their
%                    difference), NaN for the others ([] without 'Types').
%     standardization  what 'Standardize' did: method, and for the p
%                    columns the centre and scale (each became
%                    (x - centre)/scale) and zero_spread.
%     path           'packed' or 'data': the path that ran.
%     raw            the module outputs by their names: meanToMedoid,
%                    averageSilhouette, medoids, objective, clustering,
%                    clusterInfo, silhouetteInfo, isolation (the copy of
%                    the dissimilarities, output 1, is not kept).
%   With a vector K also:
%     best_k         the K chosen.
%     candidates     struct array, one full result per element of K.
%
%   Silhouettes for K = n, which the module leaves at 0, are computed here
%   with the module's rule (mexcluster.silhouette_widths). Dissimilarities
%   so large or so small that the module's sums could leave the double
%   range are handed to it times a power of two, and the objectives and the
%   table's dissimilarities multiplied back: exact, the values of the direct
%   call wherever it stays in range.
%
%   Errors (identifier mexcluster:medoid_clustering:REASON, besides those
%   of mexcluster.input_dissimilarities): badK (K not whole numbers in
%   1..n; a sparse K is read as its value), badStart ('Start' neither
%   'build' nor K distinct object numbers, or given with a vector K),
%   badOption (an unknown option
%   or argument), badPath ('Path' not 'auto', 'packed' or 'data', or
%   'data' for a call that has no path from the data), tooManyObjects
%   (dissimilarities that do not fit, for a call without a path from the
%   data, or 'Path', 'packed' for more than 65536 objects), outOfMemory
%   (the module could not get its memory); on the path from the data the
%   medoiddata module's refusals come under this function's name, saying
%   which path ran and why (noCommonVariable for a pair without a usable
%   variable).
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     r = mexcluster.medoid_clustering(X, 2);
%     r.medoids'          % [1 4]
%     r.clustering'       % [1 1 1 2 2 2]
%     s = mexcluster.medoid_clustering(X, 2:4);
%     s.best_k            % 2
%
%   See also mexcluster.silhouette_widths, mexcluster.pairwise_dissimilarities,
%   mexcluster.hierarchical_clustering, mexcluster.sampled_medoid_clustering,
%   medoidpart, medoidswap, medoiddata.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'medoid_clustering';
[d, n, rest, form, packed, opts, standardization, source] = ...
    mexcluster.input_dissimilarities(fname, varargin, {'Start', 'build', {'any'}}, 1, @path_rule);
if isempty(rest)
  error(['mexcluster:' fname ':badK'], '%s: give the number of clusters K (whole numbers in 1..%d).', fname, n);
end
ks = rest{1};
if ~isnumeric(ks) || ~isreal(ks) || isempty(ks) || ~isvector(ks) || any(ks ~= fix(ks)) ...
   || any(ks < 1 | ks > n)
  error(['mexcluster:' fname ':badK'], '%s: K must be whole numbers in 1..%d (the number of objects); got %s.', fname, n, ...
        mexcluster.internal.describe(ks));
end
ks = double(full(ks));
start = starting_medoids(fname, opts.Start, ks, n);
recorded = data_record(fname, form, varargin{1}, opts);
recorded.data = mexcluster.internal.standardized(recorded.data, standardization);
recorded.distance_parameter = recorded_parameter(fname, recorded, opts);
for t = 1:numel(ks)
  if strcmp(source.path, 'data')
    result = one_k_from_data(fname, source, n, ks(t));
  else
    result = one_k(packed, d, n, ks(t), start);
  end
  result.path = source.path;
  result.standardization = standardization;
  results(t) = with_medoid_data(result, recorded);
end
if numel(ks) == 1
  r = results;
else
  averages = [results.average_silhouette];
  [~, best] = max(averages);
  r = results(best);
  r.best_k = ks(best);
  r.candidates = results;
end
end

function recorded = data_record(fname, form, X, opts)
% What mexcluster.assign_to_medoids needs of the data besides the medoids'
% rows: the distance, and for Gower's coefficient the types and each
% numeric variable's smallest and largest value (its range's ends).
recorded = struct('data', [], 'distance', '', 'types', {{}}, 'variable_limits', [], 'weights', [], ...
                  'distance_parameter', [], 'ordinal_levels', {{}});
if ~strcmp(form, 'data')
  return;
end
recorded.data = mexcluster.internal.exact_double(fname, X);
if isempty(opts.Types)
  % A distance by name is kept by its one name ('cityblock' for
  % 'Manhattan'), one by handle or with a parameter as given.
  [~, ~, ~, name] = mexcluster.internal.distance_metric(fname, opts.Distance, [], size(X, 2));
  recorded.distance = opts.Distance;
  if mexcluster.internal.text_value(opts.Distance)
    synonyms = {'manhattan', 'cityblock'; 'sqeuclidean', 'squaredeuclidean'; 'chebyshev', 'chebychev'};
    which = strcmp(name, synonyms(:, 1));
    recorded.distance = name;
    if any(which)
      recorded.distance = synonyms{which, 2};
    end
  end
  return;
end
prep = mexcluster.internal.mixed_variables(fname, X, opts.Types);
recorded.types = prep.types;
if isfield(opts, 'Weights')
  recorded.weights = opts.Weights;
end
% Each ordinal variable's values and the scaled ranks they were measured by.
recorded.ordinal_levels = cell(1, size(X, 2));
for v = find(strcmp(prep.types, 'ordinal'))
  held = ~isnan(recorded.data(:, v));
  recorded.ordinal_levels{v} = unique([recorded.data(held, v), prep.data(held, v)], 'rows');
end
recorded.variable_limits = NaN(2, size(X, 2));
for v = find(strcmp(prep.types, 'numeric'))
  held = recorded.data(~isnan(recorded.data(:, v)), v);
  if ~isempty(held)
    recorded.variable_limits(:, v) = [min(held); max(held)];
  end
end
end

function parameter = recorded_parameter(fname, recorded, opts)
% The distance's parameter fixed from the clustered data, for
% mexcluster.assign_to_medoids: the variances or covariance its distances
% were made with (nearestdist's form).
parameter = [];
if isempty(recorded.data) || ~isempty(recorded.types)
  return;
end
[code, given, handle] = mexcluster.internal.distance_metric(fname, opts.Distance, [], size(recorded.data, 2));
if isempty(handle)
  parameter = mexcluster.internal.distance_parameter(fname, code, given, recorded.data);
end
end

function r = with_medoid_data(r, recorded)
% The medoids' data rows and the data's description, empty for a result
% made from dissimilarities.
if isempty(recorded.data)
  r.medoid_data = [];
else
  r.medoid_data = recorded.data(r.medoids, :);
end
r.distance = recorded.distance;
r.types = recorded.types;
r.variable_limits = recorded.variable_limits;
r.weights = recorded.weights;
r.distance_parameter = recorded.distance_parameter;
r.ordinal_levels = recorded.ordinal_levels;
end

function [from_data, why_not] = path_rule(~, opts)
% BUILD and SWAP run from the data (medoiddata); a SWAP from given medoids
% has no module that does.
from_data = mexcluster.internal.text_value(opts.Start) && strcmpi(char(opts.Start), 'build');
why_not = '''Start'' with medoids needs all pairs (BUILD''s start runs from the data)';
end

function start = starting_medoids(fname, value, ks, n)
% 'build', or the K starting medoids as a row of doubles.
if (ischar(value) || isa(value, 'string')) && strcmpi(char(value), 'build')
  start = 'build';
  return;
end
if numel(ks) ~= 1
  error(['mexcluster:' fname ':badStart'], '%s: ''Start'' takes the medoids of one K; K is %s.', fname, ...
        mexcluster.internal.describe(ks));
end
if ~isnumeric(value) || ~isreal(value) || ~isvector(value) || numel(value) ~= ks
  error(['mexcluster:' fname ':badStart'], ...
        '%s: ''Start'' must be ''build'' or %d distinct object numbers in 1..%d; got %s.', fname, ks, n, ...
        mexcluster.internal.describe(value));
end
start = double(full(value(:)'));
if any(start ~= fix(start)) || any(start < 1 | start > n) || numel(unique(start)) ~= ks
  error(['mexcluster:' fname ':badStart'], ...
        '%s: ''Start'' must be ''build'' or %d distinct object numbers in 1..%d; got %s.', fname, ks, n, ...
        mexcluster.internal.describe(value));
end
end

function r = one_k(packed, d, n, k, start)
% Dissimilarities whose sums could leave the double range go to the module
% times a power of two, and every dissimilarity it gives back comes back
% times its inverse: exact, the same bits wherever the direct call stays in
% range; medoids, clusters, silhouettes and isolation do not change.
e = mexcluster.internal.safe_range_exponent(d, n);
d = mexcluster.internal.times_power_of_two(d, -e);
scaled = mexcluster.internal.times_power_of_two(packed, -e);
outputs = cell(1, 9);
if ischar(start)
  [outputs{:}] = mexcluster.internal.run_module('medoid_clustering', 'medoidpart', n, k, scaled);
else
  [outputs{:}] = mexcluster.internal.run_module('medoid_clustering', 'medoidswap', n, k, scaled, start);
end
r = from_outputs(outputs(2:9), e, n, k, start);
if ~(k >= 2 && k <= n - 1)
  r = with_silhouettes(r, mexcluster.internal.silhouette_core(d, n, r.clustering));
end
end

function r = one_k_from_data(fname, source, n, k)
% medoiddata's outputs, medoidpart's for the same data bit for bit; the
% dissimilarities it reports come back times 2^exponent, as the packed
% path's do.
outputs = cell(1, 8);
[outputs{:}] = mexcluster.internal.run_from_data(fname, 'medoiddata', source.why, n, k, source.data, ...
                                                 source.codes{:}, source.metric);
r = from_outputs(outputs, source.exponent, n, k, 'build');
if ~(k >= 2 && k <= n - 1)
  r = with_silhouettes(r, mexcluster.internal.silhouettes_from_data(fname, source, r.clustering));
end
end

function r = from_outputs(outputs, e, n, k, start)
% The result from the module's outputs 2..9 (medoidpart's names), the
% dissimilarities among them multiplied by 2^E; silhouettes for K = 1 and
% K = n are left to the caller.
[meanToMedoid, averageSilhouette, medoids, objective, clustering, clusterInfo, silhouetteInfo, isolation] = ...
    outputs{:};
meanToMedoid = mexcluster.internal.times_power_of_two(meanToMedoid, e);
objective = mexcluster.internal.times_power_of_two(objective, e);
clusterInfo(:, 2:5) = mexcluster.internal.times_power_of_two(clusterInfo(:, 2:5), e);
r.clustering = double(clustering(:));
r.medoids = double(medoids(:));
r.k = k;
r.n = n;
r.objective_build = objective(1);
r.objective_swap = objective(2);
if ischar(start)
  r.start = start;
else
  r.start = start(:);
end
if k >= 2 && k <= n - 1
  r.silhouette = zeros(n, 1);
  r.silhouette(silhouetteInfo(:, 4)) = silhouetteInfo(:, 3);
  r.neighbor = zeros(n, 1);
  r.neighbor(silhouetteInfo(:, 4)) = silhouetteInfo(:, 2);
  r.average_silhouette = averageSilhouette;
  sums = zeros(k, 1);
  for row = 1:n
    l = silhouetteInfo(row, 1);
    sums(l) = sums(l) + silhouetteInfo(row, 3);
  end
  r.cluster_average_silhouette = sums ./ clusterInfo(:, 1);
else
  r.silhouette = [];
  r.neighbor = [];
  r.average_silhouette = NaN;
  r.cluster_average_silhouette = [];
end
r.cluster_table.size = clusterInfo(:, 1);
r.cluster_table.max_dissimilarity = clusterInfo(:, 2);
r.cluster_table.mean_dissimilarity = clusterInfo(:, 3);
r.cluster_table.diameter = clusterInfo(:, 4);
r.cluster_table.separation = clusterInfo(:, 5);
if k == 1
  r.cluster_table.separation = NaN;
end
names = {'none', 'L', 'L*'};
r.isolation = reshape(names(double(isolation) + 1), [], 1);
r.raw = struct('meanToMedoid', meanToMedoid, 'averageSilhouette', averageSilhouette, 'medoids', medoids, ...
               'objective', objective, 'clustering', clustering, 'clusterInfo', clusterInfo, ...
               'silhouetteInfo', silhouetteInfo, 'isolation', isolation);
end

function r = with_silhouettes(r, s)
% The silhouettes the layer computes where the module leaves them (K = 1
% and K = n).
r.silhouette = s.silhouette;
r.neighbor = s.neighbor;
r.average_silhouette = s.average_silhouette;
r.cluster_average_silhouette = s.cluster_average_silhouette;
end
