function Y = standardized(X, s)
%STANDARDIZED Data standardised with a given centre and scale.
%   Y = mexcluster.internal.standardized(X, S) is (X - S.centre) ./ S.scale,
%   column by column, for the n-by-p matrix X and the struct S of
%   mexcluster.internal.standardization (or the field standardization of a
%   result), which may come from other data: new objects are so put on the
%   scale a result was computed on. With S.method 'none', Y is X. NaN stays
%   NaN. A difference beyond the double range is formed from the halved
%   values, divided by the halved scale (halving is exact there). Y may
%   hold Inf where a quotient is beyond the double range.

% SPDX-License-Identifier: BSD-3-Clause

if strcmp(s.method, 'none')
  Y = X;
  return;
end
n = size(X, 1);
C = repmat(s.centre, n, 1);
S = repmat(s.scale, n, 1);
Y = (X - C) ./ S;
far = isinf(X - C) & isfinite(X);
Y(far) = (X(far) / 2 - C(far) / 2) ./ (S(far) / 2);
end
