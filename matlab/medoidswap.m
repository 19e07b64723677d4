%MEDOIDSWAP Partitioning around medoids from the caller's starting medoids.
%   [COPY, MEANTOMEDOID, AVGSIL, MEDOIDS, OBJECTIVE, CLUSTERING, ...
%    CLUSTERINFO, SILINFO, ISOLATION] = MEDOIDSWAP(N, K, D, START)
%   partitions N objects into K clusters around medoids as MEDOIDPART
%   does, with the SWAP phase beginning from the K medoids START in place
%   of those of the greedy BUILD phase: while the best exchange of a medoid
%   for another object lowers the sum of the dissimilarities of the
%   objects to their nearest medoid, it is made. Any number of outputs from
%   0 to 9 may be requested.
%
%   Inputs
%     N, K, D  as for MEDOIDPART.
%     START    K distinct object numbers between 1 and N, as a row, a
%              column or any shape of K real doubles, in any order.
%
%   Outputs: as MEDOIDPART's, with OBJECTIVE(1) the mean dissimilarity of
%   the objects to the nearest starting medoid and OBJECTIVE(2) that after
%   SWAP. SWAP runs for every K, K = 1 included (MEDOIDPART needs none at
%   K = 1, where BUILD already picks the object with the smallest sum).
%   Started from BUILD's medoids, in any order, every output equals
%   MEDOIDPART(N, K, D)'s bit for bit for K >= 2; at K = 1 as well unless
%   rounding makes the change to an object of equal sum negative.
%
%   Example (objects at 0, 1, 2, 10, 11, 12 on a line):
%     x = [0 1 2 10 11 12]; d = 0;
%     for a = 2:6, d = [d; abs(x(a) - x(1:a-1))']; end
%     [~, ~, ~, medoids, objective] = medoidswap(6, 2, d, [1 2]);
%     % medoids = [2 5], objective = [31/6 4/6]
%
%   Notes
%   - Every refusal carries the identifier medoidswap:REASON
%     (wrongInputCount, tooManyOutputs, startNotRealDouble,
%     wrongStartCount, startNotWhole, startOutOfRange, repeatedStart, and
%     medoidpart's reasons for N, K and D).
%   - Four inputs are required ("Four input arguments required.") and at
%     most nine outputs ("Too many output arguments.").
%   - START that is not real, full doubles (text, another numeric class,
%     complex, sparse, a cell) is refused with "Starting medoids must be
%     real double values." before any other input is read. Then N, K and
%     the shape and class of D get MEDOIDPART's tests in MEDOIDPART's
%     order; then a START without exactly K elements: "Starting medoids
%     must hold one object number per cluster."; then the length of D;
%     then the values of START: NaN, Inf or fractions "Starting medoids
%     must be whole numbers.", values outside 1..N "Starting medoids must
%     be object numbers between 1 and the number of objects.", a number
%     given twice "Starting medoids must be distinct."; then the values of
%     D ("Dissimilarities must be finite."). Outputs or scratch memory that
%     cannot be had give "Out of memory in medoidswap.".
%   - Threads and MEXCLUSTER_THREADS, ties and the order of the loops: as
%     in MEDOIDPART; every result is the same whatever the thread count.
%
%   See also MEDOIDPART, NEARESTMEDOID, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause
