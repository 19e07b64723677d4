function [d, packed] = distances_in_range(caller, X, metric)
%DISTANCES_IN_RANGE Euclidean or Manhattan distances of a data matrix, without overflow.
%   [D, PACKED] = mexcluster.internal.distances_in_range(CALLER, X, METRIC)
%   gives the distances of the rows of the finite n-by-p double matrix X
%   (METRIC 1 Euclidean, 2 Manhattan) from the mixdiss module, as a row D
%   in pdist order and as the module column PACKED (a leading 0, then
%   (2,1), (3,1), (3,2), ...). Data whose squares or sums could overflow,
%   or fall below the normal range, are first multiplied by a power of two
%   and the distances multiplied back (exact: the same bits wherever the
%   direct computation neither overflows nor underflows). Errors, with the
%   identifier mexcluster:CALLER:REASON: noVariables (p = 0: there is no
%   distance without variables), overflow (a distance beyond the double
%   range; the message names the pair).

% SPDX-License-Identifier: BSD-3-Clause

[n, p] = size(X);
if p == 0 && n > 1
  error(['mexcluster:' caller ':noVariables'], ...
        '%s: the data have no variables (%d-by-0); there is no distance between objects without variables.', ...
        caller, n);
end
e = mexcluster.internal.safe_range_exponent(X, p);
codes = {zeros(1, p), ones(1, p), 4 * ones(1, p)};
scaled = mexcluster.internal.times_power_of_two(X, -e);
[d, packed] = mexcluster.internal.module_pairs(caller, scaled, codes, metric);
if e ~= 0
  d = mexcluster.internal.times_power_of_two(d, e);
  packed = mexcluster.internal.times_power_of_two(packed, e);
end
bad = find(isinf(d), 1);
if ~isempty(bad)
  [i, j] = mexcluster.internal.pdist_pair(bad, n);
  error(['mexcluster:' caller ':overflow'], ...
        '%s: the distance of objects %d and %d is beyond the double range (above %g).', caller, i, j, realmax);
end
end
