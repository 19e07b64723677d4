function e = cluster_ellipse(points, smallest, tolerance)
%CLUSTER_ELLIPSE An ellipse in the plane that contains every given point.
%   E = cluster_ellipse(POINTS, SMALLEST, TOLERANCE) takes the m-by-2
%   coordinates of one cluster's members and gives the struct E with
%     centre  1-by-2, the centre c.
%     shape   2-by-2 symmetric positive definite M: the ellipse is the set
%             of points y with (y - c) * inv(M) * (y - c)' <= 1.
%     kind    'spanning' (the minimum-volume ellipse of the ellipsehull
%             module), 'line' (points on one line: a thin ellipse along
%             it) or 'point' (one distinct point: a circle around it).
%     status  ellipsehull's status (0 when its iteration met its test, 1
%             when the pass limit ended it, 2 for a singular moment
%             matrix), or NaN when the module was not used.
%     outline N-by-2 vertices of a closed polygon around the ellipse (its
%             edges touch the ellipse from outside, so the polygon holds
%             every point the ellipse holds).
%   The kind is decided on the extents of the points along their principal
%   direction and across it: members whose extent along it is at most
%   TOLERANCE are one point, members whose extent across it is at most
%   TOLERANCE lie on one line, so that coordinates which differ by rounding
%   alone give the same kind whatever the linear algebra library.
%   For three or more points not on one line, the centre and the shape are
%   the weighted mean and covariance of the points under ellipsehull's
%   weights, scaled so that the member farthest out lies on the ellipse:
%   computed from the returned weights alone, so that the ellipse contains
%   every member whether or not the iteration met its test. On a line, or
%   when the module finds its moment matrix singular or its weights or
%   covariance are not usable, the ellipse runs along the points'
%   principal direction, just long enough, and its minor half-axis is a
%   fifth of the major one (at least SMALLEST); one point gets a circle of
%   radius SMALLEST. Whatever the kind, the shape is finally widened by the
%   largest scaled distance of a member, if that exceeds 1, so that
%   rounding leaves no member outside.

% SPDX-License-Identifier: BSD-3-Clause

centre = mean(points, 1);
offsets = points - centre;
[U, L] = eig(offsets' * offsets);
[~, major] = max(diag(L));
u = U(:, major);
v = [-u(2); u(1)];
along = offsets * u;
across = offsets * v;
e = struct('centre', centre, 'shape', smallest ^ 2 * eye(2), 'kind', 'point', 'status', NaN, 'outline', []);
if max(along) - min(along) > tolerance
  if max(across) - min(across) > tolerance
    e = spanning_ellipse(points, e);
  end
  if ~strcmp(e.kind, 'spanning')
    half = (max(along) - min(along)) / 2;
    minor = max(half / 5, smallest);
    e.centre = centre + ((max(along) + min(along)) / 2) * u';
    e.shape = half ^ 2 * (u * u') + minor ^ 2 * (v * v');
    e.kind = 'line';
  end
end
offsets = points - e.centre;
q = max(sum((offsets / e.shape) .* offsets, 2));
if q > 1
  e.shape = e.shape * q;
end
e.outline = outline_polygon(e.centre, e.shape);
end

function e = spanning_ellipse(points, e)
% The ellipse from ellipsehull's weights, when they and the weighted
% covariance are usable; E unchanged (but for the status) otherwise.
m = size(points, 1);
[~, w, status] = ellipsehull([zeros(m, 1), points]);
e.status = status;
if status == 2 || ~all(isfinite(w)) || abs(sum(w) - 1) >= 1e-6 || ~all(w >= 0)
  return;
end
mu = w * points;
offsets = points - mu;
S = offsets' * (offsets .* w');
S = (S + S') / 2;
if all(isfinite(S(:))) && rcond(S) > 1e-10
  q = sum((offsets / S) .* offsets, 2);
  e.centre = mu;
  e.shape = S * max(q);
  e.kind = 'spanning';
end
end

function outline = outline_polygon(centre, shape)
% A polygon of N sides whose edges touch the ellipse: the vertices of the
% regular N-gon around the unit circle, mapped onto the ellipse.
sides = 120;
angle = (0:sides)' * (2 * pi / sides);
[V, L] = eig((shape + shape') / 2);
circle = [cos(angle), sin(angle)] / cos(pi / sides);
outline = centre + circle * (V * diag(sqrt(max(diag(L), 0))))';
end
