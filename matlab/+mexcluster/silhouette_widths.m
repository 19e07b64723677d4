function s = silhouette_widths(varargin)
%SILHOUETTE_WIDTHS Silhouette widths of any partition of the objects.
%   S = mexcluster.silhouette_widths(X, CLUSTERING) gives the silhouette
%   width of every object of the data matrix X (objects in rows, Euclidean
%   distances; 'Distance', 'manhattan' for Manhattan) under the partition
%   CLUSTERING, for example a cut of a tree (mexcluster.cut_tree).
%   S = mexcluster.silhouette_widths('Dissimilarities', D, CLUSTERING) works
%   from dissimilarities: D in pdist order or a square symmetric matrix;
%   'Types', TYPES with data uses Gower dissimilarities of mixed data. A
%   row of n*(n-1)/2 values (n >= 2) in the place of X is dissimilarities
%   in pdist order, as for MATLAB's linkage; a square X is data (with the
%   warning mexcluster:silhouette_widths:looksLikeDissimilarities when it
%   is symmetric, non-negative and has a zero diagonal). 'Distance' takes
%   'cityblock' too, and any distance of mexcluster.pairwise_distances;
%   names and texts may be char or string.
%   'Standardize', METHOD standardises each column of the data first:
%   'zscore' (or true), 'range' or 'robust'; the default 'none' (or false)
%   uses them as they are (mexcluster.input_dissimilarities has the
%   arithmetic).
%
%   For object j in cluster l with s members, a is the sum of its
%   dissimilarities to the members of l divided by s - 1, and b the
%   smallest mean dissimilarity to the members of another cluster (that
%   cluster is the neighbour; the lowest label on ties). The width is
%   1 - a/b when a < b, b/a - 1 when a > b, 0 when a = b; 1 when a = 0 < b,
%   -1 when b = 0 < a; 0 for a cluster of one object. This is the rule and
%   the arithmetic of the medoidpart module, so for a partition around
%   medoids the widths agree bit for bit with medoid_clustering's. (The
%   silhouette function of Octave's statistics package gives the same
%   widths, to rounding, when called with 'Euclidean' (its default is the
%   squared Euclidean distance), except that it gives the object of a
%   one-object cluster the width 1.)
%
%   'Path', 'auto' (the default), 'packed' or 'data': the widths from the
%   n*(n-1)/2 dissimilarities held in memory, or with each dissimilarity
%   computed from the data when it is needed (the clustersums module gives
%   every object's sums over each cluster, memory proportional to n times
%   the number of clusters), the same widths bit for bit. 'auto' chooses
%   as mexcluster.medoid_clustering does (the packed path when n <= 65536
%   and one copy of the dissimilarities is at most a quarter of the memory
%   available); the path from the data exists for the Euclidean and
%   Manhattan distances of numeric data and for Gower's coefficient
%   without weights other than 1. S.path says which ran.
%   Cost: a call cannot be interrupted; from the data it evaluates n^2
%   pairs of p variables (each pair twice), divided among the threads.
%   Measured on this project's 15-core build machine (AMD EPYC, shared with
%   other work) for complete numeric data: about 2.6e9 variable terms a
%   second on one core (n = 20000, p = 10: 1.6 s; 0.27 s on 15 threads);
%   n = 10^5, p = 10, 10 clusters: 36 s on one thread, 5.2 s on 15 (peak
%   memory 111 MB for the whole Octave process). Missing values or
%   mixed variables go pair by pair, about four times slower.
%
%   Inputs
%     CLUSTERING  n-by-1 (or 1-by-n) finite numeric labels; any values,
%                 each distinct value one cluster.
%
%   Output, a struct with the fields
%     clustering                  n-by-1 the labels, as doubles.
%     silhouette                  n-by-1 widths in object order.
%     neighbor                    n-by-1 label of the neighbour cluster.
%     average_silhouette          mean width over all objects.
%     cluster_average_silhouette  mean width per cluster, in the order of
%                                 cluster_labels.
%     cluster_labels              the distinct labels, ascending.
%     path                        'packed' or 'data': the path that ran.
%     standardization             what 'Standardize' did (method, centre,
%                                 scale, zero_spread).
%   With fewer than two clusters silhouettes are undefined: every width,
%   neighbour and average is NaN.
%
%   Errors (identifier mexcluster:silhouette_widths:REASON, besides those
%   of mexcluster.input_dissimilarities): badClustering (not n finite
%   numbers), badOption (no clustering, or an unknown option or argument),
%   badPath, tooManyObjects (as for mexcluster.medoid_clustering); on the
%   path from the data the clustersums module's refusals under this
%   function's name.
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     s = mexcluster.silhouette_widths(X, [1 1 1 2 2 2]);
%     s.average_silhouette
%
%   See also mexcluster.medoid_clustering, mexcluster.cut_tree.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'silhouette_widths';
[d, n, rest, ~, ~, ~, standardization, source] = ...
    mexcluster.input_dissimilarities(fname, varargin, cell(0, 3), 1, @(rest, opts) deal(true, ''));
if numel(rest) ~= 1
  error(['mexcluster:' fname ':badOption'], ...
        '%s: give the clustering after the input: silhouette_widths(INPUT, CLUSTERING).', fname);
end
labels = rest{1};
if ~(isnumeric(labels) || islogical(labels)) || ~isreal(labels) || numel(labels) ~= n || ...
   ~(isvector(labels) || n == 0) || ~all(isfinite(double(labels(:))))
  error(['mexcluster:' fname ':badClustering'], ...
        '%s: the clustering must be a vector of %d finite numbers, one label per object.', fname, n);
end
labels = double(labels(:));
if strcmp(source.path, 'data')
  s = mexcluster.internal.silhouettes_from_data(fname, source, labels);
else
  s = mexcluster.internal.silhouette_core(d, n, labels);
end
s = struct('clustering', labels, 'silhouette', s.silhouette, 'neighbor', s.neighbor, ...
           'average_silhouette', s.average_silhouette, ...
           'cluster_average_silhouette', s.cluster_average_silhouette, 'cluster_labels', s.cluster_labels, ...
           'path', source.path, 'standardization', standardization);
end
