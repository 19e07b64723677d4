function [codes, labels] = label_codes(caller, values, what)
%LABEL_CODES Numbers 1..m of the distinct labels of a labeling, and the labels.
%   [CODES, LABELS] = mexcluster.internal.label_codes(CALLER, VALUES, WHAT)
%   reads the labels of n objects: a numeric or logical vector (finite
%   values; a real number is one label, whatever its value), a cell array
%   of char rows, a char matrix (one label a row, as MATLAB's grouping
%   variables), or a string or categorical array where the host has them
%   (read through cellstr; missing values refused). CODES is the n-by-1
%   column of label numbers 1..m, LABELS the m distinct labels in sorted
%   order (a column of the input's kind: doubles or a cellstr). WHAT names
%   the argument in refusals: mexcluster:CALLER:badLabels.

% SPDX-License-Identifier: BSD-3-Clause

bad = @(why) error(['mexcluster:' caller ':badLabels'], '%s: %s %s; got %s.', caller, what, why, ...
                   mexcluster.internal.describe(values));
if isa(values, 'categorical') || isa(values, 'string')
  if any(ismissing(values(:)))
    bad('must not hold missing values');
  end
  values = cellstr(values);
elseif ischar(values) && ndims(values) == 2 && size(values, 1) ~= 1
  values = cellstr(values);
elseif ischar(values)
  values = {values};
end
if iscell(values)
  if ~isvector(values) || ~iscellstr(values) || any(cellfun(@(v) size(v, 1) > 1, values))
    bad('must be a vector of labels: numbers, or a cell array of char rows');
  end
  [labels, ~, codes] = unique(values(:));
elseif (isnumeric(values) || islogical(values)) && isreal(values) && isvector(values)
  values = double(full(values(:)));
  if ~all(isfinite(values))
    bad('must be finite numbers (no NaN or Inf)');
  end
  [labels, ~, codes] = unique(values);
else
  bad('must be a vector of labels: numbers, or a cell array of char rows');
end
codes = codes(:);
labels = labels(:);
end
