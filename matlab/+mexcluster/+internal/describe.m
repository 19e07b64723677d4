function text = describe(value)
%DESCRIBE A short text of what a caller passed, for error messages.
%   TEXT = mexcluster.internal.describe(VALUE) is the value itself for a
%   text of up to 40 characters ('ward') or a real, full numeric array of
%   up to 6 elements ([2 3]), and its size and class otherwise ('a 1x20
%   double', 'a 1x1 cell', 'a 1x1 sparse double'): a message never carries
%   more of the user's data than that.

% SPDX-License-Identifier: BSD-3-Clause

[isText, words] = mexcluster.internal.text_value(value);
if isText && numel(words) <= 40
  text = ['''' words ''''];
elseif (isnumeric(value) || islogical(value)) && isreal(value) && ~issparse(value) && ndims(value) == 2 ...
       && numel(value) <= 6 && ~isempty(value)
  text = mat2str(double(value), 6);
else
  dims = sprintf('%dx', size(value));
  kind = class(value);
  if issparse(value)
    kind = ['sparse ' kind];
  end
  if isnumeric(value) && ~isreal(value)
    kind = ['complex ' kind];
  end
  text = sprintf('a %s %s', dims(1:end - 1), kind);
end
end
