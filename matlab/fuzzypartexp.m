%FUZZYPARTEXP Fuzzy clustering from pairwise dissimilarities, with a membership exponent.
%   [U, COEF, CRISP, RECORD, SIL] = FUZZYPARTEXP(N, K, D, R) divides N
%   objects into K fuzzy clusters as FUZZYPART does, with the memberships
%   entering the objective raised to the exponent R > 1 instead of 2:
%   Z = sum over c of E(c) / (2*S(c)), where, with w = U.^R,
%   S(c) = sum_i w(i,c) and E(c) = sum_i sum_(j~=i) w(i,c)*w(j,c)*d(i,j).
%   R = 2 gives every output of FUZZYPART(N, K, D) bit for bit. A smaller
%   R gives crisper memberships; as R grows they all tend to 1/K.
%
%   N, K and D are read as FUZZYPART reads them: D is a column of at least
%   1 + N*(N-1)/2 doubles, a leading slot that is never read, then the
%   pairs by the SMALLER object first, (1,2), (1,3), ..., (1,N), (2,3), ...
%   R is one real double value.
%
%   Outputs: as FUZZYPART's. COEF(1) is the partition coefficient
%   F = sum(U(:).^2)/N whatever R is (between 1/K and 1), COEF(2) its
%   normalised form (K*F - 1)/(K - 1); RECORD(2) is the final Z for R.
%
%   The update of object i: for every cluster c, x(c) = 2*S(c)^2 /
%   (2*S(c)*D(c,i) - E(c)), the reciprocal of the derivative of Z with
%   respect to w(i,c) (D(c,i) = sum_(j~=i) w(j,c)*d(i,j)), is taken to the
%   power 1/(R-1) with its sign kept: sign(x)*abs(x)^(1/(R-1)). The
%   shares are divided by their sum; those of the other sign than the sum
%   become 0, the rest are shared out again to sum 1 and raised to R. This
%   makes R*u^(R-1)*dZ/dw the same for every cluster in which the object
%   keeps a membership, the stationarity condition of Z under the
%   constraint that the memberships sum to 1. For R = 2 the power is 1 and
%   the rule is FUZZYPART's.
%
%   Example (two groups of five objects):
%     dv = [0; 1; 2; 10; 10; 3; 10; 10; 6; 10; 1];
%     [u15, coef15, crisp] = fuzzypartexp(5, 2, dv, 1.5);
%     [u2, coef2] = fuzzypartexp(5, 2, dv, 2);   % fuzzypart(5, 2, dv) exactly
%     % crisp = [1 1 1 2 2]; coef15(1) > coef2(1)
%
%   Notes
%   - Every refusal carries the identifier fuzzypartexp:REASON
%     (wrongInputCount, tooManyOutputs, exponentNotRealDouble, badExponent,
%     and fuzzypart's reasons for N, K and D).
%   - Four inputs are required ("Four input arguments required.") and at
%     most five outputs ("Too many output arguments.").
%   - R that is not one real, full double value (text, another numeric
%     class, complex, sparse, empty, more than one element) is refused with
%     "Membership exponent must be one real double value.", before any
%     other input is read. Then N, K and D get FUZZYPART's tests and
%     refusals in FUZZYPART's order; then R of 1 or less, NaN or Inf is
%     refused with "Membership exponent must be a finite number greater
%     than 1."; then the size limits ("Too many objects times clusters for
%     this host."); outputs or scratch memory that cannot be had give "Out
%     of memory in fuzzypartexp.".
%   - Powers: for R = 2 squares are products and roots sqrt, as in
%     FUZZYPART. Any other R takes u^R, x^(1/(R-1)) and w^(1/R) from the
%     module's own power function, exp(y*log(x)) in double-double
%     arithmetic rounded once, within a unit in the last place of the C
%     library's pow (and almost always equal to it), built from additions,
%     multiplications and divisions alone: C libraries' pow differ between
%     platforms in the last bits (MinGW's and glibc's do, and the crisp
%     clustering of tied data can follow them), while this one gives the
%     same bits everywhere, as every other result of the library does.
%   - R near 1 makes 1/(R-1) large: the powers overflow and the memberships
%     become NaN (RECORD(2) NaN), as for FUZZYPART's degenerate sums. Large
%     R makes every membership come out near 1/K, and the powered
%     memberships w = U.^R so small that the sums the sweeps update lose
%     their precision (R = 50 can give a negative objective); exponents
%     between about 1.1 and 4 are the useful range.
%   - Degenerate sums, NaN and Inf dissimilarities, NaN memberships in the
%     crisp clustering and silhouettes, K = 1, K > N, threads and
%     MEXCLUSTER_THREADS: as in FUZZYPART.
%
%   See also FUZZYPART, MIXDISS, BUILD_MODULES.

% SPDX-License-Identifier: BSD-3-Clause
