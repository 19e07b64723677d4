function end_plot(ax, held, opts)
%END_PLOT Restores the hold state of the axes and saves the plot on request.
%   end_plot(AX, HELD, OPTS) turns hold off again unless it was on before
%   the plot (HELD) and, when OPTS.File names a file, prints the figure
%   that holds AX to it at OPTS.Size inches ([width height], default [7 5]) and 150 dots
%   per inch. The format follows the extension: .png (the default when
%   there is none), .pdf, .svg or .eps.

% SPDX-License-Identifier: BSD-3-Clause

if ~held
  hold(ax, 'off');
end
if isempty(opts.File)
  return;
end
[~, ~, extension] = fileparts(opts.File);
formats = struct('png', '-dpng', 'pdf', '-dpdf', 'svg', '-dsvg', 'eps', '-depsc');
kind = lower(strrep(extension, '.', ''));
file = opts.File;
if isempty(kind)
  kind = 'png';
  file = [file '.png'];
end
if ~isfield(formats, kind)
  error('mexcluster:plot:badFileType', ...
        'Plots are saved as .png, .pdf, .svg or .eps files; got ''%s''.', opts.File);
end
size_inches = opts.Size;
if isempty(size_inches)
  size_inches = [7 5];
end
fig = ancestor(ax, 'figure');
before = {get(fig, 'PaperUnits'), get(fig, 'PaperSize'), get(fig, 'PaperPosition')};
set(fig, 'PaperUnits', 'inches');
set(fig, 'PaperSize', size_inches(:)', 'PaperPosition', [0 0 size_inches(:)']);
try
  print(fig, formats.(kind), '-r150', file);
catch err
  restore_paper(fig, before);
  rethrow(err);
end
restore_paper(fig, before);
end

function restore_paper(fig, before)
set(fig, 'PaperUnits', before{1});
set(fig, 'PaperSize', before{2}, 'PaperPosition', before{3});
end
