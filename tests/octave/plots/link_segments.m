function segments = link_segments(links)
%LINK_SEGMENTS The straight segments drawn by the link lines of a tree plot.
%   SEGMENTS = link_segments(LINKS) reads the XData and YData of the line
%   handles LINKS, cuts them at the NaN gaps and gives one row
%   [x1 y1 x2 y2] per segment.

% SPDX-License-Identifier: BSD-3-Clause

segments = zeros(0, 4);
for h = links(:)'
  x = get(h, 'XData');
  y = get(h, 'YData');
  for i = 1:numel(x) - 1
    if all(isfinite([x(i), x(i + 1), y(i), y(i + 1)]))
      segments(end + 1, :) = [x(i), y(i), x(i + 1), y(i + 1)]; %#ok<AGROW>
    end
  end
end
end
