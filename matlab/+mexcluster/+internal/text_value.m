function [ok, text] = text_value(value)
%TEXT_VALUE Whether a value is a text, and the text as a char row.
%   [OK, TEXT] = mexcluster.internal.text_value(VALUE) is true for a char
%   row, the empty char '' and, in a host with the string class, a string
%   scalar that is not missing; TEXT is then the text as a char row (empty
%   otherwise). Option names and text values of the layer go through here,
%   so every function takes them as char or as string.

% SPDX-License-Identifier: BSD-3-Clause

text = '';
if ischar(value)
  ok = (size(value, 1) == 1 || isempty(value)) && ndims(value) == 2;
  if ok
    text = reshape(value, 1, []);
  end
elseif isstring(value)
  ok = isscalar(value) && ~ismissing(value);
  if ok
    text = char(value);
  end
else
  ok = false;
end
end
