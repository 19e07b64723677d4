function X = exact_double(caller, X)
%EXACT_DOUBLE Numeric or logical data as a full double matrix, refused where a value would change.
%   X = mexcluster.internal.exact_double(CALLER, X) returns double(full(X)).
%   int64 and uint64 values beyond 2^53 in magnitude are refused with the
%   identifier mexcluster:CALLER:inexactConversion: not every whole number
%   there is a double, so the conversion would round some of them (2^53 + 1
%   becomes 2^53) and distances or statistics of the data would be those of
%   other values. Every other class converts exactly.

% SPDX-License-Identifier: BSD-3-Clause

if isa(X, 'int64') || isa(X, 'uint64')
  limit = 2^53;
  beyond = X > cast(limit, class(X));
  if isa(X, 'int64')
    beyond = beyond | X < -cast(limit, class(X));
  end
  if any(beyond(:))
    error(['mexcluster:' caller ':inexactConversion'], ...
          ['%s: the %s data hold values beyond 2^53 in magnitude, which a double cannot all represent ' ...
           '(they would be rounded); convert them with double(X) if that rounding is acceptable.'], caller, class(X));
  end
end
X = double(full(X));
end
