function checked = run_example(lines, folder)
%RUN_EXAMPLE Run example lines as written and check the values their comments state.
%   CHECKED = RUN_EXAMPLE(LINES, FOLDER) evaluates the cellstr LINES one
%   statement at a time (continued lines joined) in FOLDER, in a workspace
%   of their own. A statement whose comment is a list of numbers, possibly
%   in brackets and after a label ending in a colon ("% [1 4]",
%   "% per column: 0.87 0.43"), must give those numbers to the precision
%   written: the assigned variable, or the value of an expression. Returns
%   the number of statements so checked.

% SPDX-License-Identifier: BSD-3-Clause

here = pwd;
cd(folder);
cleanup = onCleanup(@() cd(here));
checked = 0;
statement = '';
for k = 1:numel(lines)
  line = lines{k};
  if ~isempty(regexp(line, '\.\.\.\s*(%.*)?$', 'once'))
    statement = [statement regexprep(line, '\.\.\.\s*(%.*)?$', '') ' '];
    continue;
  end
  statement = [statement line];
  [code, stated] = split_comment(statement);
  statement = '';
  if isempty(strtrim(code))
    continue;
  end
  shown = evalc(code);
  if ~isempty(stated)
    name = regexp(code, '^\s*([A-Za-z]\w*)\s*=[^=]', 'tokens', 'once');
    if isempty(name)
      value = ans;
    else
      value = eval(name{1});
    end
    numbers = str2num(stated);
    decimals = regexp(stated, '\.(\d+)', 'tokens');
    places = max([0 cellfun(@(t) numel(t{1}), decimals)]);
    assert(numel(value) == numel(numbers) && all(abs(double(value(:))' - numbers) <= 0.5 * 10 ^ -places + 1e-12), ...
           sprintf('"%s" gives %s, the comment says %s', strtrim(code), mat2str(double(value(:))', 6), stated));
    checked = checked + 1;
  end
end
end

function [code, stated] = split_comment(line)
% The code before a comment (outside strings), and the numbers the comment
% states, or '' when it states something else.
code = line;
stated = '';
inString = false;
for k = 1:numel(line)
  ch = line(k);
  if ch == '''' && (inString || k == 1 || isempty(regexp(line(k - 1), '[A-Za-z0-9_)\]}''.]', 'once')))
    inString = ~inString;
  elseif ch == '%' && ~inString
    code = line(1:k - 1);
    comment = strtrim(line(k + 1:end));
    comment = regexprep(comment, '^[^:]*:\s*', '');
    if ~isempty(regexp(comment, '^\[?[-0-9. ]+\]?$', 'once')) && ~isempty(regexp(comment, '\d', 'once'))
      stated = regexprep(comment, '[\[\]]', '');
    end
    return;
  end
end
end
