function c = texts(value)
%TEXTS Labels or legend strings of a graphics object as a column cellstr.

% SPDX-License-Identifier: BSD-3-Clause

c = cellstr(value);
c = c(:);
end
