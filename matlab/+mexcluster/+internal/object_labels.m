function labels = object_labels(fname, given, n)
%OBJECT_LABELS Labels of n objects as a 1-by-n cell array of texts.
%   LABELS = object_labels(FNAME, GIVEN, N) gives the object numbers when
%   GIVEN is empty, and otherwise GIVEN (a cell array of texts or numbers,
%   or a numeric vector, N of them in object order) as texts; FNAME names
%   the plot in the error for a wrong count.

% SPDX-License-Identifier: BSD-3-Clause

if isempty(given)
  labels = arrayfun(@(j) sprintf('%d', j), 1:n, 'UniformOutput', false);
elseif iscell(given) && numel(given) == n
  labels = given(:)';
  numbers = ~cellfun(@ischar, labels);
  labels(numbers) = cellfun(@(v) sprintf('%g', v), labels(numbers), 'UniformOutput', false);
elseif isnumeric(given) && numel(given) == n
  labels = arrayfun(@(v) sprintf('%g', v), given(:)', 'UniformOutput', false);
else
  error(['mexcluster:' fname ':badLabels'], 'The ''Labels'' option must hold %d labels, one per object.', n);
end
end
