%BINSPLIT Monothetic divisive clustering of binary variables.
%   [ORDER, VARIABLE, STEP] = BINSPLIT(N, P, X) clusters N objects measured
%   on P binary variables. X is P-by-N: object i is column i, variable j is
%   row j. Starting from the whole set, every cluster is split in two by the
%   one variable that is most associated with all the others inside it, the
%   objects with one value going to one side and those with the other value
%   to the other, pass after pass, until no cluster can be split. N and P
%   are truncated toward zero.
%
%   Value codes: a value is present when it is exactly 0 or exactly 1; any
%   other value (2, -1, NaN, Inf, 0.5, ...) is missing. There is no separate
%   missing-value code.
%
%   Missing values are filled before splitting, on a private copy (X itself
%   is never changed): each variable j with missing values is compared with
%   every complete variable k through the 2-by-2 table of their objects
%   (missing values of j counted with its zeros), t = a*d - b*c. The
%   complete variable with the largest |t| fills j (on ties the highest
%   numbered one): with t >= 0 a missing value is copied from k, with t < 0
%   it becomes 1 minus the value of k.
%
%   The outputs are 1-by-N double rows:
%   - ORDER(q) is the object at position q, a permutation of 1..N. Every
%     cluster occupies a contiguous run of positions.
%   - VARIABLE(q) is the variable that separated the group starting at
%     position q from the group before it, and 0 at every other position.
%   - STEP(q) is the pass in which that separation was made (1 for the
%     split of the whole set), 0 at every other position.
%   Within a cluster the variable with the largest sum of |a*d - b*c| over
%   all other variables splits; on ties the lowest numbered one. Objects
%   with identical values are never separated. Position 1 of VARIABLE and
%   STEP is always 0.
%
%   Refused data: the data are refused, and ORDER, VARIABLE and STEP all
%   come back as zeros (no error is raised), when
%   - an object has every value missing (always so when P = 0 and N >= 1);
%   - or, when any value is missing anywhere, a variable misses at least
%     (N + 1) div 2 of its values (2 of 4, 3 of 5), a complete variable is
%     constant, or no variable is complete.
%   A caller recognises a refused call by ORDER: after success it holds
%   every object number 1..N, after refusal only zeros (test any(ORDER)
%   when N >= 1). Without any missing value a constant variable is simply
%   never used for a split.
%
%   Example (objects (1,1), (0,0), (1,0), (0,1)):
%     [o, v, s] = binsplit(4, 2, [1 0 1 0; 1 0 0 1])
%     % o = [1 3 2 4], v = [0 2 1 2], s = [0 2 1 2]
%
%   Notes
%   - Three inputs are required ("Three input arguments required.") and at
%     most three outputs ("Too many output arguments."). Every output is
%     computed whatever the number requested.
%   - N and P may be of any numeric class or logical; anything else (text,
%     cell, struct) is refused with "Counts n and p must be numeric.". They
%     are read by truncation toward zero; NaN and an empty array count as
%     0, values beyond the 32-bit range saturate.
%   - A sparse N or P is refused with "Counts n and p must not be sparse."
%     (right after the class test): hosts read different things from a
%     sparse array (Octave its first stored nonzero, so sparse([0 4]) would
%     read 4), so no module reads a count from one. Use full(...) first.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get the
%     class refusal; none of their data is read.
%   - N < 0 or P < 0 is refused with "Counts n and p must not be
%     negative.".
%   - X must be a real, full double array ("Data must be a real double
%     matrix."). Its own dimensions are not consulted: its values are read
%     in column-major order as a P-by-N matrix, so it must hold at least
%     P*N values ("Data must hold at least p*n values."); values behind the
%     first P*N are not read.
%   - N = 0 gives three 1-by-0 rows; N = 1 gives ORDER = 1 (or 0 when the
%     one object is refused, as any missing value refuses it).
%   - Counts, the products a*d and b*c and the association sums are 64-bit
%     integers, exact for every table that fits in memory; a sum that would
%     pass the largest 64-bit integer (data of more than about 2^34 values)
%     stops there instead of wrapping.
%   - When the outputs (three rows of N, even with P = 0 and an empty X),
%     the working copy of X or the scratch lists cannot be had, the call is
%     refused with "Out of memory in binsplit.".
%   - Cost: the time grows as P^2*N (every split compares every pair of
%     variables over the objects of the group), so doubling P makes a call
%     four times as long; a running call cannot be interrupted from the
%     host. Try a small P (a few dozen variables) before a large one.
%
%   See also MIXDISS, HIERTREE, MEDOIDPART.

% SPDX-License-Identifier: BSD-3-Clause
