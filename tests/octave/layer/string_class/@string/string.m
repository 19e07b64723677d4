function s = string(text)
%STRING A stand-in for MATLAB's string scalar, for hosts without the class.
%   S = string(TEXT) holds the char row TEXT; string() is a missing
%   string. Only what the layer asks of a string is here: char, ismissing,
%   and isstring (beside this folder) telling it apart from char.

% SPDX-License-Identifier: BSD-3-Clause

if nargin == 0
  s = class(struct('text', '', 'missing', true), 'string');
else
  s = class(struct('text', text, 'missing', false), 'string');
end
end
