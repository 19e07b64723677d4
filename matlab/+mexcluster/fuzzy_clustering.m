function f = fuzzy_clustering(varargin)
%FUZZY_CLUSTERING Fuzzy partition of the objects, with partition coefficients and silhouettes.
%   F = mexcluster.fuzzy_clustering(X, K) divides the n objects in the rows
%   of the data matrix X into K fuzzy clusters (Euclidean distances; add
%   'Distance', 'manhattan' or 'cityblock' for Manhattan, or any distance
%   of mexcluster.pairwise_distances; names and texts char or string).
%   'Standardize', METHOD standardises each column of the data first:
%   'zscore' (or true), 'range' or 'robust'; the default 'none' (or false)
%   uses them as they are (mexcluster.input_dissimilarities has the
%   arithmetic). Every object gets a membership
%   in every cluster, its memberships summing to 1, chosen to lower
%   sum over c of (sum_i sum_j u(i,c)^r u(j,c)^r d(i,j)) / (2 sum_j u(j,c)^r)
%   with the membership exponent r = 2.
%   F = mexcluster.fuzzy_clustering('Dissimilarities', D, K) works from
%   dissimilarities: D in pdist order or a square symmetric matrix. The
%   layer hands them to the fuzzypart module in the order it reads. A row
%   of n*(n-1)/2 values (n >= 2) in the place of X is dissimilarities in
%   pdist order, as for MATLAB's linkage; a square X is data (with the
%   warning mexcluster:fuzzy_clustering:looksLikeDissimilarities when it
%   is symmetric, non-negative and has a zero diagonal).
%   F = mexcluster.fuzzy_clustering(X, K, 'Types', TYPES) uses the Gower
%   dissimilarities of mixed data with NaN for missing values.
%   F = mexcluster.fuzzy_clustering(..., K, 'Exponent', R) uses the
%   membership exponent R > 1 in place of 2 (the fuzzypartexp module; R = 2
%   calls fuzzypart, whose results fuzzypartexp gives bit for bit): the
%   smaller R, the crisper the memberships; as R grows they tend to 1/K.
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
%     exponent        the membership exponent r.
%     membership_deviation  the largest |u(i,c) - 1/K| over all memberships.
%     near_uniform    true when every membership is within 1% of 1/K
%                     (membership_deviation <= 0.01/K) and K > 1: the
%                     method found no structure at this exponent (see
%                     below); false otherwise.
%     standardization what 'Standardize' did: method, and for the p
%                     columns the centre and scale (each became
%                     (x - centre)/scale) and zero_spread.
%     raw             the module outputs by name: memberships,
%                     coefficients, crisp, iterationRecord, silhouettes.
%
%   Silhouettes that the module leaves at 0 (a crisp cluster per object)
%   are computed here with the same rule. When the iteration breaks down
%   (memberships NaN from degenerate sums: every dissimilarity 0, or K = n
%   for some data, n = 2 among them) the call is refused instead of
%   returning them.
%
%   Memberships all close to 1/K are the method's answer when the data show
%   it no clusters at exponent r: on many standardised data sets with r = 2
%   every membership comes out 1/K to within 1e-7 whatever the start, and
%   the crisp clustering and its silhouettes then rest on differences of
%   that size. A result with near_uniform true comes with the warning
%   mexcluster:fuzzy_clustering:nearUniform, which says that a smaller
%   'Exponent' (between 1 and r) can give memberships with structure. The
%   band of 1% of 1/K holds the uniform answer of the method, 1/K up to
%   rounding and the convergence tolerance, with room to spare, and is far
%   below the deviations of memberships that do separate groups.
%
%   Dissimilarities so large or so small that the module's sums could leave
%   the double range are handed to it times a power of two and the
%   objective multiplied back (exact; the memberships do not change with
%   the scale).
%
%   Errors (identifier mexcluster:fuzzy_clustering:REASON, besides those of
%   mexcluster.input_dissimilarities): badK (K not whole numbers in
%   1..n), tooFewObjects (n < 2), notDefined (the memberships came out
%   NaN), badExponent ('Exponent' not a real number greater than 1),
%   badOption (an unknown option or argument), outOfMemory. Warning:
%   nearUniform.
%
%   When K is a vector, every K is run and the result is that of the K with
%   the largest average silhouette (the first such K on ties), as for
%   mexcluster.medoid_clustering, with the fields
%     best_k          the K chosen.
%     candidates      struct array, one full result per element of K.
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     f = mexcluster.fuzzy_clustering(X, 2);
%     round(100 * f.membership(1, :)) / 100      % about [0.98 0.02]
%     f.clustering'                                % [1 1 1 2 2 2]
%     g = mexcluster.fuzzy_clustering(X, 2:3);
%     g.best_k                                     % 2
%
%   See also mexcluster.medoid_clustering, mexcluster.silhouette_widths,
%   fuzzypart.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'fuzzy_clustering';
[d, n, rest, ~, ~, opts, standardization] = mexcluster.input_dissimilarities(fname, varargin, ...
                                                                             {'Exponent', 2, {'number', 1, Inf}}, 1);
exponent = opts.Exponent;
if exponent <= 1
  error(['mexcluster:' fname ':badExponent'], '%s: ''Exponent'' must be a real number greater than 1; got %s.', ...
        fname, mexcluster.internal.describe(exponent));
end
if n < 2
  error(['mexcluster:' fname ':tooFewObjects'], '%s: a fuzzy partition needs at least 2 objects; got %d.', fname, n);
end
if isempty(rest)
  error(['mexcluster:' fname ':badK'], '%s: give the number of clusters K (a whole number in 1..%d).', fname, n);
end
ks = rest{1};
if ~isnumeric(ks) || ~isreal(ks) || isempty(ks) || ~isvector(ks) || any(ks ~= fix(ks)) || any(ks < 1 | ks > n)
  error(['mexcluster:' fname ':badK'], '%s: K must be whole numbers in 1..%d (the number of objects); got %s.', fname, n, ...
        mexcluster.internal.describe(ks));
end
ks = double(full(ks));
for t = 1:numel(ks)
  result = one_k(fname, d, n, ks(t), exponent);
  result.standardization = standardization;
  results(t) = result;
end
if numel(ks) == 1
  f = results;
else
  [~, best] = max([results.average_silhouette]);
  f = results(best);
  f.best_k = ks(best);
  f.candidates = results;
end
end

function f = one_k(fname, d, n, k, exponent)
% Dissimilarities whose sums could leave the double range go to the module
% times a power of two, and the objective comes back times its inverse
% (exact); the memberships and silhouettes do not change with the scale.
e = mexcluster.internal.safe_range_exponent(d, n);
d = mexcluster.internal.times_power_of_two(d, -e);
if exponent == 2
  [memberships, coefficients, crisp, iterationRecord, silhouettes] = ...
      mexcluster.internal.run_module(fname, 'fuzzypart', n, k, [0; d.']);
else
  [memberships, coefficients, crisp, iterationRecord, silhouettes] = ...
      mexcluster.internal.run_module(fname, 'fuzzypartexp', n, k, [0; d.'], exponent);
end
iterationRecord(2) = mexcluster.internal.times_power_of_two(iterationRecord(2), e);
if any(isnan(memberships(:)))
  error(['mexcluster:' fname ':notDefined'], ...
        ['%s: the iteration broke down and the memberships are not defined (degenerate sums, as ' ...
         'when every dissimilarity is 0, or with as many clusters as objects, or an exponent so ' ...
         'close to 1 that the powers overflow); try fewer clusters.'], fname);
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
[f.silhouette, f.neighbor, f.average_silhouette, averages] = ...
    crisp_silhouettes(d, n, f.clustering, K, silhouettes);
f.cluster_average_silhouette = [averages; NaN(k - K, 1)];
f.k = k;
f.n = n;
f.sweeps = iterationRecord(1);
f.converged = iterationRecord(1) < 500;
f.objective = iterationRecord(2);
f.exponent = exponent;
f.membership_deviation = max(abs(memberships(:) - 1 / k));
f.near_uniform = k > 1 && f.membership_deviation <= 0.01 / k;
if f.near_uniform
  warning(['mexcluster:' fname ':nearUniform'], ...
          ['%s: every membership is within 1%% of 1/K = %.4g (largest deviation %.2g): the fuzzy ' ...
           'partition has no structure at exponent %g, and the crisp clustering and its silhouettes ' ...
           'rest on negligible differences. A smaller ''Exponent'' (between 1 and %g) gives crisper ' ...
           'memberships.'], fname, 1 / k, f.membership_deviation, exponent, exponent);
end
f.raw = struct('memberships', memberships, 'coefficients', coefficients, 'crisp', crisp, ...
               'iterationRecord', iterationRecord, 'silhouettes', silhouettes);
end

function [widths, neighbours, average, averages] = crisp_silhouettes(d, n, clustering, K, silhouettes)
% The silhouettes of the crisp clustering: the module's table, or computed
% here with the module's rule when it leaves them at 0 (one crisp cluster,
% or one per object).
if K > 1 && K < n
  widths = zeros(n, 1);
  widths(silhouettes(:, 4)) = silhouettes(:, 3);
  neighbours = zeros(n, 1);
  neighbours(silhouettes(:, 4)) = silhouettes(:, 2);
  sums = zeros(K, 1);
  sizes = zeros(K, 1);
  for row = 1:n
    l = silhouettes(row, 1);
    sums(l) = sums(l) + silhouettes(row, 3);
    sizes(l) = sizes(l) + 1;
  end
  total = cumsum(sums);
  average = total(end) / n;
  averages = sums ./ sizes;
else
  s = mexcluster.internal.silhouette_core(d, n, clustering);
  widths = s.silhouette;
  neighbours = s.neighbor;
  average = s.average_silhouette;
  averages = s.cluster_average_silhouette;
end
end
