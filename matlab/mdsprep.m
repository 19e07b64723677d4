%MDSPREP Doubly centred matrix for classical scaling.
%   R = MDSPREP(D, N, CONSTANT) turns the N-by-N dissimilarity matrix D
%   into the matrix from which classical (metric) scaling takes its
%   coordinates: every off-diagonal dissimilarity, raised by the additive
%   constant c, is squared, and the squares P are centred by rows and by
%   columns and multiplied by -0.5. For a symmetric D with zero diagonal
%     R(i,j) = -0.5 * (P(i,j) - r(i) - r(j) + rbar),
%   r(i) the mean of row i of P and rbar the mean of all of P. The leading
%   eigenvectors of R, scaled by the square roots of their eigenvalues, are
%   the classical-scaling coordinates.
%
%   CONSTANT = 1 computes c, the smallest number >= 0 that makes D(i,j) + c
%   satisfy the triangle inequality over all triples i < j < k (read from
%   the elements above the diagonal); any other value uses c = 0. N and
%   CONSTANT are truncated toward zero (1.9 counts as 1).
%
%   In detail, with n = N:
%   - The constant starts from D(1,1) - D(2,1) - D(3,1) (D(1,1) - D(2,1) -
%     D(1,2) when n = 2) and is raised by every excess D(i,k) - D(j,k) -
%     D(i,j), D(j,k) - D(i,k) - D(i,j), D(i,j) - D(j,k) - D(i,k) that is
%     larger; a negative result counts as 0. With a zero diagonal and no
%     negative dissimilarity the start value never decides.
%   - P(j,i) = (D(j,i) + c)^2 off the diagonal, P(i,i) = 0; m(i) is the
%     mean of column i of P. Q(i,j) = P(i,j) - m(i), and R(i,j) =
%     -0.5 * (Q(i,j) - mean of column j of Q). Symmetry of D is not
%     required; elements below the diagonal enter P but not c.
%
%   Example (three points at 0, 1 and 2 on a line):
%     R = mdsprep([0 1 2; 1 0 1; 2 1 0], 3, 0)   % [1 0 -1; 0 0 0; -1 0 1]
%     [V, L] = eig((R + R') / 2);
%     [l, k] = sort(diag(L), 'descend');
%     xy = V(:, k(1:2)) * diag(sqrt(max(l(1:2), 0)));
%
%   Notes
%   - Three inputs are required ("Three input arguments required.") and at
%     most one output ("Too many output arguments.").
%   - D must be a real, full double array ("Dissimilarities must be a real
%     full double matrix."). Its own dimensions are not consulted: its
%     values are read in column-major order as an N-by-N matrix, so it must
%     hold at least N*N values ("Dissimilarities must hold at least n*n
%     values."); values behind the first N*N are not read.
%   - N and CONSTANT may be of any numeric class or logical; anything else
%     (text, cell, struct) is refused with "Object count and switch must be
%     numbers.".
%   - A sparse N or CONSTANT is refused with "Object count and switch must
%     not be sparse." (right after the class test): hosts read different
%     things from a sparse array (Octave its first stored nonzero, so
%     sparse([0 4]) would read 4), so no module reads a count from one. Use
%     full(...) first.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get the
%     class refusal; none of their data is read.
%   - N < 0 is refused with "Number of objects must not be negative.". N is
%     read by truncation toward zero (NaN and an empty array count as 0,
%     values beyond the 32-bit range saturate, so a huge N is refused as
%     holding too few values). N = 0 gives a 0-by-0 result and N = 1 the
%     1-by-1 matrix 0.
%   - Values that are not numbers are not tested; they go through the
%     arithmetic as they are.
%   - An N*N result of more than 2^31 - 1 elements is refused with "Too
%     many objects for this host." in every host.
%   - When the result or the scratch vector of N means cannot be had, the
%     call is refused with "Out of memory in mdsprep.".
%   - Threads: with CONSTANT = 1 the scan over all triples of objects is
%     spread over threads. The environment variable MEXCLUSTER_THREADS sets
%     how many (a positive integer; 1 turns threading off); by default the
%     module uses every core the process may run on. The result, the
%     constant included, is the same bit for bit whatever the thread
%     count. Small inputs stay on one thread.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also ELLIPSEHULL, MEDOIDPART, CLUSTER_PLOT_DEMO.

% SPDX-License-Identifier: BSD-3-Clause
