%HIERTREE Hierarchical clustering: agglomerative nesting or divisive analysis.
%   [ORDER, BANNER, COEFFICIENT, MERGE, WORK] = HIERTREE(N, D, LINKAGE, MODE)
%   builds a hierarchy of the N objects whose dissimilarities D holds, either
%   bottom-up (MODE 1) or top-down (any other MODE).
%
%   Inputs
%     N        number of objects, truncated toward zero.
%     D        packed dissimilarities: a column of 1 + N*(N-1)/2 doubles, a
%              leading 0 (the self-dissimilarity), then every pair once in
%              the order (2,1), (3,1), (3,2), (4,1), ...; pair (i, j), i > j,
%              is at element (i-1)*(i-2)/2 + j + 1. A matrix of several rows
%              is read in column order. [0; mixdiss(...)'] has this form.
%     LINKAGE  agglomerative only, truncated toward zero: 1 average (group
%              average), 2 single, 3 complete, 4 Ward, 5 weighted average;
%              any other value updates nothing, so the merged cluster keeps
%              the dissimilarities of its lower-numbered part.
%     MODE     1 agglomerative nesting, any other value divisive analysis;
%              truncated toward zero (1.9 is agglomerative, 0.9 divisive).
%
%   Outputs
%     ORDER        1-by-N int32, the objects in the order of the banner.
%     BANNER       1-by-N double; BANNER(p), p >= 2, is the height at which
%                  the object at place p is joined to (agglomerative) or
%                  separated from (divisive) the objects before it;
%                  BANNER(1) is 0.
%     COEFFICIENT  the agglomerative or divisive coefficient: the mean over
%                  places p of 1 - min(BANNER beside p) / max(BANNER(2:N)),
%                  where the first place sees BANNER(2) and the last
%                  BANNER(N) on both sides.
%     MERGE        1-by-(2N-2) int32; step s joins MERGE(2s-1) and MERGE(2s):
%                  -j is object j, a positive t the cluster of step t. Step 1
%                  joins two objects, step N-1 the whole set.
%     WORK         1-by-R double for R rows of D: the first 1 + N*(N-1)/2
%                  values of D after the run (updated by the agglomerative
%                  linkage, unchanged by the divisive branch); the rest 0.
%
%   Example
%     [order, banner, coef, merge] = hiertree(3, [0; 1; 4; 2], 1, 1)
%     % order [1 2 3], banner [0 1 3], coef 4/9, merge [-1 -2 1 -3]
%
%   Refusals, in this order
%     "four input arguments required."        not exactly four inputs
%     "Too many output arguments."             more than five outputs
%     "Dissimilarities must be a columnvector."  D has one row and a column
%                                              count other than one
%     "Object count, linkage method and mode must be numbers."
%                                              N, LINKAGE or MODE is not of a
%                                              numeric or logical class
%     "Object count, linkage method and mode must not be sparse."
%                                              N, LINKAGE or MODE is sparse
%     "Dissimilarities must be real double values."  D is not a real, full
%                                              double array
%     "At least two objects required."         N < 2
%     "Dissimilarities must be a column of at least 1 + n(n-1)/2 values."
%                                              D has fewer rows, or fewer
%                                              elements, than 1 + N*(N-1)/2
%     "Too many objects for this host."        the 2N-2 merge labels or
%                                              WORK (one element per row of
%                                              D) would hold more than
%                                              2^31 - 1 elements, in every
%                                              host
%     "Out of memory in hiertree."             no room for the outputs or
%                                              the scratch arrays
%
%   Notes
%   - A sparse N, LINKAGE or MODE is refused with "Object count, linkage
%     method and mode must not be sparse." (right after the class test):
%     hosts read different things from a sparse array (Octave its first
%     stored nonzero, so sparse([0 4]) would read 4), so no module reads a
%     count from one. Use full(...) first.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get the
%     class refusal; none of their data is read.
%   - N, LINKAGE and MODE may be of any numeric or logical class; NaN and
%     an empty array read as 0, values beyond the 32-bit range saturate.
%   - N < 2 is refused: there is no merge step, and the coefficient would
%     read past the banner.
%   - D must hold 1 + N*(N-1)/2 values in its rows (not only in all its
%     elements), because WORK has one element per row and receives them.
%     Values beyond that count are not read.
%   - Slot numbers and sizes are computed in 64-bit integers, so a large N
%     with a short D is refused, never read past.
%   - Negative, infinite and NaN dissimilarities are accepted and never
%     stop a run; every step still chooses a pair, so ORDER is always a
%     permutation and MERGE a complete list:
%     * Agglomerative: the closest pair is the last pair, in the order
%       (1,2), (1,3), ..., (2,3), ..., of least value. The search starts at
%       +Inf instead of 1.1*d + 1.0 (d the dissimilarity of 1 and the next
%       live cluster), which lies below d when d < -10 and is NaN with d,
%       and then found no pair; wherever the latter start finds a pair,
%       the same pair is chosen. A NaN dissimilarity never compares, so NaN
%       pairs are joined only when nothing else is left, and then the first
%       live pair (1 with the next live cluster) is joined at height NaN.
%     * Ward: a negative square (possible with negative dissimilarities)
%       gives NaN.
%     * Divisive: the seed of a splinter group is the last object with the
%       largest sum of dissimilarities to its block. Its search starts at
%       -Inf instead of -1, which found no object when every sum was below
%       -1 or NaN; the chosen object is the same whenever -1 finds one, and
%       the last object of the block is taken when every sum is NaN.
%     * Divisive merge steps: the lowest split level goes first, the last
%       place among equals. A NaN level (a block of two with a NaN
%       dissimilarity) never compares; when only NaN levels are left, the
%       last place not yet merged is taken.
%     * NaN heights make COEFFICIENT NaN; when every height is 0 it is NaN
%       too (0/0), and negative heights give whatever the formula gives.
%   - Memory: besides the outputs, the agglomerative branch keeps a few
%     values per object; the divisive branch copies the block it splits
%     into a square matrix (at most 8192 x 8192 doubles, 512 MiB) and,
%     for larger blocks or when that memory cannot be had, reads the
%     dissimilarities where they lie instead, with the same results.
%   - WORK is made only when it is asked for (five outputs). Otherwise the
%     agglomerative branch updates a copy of its own, which the host does
%     not have to create, fill and free; single linkage without NaN or -0
%     values needs none (it reads D once for a minimum spanning tree and
%     makes the same merges, order and banner; when many of the tree's
%     edges share one value it takes the copy after all, which is quicker
%     there), nor does the divisive branch, which only reads D.
%   - Threads: the divisive branch adds up the sums of large blocks on
%     several threads, the agglomerative search takes its first closest
%     pairs on several, and the copy of D is made on several; every sum is
%     still taken in the same order by one thread, so results are the same
%     for every thread count. The count is
%     the number of cores the session may use, or the environment variable
%     MEXCLUSTER_THREADS when set to a positive integer (1: no threads), as
%     read at each call, e.g. setenv('MEXCLUSTER_THREADS', '4').
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%   - All arithmetic is in double precision in the order the methods
%     define, so results are the same in every host.
%
%   See also MEDOIDPART, MIXDISS, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause
