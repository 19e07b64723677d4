function octave_timing(repeats, floorRows, floorCols, floorHandBack, module, nlhs, varargin)
%OCTAVE_TIMING Times one module call in the running host against its floor.
%   OCTAVE_TIMING(REPEATS, FROWS, FCOLS, FHANDBACK, MODULE, NLHS, ARG...)
%   reads the arguments (a number, or 'FILE:ROWS:COLS' for a matrix of raw
%   column-major doubles written by bench/peers.py), then runs REPEATS
%   alternating rounds of: the module call with NLHS outputs, the null
%   module creating, filling and handing back an FROWS x FCOLS result, and
%   the null module creating, filling and freeing one. Only the calls are
%   inside tic/toc; results are cleared after the clock stops. Prints the
%   fastest time of each as
%     module SECONDS floor_returned SECONDS floor_freed SECONDS
%   FHANDBACK (1 or 0) says which floor applies: whether the module's
%   large result is handed back to the caller.

% SPDX-License-Identifier: BSD-3-Clause

args = cell(1, numel(varargin));
for a = 1:numel(varargin)
  args{a} = readArgument(varargin{a});
end
f = str2func(module);
best = inf(1, 3);
outs = cell(1, max(nlhs, 1));
for r = 1:repeats
  t = tic;
  [outs{1:max(nlhs, 1)}] = f(args{:});
  best(1) = min(best(1), toc(t));
  clear outs;
  outs = cell(1, max(nlhs, 1));
  t = tic;
  x = null_output(floorRows, floorCols, 1);
  best(2) = min(best(2), toc(t));
  clear x;
  t = tic;
  x = null_output(floorRows, floorCols, 0);
  best(3) = min(best(3), toc(t));
  clear x;
end
fprintf('module %.6f floor_returned %.6f floor_freed %.6f\n', best(1), best(2), best(3));
if floorHandBack
  fprintf('floor %.6f\n', best(2));
else
  fprintf('floor %.6f\n', best(3));
end
end

function v = readArgument(text)
if isnumeric(text)
  v = text;
  return;
end
parts = strsplit(text, ':');
if numel(parts) == 1
  v = str2double(text);
  return;
end
rows = str2double(parts{end - 1});
cols = str2double(parts{end});
file = strjoin(parts(1:end - 2), ':');
fid = fopen(file, 'r');
v = fread(fid, rows * cols, 'double');
fclose(fid);
v = reshape(v, rows, cols);
end
