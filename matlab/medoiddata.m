%MEDOIDDATA Partitioning around medoids with the dissimilarities computed from the data.
%   [MEANTOMEDOID, AVGSIL, MEDOIDS, OBJECTIVE, CLUSTERING, CLUSTERINFO, ...
%    SILINFO, ISOLATION] = MEDOIDDATA(N, K, X, MISSINGCODE, MISSINGFLAG, ...
%    VARIABLETYPE, METRIC)
%   partitions the N objects of the N-by-P data X into K clusters around
%   medoids exactly as MEDOIDPART does with the dissimilarities that MIXDISS
%   gives for the same data, but computes each dissimilarity from X when it
%   is needed and never holds those of all pairs: memory grows with
%   N*(P + K), not N^2. Every output is bit for bit MEDOIDPART's output of
%   the same name for D = [0; MIXDISS(N, P, X, MISSINGCODE, MISSINGFLAG,
%   VARIABLETYPE, METRIC)'], whatever the thread count (MEDOIDPART's first
%   output, the copy of D, has no counterpart). Any number of outputs from
%   0 to 8 may be requested.
%
%   Inputs
%     N, K          as for MEDOIDPART; N must equal the number of rows of X.
%     X             N-by-P real double data, P = the number of columns.
%     MISSINGCODE, MISSINGFLAG, VARIABLETYPE, METRIC
%                   the description of the P variables as MIXDISS takes it
%                   (numeric Euclidean (METRIC 1) or Manhattan, or mixed
%                   binary, nominal and numeric variables; missing values).
%
%   Outputs: MEDOIDPART's outputs 2 to 9, in that order.
%
%   Cost: a call cannot be interrupted. It evaluates about
%   (K + S + 3) * N^2 pairs of P variables, S the number of SWAP passes
%   (often 1 to 3 times K), divided among the threads; all-numeric data
%   without missing values go vectorised, about 1e9 variable terms a
%   second a core (N = 1e5, P = 10, K = 10: some 2e12 terms, a minute or
%   two on 15 cores); other data pair by pair, several times slower.
%   Memory: X, the outputs and about 16*K*N + 100*N bytes.
%
%   Example
%     [~, ~, medoids, ~, clustering] = medoiddata(4, 2, [0 0; 1 0; 5 5; 6 5], ...
%                                                 [-9 -9], [1 1], [4 4], 1)
%     % medoids = [2 3], clustering = [1 1 2 2]
%
%   Refusals, tested in this order:
%     "Seven input arguments required."      not exactly seven inputs.
%     "Too many output arguments."           more than eight outputs.
%     "Object count, cluster count and metric must be numbers."
%     "Object count, cluster count and metric must not be sparse."
%     "Data must be a real double matrix."   X not real double (or sparse).
%     "Missing codes, missing flags and variable types must be real doubles."
%     "Number of objects must be at least 1."
%     "Number of clusters must be between 1 and the number of objects."
%     "Object count must equal the number of rows of the data."
%     "Missing codes must hold one value per variable." (and the same for
%       the flags and the types)
%     "Too many objects for this host."      4*N or 5*K beyond 2^31 - 1.
%     "Out of memory in medoiddata."         outputs or scratch cannot be had.
%     "Some pair of objects has no variable usable for both; its dissimilarity is undefined."
%     "Dissimilarities computed from the data must be finite."
%                                            a pair is NaN or infinite (NaN
%                                            data, or differences beyond the
%                                            double range).
%   Each refusal's identifier is medoiddata:REASON, REASON the name of its
%   row in the message table (common/messages.hpp). No output exists when
%   a call is refused: all pairs are scanned (largest value, undefined or
%   non-finite pairs) before the outputs are made.
%
%   Notes
%     An object's dissimilarity to itself is 0, the leading value of
%     MEDOIDPART's D, even where MIXDISS's rule would find no usable
%     variable for the pair of an object with itself.
%     MEXCLUSTER_THREADS sets the thread count, as for every threaded
%     module (see README); the result does not depend on it.
%
%   See also MEDOIDPART, MIXDISS.

% SPDX-License-Identifier: BSD-3-Clause
