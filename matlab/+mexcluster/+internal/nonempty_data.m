function X = nonempty_data(caller, X)
%NONEMPTY_DATA A data matrix checked by check_data that has objects and variables.
%   X = mexcluster.internal.nonempty_data(CALLER, X) is
%   mexcluster.internal.check_data(CALLER, X), refused as
%   mexcluster:CALLER:badData when it has no rows or no columns.

% SPDX-License-Identifier: BSD-3-Clause

X = mexcluster.internal.check_data(caller, X);
if size(X, 1) == 0 || size(X, 2) == 0
  error(['mexcluster:' caller ':badData'], '%s: the data matrix is empty; give objects (rows) and variables.', caller);
end
end
