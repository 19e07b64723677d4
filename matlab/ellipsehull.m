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
%   STATUS how the iteration ended:
%          0  converged: no distance is larger than d + 0.01, and DIST
%             belongs to W;
%          1  the pass limit (4999 passes) ended the iteration before the
%             test was met (for example the three points 1, 2, 4 on a
%             line, whose end weights swap from pass to pass); W has had
%             one more update than DIST reflects;
%          2  the moment matrix of a pass is singular, so no distance
%             exists: the points lie on a lower-dimensional set (on a line
%             in the plane, a coordinate of zero spread, fewer than d + 1
%             points), or a coordinate is NaN, Inf or so large that its
%             square overflows. The iteration ends at once: every DIST is
%             NaN and W holds the weights of the failing pass (1/n when it
%             was the first).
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
%     [dist, w, status] = ellipsehull([zeros(6, 1) y]);
%     mu = w * y;                          % centre
%     S = (y - mu)' * diag(w) * (y - mu);  % shape
%     [V, L] = eig(S * max(dist));         % axes: columns of V,
%                                          % half-lengths sqrt(diag(L))
%
%   An ellipse that holds every point, whatever the status: take mu and S
%   from W as above (with status 2 use equal weights, w = ones(1, n) / n,
%   and add a small multiple of the identity to S when it is singular),
%   compute every point's own distance q = sum(((y - mu) / S) .* (y - mu),
%   2), and scale by the largest: the ellipse (y - mu) * inv(S) * (y - mu)'
%   - max(q) <= 0, whose boundary is where this value is 0, holds every
%   point, and the farthest point lies on it. With status 0 max(q) equals
%   max(DIST) up to rounding.
%
%   Cost: every pass takes time of the order n*p^2 (moment matrix and
%   distances) plus p^3 (the sweep), and up to 4999 passes are made; the
%   storage is n*p + p^2 doubles. A running call cannot be interrupted
%   from the host: with a few thousand columns and more rows than columns,
%   one pass alone takes minutes, so check size(X) first. (A transposed
%   point set, with fewer rows than columns, is answered at once with
%   STATUS 2.)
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
%   - A coordinate of zero spread, too few points for the covariance to be
%     regular, or points on a lower-dimensional set give STATUS 2 with NaN
%     distances (see STATUS). Fewer than p points are answered so without
%     any pass.
%   - Function handles, objects (containers.Map, classdef and old-style
%     objects such as inline) and every other value without numbers get
%     the class refusal; none of their data is read.
%   - More than 2^31 - 1 rows are refused with "Too many points for this
%     host." in every host.
%   - When the outputs or the working storage (n*p + p*p doubles) cannot
%     be had, the call is refused with "Out of memory in ellipsehull.".
%   - Threads: with many points (about 2^21 / (p*(p+1)) or more a thread)
%     the distances of every pass are spread over threads; the moment
%     matrix is summed on one thread in the order of the points. The
%     environment variable MEXCLUSTER_THREADS sets how many (a positive
%     integer; 1 turns threading off); by default the module uses every
%     core the process may run on. The result is the same bit for bit
%     whatever the thread count.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also MDSPREP, MEDOIDPART, CLUSTER_PLOT_DEMO.

% SPDX-License-Identifier: BSD-3-Clause
