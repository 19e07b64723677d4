function varargout = run_module(caller, module, varargin)
%RUN_MODULE Call a module on inputs the layer has checked, its refusals in the layer's words.
%   [OUT1, OUT2, ...] = mexcluster.internal.run_module(CALLER, MODULE,
%   IN1, IN2, ...) calls the module named MODULE with the inputs and as
%   many outputs as asked for. The layer checks its arguments before any
%   module runs, so what a module can still refuse is a size the host
%   cannot hold: such a refusal, or the host's own out-of-memory error,
%   comes back as mexcluster:CALLER:outOfMemory (naming the module and
%   giving its text). An error of the layer itself passes unchanged.

% SPDX-License-Identifier: BSD-3-Clause

varargout = cell(1, max(nargout, 1));
try
  [varargout{:}] = feval(module, varargin{:});
catch err
  if strncmp(err.identifier, 'mexcluster:', 11)
    rethrow(err);
  end
  error(['mexcluster:' caller ':outOfMemory'], '%s: the input is too large for this host (%s said: %s).', ...
        caller, module, first_line(err.message));
end
end

function text = first_line(message)
% The first line of a message, at most 120 characters.
text = strtok(message, sprintf('\n'));
if numel(text) > 120
  text = [text(1:117) '...'];
end
end
