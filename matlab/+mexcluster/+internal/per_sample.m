function r = per_sample(Y, omit, statistic)
%PER_SAMPLE A module's statistic of every column of Y.
%   R = mexcluster.internal.per_sample(Y, OMIT, STATISTIC) calls the module
%   function STATISTIC (robscale or robskew, which take one column per
%   sample) and returns a 1-by-N row for the N columns of Y. With OMIT
%   true the NaN values of each column are left out first, so columns of
%   different lengths are handed over one at a time.

% SPDX-License-Identifier: BSD-3-Clause

[rows, N] = size(Y);
nans = isnan(Y);
if rows ~= 1 && ~(omit && any(nans(:)))
  r = statistic(Y);
  return;
end
r = zeros(1, N);
for j = 1:N
  if omit
    r(j) = statistic(Y(~nans(:, j), j));
  else
    r(j) = statistic(Y(:, j));
  end
end
end
