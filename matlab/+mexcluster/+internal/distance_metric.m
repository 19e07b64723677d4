function [code, parameter, handle, name] = distance_metric(caller, distance, parameter, p)
%DISTANCE_METRIC The pairdist metric of a distance, or its function handle, checked.
%   [CODE, PARAMETER, HANDLE, NAME] = mexcluster.internal.distance_metric(
%   CALLER, DISTANCE, PARAMETER, P) reads DISTANCE as the 'Distance'
%   option takes it: a name of MATLAB's or scipy's pdist (any case, char or
%   string), a function handle, or a cell {NAME, PARAMETER} (as linkage
%   takes pdist's inputs; its PARAMETER replaces the one given here). CODE
%   is the pairdist metric (0 for a handle), PARAMETER checked for data of P
%   columns (a full double; [] for the default), HANDLE the function handle
%   or [], NAME the name as mexcluster.internal.distance_rule lists it
%   ('function' for a handle). Refusals: mexcluster:CALLER:badDistance,
%   mexcluster:CALLER:badParameter.

% SPDX-License-Identifier: BSD-3-Clause

rule = mexcluster.internal.distance_rule();
[ok, distance] = mexcluster.internal.check_value(distance, rule);
if ~ok
  error(['mexcluster:' caller ':badDistance'], '%s: the distance must be %s; got %s.', caller, ...
        'a name of pdist (''euclidean'', ''cityblock'', ''cosine'', ...), a function handle or {NAME, PARAMETER}', ...
        mexcluster.internal.describe(distance));
end
if iscell(distance)
  parameter = distance{2};
  distance = distance{1};
end
handle = [];
code = 0;
if isa(distance, 'function_handle')
  handle = distance;
  name = 'function';
  refuse_parameter(caller, ~isempty(parameter), 'a distance function takes no parameter');
  return;
end
name = distance;
names = rule{2};
codes = [1 2 2 3 4 4 5 6 6 7 8 9 10 11 12];
code = codes(strcmp(names, name));
if isempty(parameter)
  parameter = [];
  return;
end
numeric = (isnumeric(parameter) || islogical(parameter)) && isreal(parameter) && ndims(parameter) == 2;
switch code
  case 5
    refuse_parameter(caller, ~numeric || ~isscalar(parameter) || ~(parameter > 0), ...
                     'the Minkowski exponent must be one number above 0 (Inf for Chebychev''s distance)');
  case 3
    refuse_parameter(caller, ~numeric || numel(parameter) ~= p, ...
                     sprintf('the scales of ''seuclidean'' must be %d real numbers, one a column', p));
  case 10
    refuse_parameter(caller, ~numeric || ~isequal(size(parameter), [p p]), ...
                     sprintf('the covariance of ''mahalanobis'' must be a real %d-by-%d matrix', p, p));
  otherwise
    refuse_parameter(caller, true, sprintf('''%s'' takes no parameter', name));
end
parameter = double(full(parameter));
end

function refuse_parameter(caller, refused, text)
if refused
  error(['mexcluster:' caller ':badParameter'], '%s: %s.', caller, text);
end
end
