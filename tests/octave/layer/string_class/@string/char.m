function text = char(s)
%CHAR The text of a string stand-in as a char row.

% SPDX-License-Identifier: BSD-3-Clause

text = s.text;
end
