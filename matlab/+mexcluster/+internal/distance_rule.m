function rule = distance_rule()
%DISTANCE_RULE The option rule of a distance name: 'euclidean', 'manhattan' or 'cityblock'.
%   RULE = mexcluster.internal.distance_rule() is the rule of the
%   'Distance' option for mexcluster.internal.read_options; 'cityblock' is
%   MATLAB's name of the Manhattan distance.

% SPDX-License-Identifier: BSD-3-Clause

rule = {'choice', {'euclidean', 'manhattan', 'cityblock'}};
end
