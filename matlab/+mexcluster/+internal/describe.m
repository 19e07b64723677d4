function text = describe(value)
%DESCRIBE A short text of what a caller passed, for error messages.
%   TEXT = mexcluster.internal.describe(VALUE) is the value itself for a
%   char row or a real numeric array of up to 6 elements ('ward', [2 3]),
%   and its size and class otherwise ('a 1x20 double', 'a 1x1 cell').

% SPDX-License-Identifier: BSD-3-Clause

if ischar(value) && (isempty(value) || size(value, 1) == 1)
  text = ['''' value ''''];
elseif (isnumeric(value) || islogical(value)) && isreal(value) && ndims(value) == 2 && numel(value) <= 6 && ~isempty(value)
  text = mat2str(double(value), 6);
else
  dims = sprintf('%dx', size(value));
  kind = class(value);
  if isnumeric(value) && ~isreal(value)
    kind = ['complex ' kind];
  end
  text = sprintf('a %s %s', dims(1:end - 1), kind);
end
end
