function t = hierarchical_clustering(varargin)
%HIERARCHICAL_CLUSTERING Agglomerative or divisive hierarchy of the objects.
%   T = mexcluster.hierarchical_clustering(X) builds the average-linkage
%   hierarchy of the n objects in the rows of the data matrix X (Euclidean
%   distances; add 'Distance', 'manhattan' or MATLAB's 'cityblock' for
%   Manhattan, or any distance of mexcluster.pairwise_distances). A row of n*(n-1)/2 values (n >= 2) in the place of X is
%   read as dissimilarities in pdist order, as MATLAB's linkage reads it (a
%   1-by-1 value: two objects); a square X is data, with the warning
%   mexcluster:hierarchical_clustering:looksLikeDissimilarities when it is
%   symmetric, non-negative and has a zero diagonal.
%   'Standardize', METHOD standardises each column of the data first:
%   'zscore' (or true), 'range' or 'robust'; the default 'none' (or false)
%   uses them as they are (mexcluster.input_dissimilarities has the
%   arithmetic).
%   T = mexcluster.hierarchical_clustering(X, METHOD) chooses the method:
%     'average'   group average (the default)
%     'single'    nearest neighbour
%     'complete'  furthest neighbour
%     'ward'      Ward's minimum variance, on the unsquared dissimilarities
%                 (the update squares them and takes the square root)
%     'weighted'  weighted average: the mean of the two merged clusters'
%                 dissimilarities
%     'divisive'  divisive analysis: the whole set is split step by step by
%                 growing a splinter group from the object with the largest
%                 mean dissimilarity to the rest.
%   T = mexcluster.hierarchical_clustering('Dissimilarities', D, METHOD)
%   works from dissimilarities: D in pdist order ((1,2), (1,3), ..., (1,n),
%   (2,3), ...) or a square symmetric matrix with zero diagonal.
%   T = mexcluster.hierarchical_clustering(X, METHOD, 'Types', TYPES) uses
%   the Gower dissimilarities of mixed data with NaN for missing values
%   (TYPES as for mexcluster.mixed_dissimilarities). The method and the
%   option names and texts may be char or string, in any case.
%
%   'Path', 'auto' (the default), 'packed' or 'data': single linkage is
%   also built straight from the data (the singletree module: the minimum
%   spanning tree by Prim's method, each dissimilarity computed when it is
%   needed, memory proportional to n*p), the same tree bit for bit as the
%   hiertree module's on the n*(n-1)/2 dissimilarities. 'auto' chooses as
%   mexcluster.medoid_clustering does (the packed path when n <= 65536 and
%   one copy of the dissimilarities is at most a quarter of the memory
%   available); the path from the data exists for 'single' with the
%   Euclidean and Manhattan distances of numeric data and Gower's
%   coefficient without weights other than 1; the other methods need every
%   dissimilarity and are refused (tooManyObjects) when they do not fit.
%   T.path says which ran. Cost: a call cannot be interrupted; single
%   linkage from the data evaluates n*(n-1)/2 pairs of p variables (more
%   when many pairs share one height). Measured on this project's 15-core
%   build machine (AMD EPYC, shared with other work), normal data, p = 10:
%   n = 10^5 in 12 s on one thread and 15 s on 15 threads asked for, the
%   machine loaded (load average 30 to 45: the threads found no free
%   cores); peak memory 111 MB for the whole Octave process. The time grows
%   as n^2*p.
%
%   The hiertree module builds the tree (singletree on the path from the
%   data). T has the fields
%     method            the method's name.
%     n                 the number of objects (at least 2).
%     order             n-by-1 object numbers in the tree's drawing order.
%     merge             (n-1)-by-2 merge list, bottom-up: row s joins two
%                       clusters; -j is object j, a positive t the cluster
%                       made at step t (t < s).
%     height            (n-1)-by-1 height of each merge step.
%     banner            n-by-1: banner(p), p >= 2, is the height at which
%                       the object at place p of the order is joined to (or
%                       separated from) the objects before it; banner(1) = 0.
%     coefficient       the agglomerative or divisive coefficient: the mean
%                       over the objects of 1 - (the lower banner height
%                       beside the object) / (the largest height).
%     coefficient_name  'agglomerative coefficient' or 'divisive coefficient'.
%     path              'packed' or 'data': the path that ran.
%     standardization   what 'Standardize' did: method, and for the p
%                       columns the centre and scale (each became
%                       (x - centre)/scale) and zero_spread.
%     raw               the module outputs by name: order, banner,
%                       coefficient, merge.
%   mexcluster.linkage_matrix(T) gives MATLAB's linkage matrix for
%   dendrogram, cluster and cophenet; mexcluster.cut_tree(T, k) the
%   clustering into k clusters.
%
%   Ward with dissimilarities that are far from Euclidean can give a NaN
%   height (the square root of a negative number); the heights are then
%   reported as they are. Dissimilarities so large or so small that Ward's
%   squares or the sums could leave the double range are handed to the
%   module times a power of two, and the heights multiplied back (exact:
%   the heights of the direct computation wherever it stays in range).
%
%   Errors (identifier mexcluster:hierarchical_clustering:REASON, besides
%   those of mexcluster.input_dissimilarities): badMethod, tooFewObjects
%   (n < 2), badOption (an unknown option or argument), badPath and
%   tooManyObjects (as for mexcluster.medoid_clustering), outOfMemory; on
%   the path from the data the singletree module's refusals under this
%   function's name.
%
%   Example
%     X = [0 0; 0 1; 5 5; 5 6; 12 0];
%     t = mexcluster.hierarchical_clustering(X, 'average');
%     t.merge, t.height
%     c = mexcluster.cut_tree(t, 2)'        % [1 1 1 1 2]
%
%   See also mexcluster.linkage_matrix, mexcluster.cut_tree,
%   mexcluster.silhouette_widths, hiertree.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'hierarchical_clustering';
[~, n, rest, ~, packed, ~, standardization, source] = ...
    mexcluster.input_dissimilarities(fname, varargin, cell(0, 3), 1, @(rest, opts) single_from_data(fname, rest));
method = tree_method(fname, rest);
if n < 2
  error(['mexcluster:' fname ':tooFewObjects'], '%s: a hierarchy needs at least 2 objects; got %d.', fname, n);
end
code = find(strcmp(method, {'average', 'single', 'complete', 'ward', 'weighted', 'divisive'}));
mode = 1;
if code == 6
  mode = 2;
end
if strcmp(source.path, 'data')
  % singletree: hiertree's single linkage of mixdiss's vector, bit for bit,
  % from the data; heights come back times 2^exponent as the packed path's.
  [order, banner, coefficient, merge] = mexcluster.internal.run_from_data(fname, 'singletree', source.why, n, ...
      size(source.data, 2), source.data, source.codes{:}, source.metric);
  e = source.exponent;
else
  % Dissimilarities whose squares (Ward) or sums could leave the double
  % range go to the module times a power of two, and the heights come back
  % times its inverse: exact, the same bits wherever the direct call
  % neither overflows nor underflows; the order, merges and coefficient do
  % not change.
  e = mexcluster.internal.safe_range_exponent(packed, n);
  [order, banner, coefficient, merge] = mexcluster.internal.run_module(fname, 'hiertree', n, ...
      mexcluster.internal.times_power_of_two(packed, -e), code, mode);
end
banner = mexcluster.internal.times_power_of_two(banner, e);
t.method = method;
t.n = n;
t.order = double(order(:));
t.merge = double(reshape(merge, 2, n - 1).');
% The second cluster of every step begins, in the drawing order, at the
% place whose banner height is that step's height, in both branches.
place = zeros(n, 1);
place(t.order) = (1:n)';
first = zeros(n - 1, 1);
for s = 1:n - 1
  starts = zeros(1, 2);
  for side = 1:2
    label = t.merge(s, side);
    if label < 0
      starts(side) = place(-label);
    else
      starts(side) = first(label);
    end
  end
  first(s) = min(starts);
  t.height(s, 1) = banner(starts(2));
end
t.banner = banner(:);
t.coefficient = coefficient;
if mode == 1
  t.coefficient_name = 'agglomerative coefficient';
else
  t.coefficient_name = 'divisive coefficient';
end
t.path = source.path;
t.standardization = standardization;
t.raw = struct('order', order, 'banner', banner, 'coefficient', coefficient, 'merge', merge);
end

function method = tree_method(fname, rest)
% The method named by the positional argument, 'average' without one.
method = 'average';
if ~isempty(rest)
  methods = {'average', 'single', 'complete', 'ward', 'weighted', 'divisive'};
  [ok, method] = mexcluster.internal.check_value(rest{1}, {'choice', methods});
  if ~ok
    error(['mexcluster:' fname ':badMethod'], ...
          '%s: the method must be ''average'', ''single'', ''complete'', ''ward'', ''weighted'' or ''divisive''; got %s.', ...
          fname, mexcluster.internal.describe(rest{1}));
  end
end
end

function [from_data, why_not] = single_from_data(fname, rest)
% Single linkage runs from the data (singletree); the other methods need
% every dissimilarity at every step.
from_data = strcmp(tree_method(fname, rest), 'single');
why_not = sprintf('''%s'' linkage needs all pairs (''single'' runs from the data)', tree_method(fname, rest));
end
