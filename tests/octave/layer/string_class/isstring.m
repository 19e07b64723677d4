function yes = isstring(value)
%ISSTRING True for the string stand-in, as MATLAB's isstring is for strings.
%   Octave's own isstring is false for everything, as Octave has no string
%   class; this folder goes on the path only in the test of string
%   arguments.

% SPDX-License-Identifier: BSD-3-Clause

yes = isa(value, 'string');
end
