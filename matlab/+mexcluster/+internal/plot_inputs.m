function [ax, positional, opts, given] = plot_inputs(fname, args, npositional, option_table)
%PLOT_INPUTS Axes, positional inputs and name-value options of a plot call.
%   [AX, POSITIONAL, OPTS] = plot_inputs(FNAME, ARGS, NPOSITIONAL, OPTION_TABLE)
%   reads the argument list ARGS of the plot function FNAME: an optional
%   leading axes handle, NPOSITIONAL positional inputs, then name-value
%   pairs, read by mexcluster.internal.read_options: those of OPTION_TABLE (rows
%   {NAME, DEFAULT, RULE}) and 'Parent' (axes to draw into), 'File' (where
%   to save the plot, a text) and 'Size' (its size in inches, [width
%   height]). AX is the axes given as the leading argument or by 'Parent',
%   or empty for the current ones; GIVEN tells which options were given.
%   Errors: mexcluster:FNAME:notEnoughInputs,
%   :badOption, :badParent, :badFile, :badSize and those of OPTION_TABLE's rules.

% SPDX-License-Identifier: BSD-3-Clause

ax = [];
if ~isempty(args) && is_axes(args{1})
  ax = args{1};
  args = args(2:end);
end
option_table = [option_table; {'Parent', [], {'any'}; 'File', '', {'text'}; 'Size', [], {'any'}}];
[opts, positional, given] = mexcluster.internal.read_options(fname, args, npositional, option_table);
if numel(positional) < npositional
  error(['mexcluster:' fname ':notEnoughInputs'], ...
        '%s: needs %d input(s) before the options; got %d.', fname, npositional, numel(positional));
end
if ~isempty(opts.Parent)
  if ~is_axes(opts.Parent)
    error(['mexcluster:' fname ':badParent'], '%s: ''Parent'' must be an axes handle; got %s.', fname, ...
          mexcluster.internal.describe(opts.Parent));
  end
  ax = opts.Parent;
end
s = opts.Size;
if ~isempty(s) && ~(isnumeric(s) && isreal(s) && numel(s) == 2 && all(isfinite(s)) && all(s > 0))
  error(['mexcluster:' fname ':badSize'], '%s: ''Size'' must be [width height] in inches, both positive; got %s.', ...
        fname, mexcluster.internal.describe(s));
end
if ~isempty(s)
  opts.Size = double(full(s));
else
  opts.Size = [];
end
end

function yes = is_axes(value)
yes = (isnumeric(value) || isa(value, 'matlab.graphics.axis.Axes')) && isscalar(value) && isreal(value) ...
      && ishghandle(value) && strcmp(get(value, 'Type'), 'axes');
end
