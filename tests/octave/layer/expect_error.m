function expect_error(identifier, f)
%EXPECT_ERROR Assert that calling F raises an error with IDENTIFIER.
%   EXPECT_ERROR(IDENTIFIER, F) calls the function handle F and fails
%   unless it raises an error whose identifier is IDENTIFIER and whose
%   message is not empty.

% SPDX-License-Identifier: BSD-3-Clause

try
  f();
catch err
  assert(strcmp(err.identifier, identifier), ...
         sprintf('got identifier "%s" (%s), expected "%s"', err.identifier, err.message, identifier));
  assert(~isempty(err.message));
  return;
end
error('call not refused, expected %s', identifier);
end
