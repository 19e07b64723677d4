%PAIRDIST Distances between the rows of a data matrix, in pdist order.
%   D = PAIRDIST(X, METRIC) gives the N*(N-1)/2 distances between the rows
%   of the N-by-P real double matrix X as a 1-by-N*(N-1)/2 row, in the
%   order of MATLAB's and scipy's pdist: (1,2), (1,3), ..., (1,N), (2,3),
%   ..., (N-1,N). D = PAIRDIST(X, METRIC, PARAMETER) gives the metric's
%   parameter; an empty PARAMETER is its default.
%
%   METRIC is a number (x_i, x_j rows i and j, d_k = x_ik - x_jk; a sum
%   starts from 0 and adds in increasing column k unless said otherwise):
%      1  Euclidean             sqrt(sum d_k*d_k)
%      2  squared Euclidean     sum d_k*d_k
%      3  standardised Eucl.    sqrt(T((d_k*d_k)/V_k)); PARAMETER the scale
%                               vector S of P values, V_k = S_k*S_k; default
%                               V_k the variance of column k (below)
%      4  city block            sum |d_k|
%      5  Minkowski             pow(sum pow(|d_k|, r), 1/r); PARAMETER the
%                               exponent r > 0 (default 2; Inf gives
%                               Chebychev's distance)
%      6  Chebychev             max |d_k|
%      7  cosine                1 - T(x_ik*x_jk)/(sqrt(T(x_ik*x_ik))*
%                               sqrt(T(x_jk*x_jk))), then set to 0 below 0
%                               and to 2 above 2 (where rounding carried it)
%      8  correlation           cosine of the rows centred on their means,
%                               x_ik - W(x_i)/P
%      9  Spearman              correlation of the rows' ranks (ties share
%                               their mean rank)
%     10  Mahalanobis           Euclidean between y_i = L\x_i', C = L*L' the
%                               Cholesky factor of the covariance C;
%                               PARAMETER C (P-by-P, symmetric, positive
%                               definite); default the covariance (below)
%     11  Hamming               (number of k with x_ik ~= x_jk)/P
%     12  Jaccard               (number of k with x_ik ~= x_jk and one of
%                               them nonzero)/(number of k with one of them
%                               nonzero); 0 when no coordinate is nonzero
%   These are MATLAB's pdist names 'euclidean', 'squaredeuclidean',
%   'seuclidean', 'cityblock', 'minkowski', 'chebychev', 'cosine',
%   'correlation', 'spearman', 'mahalanobis', 'hamming' and 'jaccard'
%   (scipy's 'sqeuclidean' and 'chebyshev'); mexcluster.pairwise_distances
%   takes those names.
%
%   The order of every operation, so that the bits are the same on every
%   platform, thread count and optimisation:
%   - T(t_k), the sum of cosine, correlation, Spearman and the
%     standardised Euclidean, runs in two lanes: a = the sum of the terms
%     of even 0-based k, b = that of odd k, both over the first
%     2*floor(Q/2) terms; then a + b; then plus the last term when Q is odd.
%   - W(v), the row sum of the centring, is a blocked pairwise sum: fewer
%     than 8 terms are added in order; up to 128 terms, eight partial sums
%     r_0..r_7 start from the first eight terms and take term 8t+s into
%     r_s, are combined as ((r_0+r_1)+(r_2+r_3))+((r_4+r_5)+(r_6+r_7)),
%     and the last (count mod 8) terms are added in order; beyond 128
%     terms the first h = floor(count/2) - (floor(count/2) mod 8) terms and
%     the rest are summed so and added.
%   - Default variances and covariance use the c complete rows (rows
%     without NaN), in row order: m_k = (sum_i x_ik)/c, C_kl = (sum_i
%     (x_ik - m_k)*(x_il - m_l))/(c - 1), V_k = C_kk.
%   - Cholesky: for k = 1..P, L_kk = sqrt(C_kk - sum_(l<k) L_kl*L_kl) and
%     for i > k L_ik = (C_ik - sum_(l<k) L_il*L_kl)/L_kk; then y_ik =
%     (x_ik - sum_(l<k) L_kl*y_il)/L_kk.
%   - Ranks: the values of a row sorted; a run of equal values at sorted
%     positions f..l (1-based) all get (f + l)/2.
%   These are the orders of scipy's pdist (and numpy's mean): every metric
%   but the standardised Euclidean's default variances and Mahalanobis
%   gives scipy's bits; those two agree to 1e-13 relative (Mahalanobis on
%   badly conditioned covariances as closely as the conditioning allows:
%   about 1e-12 on breast cancer, where scipy's inverse is as far from the
%   exact distance).
%
%   Example:
%     d = pairdist([0 0; 3 4; 3 0], 1)   % [5 3 4]
%     d = pairdist([0 0; 3 4; 3 0], 4)   % [7 3 4]
%     d = pairdist([0 0; 3 4; 3 0], 5, Inf)   % Chebychev: [4 3 4]
%
%   Notes
%   - A pair where either row holds a NaN is NaN, for every metric (as
%     MATLAB's pdist has it); otherwise infinities follow the arithmetic
%     (Inf - Inf is NaN, for Chebychev too). A zero row has no cosine
%     (NaN); a constant row no correlation. A zero variance makes the
%     standardised Euclidean's term 0/0 (NaN) or d*d/0 (Inf).
%   - With fewer than two rows D is 1-by-0 and nothing is prepared (a
%     covariance is then not factored). With P = 0 the sums are empty:
%     Euclidean 0, Hamming 0/0 (NaN).
%   - A singular covariance is refused only where the factor meets a
%     radicand that is not positive; rounding may let a nearly singular one
%     through, with distances as large as its conditioning makes them.
%   - Minkowski calls the C library's pow: glibc's is correctly rounded in
%     nearly every case, other C libraries may differ in the last bit, so
%     Minkowski with r other than Inf is exact on one platform and may
%     differ in the last bits between platforms. Every other metric uses
%     +, -, *, /, sqrt and comparisons only.
%   - Threads: the pairs are split into contiguous runs over up to
%     MEXCLUSTER_THREADS threads (default: the cores the process may use);
%     each distance is computed by one thread, so the count never changes a
%     bit. Memory: the output, plus one N-by-P copy for metrics 7 to 10.
%
%   Refusals, in this order:
%   - "Two or three input arguments required." and "Too many output
%     arguments." (one output).
%   - X not a real, full, two-dimensional double matrix: "Data must be a
%     real double matrix."
%   - METRIC not numeric or logical: "Metric must be a number."; sparse:
%     "Metric must not be sparse."
%   - PARAMETER not a real full double array: "Metric parameter must be
%     real double values."
%   - METRIC, truncated toward zero, outside 1..12: "Metric must be a
%     number from 1 to 12."
%   - A nonempty PARAMETER for another metric than 3, 5 or 10: "Only
%     metrics 3, 5 and 10 take a parameter."; Minkowski's not one value
%     above 0 (NaN included): "Minkowski exponent must be one positive
%     number."; scales not P values: "Scales must be empty or hold one
%     value per column."; a covariance not P-by-P: "Covariance must be empty
%     or a p-by-p matrix."; not exactly symmetric, or not positive definite
%     (given or the default one): "Covariance must be symmetric and
%     positive definite."
%   - More pairs than one output holds (N above 65536): "Too many objects
%     for this host."; memory: "Out of memory in pairdist."
%   Identifiers are pairdist:REASON (pairdist:badMetric, ...).
%
%   See also MIXDISS, MEXCLUSTER.PAIRWISE_DISTANCES, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause
