%NEARESTDIST Objects assigned to the nearest of K medoid rows by a distance of PAIRDIST.
%   [NEAREST, DISTANCE, SUMMARY, OBJECTIVE, PARAMETER] = NEARESTDIST(X, MEDOIDROWS, METRIC)
%   [...] = NEARESTDIST(X, MEDOIDROWS, METRIC, PARAMETER)
%   finds, for each of the M objects in the rows of X, the nearest of the K
%   rows of MEDOIDROWS under METRIC, one of the twelve distances of
%   PAIRDIST, with PAIRDIST's operations in PAIRDIST's order: the distance
%   of object j to medoid row i has the bits of the pair (i, K + j) of
%   PAIRDIST([MEDOIDROWS; X], METRIC, ...) with the same parameter. It needs
%   no distances between objects: time grows as M*K*P. Any number of
%   outputs from 0 to 5 may be requested.
%
%   Inputs
%     X           M-by-P real double matrix, objects in rows (M may be 0).
%     MEDOIDROWS  K-by-P real double matrix, K >= 1.
%     METRIC      1 Euclidean, 2 squared Euclidean, 3 standardised
%                 Euclidean, 4 city block, 5 Minkowski, 6 Chebychev,
%                 7 cosine, 8 correlation, 9 Spearman, 10 Mahalanobis,
%                 11 Hamming, 12 Jaccard (see help pairdist).
%     PARAMETER   Minkowski's exponent r > 0 (default 2; Inf is
%                 Chebychev's distance); for the standardised Euclidean
%                 distance the P variances V by which the squared
%                 differences are divided (the squares of PDIST2's scales:
%                 PAIRDIST's scales S give V = S.*S); for Mahalanobis a
%                 symmetric P-by-P covariance. Empty or left out: the
%                 variances or the covariance of X's rows without NaN,
%                 fitted as PAIRDIST fits them from its data.
%
%   Outputs
%     NEAREST    1-by-M int32: the row 1..K of MEDOIDROWS nearest to each
%                object.
%     DISTANCE   1-by-M double: its distance to that row.
%     SUMMARY    K-by-3 double, one row per medoid row: the number of
%                objects assigned, their largest distance, and their mean
%                distance: the exact sum of their distances rounded once to
%                the nearest double (ties to even), then divided by the
%                number (the division of the correctly rounded sum). A row
%                given no object has 0, 0, 0.
%     OBJECTIVE  double scalar: the mean distance of all objects, the
%                correctly rounded sum divided by M (NaN for M = 0).
%     PARAMETER  the parameter used: 1-by-1 exponent (Minkowski), 1-by-P
%                variances, P-by-P covariance, or [] for the other metrics.
%                Given back as PARAMETER, it assigns new data by the
%                distances of the data it was fitted from.
%
%   Ties: an object equally near two medoid rows goes to the one listed
%   first.
%
%   Example
%     X = [0 0; 3 4; 6 8];
%     [nearest, distance] = nearestdist(X, [6 8; 0 0], 1)
%     % nearest = [2 1 1] (object 2 is 5 from both), distance = [0 5 0]
%
%   Refusals, tested in this order:
%     "Three or four input arguments required."
%     "Too many output arguments."           more than five outputs.
%     "Data must be a real double matrix."   X not double, complex,
%                                            sparse or not 2-D.
%     "Medoid rows must be a real double matrix."
%     "Metric must be a number."             METRIC text, cell, struct, ...
%     "Metric must not be sparse."
%     "Metric parameter must be real double values."
%     "Too many objects for this host."      M, or M + K, above 2^31 - 1.
%     "At least one medoid row required."    MEDOIDROWS without rows.
%     "Medoid rows must have the columns of the data."
%     "Metric must be a number from 1 to 12."
%     "Only metrics 3, 5 and 10 take a parameter."
%     "Minkowski exponent must be one positive number."
%     "Variances must be empty or hold one value per column."
%     "Covariance must be empty or a p-by-p matrix."
%     "Covariance must be symmetric and positive definite."  (given, or
%                                            fitted from X)
%     "Out of memory in nearestdist."
%
%   Notes
%   - A NaN distance (a row of X or MEDOIDROWS with NaN; a zero row under
%     cosine, a constant one under correlation) is never strictly nearer
%     than another, and a NaN in hand is kept: an object whose distance to
%     the first medoid row is NaN stays with it. Such distances make the
%     sums they enter NaN.
%   - The sums of SUMMARY and OBJECTIVE are exact: they do not depend on
%     the order of the objects or on how they are split over threads,
%     processes or machines. A NaN term makes a sum NaN, as do +Inf and
%     -Inf together; Inf alone gives Inf; a finite sum beyond the double
%     range rounds to Inf.
%   - The work is split over threads in blocks of objects; the results do
%     not depend on the count. MEXCLUSTER_THREADS is read at every call: a
%     positive whole number (decimal digits only) is the thread count, even
%     above the cores, up to 1024 (a larger one is cut to 1024); any other
%     value (0, a sign, a fraction, text, empty) is ignored and every core
%     the process may use is taken. A value not used as given gets a
%     warning, once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also PAIRDIST, NEARESTMEDOID, mexcluster.assign_to_medoids,
%   mexcluster.sampled_medoid_clustering.

% SPDX-License-Identifier: BSD-3-Clause
