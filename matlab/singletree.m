%SINGLETREE Single linkage straight from the data, in memory proportional to it.
%   [ORDER, BANNER, COEFFICIENT, MERGE] = SINGLETREE(N, P, X, MISSINGCODE,
%   MISSINGFLAG, VARIABLETYPE, METRIC) clusters the N objects in the rows of
%   the N-by-P double matrix X by single linkage, with the dissimilarities
%   MIXDISS gives for the same inputs, and returns what HIERTREE returns
%   for single linkage (method 2, mode 1) of those dissimilarities, bit for
%   bit: the object ORDER (1-by-N int32), the BANNER heights (1-by-N), the
%   banner COEFFICIENT and the MERGE list (1-by-2N-2 int32, two labels a
%   step). Ties are decided as HIERTREE decides them: within one height,
%   the last pair of clusters in scan order merges first.
%
%   The inputs are those of MIXDISS; see HELP MIXDISS for the rules of
%   missing codes, flags, variable types and the metric. No dissimilarity
%   vector is made: the minimum spanning tree is built by Prim's method,
%   each pair's value computed when it is needed, and replayed into the
%   merges.
%
%     x = randn(100000, 10);
%     [order, banner, coefficient, merge] = singletree(100000, 10, x, ...
%         -Inf(1, 10), ones(1, 10), 4 * ones(1, 10), 1);
%
%   Cost
%   - Time: n(n-1)/2 pair values of p terms each, about n^2 * p / 2
%     operations, plus at most as many again when many pairs share one
%     height. Measured on this project's 15-core build machine (AMD EPYC,
%     shared with other work): n = 100000, p = 10, Euclidean: 9.7 s on one
%     thread. The call cannot be interrupted.
%   - Memory: a copy of X (8 * N * P bytes) and about 64 * N bytes besides;
%     while a height shared by c clusters is played out, c * c / 8 bytes.
%
%   Notes
%   - Seven inputs are required ("Seven input arguments required.") and at
%     most four outputs ("Too many output arguments."); a call that asks for
%     none still gets ORDER.
%   - N, P, METRIC, X and the per-variable inputs are checked as MIXDISS
%     checks them, with its messages, under singletree's identifiers
%     (singletree:countsNotNumbers, singletree:dataNotRealDouble, ...).
%   - N < 2 is refused with "At least two objects required."
%     (singletree:tooFewObjects).
%   - A NaN dissimilarity (a NaN value in a usable numeric variable, or two
%     infinities of one sign in one variable) is refused with "A
%     dissimilarity is NaN: single linkage from data needs values that
%     compare." (singletree:nanDissimilarity): the step-by-step search
%     HIERTREE runs on such values needs the whole vector. Nothing is
%     returned.
%   - A pair without any usable variable counts with the value -1, as in
%     the vector MIXDISS gives.
%   - When the outputs or the scratch storage cannot be had, the call is
%     refused with "Out of memory in singletree." (singletree:outOfMemory).
%   - Threads: each step of Prim's method is spread over threads once
%     16384 objects or more are outside the tree for each. The environment
%     variable MEXCLUSTER_THREADS sets how many (see HELP MIXDISS); the
%     result is the same bit for bit whatever the thread count.
%
%   See also MIXDISS, HIERTREE.

% SPDX-License-Identifier: BSD-3-Clause
