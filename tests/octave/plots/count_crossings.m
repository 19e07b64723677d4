function count = count_crossings(segments)
%COUNT_CROSSINGS Proper crossings between horizontal and vertical segments.
%   COUNT = count_crossings(SEGMENTS) counts the pairs of one horizontal
%   and one vertical segment (rows [x1 y1 x2 y2]) that cross at a point
%   inside both, which a dendrogram drawn in a consistent order never has.
%   Touching at an end (a link meeting the link below it) is no crossing.

% SPDX-License-Identifier: BSD-3-Clause

horizontal = segments(segments(:, 2) == segments(:, 4) & segments(:, 1) ~= segments(:, 3), :);
vertical = segments(segments(:, 1) == segments(:, 3) & segments(:, 2) ~= segments(:, 4), :);
count = 0;
for a = 1:size(horizontal, 1)
  x_low = min(horizontal(a, [1 3]));
  x_high = max(horizontal(a, [1 3]));
  y = horizontal(a, 2);
  crosses = vertical(:, 1) > x_low & vertical(:, 1) < x_high ...
            & min(vertical(:, [2 4]), [], 2) < y & max(vertical(:, [2 4]), [], 2) > y;
  count = count + sum(crosses);
end
end
