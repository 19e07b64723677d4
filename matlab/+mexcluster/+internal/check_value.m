function [ok, value, expected] = check_value(value, rule)
%CHECK_VALUE Whether a value is of the kind a rule names, and the value in that kind's form.
%   [OK, VALUE, EXPECTED] = mexcluster.internal.check_value(VALUE, RULE)
%   tests VALUE against RULE, a cell array whose first element is the kind
%   (the kinds of mexcluster.internal.read_options: 'any', 'choice',
%   'distance', 'text', 'label', 'flag', 'whole', 'number'). With OK true, VALUE is
%   returned in the kind's form (a char row, a logical, a full double);
%   otherwise unchanged. EXPECTED says in words what the rule takes, for a
%   refusal.

% SPDX-License-Identifier: BSD-3-Clause

switch rule{1}
  case 'any'
    ok = true;
    expected = 'any value';
  case 'choice'
    choices = rule{2};
    expected = choice_list(choices);
    [ok, text] = mexcluster.internal.text_value(value);
    if ok
      which = find(strcmpi(text, choices), 1);
      ok = ~isempty(which);
      if ok
        value = choices{which};
      end
    end
  case 'distance'
    % A name among rule{2}, a function handle, or {name, parameter}.
    expected = ['a name of pdist (' choice_list(rule{2}([1 5 10])) ', ...: see mexcluster.pairwise_distances), ' ...
                'a function handle or {NAME, PARAMETER}'];
    ok = isa(value, 'function_handle');
    if ~ok && iscell(value) && numel(value) == 2
      [ok, name] = mexcluster.internal.check_value(value{1}, {'choice', rule{2}});
      if ok
        value = {name, value{2}};
      end
    elseif ~ok
      [ok, value] = mexcluster.internal.check_value(value, {'choice', rule{2}});
    end
  case 'text'
    expected = 'a text';
    [ok, text] = mexcluster.internal.text_value(value);
    if ok
      value = text;
    end
  case 'label'
    expected = 'a text or a cell array of texts';
    [ok, text] = mexcluster.internal.text_value(value);
    if ok
      value = text;
    elseif isnumeric(value) && isempty(value)
      % [] leaves the default in place.
      ok = true;
    elseif iscell(value)
      ok = all(cellfun(@(v) mexcluster.internal.text_value(v), value(:)));
      if ok
        value = cellfun(@text_of, value, 'UniformOutput', false);
      end
    end
  case 'flag'
    expected = 'true or false';
    ok = real_scalar(value) && (value == 0 || value == 1);
    if ok
      value = logical(full(value));
    end
  otherwise
    % 'whole' or 'number', with bounds.
    [ok, value, expected] = bounded_number(value, rule{:});
end
end

function [ok, value, expected] = bounded_number(value, kind, low, high, infinite)
% A whole or finite number in the bounds; with INFINITE ('Inf') also Inf.
if strcmp(kind, 'whole')
  expected = sprintf('a whole number in %s..%s', bound_text(low), bound_text(high));
else
  expected = sprintf('a finite number in [%s, %s]', bound_text(low), bound_text(high));
end
if nargin > 4
  expected = [expected ', or Inf'];
  if isnumeric(value) && real_scalar(value) && value == Inf
    ok = true;
    value = Inf;
    return;
  end
end
ok = isnumeric(value) && real_scalar(value) && isfinite(value) && value >= low && value <= high;
if ok && strcmp(kind, 'whole')
  ok = value == fix(value);
end
if ok
  value = double(full(value));
end
end

function ok = real_scalar(value)
ok = (isnumeric(value) || islogical(value)) && isreal(value) && isscalar(value);
end

function text = text_of(value)
[~, text] = mexcluster.internal.text_value(value);
end

function text = bound_text(b)
if b == 2^53 - 1
  text = '2^53-1';
elseif b == Inf
  text = 'Inf';
elseif b == -Inf
  text = '-Inf';
else
  text = sprintf('%.15g', b);
end
end

function text = choice_list(choices)
quoted = strcat('''', choices, '''');
if numel(quoted) == 1
  text = quoted{1};
else
  text = [strjoin(quoted(1:end - 1), ', ') ' or ' quoted{end}];
end
end
