function s = robscale_in_range(Y)
%ROBSCALE_IN_RANGE The robscale module's estimate of every column, without overflow of the differences.
%   S = mexcluster.internal.robscale_in_range(Y) is robscale(Y), except
%   that a finite column whose values reach beyond a quarter of the double
%   range (where a difference of two of them can overflow) is divided by 4
%   first and its estimate multiplied by 4: exact, the module's value
%   wherever its differences stay in range, and a number wherever the
%   estimate itself is one ([-1e308; 1e308] gives 1.772e308, not Inf).

% SPDX-License-Identifier: BSD-3-Clause

huge = all(isfinite(Y), 1) & max(abs(Y), [], 1) > realmax / 4;
Y(:, huge) = Y(:, huge) / 4;
s = robscale(Y);
s(huge) = s(huge) * 4;
end
