function X = check_data(caller, X)
%CHECK_DATA Refuse anything but a real, finite, numeric n-by-p data matrix.
%   X = mexcluster.internal.check_data(CALLER, X) returns X as a full double
%   matrix or raises mexcluster:CALLER:badData, mexcluster:CALLER:notFinite
%   or mexcluster:CALLER:inexactConversion (int64 or uint64 beyond 2^53).

% SPDX-License-Identifier: BSD-3-Clause

if ~(isnumeric(X) || islogical(X)) || ~isreal(X) || ndims(X) ~= 2
  error(['mexcluster:' caller ':badData'], ...
        '%s: data must be a real numeric n-by-p matrix (objects in rows); got %s.', ...
        caller, mexcluster.internal.describe(X));
end
X = mexcluster.internal.exact_double(caller, X);
if ~all(isfinite(X(:)))
  error(['mexcluster:' caller ':notFinite'], ...
        ['%s: data must be finite; got NaN or Inf. For missing values use ' ...
         'mexcluster.mixed_dissimilarities and pass its result as ''Dissimilarities''.'], caller);
end
end
