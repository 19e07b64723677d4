function [h, b] = adjusted_boxplot_plot(varargin)
%ADJUSTED_BOXPLOT_PLOT Skewness-adjusted boxplots of the columns of a matrix.
%   H = mexcluster.adjusted_boxplot_plot(X) draws one boxplot adjusted for
%   skewness (mexcluster.adjusted_boxplot) per column of the matrix X (a
%   vector is one sample) into the current axes, side by side: the box
%   from the first to the third quartile with a line at the median, the
%   whiskers from the box to the smallest and largest values inside the
%   adjusted fences, and every value outside the fences marked by a
%   circle. Missing values (NaN) are left out of each column; infinite
%   values, and values beyond realmax/4 in size, are refused, as the
%   graphics have no place for them.
%
%   H = mexcluster.adjusted_boxplot_plot(AX, X, ...) draws into the axes AX.
%   H = mexcluster.adjusted_boxplot_plot(X, Name, Value, ...) takes the
%   options
%     'Coefficient'  the factor of the fences (default 1.5), as for
%                    mexcluster.adjusted_boxplot.
%     'Labels'       the names of the columns: a cell array of texts or
%                    numbers, one per column (default: the column numbers).
%     'Title'        the title (default: the number of values flagged).
%     'Parent', 'File', 'Size' as for mexcluster.tree_plot.
%
%   H is a struct of graphics handles:
%     axes      the axes drawn into.
%     boxes     one patch object, face j the box of column j (first to
%               third quartile, from j - 0.25 to j + 0.25).
%     medians   one line object of the medians, a segment per column
%               between NaN gaps.
%     whiskers  one line object of the whiskers and their caps.
%     outliers  one line object of the flagged values (XData the column,
%               YData the value), or empty when none is flagged.
%   [H, B] = ... also gives B, the result of mexcluster.adjusted_boxplot
%   that is drawn.
%
%   Errors (identifier mexcluster:adjusted_boxplot_plot:REASON): those of
%   mexcluster.adjusted_boxplot for the data and the coefficient (under
%   this function's name), badLabels, badOption, badTitle,
%   notEnoughInputs, badParent, badFile, badSize.
%
%   Example
%     X = [exp(randn(100, 1)), randn(100, 1)];
%     h = mexcluster.adjusted_boxplot_plot(X, 'Labels', {'skewed', 'normal'});
%
%   See also mexcluster.adjusted_boxplot, mexcluster.medcouple.

% SPDX-License-Identifier: BSD-3-Clause

option_table = {'Coefficient', 1.5, {'any'}; 'Labels', [], {'any'}; 'Title', [], {'label'}};
[ax, positional, opts] = mexcluster.internal.plot_inputs('adjusted_boxplot_plot', varargin, 1, option_table);
X = positional{1};
if (isnumeric(X) || islogical(X)) && isvector(X) && ~isempty(X)
  X = X(:);
end
b = boxplot_summary(X, opts.Coefficient);
X = double(full(X));
if isempty(X) || any(abs(X(:)) > realmax / 4)
  error('mexcluster:adjusted_boxplot_plot:badData', ...
        ['adjusted_boxplot_plot: the data must hold at least one value, none infinite or beyond %g in size ' ...
         '(the graphics cannot place them; NaN for missing).'], realmax / 4);
end
p = numel(b.q1);
labels = mexcluster.internal.object_labels('adjusted_boxplot_plot', opts.Labels, p);

[ax, held] = mexcluster.internal.begin_plot(ax);
colours = mexcluster.palette(4);
x = (1:p)';
vertices = [x - 0.25, b.q1(:); x + 0.25, b.q1(:); x + 0.25, b.q3(:); x - 0.25, b.q3(:)];
faces = [x, x + p, x + 2 * p, x + 3 * p];
boxes = patch('Parent', ax, 'Faces', faces, 'Vertices', vertices, 'FaceColor', colours(4, :), ...
              'FaceAlpha', 0.35, 'EdgeColor', colours(4, :), 'LineWidth', 1);
medians = plot(ax, reshape([x - 0.25, x + 0.25, nan(p, 1)]', [], 1), ...
               reshape([b.median(:), b.median(:), nan(p, 1)]', [], 1), '-', 'Color', [0 0 0], 'LineWidth', 2);
[wx, wy] = whisker_lines(x, b);
whiskers = plot(ax, wx, wy, '-', 'Color', [0 0 0], 'LineWidth', 1);
outliers = [];
if any(b.outliers(:))
  [row, column] = find(b.outliers);
  values = X(sub2ind(size(X), row, column));
  outliers = plot(ax, column, values, 'o', 'Color', [0.8 0.2 0.1], 'MarkerSize', 5, 'LineWidth', 1.2);
end
set(ax, 'XLim', [0.4, p + 0.6], 'XTick', 1:p, 'XTickLabel', labels, 'Box', 'on', 'TickDir', 'out');
value_limits(ax, X, b);
if isempty(opts.Title)
  title(ax, sprintf('Adjusted boxplots: %d of %d values flagged', nnz(b.outliers), nnz(~isnan(X))));
else
  title(ax, opts.Title);
end
mexcluster.internal.end_plot(ax, held, opts);
h = struct('axes', ax, 'boxes', boxes, 'medians', medians, 'whiskers', whiskers, 'outliers', outliers);
end

function b = boxplot_summary(X, coefficient)
% The adjusted boxplot of each column, NaN left out; a refusal of the
% data or the coefficient is this function's own.
try
  b = mexcluster.adjusted_boxplot(X, 1, 'omitnan', 'Coefficient', coefficient);
catch err
  if ~strncmp(err.identifier, 'mexcluster:adjusted_boxplot:', 28)
    rethrow(err);
  end
  error(strrep(err.identifier, ':adjusted_boxplot:', ':adjusted_boxplot_plot:'), '%s', ...
        strrep(err.message, 'adjusted_boxplot', 'adjusted_boxplot_plot'));
end
end

function [wx, wy] = whisker_lines(x, b)
% Per column: box to lowest value inside, cap; box to highest, cap.
wx = [];
wy = [];
for j = 1:numel(x)
  c = x(j);
  wx = [wx; c; c; NaN; c - 0.12; c + 0.12; NaN; c; c; NaN; c - 0.12; c + 0.12; NaN]; %#ok<AGROW>
  wy = [wy; b.q1(j); b.lower_whisker(j); NaN; b.lower_whisker(j); b.lower_whisker(j); NaN; ...
        b.q3(j); b.upper_whisker(j); NaN; b.upper_whisker(j); b.upper_whisker(j); NaN]; %#ok<AGROW>
end
end

function value_limits(ax, X, b)
% The value axis around every value drawn, with a small margin.
low = min([X(:); b.q1(:)]);
high = max([X(:); b.q3(:)]);
if ~(isfinite(low) && isfinite(high))
  return;
end
pad = 0.05 * (high - low);
if pad <= 0
  pad = max(1, abs(high)) * 0.05;
end
set(ax, 'YLim', [low - pad, high + pad]);
end
