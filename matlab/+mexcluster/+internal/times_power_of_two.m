function Y = times_power_of_two(X, e)
%TIMES_POWER_OF_TWO X times 2^E, exactly.
%   Y = mexcluster.internal.times_power_of_two(X, E) multiplies X by 2^E
%   (E a whole number, of either sign, up to about 2000 in size) in two
%   steps of at most half of E each, so that neither factor overflows or
%   underflows. Each step only changes the exponent of every value: the
%   result is exact wherever it is neither beyond the double range nor
%   below the smallest normal double.

% SPDX-License-Identifier: BSD-3-Clause

half = fix(e / 2);
Y = (X * 2^half) * 2^(e - half);
end
