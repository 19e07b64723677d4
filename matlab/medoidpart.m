%MEDOIDPART Partitioning of objects into clusters around medoids.
%   [COPY, MEANTOMEDOID, AVGSIL, MEDOIDS, OBJECTIVE, CLUSTERING, ...
%    CLUSTERINFO, SILINFO, ISOLATION] = MEDOIDPART(N, K, D)
%   partitions N objects into K clusters around K representative objects,
%   the medoids, chosen among the objects so that the sum of the
%   dissimilarities of all objects to their nearest medoid is small. A
%   greedy BUILD phase picks K initial medoids; a SWAP phase then exchanges
%   a medoid for another object while the best such exchange lowers the
%   sum. Any number of outputs from 0 to 9 may be requested.
%
%   Inputs
%     N   the number of objects (truncated toward zero).
%     K   the number of clusters, 1 <= K <= N (truncated toward zero).
%     D   packed dissimilarities: a double column of at least
%         1 + N*(N-1)/2 values. D(1) is the dissimilarity of an object with
%         itself (0); the pair (i, j) with i > j is at D((i-1)*(i-2)/2 + j + 1),
%         so the pairs run (2,1), (3,1), (3,2), (4,1), ... A matrix with
%         more than one row is read column-major; values behind the first
%         1 + N*(N-1)/2 are not read.
%
%   Outputs
%     COPY         1-by-M double (M = rows of D): the first 1 + N*(N-1)/2
%                  values of D, zeros behind them.
%     MEANTOMEDOID 1-by-K double: per cluster, the mean dissimilarity of
%                  its objects to its medoid.
%     AVGSIL       double scalar: the mean silhouette width over all
%                  objects; 0 unless 2 <= K <= N-1.
%     MEDOIDS      1-by-K int32: per cluster, the object number of its
%                  medoid.
%     OBJECTIVE    1-by-2 double: the mean dissimilarity of the objects to
%                  their nearest medoid after BUILD and after SWAP.
%     CLUSTERING   1-by-N int32: the cluster number of each object.
%                  Clusters are numbered in the order of their lowest
%                  numbered object, so object 1 is in cluster 1.
%     CLUSTERINFO  K-by-5 double, one row per cluster: size, largest and
%                  mean dissimilarity to the medoid, diameter (largest
%                  dissimilarity between two members) and separation
%                  (smallest dissimilarity to an object outside).
%     SILINFO      N-by-4 double, one row per object, cluster by cluster
%                  and by decreasing width within a cluster: cluster,
%                  neighbour cluster, silhouette width, object number.
%                  All 0 unless 2 <= K <= N-1.
%     ISOLATION    1-by-K int32: 0 not isolated, 1 L-cluster (each member
%                  is nearer to every member than to any object outside),
%                  2 L*-cluster (an L-cluster whose separation exceeds its
%                  diameter). A cluster of one object is always 0.
%
%   Ties: BUILD takes the last object with the largest gain, SWAP the
%   first exchange (objects ascending, then medoids ascending) with the
%   smallest change and makes none when that change is 0; an object
%   equally near two medoids joins the lower numbered one; equal
%   silhouette widths keep object order.
%
%   Example
%     d = [0; 1; 1; 5; 2; 6; 6];        % 4 objects
%     [~, ~, avgsil, medoids, objective, clustering] = medoidpart(4, 2, d)
%     % medoids = [1 4], clustering = [1 1 1 2], objective = [0.5 0.5],
%     % avgsil = 0.375
%
%   The pair values of MIXDISS become D with one 0 in front: D = [0; d(:)].
%
%   Refusals, tested in this order:
%     "Three input arguments required."     not exactly three inputs.
%     "Too many output arguments."          more than nine outputs.
%     "Dissimilarities must be a columnvector."
%                                           D has one row and a column
%                                           count other than one.
%     "Object count and cluster count must be numbers."
%                                           N or K is not numeric or
%                                           logical (text, cell, struct).
%     "Object count and cluster count must not be sparse."
%                                           N or K is sparse.
%     "Dissimilarities must be real double values."
%                                           D is not double, or is complex
%                                           or sparse.
%     "Number of objects must be at least 1."
%                                           N < 1 (NaN and an empty N read
%                                           as 0).
%     "Number of clusters must be between 1 and the number of objects."
%                                           K < 1 or K > N.
%     "Dissimilarity vector holds fewer than 1 + n(n-1)/2 values."
%                                           numel(D) too small.
%     "Dissimilarity vector has fewer than 1 + n(n-1)/2 rows."
%                                           COPY (1-by-M) could not hold
%                                           the values, as for a 3-by-3 D
%                                           with N = 4.
%     "Dissimilarities must be finite."     NaN, Inf or -Inf among the
%                                           first 1 + N*(N-1)/2 values.
%     "Too many objects for this host."     COPY would hold more than
%                                           2^31 - 1 elements (in every
%                                           host, Octave's 64-bit sizes
%                                           included).
%     "Out of memory in medoidpart."        no room for the outputs or the
%                                           scratch arrays.
%
%   Notes
%   - A sparse N or K is refused with "Object count and cluster count must
%     not be sparse." (right after the class test): hosts read different
%     things from a sparse array (Octave its first stored nonzero, so
%     sparse([0 4]) would read 4), so no module reads a count from one. Use
%     full(...) first.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get the
%     class refusal; none of their data is read.
%   - N and K saturate at the 32-bit range; an N that large is refused as
%     too long for D.
%   - NaN and infinite values are refused: with one of them an object can
%     end with no medoid nearer than the searches' starting value, which
%     leaves its cluster undefined. Negative and very large finite values
%     are accepted and computed on as they are.
%   - K = 1: the single cluster has size N and diameter the largest value
%     of D; it has no object outside, so its separation (CLUSTERINFO(1, 5))
%     is 0, as are its isolation code, AVGSIL and SILINFO. SWAP does not
%     run, and both OBJECTIVE values are equal.
%   - K = N: every object is a medoid; OBJECTIVE, MEANTOMEDOID, columns 2
%     to 4 of CLUSTERINFO, ISOLATION, AVGSIL and SILINFO are 0, and each
%     separation is the dissimilarity to the nearest other object.
%   - SWAP's choices depend only on the current set of medoids. Rounding
%     can make an exchange and its reverse both appear to lower the sum
%     (by about 1e-17, say), and sums of values near the largest double can
%     overflow; the exchanges would then repeat for ever. SWAP therefore
%     ends when the best exchange would bring back a set of medoids it has
%     already had, without making it. Runs without such a repetition are
%     not affected.
%   - When no other cluster has a mean dissimilarity to an object below
%     1.1*max(D) + 1 (only possible when sums overflow), its neighbour
%     cluster in SILINFO is -1.
%   - Memory: D is read where it lies (no N x N matrix is formed); the
%     scratch is about two N x K blocks of doubles besides a few values per
%     object.
%   - OBJECTIVE(2) is the sum after BUILD plus the accepted changes,
%     divided by N; it is not summed afresh, so it may differ from a fresh
%     sum in the last bits.
%   - Threads: the copy of D, the BUILD gains, the SWAP changes and the
%     sums behind the statistics and silhouettes are split by object over
%     as many threads as the cores the process may use (its affinity
%     mask), or as the environment variable MEXCLUSTER_THREADS says
%     (MEXCLUSTER_THREADS=1 turns threading off); N below about 1 500
%     stays on one thread. Every sum is still formed by one thread in its
%     defined order and every choice is made by the full scan, so the
%     results are the same bit for bit for every thread count.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also MIXDISS, HIERTREE, FUZZYPART, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause
