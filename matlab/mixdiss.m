%MIXDISS Dissimilarities of mixed data with missing values.
%   D = MIXDISS(N, P, X, MISSINGCODE, MISSINGFLAG, VARIABLETYPE, METRIC)
%   returns the dissimilarity of every pair of the N objects in the rows of
%   the N-by-P double matrix X, as a 1-by-N*(N-1)/2 double row. The pair
%   (i, j) with i > j is at position (i-1)*(i-2)/2 + j: the pairs run
%   (2,1), (3,1), (3,2), (4,1), (4,2), (4,3), ...
%
%   MISSINGCODE, MISSINGFLAG and VARIABLETYPE hold one value per variable:
%     MISSINGCODE(v)   the value that marks a missing entry in column v
%                      (exact equality; NaN never matches).
%     MISSINGFLAG(v)   > 0: column v has no missing values, the code is not
%                      consulted. How 0 or less is read depends on the mode.
%     VARIABLETYPE(v)  1 or less (or NaN): binary, asymmetric; 2: nominal;
%                      any other code above 1 (3 or 4): numeric.
%   METRIC is 1 for Euclidean distance and anything else for Manhattan
%   distance; it matters only in the all-numeric mode.
%
%   All-numeric mode (the type codes add up to exactly 4*P): a variable is
%   usable for a pair when its flag is > 0, or when its flag is <= 0 and
%   neither value equals its code. Over the c usable variables the module
%   sums squared (METRIC 1) or absolute differences, multiplies by the
%   integer quotient q = fix(P/c) and, for METRIC 1, takes the square root.
%
%   Mixed mode (any other type sum): a nominal or numeric variable is usable
%   when its flag is > 0, or when its flag is < 0 and neither value equals
%   its code; a flag of exactly 0 makes it unusable. It counts 1 (nominal,
%   values differ), 0 (nominal, equal) or abs(x(i,v) - x(j,v)) (numeric,
%   unscaled). A binary variable takes part only when both values are 0 or
%   1; a 0-0 pair is not counted, a 1-1 pair counts as agreement and a 0-1
%   pair as disagreement. The value is the sum divided by the count.
%
%   A pair without any usable variable gets -1.
%
%   The clustering modules take the dissimilarities as a column with a
%   leading 0 (the self-dissimilarity):
%
%     x = [1 0 2.5; 0 0 3.0; 1 1 0.5; 0 1 -9];    % binary, nominal, numeric
%     d = mixdiss(4, 3, x, [-9 -9 -9], [1 1 -1], [1 2 4], 1);
%     dv = [0; d(:)];
%     [~, ~, ~, medoids, ~, clustering] = medoidpart(4, 2, dv);
%     [order, banner, coefficient, merge] = hiertree(4, dv, 1, 1);
%
%   Check any(d < 0) first: a -1 pair is not a dissimilarity.
%
%   Notes
%   - Seven inputs are required ("Seven input arguments required.") and at
%     most one output ("Too many output arguments.").
%   - N, P and METRIC are read as numbers of any numeric or logical class
%     and truncated toward zero (NaN and an empty array read as 0, values
%     beyond the 32-bit range saturate). Any other class is refused with
%     "Object count, variable count and metric must be numbers.".
%   - A sparse N, P or METRIC is refused with "Object count, variable count
%     and metric must not be sparse." (right after the class test): hosts
%     read different things from a sparse array (Octave its first stored
%     nonzero, so sparse([0 4]) would read 4), so no module reads a count
%     from one. Use full(...) first.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get the
%     class refusal; none of their data is read.
%   - X must be a real, full double array ("Data must be a real double
%     matrix."); so must the three per-variable inputs ("Missing codes,
%     missing flags and variable types must be real doubles.").
%   - Sizes that disagree are refused, so that nothing is read outside the
%     inputs and the output always has M*(M-1)/2 elements for M rows of X:
%       P < 0:                      "Variable count must not be negative."
%       N not the row count of X:   "Object count must equal the number of
%                                   rows of the data." (so N < 0 is refused
%                                   always, and N = 0 only works with an
%                                   empty X of 0 rows, giving a 1-by-0 row)
%       X with fewer than P columns: "Data must have at least as many
%                                   columns as variables."
%       fewer than P values in MISSINGCODE, MISSINGFLAG or VARIABLETYPE:
%                                   "Missing codes must hold one value per
%                                   variable." (likewise "Missing flags ..."
%                                   and "Variable types ...").
%     Columns beyond P and values beyond P in the per-variable inputs are
%     not read; the per-variable inputs may be rows, columns or matrices.
%   - The output length M*(M-1)/2 and every index are worked out in 64-bit
%     integers (the 32-bit product overflows from M = 46342). A length
%     beyond 2^31 - 1 (M = 65537 and more) is refused with "Too many
%     objects: the dissimilarities do not fit in one array." in every host,
%     Octave's 64-bit sizes included.
%   - When the output or the scratch storage cannot be had, the call is
%     refused with "Out of memory.".
%   - N = 1 gives a 1-by-0 row. P = 0 selects the all-numeric mode and
%     gives -1 for every pair.
%   - A NaN flag makes the variable unusable in both modes; a NaN type
%     code is binary. A NaN data value is never missing: it gives a NaN
%     distance in numeric rules, a difference for a nominal variable, and
%     drops a binary variable for the pair.
%   - Values are computed in double precision in the order described, so
%     abs(0.2 - 0.7) contributes 0.49999999999999994, not 0.5.
%   - Threads: the pairs are spread over threads, in runs of objects. The
%     environment variable MEXCLUSTER_THREADS sets how many (a positive
%     integer; 1 turns threading off); by default the module uses every
%     core the process may run on. The result is the same bit for bit
%     whatever the thread count. Small inputs stay on one thread.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also MEDOIDPART, HIERTREE, FUZZYPART.

% SPDX-License-Identifier: BSD-3-Clause
