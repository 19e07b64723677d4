function along = turn_dendrogram(ax, lines, orientation, legend_handle)
%TURN_DENDROGRAM Puts the root of a drawn dendrogram on the side asked for.
%   ALONG = mexcluster.internal.turn_dendrogram(AX, LINES, ORIENTATION,
%   LEGEND) turns the dendrogram drawn into the axes AX (leaves along x at
%   height 0, the root at the top, limits and axis labels set, leaf labels
%   not yet) so that its root stands at the ORIENTATION side: 'top' leaves
%   it as it is; 'bottom' turns the height axis downwards, the leaf axis
%   at the top; 'left' and 'right' exchange the x and y coordinates of the
%   line objects LINES, the limits and the axis labels, the leaves then
%   running up the y axis with its ticks on the leaves' side. The legend
%   LEGEND (or empty) moves to the corner that the turn makes of its own.
%   ALONG is the leaf axis, 'x' or 'y'.

% SPDX-License-Identifier: BSD-3-Clause

along = 'x';
corners = {'northeast', 'northwest'};
switch orientation
  case 'bottom'
    set(ax, 'YDir', 'reverse', 'XAxisLocation', 'top');
    turned = {'southeast', 'southwest'};
  case {'left', 'right'}
    along = 'y';
    for h = lines(:)'
      x = get(h, 'XData');
      set(h, 'XData', get(h, 'YData'), 'YData', x);
    end
    x_label = get(get(ax, 'XLabel'), 'String');
    y_label = get(get(ax, 'YLabel'), 'String');
    set(ax, 'YLim', get(ax, 'XLim'), 'XLim', get(ax, 'YLim'), 'XTickMode', 'auto', 'YTick', []);
    xlabel(ax, y_label);
    ylabel(ax, x_label);
    turned = {'northeast', 'southeast'};
    if strcmp(orientation, 'left')
      set(ax, 'XDir', 'reverse', 'YAxisLocation', 'right');
      turned = {'northwest', 'southwest'};
    end
  otherwise
    turned = corners;
end
if ~isempty(legend_handle)
  corner = find(strcmpi(get(legend_handle, 'Location'), corners), 1);
  if ~isempty(corner)
    set(legend_handle, 'Location', turned{corner});
  end
end
end
