function [colours, markers, names] = palette(k, background)
%PALETTE Colour-blind-safe colours, each paired with its own marker.
%   [COLOURS, MARKERS, NAMES] = mexcluster.palette(K) gives K colours of
%   the Okabe-Ito palette, one per row of the K-by-3 matrix COLOURS (RGB in
%   [0, 1]), the 1-by-K cell array MARKERS of plot marker symbols and the
%   1-by-K cell array NAMES of the colours' names. Colour j and marker j
%   belong together, so that groups stay apart in grey-scale print and for
%   readers who do not tell the colours apart.
%
%   [...] = mexcluster.palette(K, BACKGROUND) chooses the colours for a
%   'white' background (default) or a 'dark' one. On white the yellow of
%   the palette is left out, as it is too faint there; on a dark background
%   the black is left out and the yellow takes its place.
%
%   On white the order is orange, sky blue, bluish green, blue, vermillion,
%   reddish purple, black. When K exceeds the seven colours, the colours
%   repeat while the markers go on (circle, square, triangle up, diamond,
%   triangle down, triangle right, triangle left, pentagram, hexagram,
%   cross, plus, asterisk), so the first 84 pairs are all different.
%
%   K is a whole number in 0..2^31-1 (of any numeric class); BACKGROUND a
%   char or string, in any case. Errors (identifier
%   mexcluster:palette:REASON): badCount, badBackground, outOfMemory.
%
%   Example
%     [c, m] = mexcluster.palette(3);
%     plot(1:3, 1:3, m{2}, 'Color', c(2, :), 'MarkerFaceColor', c(2, :));
%
%   See also mexcluster.cluster_plot, mexcluster.silhouette_plot,
%   mexcluster.tree_plot.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'palette';
if nargin < 1
  k = [];
end
[ok, k] = mexcluster.internal.check_value(k, {'whole', 0, 2^31 - 1});
if ~ok
  error(['mexcluster:' fname ':badCount'], '%s: the number of colours K must be a whole number in 0..2^31-1; got %s.', ...
        fname, mexcluster.internal.describe(k));
end
if nargin < 2 || (isnumeric(background) && isempty(background))
  background = 'white';
end
[ok, background] = mexcluster.internal.check_value(background, {'choice', {'white', 'dark'}});
if ~ok
  error(['mexcluster:' fname ':badBackground'], '%s: the background must be ''white'' or ''dark''; got %s.', fname, ...
        mexcluster.internal.describe(background));
end

hex = {'E69F00', '56B4E9', '009E73', '0072B2', 'D55E00', 'CC79A7', '000000'};
all_names = {'orange', 'sky blue', 'bluish green', 'blue', 'vermillion', 'reddish purple', 'black'};
if strcmp(background, 'dark')
  hex{end} = 'F0E442';
  all_names{end} = 'yellow';
end
symbols = {'o', 's', '^', 'd', 'v', '>', '<', 'p', 'h', 'x', '+', '*'};

table = zeros(numel(hex), 3);
for c = 1:numel(hex)
  table(c, :) = [hex2dec(hex{c}(1:2)), hex2dec(hex{c}(3:4)), hex2dec(hex{c}(5:6))] / 255;
end
try
  which = mod((1:k) - 1, numel(hex)) + 1;
  colours = table(which, :);
  markers = symbols(mod((1:k) - 1, numel(symbols)) + 1);
  names = all_names(which);
catch
  error(['mexcluster:' fname ':outOfMemory'], '%s: %d colours with their markers and names do not fit in memory.', ...
        fname, k);
end
end

