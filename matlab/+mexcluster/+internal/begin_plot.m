function [ax, held] = begin_plot(ax)
%BEGIN_PLOT Axes to draw into, prepared as a high-level plot does.
%   [AX, HELD] = begin_plot(AX) takes the given axes (or the current ones
%   when AX is empty), clears them unless hold is on, as plot does, and
%   turns hold on for the drawing; HELD tells whether hold was on before,
%   for end_plot to restore.

% SPDX-License-Identifier: BSD-3-Clause

if isempty(ax)
  ax = newplot();
else
  ax = newplot(ax);
end
held = ishold(ax);
hold(ax, 'on');
end
