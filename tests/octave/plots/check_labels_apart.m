function check_labels_apart(ax, labels, along, size_inches)
%CHECK_LABELS_APART Leaf labels that do not run together, or none at all.
%   check_labels_apart(AX, LABELS, ALONG, SIZE_INCHES) fails unless the
%   text objects LABELS along the axis ALONG ('x' or 'y') of AX are each
%   at least 4 points high and, at the figure size SIZE_INCHES, fit the
%   room of their places (a row of 1.25 font sizes for a vertical axis,
%   0.62 font sizes a character across), and the blank tick labels that
%   keep their room are no wider than they are; or, with no LABELS, the
%   axis has no ticks, whose marks would run together.

% SPDX-License-Identifier: BSD-3-Clause

ticks = get(ax, [upper(along) 'Tick']);
if isempty(labels)
  assert(isempty(ticks), sprintf('%d ticks without labels', numel(ticks)));
  return;
end
n = numel(labels);
assert(numel(ticks) == n);
position = get(ax, 'Position');
fonts = cell2mat(get(labels, 'FontSize'));
longest = max(cellfun(@numel, cellstr(get(labels, 'String'))));
assert(all(fonts >= 4), sprintf('labels at %g points', min(fonts)));
if strcmp(along, 'y')
  room = size_inches(2) * 72 * position(4) / n;
  assert(all(1.25 * fonts <= room), sprintf('%g-point labels in rows of %.2f points', max(fonts), room));
  blanks = texts(get(ax, 'YTickLabel'));
  assert(max(cellfun(@numel, blanks)) <= ceil(longest * max(fonts) / get(ax, 'FontSize')));
else
  room = size_inches(1) * 72 * position(3) / n;
  assert(all(0.62 * longest * fonts + 2 <= room), sprintf('%g-point labels %.2f points apart', max(fonts), room));
end
end
