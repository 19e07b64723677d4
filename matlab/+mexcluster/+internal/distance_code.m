function metric = distance_code(caller, distance)
%DISTANCE_CODE The mixdiss metric code of a distance name.
%   METRIC = mexcluster.internal.distance_code(CALLER, DISTANCE) is 1 for
%   'euclidean' and 2 for 'manhattan' or its MATLAB name 'cityblock' (any
%   case, char or string), the two distances the mixdiss and nearestmedoid
%   modules compute; anything else raises mexcluster:CALLER:badDistance.

% SPDX-License-Identifier: BSD-3-Clause

[ok, name] = mexcluster.internal.check_value(distance, {'choice', {'euclidean', 'manhattan', 'cityblock'}});
if ~ok
  error(['mexcluster:' caller ':badDistance'], ...
        '%s: the distance must be %s; got %s (mexcluster.pairwise_distances takes every distance of pdist).', ...
        caller, '''euclidean'', ''manhattan'' or ''cityblock''', mexcluster.internal.describe(distance));
end
metric = 1 + ~strcmp(name, 'euclidean');
end
