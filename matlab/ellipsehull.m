%ELLIPSEHULL Minimum-volume ellipsoid spanning a set of points.
%   [DIST, W, STATUS] = ELLIPSEHULL(X) finds the smallest-volume ellipsoid
%   that contains the n points in the rows of the n-by-p double matrix X.
%   Column 1 of X is never read (it may hold anything, for example a
%   cluster number); columns 2..p hold the d = p-1 coordinates.
%
%   DIST   1-by-n, the squared Mahalanobis distance of every point in the
%          last pass of the iteration.
%   W      1-by-n, the weight of every point; the weights add up to 1 and
%          rest on the points on the boundary.
%   STATUS always 0, also when the pass limit ends the iteration.
%
%   The ellipsoid is the set of points y with
%     (y - mu)' * inv(S) * (y - mu) <= max(DIST),
%   mu = sum_i W(i)*y_i the weighted mean and S = sum_i W(i)*(y_i - mu)*
%   (y_i - mu)' the weighted covariance of the points y_i.
%
%   The weights start at 1/n. Every pass computes the distances of all
%   points under the current weights and stops when none is larger than
%   d + 0.01 (equality stops too); otherwise every weight is multiplied by
%   its distance divided by d. At most 4999 passes are made; when the limit
%   ends the iteration, W has had one more update than DIST reflects.
%
%   Example (the spanning ellipse of a few points in the plane):
%     y = [0 0; 4 1; 1 3; 2 2; 3 -1; -1 2];
%     [dist, w] = ellipsehull([zeros(6, 1) y]);
%     mu = w * y;                          % centre
%     S = (y - mu)' * diag(w) * (y - mu);  % shape
%     [V, L] = eig(S * max(dist));         % axes: columns of V,
%                                          % half-lengths sqrt(diag(L))
%
%   Notes
%   - One input is required ("One input argument required.") and at most
%     three outputs ("Too many output arguments.").
%   - A single point given as a row (one row and a column count other than
%     one, the empty 1-by-0 row included) is refused with "Dissimilarities
%     must be a columnvector.". A 1-by-1 input gives DIST = 0, W = 1.
%   - X must be a real, full double matrix; integer, single, logical, char,
%     complex and sparse input is refused with "Points must be a real full
%     double matrix.". Convert with double(full(X)) first.
%   - An input without columns and with two or more rows has no place for
%     the coordinates and is refused with "Points must have at least one
%     column.". An input without rows (0-by-p, 0-by-0 included) gives
%     1-by-0 DIST and W and STATUS 0, without any computation.
%   - An n-by-1 input (no coordinates) gives distances of 0 up to rounding
%     and weights 1/n after one pass.
%   - A coordinate of zero spread, or too few points for the covariance to
%     be regular, divides by zero: the resulting Inf or NaN values are
%     returned as they arise, and a NaN distance never counts as the
%     largest, so the weights then stay at 1/n.
%   - When working storage (n*p + p*p doubles) cannot be had, the call is
%     refused with "Out of memory in ellipsehull.".
%
%   See also MDSPREP, MEDOIDPART, CLUSTER_PLOT_DEMO.

% SPDX-License-Identifier: BSD-3-Clause
