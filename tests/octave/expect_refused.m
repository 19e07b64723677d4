function expect_refused(module, f, message)
%EXPECT_REFUSED Assert that calling F is refused with MESSAGE.
%   EXPECT_REFUSED(MODULE, F, MESSAGE) calls the function handle F and
%   fails unless it raises an error whose text is MESSAGE. Octave puts the
%   module's name in front of a module's error text ("MODULE: ..."), so the
%   text is accepted with or without that prefix.

% SPDX-License-Identifier: BSD-3-Clause

try
  f();
catch err
  text = err.message;
  prefix = [module ': '];
  if strncmp(text, prefix, numel(prefix))
    text = text(numel(prefix) + 1:end);
  end
  assert(strcmp(text, message), sprintf('%s: got "%s", expected "%s"', module, text, message));
  return;
end
error('%s: call not refused, expected "%s"', module, message);
end
