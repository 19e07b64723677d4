function test_palette()
% The palette: Okabe-Ito colours without yellow on white (without black on
% a dark background), one marker per colour, all colour-marker pairs
% different far beyond the seven colours; refusals.

% SPDX-License-Identifier: BSD-3-Clause

[c, m, names] = mexcluster.palette(7);
assert(isequal(round(255 * c), [230 159 0; 86 180 233; 0 158 115; 0 114 178; 213 94 0; 204 121 167; 0 0 0]));
assert(isequal(m, {'o', 's', '^', 'd', 'v', '>', '<'}) && strcmp(names{1}, 'orange'));
[dark, ~, dark_names] = mexcluster.palette(7, 'dark');
assert(isequal(round(255 * dark(7, :)), [240 228 66]) && strcmp(dark_names{7}, 'yellow'));
assert(isequal(dark(1:6, :), c(1:6, :)));

[c, m] = mexcluster.palette(84);
pairs = cell(84, 1);
for j = 1:84
  pairs{j} = sprintf('%.4f %.4f %.4f %s', c(j, :), m{j});
end
assert(numel(unique(pairs)) == 84);
assert(~any(ismember(round(255 * c), [240 228 66], 'rows')));
[c0, m0] = mexcluster.palette(0);
assert(isequal(size(c0), [0 3]) && isempty(m0));

for bad = {{-1}, {2.5}, {[1 2]}, {'3'}}
  try
    mexcluster.palette(bad{1}{:});
    error('not refused');
  catch err
    assert(strcmp(err.identifier, 'mexcluster:palette:badCount'), err.message);
  end
end
try
  mexcluster.palette(3, 'grey');
  error('not refused');
catch err
  assert(strcmp(err.identifier, 'mexcluster:palette:badBackground'), err.message);
end
end
