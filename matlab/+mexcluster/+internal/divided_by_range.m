function [column, range] = divided_by_range(column, reference)
%DIVIDED_BY_RANGE A numeric variable divided by its range, without overflow.
%   [COLUMN, RANGE] = mexcluster.internal.divided_by_range(COLUMN) divides
%   the finite values of COLUMN (NaN for missing) by RANGE, the largest
%   minus the smallest of them. A range of 0, or no value, leaves COLUMN
%   as it is. A range beyond the double range (values near -realmax and
%   realmax) is Inf, and then the halved values are divided by the halved
%   range, which gives the quotients (halving is exact in that range):
%   [-realmax; realmax; 0] becomes [-0.5; 0.5; 0]. RANGE is NaN for a
%   column without values.
%   mexcluster.internal.divided_by_range(COLUMN, REFERENCE) divides COLUMN
%   by the range of the values of REFERENCE instead (new objects measured
%   on the scale of the data: REFERENCE the data's smallest and largest
%   value is enough).

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 2
  reference = column;
end
held = reference(~isnan(reference));
if isempty(held)
  range = NaN;
  return;
end
range = max(held) - min(held);
if isinf(range)
  column = (column / 2) / (max(held) / 2 - min(held) / 2);
elseif range > 0
  column = column / range;
end
end
