function parameter = distance_parameter(caller, code, given, data)
%DISTANCE_PARAMETER The parameter of a pairdist metric as nearestdist takes it, fixed from the data.
%   PARAMETER = mexcluster.internal.distance_parameter(CALLER, CODE, GIVEN,
%   DATA) is what the nearestdist module needs to measure new objects by
%   the distances of the n-by-p DATA under pairdist metric CODE with the
%   parameter GIVEN ([] for the default; as mexcluster.internal.
%   distance_metric returns them): for the standardised Euclidean distance
%   the variances, GIVEN.^2 of the scales or, without scales, those
%   pairdist fits from DATA (its rows without NaN); for Mahalanobis the
%   covariance given or fitted so; for Minkowski the exponent (2 by
%   default); [] for the other metrics. The fitted values are nearestdist's,
%   which fits them by pairdist's operations, so that new objects and the
%   data's own objects are measured alike, bit for bit.

% SPDX-License-Identifier: BSD-3-Clause

parameter = [];
switch code
  case 3
    if isempty(given)
      [~, ~, ~, ~, parameter] = mexcluster.internal.run_module(caller, 'nearestdist', data, data(1, :), 3);
    else
      parameter = given(:)' .* given(:)';
    end
  case 10
    % Fitted, or the one given, checked by the module's own factoring.
    try
      [~, ~, ~, ~, parameter] = nearestdist(data, data(1, :), 10, given);
    catch err
      if ~strcmp(err.identifier, 'nearestdist:notPositiveDefinite')
        error(['mexcluster:' caller ':outOfMemory'], '%s: the input is too large for this host (nearestdist said: %s).', ...
              caller, strtok(err.message, sprintf('\n')));
      end
      error(['mexcluster:' caller ':badCovariance'], ...
            '%s: the covariance (given, or that of the rows without NaN) must be symmetric and positive definite.', ...
            caller);
    end
  case 5
    parameter = 2;
    if ~isempty(given)
      parameter = given;
    end
end
end
