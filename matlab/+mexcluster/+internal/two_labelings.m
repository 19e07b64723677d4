function [counts, rowLabels, columnLabels] = two_labelings(caller, args)
%TWO_LABELINGS The contingency table of the two labelings in ARGS, checked.
%   [COUNTS, ROWLABELS, COLUMNLABELS] = mexcluster.internal.two_labelings(
%   CALLER, ARGS) reads ARGS{1} and ARGS{2} with
%   mexcluster.internal.label_codes and counts the objects with each pair
%   of labels: COUNTS(i, j) is the number of objects labelled
%   ROWLABELS(i) by the first and COLUMNLABELS(j) by the second.
%   Refusals: mexcluster:CALLER:badLabels, mexcluster:CALLER:lengthMismatch,
%   mexcluster:CALLER:noObjects, mexcluster:CALLER:badOption (more inputs).

% SPDX-License-Identifier: BSD-3-Clause

if numel(args) < 2
  error(['mexcluster:' caller ':badLabels'], '%s: give two labelings of the same objects.', caller);
end
if numel(args) > 2
  error(['mexcluster:' caller ':badOption'], '%s: unexpected argument %s after the two labelings.', caller, ...
        mexcluster.internal.describe(args{3}));
end
[a, rowLabels] = mexcluster.internal.label_codes(caller, args{1}, 'the first labeling');
[b, columnLabels] = mexcluster.internal.label_codes(caller, args{2}, 'the second labeling');
if numel(a) ~= numel(b)
  error(['mexcluster:' caller ':lengthMismatch'], '%s: the labelings must label the same objects; got %d and %d labels.', ...
        caller, numel(a), numel(b));
end
if isempty(a)
  error(['mexcluster:' caller ':noObjects'], '%s: the labelings label no object; give at least one.', caller);
end
counts = zeros(numel(rowLabels), numel(columnLabels));
for i = 1:numel(a)
  counts(a(i), b(i)) = counts(a(i), b(i)) + 1;
end
end
