%NEARESTMEDOID Every object of a data set assigned to its nearest medoid.
%   [NEAREST, DISTANCE, SUMMARY, OBJECTIVE] = NEARESTMEDOID(X, MEDOIDS, ...
%       MISSINGCODE, MISSINGFLAG, VARIABLETYPE, METRIC)
%   finds, for each of the N objects in the rows of X, the nearest of the K
%   objects numbered in MEDOIDS, with the dissimilarities MIXDISS gives for
%   the same data and codes (the same operations in the same order, so the
%   same bits). It needs no pairwise dissimilarities: time grows as
%   N*K*P, memory beyond the outputs as K*P. Any number of outputs from 0
%   to 4 may be requested.
%
%   Inputs
%     X             N-by-P real double matrix, objects in rows.
%     MEDOIDS       K >= 1 object numbers (whole numbers in 1..N), a row,
%                   a column or any double array.
%     MISSINGCODE, MISSINGFLAG, VARIABLETYPE
%                   at least P doubles each, read as MIXDISS reads them:
%                   type codes adding up to 4*P select Euclidean or
%                   Manhattan distance rescaled for missing values,
%                   anything else the mixed mode's mean per-variable
%                   dissimilarity (see help mixdiss).
%     METRIC        1 Euclidean, anything else Manhattan (all-numeric mode).
%
%   Outputs
%     NEAREST    1-by-N int32: the position 1..K in MEDOIDS of each
%                object's nearest medoid; 0 for an object without a usable
%                variable in common with any medoid.
%     DISTANCE   1-by-N double: its dissimilarity to that medoid (-1 where
%                NEAREST is 0).
%     SUMMARY    K-by-3 double, one row per position in MEDOIDS: the number
%                of objects assigned, their largest dissimilarity to the
%                medoid, and their mean dissimilarity: the exact sum of
%                their dissimilarities rounded once to the nearest double
%                (ties to even), then divided by the number (so the
%                division of the correctly rounded sum, two roundings in
%                all).
%     OBJECTIVE  double scalar: the mean dissimilarity of the assigned
%                objects to their medoid, the correctly rounded sum
%                divided by their number.
%
%   Ties: an object that is itself a medoid belongs to it (to its first
%   listing, if listed twice) at dissimilarity 0, even where MIXDISS would
%   find no usable variable for the object and itself (every value
%   missing); otherwise an object equally near two medoids
%   goes to the one listed first. Given the medoids in ascending object
%   number, this is the rule of MEDOIDPART's assignment.
%
%   Example
%     X = [0 0; 3 4; 6 8; 6 9];
%     [nearest, distance] = nearestmedoid(X, [1 3], [0 0], [1 1], [4 4], 1)
%     % nearest = [1 1 2 2] (object 2 is 5 from both), distance = [0 5 0 1]
%
%   Refusals, tested in this order:
%     "Six input arguments required."        not exactly six inputs.
%     "Too many output arguments."           more than four outputs.
%     "Data must be a real double matrix."   X not double, or complex or
%                                            sparse.
%     "Medoids must be real double values."  MEDOIDS not double, complex
%                                            or sparse.
%     "Missing codes, missing flags and variable types must be real doubles."
%     "Metric must be a number."             METRIC text, cell, struct, ...
%     "Metric must not be sparse."
%     "Too many objects for this host."      N above 2^31 - 1.
%     "Too many variables for this host."    P above 2^31 - 1.
%     "At least one medoid required."        MEDOIDS empty.
%     "Medoids must be object numbers between 1 and the number of objects."
%                                            a medoid not a whole number in
%                                            1..N (NaN included).
%     "Missing codes must hold one value per variable."  fewer than P.
%     "Missing flags must hold one value per variable."
%     "Variable types must hold one value per variable."
%     "Out of memory in nearestmedoid."      outputs or scratch not to be
%                                            had.
%
%   Notes
%     A medoid without a usable variable for an object (MIXDISS's -1) is
%     passed over for that object. A NaN dissimilarity (NaN or Inf in the
%     data under a positive flag) is never strictly nearer than another, and
%     a NaN in hand is kept. The work is split over threads in blocks of
%     objects (MEXCLUSTER_THREADS sets the count); the results do not depend
%     on it.
%   - The sums of SUMMARY and OBJECTIVE are exact: they do not depend on
%     the order of the objects or on how they are split over threads,
%     processes or machines. A NaN term makes a sum NaN, as do +Inf and
%     -Inf together; Inf alone gives Inf; a finite sum beyond the double
%     range rounds to Inf.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also MIXDISS, MEDOIDPART, mexcluster.sampled_medoid_clustering.

% SPDX-License-Identifier: BSD-3-Clause
