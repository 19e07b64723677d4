function metric = distance_code(caller, distance)
%DISTANCE_CODE The mixdiss metric code of a distance name.
%   METRIC = mexcluster.internal.distance_code(CALLER, DISTANCE) is 1 for
%   'euclidean' and 2 for 'manhattan' (any case); anything else raises
%   mexcluster:CALLER:badDistance.

% SPDX-License-Identifier: BSD-3-Clause

if ischar(distance) && strcmpi(distance, 'euclidean')
  metric = 1;
elseif ischar(distance) && strcmpi(distance, 'manhattan')
  metric = 2;
else
  error(['mexcluster:' caller ':badDistance'], ...
        '%s: the distance must be ''euclidean'' or ''manhattan''; got %s.', caller, ...
        mexcluster.internal.describe(distance));
end
end
