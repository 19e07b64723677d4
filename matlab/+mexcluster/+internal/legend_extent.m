function inches = legend_extent(names)
%LEGEND_EXTENT Width and height in inches that a legend of NAMES takes.
%   INCHES = legend_extent(NAMES) estimates [width height] of a legend in
%   the axes' 10-point font with one row per text of the cellstr NAMES
%   and a column of line or marker samples, a little generously, for the
%   plots to find room for it inside their axes.

% SPDX-License-Identifier: BSD-3-Clause

inches = [0.08 * max([1, cellfun(@numel, names)]) + 0.7, 0.23 * numel(names) + 0.25];
end
