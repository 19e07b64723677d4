function [ax, positional, opts] = plot_inputs(fname, args, npositional, defaults)
%PLOT_INPUTS Axes, positional inputs and name-value options of a plot call.
%   [AX, POSITIONAL, OPTS] = plot_inputs(FNAME, ARGS, NPOSITIONAL, DEFAULTS)
%   reads the argument list ARGS of the plot function FNAME: an optional
%   leading axes handle, NPOSITIONAL positional inputs, then name-value
%   pairs whose names are the fields of DEFAULTS (matched without regard to
%   case) or 'Parent' (axes to draw into), 'File' (where to save the plot)
%   and 'Size' (its size in inches, [width height]). AX is the axes given
%   as the leading argument or by 'Parent', or empty for the current ones.

% SPDX-License-Identifier: BSD-3-Clause

ax = [];
if ~isempty(args) && is_axes(args{1})
  ax = args{1};
  args = args(2:end);
end
if numel(args) < npositional
  error(['mexcluster:' fname ':notEnoughInputs'], ...
        '%s needs %d input(s) before the options; got %d.', fname, npositional, numel(args));
end
positional = args(1:npositional);
args = args(npositional + 1:end);

opts = defaults;
opts.Parent = [];
opts.File = '';
opts.Size = [];
names = fieldnames(opts);
if mod(numel(args), 2) ~= 0
  error(['mexcluster:' fname ':badOption'], ...
        'Options of %s come as name-value pairs; got an odd number of arguments after the inputs.', fname);
end
for a = 1:2:numel(args)
  name = args{a};
  match = [];
  if ischar(name)
    match = find(strcmpi(name, names), 1);
  end
  if isempty(match)
    if ischar(name)
      shown = ['''' name ''''];
    else
      shown = sprintf('a %s', class(name));
    end
    error(['mexcluster:' fname ':badOption'], ...
          'Unknown option %s for %s; the options are %s.', shown, fname, strjoin(names', ', '));
  end
  opts.(names{match}) = args{a + 1};
end

if ~isempty(opts.Parent)
  if ~is_axes(opts.Parent)
    error(['mexcluster:' fname ':badParent'], 'The ''Parent'' option of %s must be an axes handle.', fname);
  end
  ax = opts.Parent;
end
if ~ischar(opts.File)
  error(['mexcluster:' fname ':badFile'], 'The ''File'' option of %s must be a file name.', fname);
end
if ~isempty(opts.Size) && ~(isnumeric(opts.Size) && numel(opts.Size) == 2 && all(isfinite(opts.Size)) && all(opts.Size > 0))
  error(['mexcluster:' fname ':badSize'], ...
        'The ''Size'' option of %s must be [width height] in inches, both positive.', fname);
end
end

function yes = is_axes(value)
yes = (isnumeric(value) || isa(value, 'matlab.graphics.axis.Axes')) && isscalar(value) ...
      && ishghandle(value) && strcmp(get(value, 'Type'), 'axes');
end
