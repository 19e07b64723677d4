function m = exact_mean(caller, values)
%EXACT_MEAN The mean of non-negative values from their exactly rounded sum.
%   M = mexcluster.internal.exact_mean(CALLER, VALUES) is the exact sum of
%   VALUES (distances: non-negative or NaN) rounded once to the nearest
%   double, divided by their number: the same whatever the order of the
%   values. The nearestdist module sums them, as the city-block distances
%   of the values to the one row 0, which are the values themselves. NaN
%   for no values, or when one is NaN.

% SPDX-License-Identifier: BSD-3-Clause

values = values(:);
if isempty(values)
  m = NaN;
  return;
end
[~, ~, ~, m] = mexcluster.internal.run_module(caller, 'nearestdist', values, 0, 4);
end
