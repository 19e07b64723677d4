function [s, Y] = standardization(caller, X, method)
%STANDARDIZATION The centre and scale of every column of data, for 'Standardize'.
%   S = mexcluster.internal.standardization(CALLER, X, METHOD) gives, for
%   the n-by-p double matrix X and METHOD (as from
%   mexcluster.internal.standardize_method), the struct
%     method       METHOD.
%     centre       1-by-p, what is subtracted from each column.
%     scale        1-by-p, what the difference is divided by.
%     zero_spread  1-by-p logical: columns whose spread is 0 (a constant
%                  column, or one of fewer than two values), whose scale
%                  is 1, so that they are centred and left at that.
%   mexcluster.internal.standardized(X, S) applies them, to X or to new
%   data; [S, Y] = mexcluster.internal.standardization(...) also gives Y,
%   X so standardised. NaN values are left out of every column's statistics; a column
%   without values has centre 0 and scale 1.
%     'zscore'  centre the mean, scale the standard deviation of the m
%               values, n - 1 form as MATLAB's zscore and std: the mean is
%               the sum in row order divided by m, the deviation the
%               square root of the sum in row order of the squared
%               differences from the mean divided by m - 1.
%     'range'   centre the smallest value, scale the largest minus the
%               smallest, so the column runs over [0, 1].
%     'robust'  centre the median (the midpoint of the two middle values
%               for an even count, as mexcluster.robust_zscores has it),
%               scale the robust scale of mexcluster.robust_scale.
%     'none'    the data are used as they are; centre, scale and
%               zero_spread are then 1-by-0 whatever the data, so that a
%               result of data and one of their dissimilarities agree.
%   Sums of values so large or small that they would leave the double range
%   are formed times a power of two and multiplied back (exact: the same
%   bits wherever the direct sums stay in range).
%
%   Errors, with the identifier mexcluster:CALLER:REASON: notFinite (Inf
%   in a column), overflow (a
%   scale beyond the double range, as the range of [-realmax; realmax], or
%   a value of Y beyond it),
%   zeroScale ('robust' for a column that is not constant but whose
%   robust scale is 0: more than half of its values are equal).

% SPDX-License-Identifier: BSD-3-Clause

if strcmp(method, 'none')
  s = struct('method', method, 'centre', zeros(1, 0), 'scale', zeros(1, 0), 'zero_spread', false(1, 0));
  Y = X;
  return;
end
p = size(X, 2);
s = struct('method', method, 'centre', zeros(1, p), 'scale', ones(1, p), 'zero_spread', false(1, p));
for v = 1:p
  column = X(:, v);
  held = column(~isnan(column));
  if any(isinf(held))
    error(['mexcluster:' caller ':notFinite'], ...
          '%s: column %d holds Inf, which has no place on a standardised scale (NaN marks a missing value).', caller, v);
  end
  [centre, spread] = column_statistics(held, method);
  if isinf(spread)
    error(['mexcluster:' caller ':overflow'], ...
          '%s: the spread of column %d is beyond the double range (above %g); rescale the data.', caller, v, realmax);
  end
  if spread == 0 && strcmp(method, 'robust') && numel(held) > 1 && any(held ~= held(1))
    error(['mexcluster:' caller ':zeroScale'], ...
          ['%s: column %d has robust scale 0 (more than half of its values are equal) but is not constant: ' ...
           'it has no robust z-scores; use ''zscore'' or ''range''.'], caller, v);
  end
  s.centre(v) = centre;
  if spread > 0
    s.scale(v) = spread;
  else
    s.zero_spread(v) = true;
  end
end
if nargout > 1
  Y = mexcluster.internal.standardized(X, s);
  if any(isinf(Y(:)))
    error(['mexcluster:' caller ':overflow'], ...
          '%s: a standardised value of the data is beyond the double range (above %g).', caller, realmax);
  end
end
end

function [centre, spread] = column_statistics(held, method)
% The centre and spread of the values HELD (a column without NaN); the
% spread is 0 where there is none to speak of.
m = numel(held);
centre = 0;
spread = 0;
if m == 0
  return;
end
switch method
  case 'zscore'
    e = mexcluster.internal.safe_range_exponent(held, m);
    w = mexcluster.internal.times_power_of_two(held, -e);
    total = cumsum(w);
    average = total(end) / m;
    if m > 1
      deviation = w - average;
      squares = cumsum(deviation .* deviation);
      spread = mexcluster.internal.times_power_of_two(sqrt(squares(end) / (m - 1)), e);
    end
    centre = mexcluster.internal.times_power_of_two(average, e);
  case 'range'
    centre = min(held);
    spread = max(held) - centre;
  otherwise
    centre = mexcluster.internal.sorted_median(sort(held));
    if m > 1
      spread = mexcluster.internal.robscale_in_range(held);
    end
end
end
