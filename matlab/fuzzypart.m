%FUZZYPART Fuzzy clustering from pairwise dissimilarities.
%   [U, COEF, CRISP, RECORD, SIL] = FUZZYPART(N, K, D) divides N objects
%   into K fuzzy clusters. Every object gets a membership in every cluster,
%   the memberships of an object summing to 1, chosen to lower the
%   objective Z = sum over c of E(c) / (2*S(c)), where, with w = U.^2,
%   S(c) = sum_i w(i,c) and E(c) = sum_i sum_(j~=i) w(i,c)*w(j,c)*d(i,j).
%
%   D is a column of at least 1 + N*(N-1)/2 doubles: a leading slot that is
%   never read (put 0 there), then every pair of objects once, by the
%   SMALLER object number first:
%       (1,2), (1,3), ..., (1,N), (2,3), ..., (2,N), ..., (N-1,N)
%   The pair (a, b) with a < b is at position 1 + (a-1)*N - a*(a+1)/2 + b.
%   This is not the order of MIXDISS, MEDOIDPART and HIERTREE, whose pairs
%   run by the larger object first, (2,1), (3,1), (3,2), ...; the two agree
%   only for N <= 3.
%
%   Turning a MIXDISS result (that order, without the leading slot) into
%   this order: fill the upper triangle of an N-by-N matrix column by
%   column, transpose, and read the lower triangle column by column.
%
%     d = mixdiss(n, p, x, codes, flags, types, 1);   % (2,1), (3,1), (3,2), ...
%     M = zeros(n);
%     M(triu(true(n), 1)) = d;
%     M = M.';
%     dv = [0; M(tril(true(n), -1))];                 % (1,2), (1,3), ..., (n-1,n)
%     [u, coef, crisp, record, sil] = fuzzypart(n, k, dv);
%
%   Outputs:
%     U       N-by-K double, the memberships. Column m belongs to crisp
%             cluster m (m <= the number of crisp clusters); the clusters
%             that are no object's nearest follow in their original order.
%     COEF    1-by-2 double: the partition coefficient F = sum(U(:).^2)/N
%             (between 1/K and 1) and its normalised form (K*F - 1)/(K - 1).
%     CRISP   1-by-N int32, the nearest crisp clustering: each object in the
%             cluster of its largest membership (the first of equal ones),
%             crisp clusters numbered in the order they first occur.
%     RECORD  1-by-2 double: the number of sweeps and the final objective.
%     SIL     N-by-4 double silhouette table of the crisp clustering, one row
%             per object, grouped by cluster, within a cluster by decreasing
%             width: cluster, neighbour cluster (-1 if none), width, object.
%             All zero when there is one crisp cluster or N of them.
%
%   The iteration starts with membership 0.9 in a starting cluster (objects
%   1..fix(N/K) in cluster 1, the next fix(N/K) in cluster 2, ..., cluster K
%   taking the rest; object i in cluster i when N < K) and 0.1/(K-1) in each
%   other one. A sweep updates the objects one at a time; sweeps stop when
%   the relative decrease of Z is at most 1e-15, when Z rises, or after 500.
%
%   Example (two groups of five objects):
%     dv = [0; 1; 2; 10; 10; 3; 10; 10; 6; 10; 1];
%     [u, coef, crisp, record, sil] = fuzzypart(5, 2, dv);
%     % crisp = [1 1 1 2 2]; sil(:, 3)' = [0.85 0.8 0.6875 0.9 0.8846...]
%
%   Notes
%   - Three inputs are required ("Three input arguments required.") and at
%     most five outputs ("Too many output arguments."); fewer outputs give
%     the first ones of the list.
%   - N and K are read with their first element truncated toward zero; NaN
%     and an empty array read as 0, values beyond the 32-bit range saturate.
%     N and K of a class that is neither numeric nor logical (text, a cell,
%     a struct) are refused with "Object count and cluster count must be
%     numbers."; that test comes right after the shape test of D.
%   - A sparse N or K is refused with "Object count and cluster count must
%     not be sparse." (right after the class test): hosts read different
%     things from a sparse array (Octave its first stored nonzero, so
%     sparse([0 4]) would read 4), so no module reads a count from one. Use
%     full(...) first.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get the
%     class refusal; none of their data is read.
%   - D is refused, in this order, when it is a row of other than one
%     element ("Dissimilarities must be a columnvector.") and when it is not
%     real, full double ("Dissimilarities must be real double values."). A
%     matrix with more than one row is read in column-major order.
%   - K < 1 is refused with "At least one cluster required.", N < 2 with
%     "At least two objects required.", and a D of fewer than 1 + N*(N-1)/2
%     elements with "Dissimilarities must hold at least 1 + n(n-1)/2
%     values." Values behind that count are not read.
%   - K > N is allowed (object i starts in cluster i; the memberships of the
%     other clusters start at 0.1/(K-1)). Sizes whose N*K memberships (or
%     4*N table elements) pass 2^31 - 1 are refused with "Too many objects
%     times clusters for this host." in every host, Octave's 64-bit sizes
%     included (fuzzypart(2, Inf, [0; 1]) is one); outputs or scratch
%     memory that cannot be had give "Out of memory in fuzzypart.".
%   - Slot numbers and counts are 64-bit, so no N reads outside D.
%   - K = 1: every membership becomes 1 in the first sweep, Z rises and the
%     run stops after it (RECORD(1) = 1). COEF(2) divides by K - 1 = 0 and
%     is not a finite number (Inf, -Inf or NaN).
%   - Degenerate sums are not refused: the arithmetic runs on in IEEE
%     doubles. When 2*S(c)*D(c,i) - E(c) is 0 (all dissimilarities 0, for
%     instance), or a dissimilarity is NaN or Inf, memberships become NaN
%     (all of them in the last two cases); Z is then NaN and the run stops
%     after that sweep, with RECORD = [sweeps NaN] and COEF NaN. Values that are not dissimilarities (negative) are used as given.
%   - NaN memberships in the crisp clustering: an object's best column is
%     found from column 1, moving on only to a strictly larger value. A NaN
%     is never larger and nothing is larger than a NaN, so a NaN in column 1
%     keeps the object in column 1 and a later NaN is passed over; cluster
%     numbers always lie in 1..K. When every object ends in one crisp
%     cluster (all memberships NaN, say), SIL is all zero.
%   - NaN dissimilarities in the silhouettes: a cluster whose mean
%     dissimilarity to the object is NaN is never its neighbour; when no
%     cluster is nearer than 1.1*s + 1 (s the largest dissimilarity, NaN
%     ignored) the neighbour is -1 and that bound counts as the distance. A
%     NaN mean within the object's own cluster gives width NaN; such rows
%     come after the other rows of their cluster, in object order.
%   - A crisp cluster of one object has width 0 and still names its
%     neighbour.
%   - The memberships are the square roots of the powered memberships
%     w = U.^2 that the iteration works with, taken with sqrt, which every
%     platform rounds correctly (IEEE 754 requires it), not with
%     pow(w, 0.5), which C libraries only approximate and whose last bit
%     may differ between them. Each w is the rounded square of the share
%     the last sweep gave the object, and the square root of a rounded
%     square is the number squared, so U holds those shares exactly, with
%     the same bits on every platform.
%   - Threads: the sweeps run on one thread, since each object's update
%     starts from the sums the objects before it left. The silhouette
%     table is worked out object by object on as many threads as the cores
%     the process may use (its affinity mask), or as the environment
%     variable MEXCLUSTER_THREADS says (MEXCLUSTER_THREADS=1 turns
%     threading off); N below about 1 500 stays on one thread. Each width
%     comes from its own sums in their defined order, so SIL is the same
%     bit for bit for every thread count.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also MIXDISS, MEDOIDPART, HIERTREE, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause
