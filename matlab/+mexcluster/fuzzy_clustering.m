function f = fuzzy_clustering(varargin)
%FUZZY_CLUSTERING Fuzzy partition of the objects, with partition coefficients and silhouettes.
%   F = mexcluster.fuzzy_clustering(X, K) divides the n objects in the rows
%   of the data matrix X into K fuzzy clusters (Euclidean distances; add
%   'Distance', 'manhattan' or 'cityblock' for Manhattan; names and texts
%   char or string). Every object gets a membership
%   in every cluster, its memberships summing to 1, chosen to lower
%   sum over c of (sum_i sum_j u(i,c)^2 u(j,c)^2 d(i,j)) / (2 sum_j u(j,c)^2).
%   F = mexcluster.fuzzy_clustering('Dissimilarities', D, K) works from
%   dissimilarities: D in pdist order or a square symmetric matrix. The
%   layer hands them to the fuzzypart module in the order it reads. A row
%   of n*(n-1)/2 values (n >= 2) in the place of X is dissimilarities in
%   pdist order, as for MATLAB's linkage; a square X is data (with the
%   warning mexcluster:fuzzy_clustering:looksLikeDissimilarities when it
%   is symmetric, non-negative and has a zero diagonal).
%   F = mexcluster.fuzzy_clustering(X, K, 'Types', TYPES) uses the Gower
%   dissimilarities of mixed data with NaN for missing values.
%
%   F has the fields
%     membership      n-by-K memberships; column m belongs to crisp cluster
%                     m, the columns that are no object's largest follow.
%     partition_coefficient             sum of the squared memberships / n,
%                     between 1/K and 1 (1: a crisp partition).
%     normalized_partition_coefficient  (K*F - 1)/(K - 1), between 0 and 1
%                     (NaN for K = 1).
%     clustering      n-by-1 crisp clustering: each object's cluster of
%                     largest membership (the first on ties), numbered by
%                     first occurrence, so object 1 is in cluster 1.
%     cluster_count   the number of crisp clusters (at most K).
%     silhouette, neighbor   n-by-1 silhouette widths and neighbour
%                     clusters of the crisp clustering, in object order
%                     (NaN with a single crisp cluster).
%     average_silhouette          the mean width.
%     cluster_average_silhouette  K-by-1 mean width per crisp cluster (NaN
%                     for a column that is no object's crisp cluster).
%     k, n            the counts.
%     sweeps          the number of sweeps of the iteration (at most 500).
%     converged       false when the iteration stopped at 500 sweeps.
%     objective       the final value of the objective.
%     raw             the module outputs by name: memberships,
%                     coefficients, crisp, iterationRecord, silhouettes.
%
%   Silhouettes that the module leaves at 0 (a crisp cluster per object)
%   are computed here with the same rule. When the iteration breaks down
%   (memberships NaN from degenerate sums: every dissimilarity 0, or K = n
%   for some data, n = 2 among them) the call is refused instead of
%   returning them.
%
%   Errors (identifier mexcluster:fuzzy_clustering:REASON, besides those of
%   mexcluster.input_dissimilarities): badK (K not a whole number in
%   1..n), tooFewObjects (n < 2), notDefined (the memberships came out
%   NaN), badOption (an unknown option or argument), outOfMemory.
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     f = mexcluster.fuzzy_clustering(X, 2);
%     round(100 * f.membership(1, :)) / 100      % about [0.98 0.02]
%     f.clustering'                                % [1 1 1 2 2 2]
%
%   See also mexcluster.medoid_clustering, mexcluster.silhouette_widths,
%   fuzzypart.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'fuzzy_clustering';
[d, n, rest] = mexcluster.input_dissimilarities(fname, varargin, cell(0, 3), 1);
if n < 2
  error(['mexcluster:' fname ':tooFewObjects'], '%s: a fuzzy partition needs at least 2 objects; got %d.', fname, n);
end
if isempty(rest)
  error(['mexcluster:' fname ':badK'], '%s: give the number of clusters K (a whole number in 1..%d).', fname, n);
end
[ok, k] = mexcluster.internal.check_value(rest{1}, {'whole', 1, n});
if ~ok || islogical(rest{1})
  error(['mexcluster:' fname ':badK'], '%s: K must be a whole number in 1..%d (the number of objects); got %s.', fname, n, ...
        mexcluster.internal.describe(rest{1}));
end
[memberships, coefficients, crisp, iterationRecord, silhouettes] = ...
    mexcluster.internal.run_module(fname, 'fuzzypart', n, k, [0; d.']);
if any(isnan(memberships(:)))
  error(['mexcluster:' fname ':notDefined'], ...
        ['%s: the iteration broke down and the memberships are not defined (degenerate sums, as ' ...
         'when every dissimilarity is 0, or with as many clusters as objects); try fewer clusters.'], fname);
end
f.membership = memberships;
f.partition_coefficient = coefficients(1);
f.normalized_partition_coefficient = coefficients(2);
if k == 1
  f.normalized_partition_coefficient = NaN;
end
f.clustering = double(crisp(:));
K = max(f.clustering);
f.cluster_count = K;
if K > 1 && K < n
  f.silhouette = zeros(n, 1);
  f.silhouette(silhouettes(:, 4)) = silhouettes(:, 3);
  f.neighbor = zeros(n, 1);
  f.neighbor(silhouettes(:, 4)) = silhouettes(:, 2);
  sums = zeros(K, 1);
  sizes = zeros(K, 1);
  for row = 1:n
    l = silhouettes(row, 1);
    sums(l) = sums(l) + silhouettes(row, 3);
    sizes(l) = sizes(l) + 1;
  end
  total = cumsum(sums);
  f.average_silhouette = total(end) / n;
  averages = sums ./ sizes;
else
  s = mexcluster.internal.silhouette_core(d, n, f.clustering);
  f.silhouette = s.silhouette;
  f.neighbor = s.neighbor;
  f.average_silhouette = s.average_silhouette;
  averages = s.cluster_average_silhouette;
end
f.cluster_average_silhouette = [averages; NaN(k - K, 1)];
f.k = k;
f.n = n;
f.sweeps = iterationRecord(1);
f.converged = iterationRecord(1) < 500;
f.objective = iterationRecord(2);
f.raw = struct('memberships', memberships, 'coefficients', coefficients, 'crisp', crisp, ...
               'iterationRecord', iterationRecord, 'silhouettes', silhouettes);
end
