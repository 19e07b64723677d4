function drawn = fitted_leaf_labels(ax, along, labels, size_inches)
%FITTED_LEAF_LABELS Leaf labels along one axis, smaller where they would touch.
%   DRAWN = fitted_leaf_labels(AX, ALONG, LABELS, SIZE_INCHES) labels the
%   places 1..n of the axis ALONG ('x' or 'y') of AX with the texts LABELS
%   (a cellstr, place order). When they fit at the axes' font size at the
%   figure size SIZE_INCHES ([width height], [7 5] when empty) they are
%   the tick labels and DRAWN is empty. Otherwise the tick labels are
%   blanks that keep the room of a label row, and the labels are text
%   objects (DRAWN, one per place) in a font small enough to keep them
%   apart: the axes' font, and with it the other axis' ticks, the title
%   and the axis labels, keep their size. The blanks of a vertical axis
%   are as wide as the drawn labels, so that the axis label stands beside
%   them. Labels that would need a font below 4 points to stay apart (too
%   many places for the axes' height or width, as in a small subplot) are
%   left out, with the ticks, whose marks would run together: the axis is
%   then bare, as with more places than 'MaxLabels'. Call it after the
%   limits are set.

% SPDX-License-Identifier: BSD-3-Clause

if isempty(size_inches)
  size_inches = [7 5];
end
n = numel(labels);
position = get(ax, 'Position');
font = get(ax, 'FontSize');
longest = max(1, max(cellfun(@numel, labels)));
drawn = [];
if strcmp(along, 'x')
  room = size_inches(1) * 72 * position(3) / n;   % points per place
  fitting = floor((room - 2) / (0.62 * longest));
else
  room = size_inches(2) * 72 * position(4) / n;
  fitting = floor(room / 1.25);
end
if fitting >= font
  set(ax, [upper(along) 'Tick'], 1:n, [upper(along) 'TickLabel'], labels);
  return;
end
smallest = 4;
if fitting < smallest
  set(ax, [upper(along) 'Tick'], []);
  return;
end
if strcmp(along, 'x')
  set(ax, 'XTick', 1:n, 'XTickLabel', repmat({' '}, n, 1));
  limits = get(ax, 'YLim');
  below = limits(1) - 0.02 * (limits(2) - limits(1));
  drawn = text(1:n, repmat(below, 1, n), labels, 'Parent', ax, 'FontSize', fitting, ...
               'HorizontalAlignment', 'center', 'VerticalAlignment', 'top');
else
  blanks = repmat(' ', 1, ceil(longest * fitting / font));
  set(ax, 'YTick', 1:n, 'YTickLabel', repmat({blanks}, n, 1));
  limits = get(ax, 'XLim');
  beside = limits(1) - 0.015 * (limits(2) - limits(1));
  if strcmp(get(ax, 'XDir'), 'reverse')
    beside = limits(2) + 0.015 * (limits(2) - limits(1));
  end
  drawn = text(repmat(beside, 1, n), 1:n, labels, 'Parent', ax, 'FontSize', fitting, ...
               'HorizontalAlignment', 'right', 'VerticalAlignment', 'middle');
end
drawn = drawn(:)';
end
