function test_adjusted_boxplot_plot()
% The adjusted boxplot plot: per column a box from the quartiles, the
% median, whiskers to the extreme values inside the adjusted fences and
% every flagged value marked, all as mexcluster.adjusted_boxplot gives
% them, NaN left out; labels, and refusals under the plot's own name.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:gnuplot-graphics');
fig = figure('visible', 'off');
cleanup = onCleanup(@() close(fig));

% A right-skewed column with a far value and a low one the skew moves
% inside the fence, a symmetric column with a missing value, a column
% with nothing flagged.
x = [1 2 2 3 3 3 4 4 5 6 8 11 40]';
y = [NaN; -7; (1:11)'];
z = (1:13)';
X = [x, y, z];
[h, b] = mexcluster.adjusted_boxplot_plot(X, 'Labels', {'skewed', 'gap', 'even'});
expected = mexcluster.adjusted_boxplot(X, 1, 'omitnan');
assert(isequaln(b, expected));
vertices = get(h.boxes, 'Vertices');
faces = get(h.boxes, 'Faces');
for j = 1:3
  corners = vertices(faces(j, :), :);
  assert(isequal(sort(unique(corners(:, 2)))', [b.q1(j), b.q3(j)]), sprintf('box %d', j));
  assert(isequal(unique(corners(:, 1))', [j - 0.25, j + 0.25]));
end
my = reshape(get(h.medians, 'YData'), 3, [])';
assert(isequal(my(:, 1)', b.median) && all(isnan(my(:, 3))));
wy = get(h.whiskers, 'YData');
wx = get(h.whiskers, 'XData');
for j = 1:3
  reach = wy(wx == j);
  assert(min(reach) == b.lower_whisker(j) && max(reach) == b.upper_whisker(j), sprintf('whiskers %d', j));
end
[row, column] = find(b.outliers);
assert(isequal(get(h.outliers, 'XData')(:), column) && isequal(get(h.outliers, 'YData')(:), X(sub2ind(size(X), row, column))));
assert(isequal(column', [1 1 2]) && isequal(sort(x(b.outliers(:, 1)))', [1 40]));
assert(isequal(texts(get(h.axes, 'XTickLabel')), {'skewed'; 'gap'; 'even'}));
limits = get(h.axes, 'YLim');
assert(limits(1) < -7 && limits(2) > 40);

% A row vector is one sample; a larger coefficient flags less; nothing
% flagged, no marker object.
clf(fig);
[h, b] = mexcluster.adjusted_boxplot_plot(x', 'Coefficient', 100);
assert(numel(b.q1) == 1 && isempty(h.outliers) && ~any(b.outliers));

refusals = {{'abc'}, 'mexcluster:adjusted_boxplot_plot:badData'; ...
            {[1; 2; Inf]}, 'mexcluster:adjusted_boxplot_plot:badData'; ...
            {[1; 1e308]}, 'mexcluster:adjusted_boxplot_plot:badData'; ...
            {zeros(0, 2)}, 'mexcluster:adjusted_boxplot_plot:badData'; ...
            {X, 'Coefficient', -1}, 'mexcluster:adjusted_boxplot_plot:badCoefficient'; ...
            {X, 'Labels', {'a'}}, 'mexcluster:adjusted_boxplot_plot:badLabels'; ...
            {X, 'Colour', 1}, 'mexcluster:adjusted_boxplot_plot:badOption'; ...
            {}, 'mexcluster:adjusted_boxplot_plot:notEnoughInputs'};
for k = 1:size(refusals, 1)
  try
    mexcluster.adjusted_boxplot_plot(refusals{k, 1}{:});
    error('case %d was not refused', k);
  catch err
    assert(strcmp(err.identifier, refusals{k, 2}), sprintf('case %d: %s %s', k, err.identifier, err.message));
  end
end
end
