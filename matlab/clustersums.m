%CLUSTERSUMS Each object's summed dissimilarities to every cluster of a partition, from the data.
%   [SUMS, LARGEST] = CLUSTERSUMS(N, K, X, MISSINGCODE, MISSINGFLAG,
%   VARIABLETYPE, METRIC, CLUSTERING) takes the N objects in the rows of
%   the N-by-P data X, described as MIXDISS takes them, and their cluster
%   numbers CLUSTERING (N values, whole numbers in 1..K), and returns the
%   K-by-N matrix SUMS: SUMS(c, j) is the sum of the dissimilarities of
%   object j to the members of cluster c, added in ascending object order
%   from 0 (the object's own 0 included when c is its cluster), each
%   dissimilarity computed from X by MIXDISS's per-pair rule when it is
%   needed. LARGEST is the largest dissimilarity of any pair (0 for one
%   object). No dissimilarity vector is made: memory grows with N*K, not
%   N^2. These are the sums the silhouette widths of any partition are
%   made of (a from the own cluster's sum, b from the others'); the layer's
%   mexcluster.silhouette_widths computes them this way on its path from the
%   data, with the bits of its path through the packed dissimilarities.
%   Any number of outputs from 0 to 2 may be requested.
%
%   Inputs
%     N, K          object and cluster counts, 1 <= K <= N.
%     X             N-by-P real double data.
%     MISSINGCODE, MISSINGFLAG, VARIABLETYPE, METRIC
%                   the description of the P variables as MIXDISS takes it
%                   (numeric Euclidean (METRIC 1) or Manhattan, or mixed
%                   binary, nominal and numeric variables; missing values).
%     CLUSTERING    N real doubles, the cluster number of each object.
%
%   Example
%     sums = clustersums(4, 2, [0; 1; 5; 6], -9, 1, 4, 1, [1 1 2 2])
%     % sums = [1 1 9 11; 11 9 1 1]
%
%   Cost: a call cannot be interrupted. It computes N^2 dissimilarities of
%   P variables (each pair twice, once for each object's row), divided
%   among the threads. On this project's 15-core build machine (AMD EPYC,
%   shared with other work) all-numeric data without missing values go
%   vectorised at about 2.6e9 variable terms a second on one core (N =
%   20000, P = 10: 1.6 s on one thread, 0.27 s on 15); other data pair by
%   pair, about 6e8 a second a core (6.7 s and 0.83 s). N = 1e5, P = 10:
%   1e11 terms, some 40 s on one core, 3 to 7 s on 15.
%   Memory: X, the outputs and K*N doubles of scratch (the sums are
%   computed before any output exists).
%
%   Refusals, tested in this order:
%     "Eight input arguments required."      not exactly eight inputs.
%     "Too many output arguments."           more than two outputs.
%     "Object count, cluster count and metric must be numbers."
%     "Object count, cluster count and metric must not be sparse."
%     "Data must be a real double matrix."   X not real double (or sparse).
%     "Missing codes, missing flags and variable types must be real doubles."
%     "Cluster numbers must be real double values."
%     "Number of objects must be at least 1."
%     "Number of clusters must be between 1 and the number of objects."
%     "Object count must equal the number of rows of the data."
%     "Missing codes must hold one value per variable." (and the same for
%       the flags and the types)
%     "Too many objects for this host."      K*N beyond the host's sizes.
%     "Cluster numbers must hold one value per object."
%     "Cluster numbers must be whole numbers between 1 and the number of clusters."
%     "Out of memory in clustersums."        outputs or scratch cannot be had.
%     "Some pair of objects has no variable usable for both; its dissimilarity is undefined."
%     "Dissimilarities computed from the data must be finite."
%   Each refusal's identifier is clustersums:REASON, REASON the name of its
%   row in the message table (common/messages.hpp). No output exists when a
%   call is refused.
%
%   Notes
%     An object's dissimilarity to itself is 0, even where MIXDISS's rule
%     would find no usable variable for the pair of an object with itself.
%     A cluster number need not be used: a cluster without members has
%     sums of 0.
%     MEXCLUSTER_THREADS sets the thread count, as for every threaded
%     module (see README); the result does not depend on it.
%
%   See also MEDOIDDATA, MIXDISS, MEDOIDPART.

% SPDX-License-Identifier: BSD-3-Clause
