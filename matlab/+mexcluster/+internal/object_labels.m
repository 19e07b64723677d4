function labels = object_labels(fname, given, n)
%OBJECT_LABELS Labels of n objects as a 1-by-n cell array of texts.
%   LABELS = object_labels(FNAME, GIVEN, N) gives the object numbers when
%   GIVEN is empty, and otherwise GIVEN (a cell array of texts (char or
%   string) or numbers, a numeric vector or a string array, N of them in
%   object order) as texts; FNAME names
%   the plot in the error for a wrong count.

% SPDX-License-Identifier: BSD-3-Clause

if isempty(given)
  labels = arrayfun(@(j) sprintf('%d', j), 1:n, 'UniformOutput', false);
elseif iscell(given) && numel(given) == n && all(cellfun(@is_label, given(:)))
  labels = cellfun(@label_text, given(:)', 'UniformOutput', false);
elseif ((isnumeric(given) && isreal(given)) || isstring(given)) && numel(given) == n
  labels = arrayfun(@label_text, given(:)', 'UniformOutput', false);
else
  error(['mexcluster:' fname ':badLabels'], ...
        '%s: ''Labels'' must hold %d labels (texts or numbers), one per object; got %s.', fname, n, ...
        mexcluster.internal.describe(given));
end
end

function yes = is_label(value)
yes = mexcluster.internal.text_value(value) || (isnumeric(value) && isreal(value) && isscalar(value));
end

function text = label_text(value)
[isText, text] = mexcluster.internal.text_value(value);
if ~isText
  text = sprintf('%g', full(double(value)));
end
end
