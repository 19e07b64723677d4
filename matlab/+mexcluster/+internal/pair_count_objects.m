function n = pair_count_objects(caller, count, what, hint)
%PAIR_COUNT_OBJECTS Number of objects n whose pairs number COUNT.
%   N = mexcluster.internal.pair_count_objects(CALLER, COUNT, WHAT) returns
%   the n with n*(n-1)/2 = COUNT (n = 1 for COUNT = 0) and refuses any
%   other COUNT with the identifier mexcluster:CALLER:badLength. WHAT names
%   the input in the message; HINT, if given, is added to it.

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 4
  hint = '';
end
n = round((1 + sqrt(1 + 8 * count)) / 2);
if n * (n - 1) / 2 ~= count
  error(['mexcluster:' caller ':badLength'], ...
        '%s: %s has %d pair values; expected n*(n-1)/2 for some n (1, 3, 6, 10, 15, ...)%s.', ...
        caller, what, count, hint);
end
end
