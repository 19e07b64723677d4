function [nearest, distance] = nearest_rows(caller, X, rows, code, parameter, handle)
%NEAREST_ROWS Each row of X assigned to the nearest of the rows ROWS by a distance.
%   [NEAREST, DISTANCE] = mexcluster.internal.nearest_rows(CALLER, X, ROWS,
%   CODE, PARAMETER, HANDLE) gives, for each of the m rows of X, the
%   number 1..k of the nearest row of ROWS and its distance (m-by-1 each),
%   under pairdist metric CODE with nearestdist's PARAMETER (see
%   mexcluster.internal.distance_parameter) through the nearestdist
%   module, or, with a function HANDLE, the distances that MATLAB's pdist2
%   computes with it: HANDLE(ROWS(i, :), X) for each row i, an m-by-1
%   column. Either way the rule is nearestdist's: the rows scanned in
%   order, the first taken and replaced only by a strictly nearer one, so
%   that a tie goes to the row listed first and a NaN is never nearer.
%   A handle that fails or returns anything but a real m-by-1 column is
%   refused (mexcluster:CALLER:badDistanceFunction).

% SPDX-License-Identifier: BSD-3-Clause

if isempty(handle)
  [nearest, distance] = mexcluster.internal.run_module(caller, 'nearestdist', X, rows, code, parameter);
  nearest = double(nearest(:));
  distance = distance(:);
  return;
end
m = size(X, 1);
nearest = ones(m, 1);
for i = 1:size(rows, 1)
  d = handle_column(caller, handle, rows(i, :), X, i);
  if i == 1
    distance = d;
  else
    nearer = d < distance;
    nearest(nearer) = i;
    distance(nearer) = d(nearer);
  end
end
end

function d = handle_column(caller, f, row, X, i)
m = size(X, 1);
try
  d = f(row, X);
catch err
  error(['mexcluster:' caller ':badDistanceFunction'], '%s: the distance function failed on medoid %d: %s', ...
        caller, i, strtok(err.message, sprintf('\n')));
end
if ~(isnumeric(d) || islogical(d)) || ~isreal(d) || numel(d) ~= m || (~iscolumn(d) && m > 1)
  error(['mexcluster:' caller ':badDistanceFunction'], ...
        '%s: the distance function must return a real numeric %d-by-1 column for medoid %d; got %s.', ...
        caller, m, i, mexcluster.internal.describe(d));
end
d = double(full(d(:)));
end
