function [opts, positional, given] = read_options(caller, args, npositional, option_table)
%READ_OPTIONS Positional inputs and name-value options of a layer function.
%   [OPTS, POSITIONAL, GIVEN] = mexcluster.internal.read_options(CALLER,
%   ARGS, NPOSITIONAL, OPTION_TABLE) reads the cell array ARGS as MATLAB functions
%   take their arguments: up to NPOSITIONAL positional inputs, then
%   name-value pairs. The positional inputs end at NPOSITIONAL arguments or
%   at the first text that names an option, whichever comes first. Names
%   are matched without regard to case and may be char rows or string
%   scalars; a later pair overrides an earlier one of the same name.
%   With NPOSITIONAL Inf, every argument that is neither an option name
%   nor its value is positional, wherever it stands.
%
%   OPTION_TABLE is an m-by-3 cell array, one row {NAME, DEFAULT, RULE} an option;
%   RULE is a cell array, its first element the kind of value:
%     {'any'}                 any value (the caller checks it).
%     {'choice', CHOICES}     a text among the cellstr CHOICES (any case),
%                             returned as written in CHOICES.
%     {'distance', NAMES}     a text among NAMES (as 'choice'), a function
%                             handle, or a cell {NAME, PARAMETER}.
%     {'text'}                a text (char row, '' or a string scalar),
%                             returned as a char row.
%     {'label'}               a text, or a cell array of texts (lines).
%     {'flag'}                true or false (logical, or the number 0 or 1).
%     {'whole', LOW, HIGH}    a whole number in LOW..HIGH ({'whole', LOW,
%                             HIGH, 'Inf'}: or Inf).
%     {'number', LOW, HIGH}   a finite real number in [LOW, HIGH].
%   Numbers may be of any numeric class (not logical), sparse included;
%   they are returned as full doubles, a flag as a logical. An empty
%   numeric value ([]) is a 'label' that leaves the default.
%
%   OPTS is a struct with one field per option (the NAME), holding the
%   given value or DEFAULT; POSITIONAL the positional inputs; GIVEN a
%   struct of logicals telling which options were given.
%
%   Refusals, the same for every layer function:
%     mexcluster:CALLER:badOption   an unknown option name, an argument
%                                   where an option name should stand, or
%                                   a name without its value.
%     mexcluster:CALLER:badNAME     a value the option does not take
%                                   (badDistance, badSeed, ...).

% SPDX-License-Identifier: BSD-3-Clause

names = option_table(:, 1)';
opts = struct();
given = struct();
for o = 1:numel(names)
  opts.(names{o}) = option_table{o, 2};
  given.(names{o}) = false;
end
positional = {};
i = 1;
while i <= numel(args)
  o = option_index(args{i}, names);
  if isempty(o)
    if numel(positional) >= npositional
      refuse_argument(caller, args{i}, names);
    end
    positional{end + 1} = args{i}; %#ok<AGROW>
    i = i + 1;
    continue;
  end
  if isfinite(npositional)
    % Once the pairs have begun, only pairs follow.
    npositional = numel(positional);
  end
  if i == numel(args)
    error(['mexcluster:' caller ':badOption'], '%s: the option ''%s'' needs a value.', caller, names{o});
  end
  opts.(names{o}) = checked_value(caller, names{o}, option_table{o, 3}, args{i + 1});
  given.(names{o}) = true;
  i = i + 2;
end
end

function o = option_index(value, names)
% The row of the option that VALUE names, or empty.
o = [];
[ok, text] = mexcluster.internal.text_value(value);
if ok
  o = find(strcmpi(text, names), 1);
end
end

function refuse_argument(caller, value, names)
if isempty(names)
  list = 'there are no options';
else
  list = ['the options are ' strjoin(strcat('''', names, ''''), ', ')];
end
if mexcluster.internal.text_value(value)
  error(['mexcluster:' caller ':badOption'], '%s: unknown option %s; %s.', caller, ...
        mexcluster.internal.describe(value), list);
end
error(['mexcluster:' caller ':badOption'], '%s: unexpected argument %s where an option name should stand; %s.', ...
      caller, mexcluster.internal.describe(value), list);
end

function value = checked_value(caller, name, rule, value)
% VALUE in the form the rule returns it, or the option's refusal.
[ok, value, expected] = mexcluster.internal.check_value(value, rule);
if ~ok
  error(['mexcluster:' caller ':bad' name], '%s: ''%s'' must be %s; got %s.', caller, name, expected, ...
        mexcluster.internal.describe(value));
end
end
