function test_bad_input_table()
%TEST_BAD_INPUT_TABLE Every MATLAB call of docs/bad_input.md in this host.
%   Runs the MATLAB call of every row of the bad-input table and checks
%   the refusal's identifier and text (after the "MODULE: " Octave puts in
%   front) or every output the row lists: size, class and values, NaN equal
%   to NaN. The
%   embedded host checks the same rows through their mexrun calls, so both
%   hosts must give what the table states.

% SPDX-License-Identifier: BSD-3-Clause

here = fileparts(mfilename('fullpath'));
lines = strsplit(fileread(fullfile(here, '..', '..', 'docs', 'bad_input.md')), "\n");
run = 0;
failures = {};
for number = 1:numel(lines)
  line = lines{number};
  if isempty(line) || line(1) ~= '|'
    continue;
  end
  cells = strtrim(strsplit(line(2:end), '|'));
  if numel(cells) < 4 || strcmp(cells{1}, 'Bad input') || strncmp(cells{1}, '---', 3)
    continue;
  end
  call = cells{3};
  if numel(call) < 2 || call(1) ~= '`'
    continue;
  end
  call = call(2:end - 1);
  problem = check_row(call, cells{4});
  run = run + 1;
  if ~isempty(problem)
    failures{end + 1} = sprintf('docs/bad_input.md:%d: %s: %s', number, call, problem); %#ok<AGROW>
  end
end
fprintf('%d rows run in Octave, %d differ\n', run, numel(failures));
assert(run > 300, 'only %d rows found', run);
if ~isempty(failures)
  error('%s\n', failures{:});
end
end

function problem = check_row(call, expected)
% The empty text when the call gives what EXPECTED states.
problem = '';
nout = 0;
expression = call;
split = strfind(call, '] = ');
if call(1) == '[' && ~isempty(split)
  nout = numel(strfind(call(1:split(1)), 'out'));
  expression = call(split(1) + 4:end);
end
module = strtok(expression, '(');
out = cell(1, max(nout, 1));
try
  if nout == 0
    out{1} = eval_no_outputs(expression);
  else
    [out{:}] = eval(expression);
  end
catch err
  text = err.message;
  prefix = [module ': '];
  if strncmp(text, prefix, numel(prefix))
    text = text(numel(prefix) + 1:end);
  end
  [identifier, message] = expected_refusal(expected);
  if ~strcmp(text, message) || ~strcmp(err.identifier, identifier)
    problem = sprintf('refused with %s "%s"', err.identifier, err.message);
  end
  return;
end
if strncmp(expected, 'refused: ', 9)
  problem = 'not refused';
  return;
end
parts = strsplit(expected, '; ');
for i = 1:numel(parts)
  problem = check_output(out, strtrim(parts{i}));
  if ~isempty(problem)
    return;
  end
end
end

function [identifier, message] = expected_refusal(expected)
% The identifier and text of refused: MODULE:reason "text"; both empty
% when EXPECTED is not a refusal.
tokens = regexp(expected, '^refused: (\S+) "(.*)"$', 'tokens', 'once');
identifier = '';
message = '';
if ~isempty(tokens)
  identifier = tokens{1};
  message = tokens{2};
end
end

function value = eval_no_outputs(expression)
% A call with no output asked for: its first output lands in ans.
eval([expression ';']);
value = ans; %#ok<NOANS>
end

function problem = check_output(out, wanted)
% outK (RxC class) = v1 v2 ...
problem = '';
tokens = regexp(wanted, '^out(\d+) \((\d+)x(\d+) (\w+)\) = (.*)$', 'tokens', 'once');
if isempty(tokens)
  problem = sprintf('cannot read "%s"', wanted);
  return;
end
k = str2double(tokens{1});
if k > numel(out)
  problem = sprintf('output %d not asked for', k);
  return;
end
a = out{k};
if ~isequal(size(a), [str2double(tokens{2}) str2double(tokens{3})]) || ~strcmp(class(a), tokens{4})
  problem = sprintf('output %d is %dx%d %s, expected %s', k, rows(a), columns(a), class(a), wanted);
  return;
end
values = tokens{5};
if strcmp(values, '[]')
  want = [];
else
  want = str2double(strsplit(values, ' '));
end
got = double(a(:)');
if numel(got) ~= numel(want) || ~all(got == want | (isnan(got) & isnan(want)))
  problem = sprintf('output %d values %s, expected %s', k, mat2str(got, 17), values);
end
end
