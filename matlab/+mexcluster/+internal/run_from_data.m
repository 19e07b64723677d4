function varargout = run_from_data(caller, module, why, varargin)
%RUN_FROM_DATA Call a module that computes the dissimilarities from the data, its refusals under the caller's name.
%   [OUT1, ...] = mexcluster.internal.run_from_data(CALLER, MODULE, WHY,
%   ARG1, ...) calls MODULE(ARG1, ...). A refusal of the module (identifier
%   MODULE:REASON) is given again as mexcluster:CALLER:REASON, its text
%   after the path and WHY (mexcluster.internal.choose_path's reason), so
%   that the user reads which path ran, why, and what the module said;
%   the reasons the layer has names of its own for keep those names:
%   noUsableVariable is noCommonVariable, a non-finite dissimilarity is
%   overflow. Anything else the host raises (its own memory error, say)
%   is outOfMemory, as for mexcluster.internal.run_module.

% SPDX-License-Identifier: BSD-3-Clause

varargout = cell(1, max(nargout, 1));
try
  [varargout{:}] = feval(module, varargin{:});
catch err
  reason = 'outOfMemory';
  if strncmp(err.identifier, [module ':'], numel(module) + 1)
    reason = err.identifier(numel(module) + 2:end);
  end
  renamed = {'noUsableVariable', 'noCommonVariable'; 'notFinite', 'overflow'};
  which = strcmp(reason, renamed(:, 1));
  if any(which)
    reason = renamed{which, 2};
  end
  message = strtok(err.message, sprintf('\n'));
  if strncmp(message, [module ': '], numel(module) + 2)
    message = message(numel(module) + 3:end); % Octave puts the module's name in front
  end
  error(['mexcluster:' caller ':' reason], '%s: from the data (%s), %s said: %s', caller, why, module, message);
end
end
