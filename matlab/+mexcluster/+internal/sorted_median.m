function m = sorted_median(y)
%SORTED_MEDIAN Median of a sorted column, without overflow.
%   M = mexcluster.internal.sorted_median(Y) for Y sorted ascending, with
%   no NaN: the middle value for an odd count; for an even count the
%   midpoint of the two middle values a <= b, as a + (b - a)/2 when they
%   have the same sign and (a + b)/2 otherwise, so that no finite pair
%   overflows. NaN for an empty Y. Computed here, so that the result does
%   not depend on which median function is on the path.

% SPDX-License-Identifier: BSD-3-Clause

n = numel(y);
if n == 0
  m = NaN;
elseif mod(n, 2) == 1
  m = y((n + 1) / 2);
else
  a = y(n / 2);
  b = y(n / 2 + 1);
  if (a >= 0) == (b >= 0)
    m = a + (b - a) / 2;
  else
    m = (a + b) / 2;
  end
end
end
