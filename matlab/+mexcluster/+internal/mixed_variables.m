function prep = mixed_variables(caller, X, types)
%MIXED_VARIABLES The work of mexcluster.prepare_mixed_variables.
%   PREP = mexcluster.internal.mixed_variables(CALLER, X, TYPES) is
%   mexcluster.prepare_mixed_variables(X, TYPES) with the errors carrying
%   the identifier mexcluster:CALLER:REASON.

% SPDX-License-Identifier: BSD-3-Clause

if ~(isnumeric(X) || islogical(X)) || ~isreal(X) || ndims(X) ~= 2
  error(['mexcluster:' caller ':badData'], ...
        '%s: data must be a real numeric n-by-p matrix (objects in rows, NaN for missing); got %s.', ...
        caller, mexcluster.internal.describe(X));
end
X = mexcluster.internal.exact_double(caller, X);
if any(isinf(X(:)))
  error(['mexcluster:' caller ':notFinite'], '%s: data must not hold Inf (NaN marks a missing value).', caller);
end
p = size(X, 2);
names = {'numeric', 'nominal', 'symmetric', 'asymmetric', 'ordinal'};
codes = [3 2 2 1 3];
[oneName, name] = mexcluster.internal.text_value(types);
if oneName
  types = repmat({name}, 1, p);
elseif isstring(types)
  types = cellstr(types);
end
if iscell(types) && all(cellfun(@(v) mexcluster.internal.text_value(v), types(:)))
  types = cellfun(@text_of, types, 'UniformOutput', false);
end
if ~iscellstr(types) || numel(types) ~= p
  error(['mexcluster:' caller ':badTypes'], ...
        '%s: types must be one name or a cell array of %d names (one per column).', caller, p);
end
types = reshape(lower(types), 1, p);
prep.data = X;
prep.missing_code = zeros(1, p);
prep.missing_flag = ones(1, p);
prep.variable_type = zeros(1, p);
prep.range = NaN(1, p);
prep.types = types;
for v = 1:p
  which = find(strcmp(types{v}, names));
  if isempty(which)
    error(['mexcluster:' caller ':badTypes'], ...
          '%s: variable %d has type %s; expected ''numeric'', ''ordinal'', ''nominal'', ''symmetric'' or ''asymmetric''.', ...
          caller, v, mexcluster.internal.describe(types{v}));
  end
  prep.variable_type(v) = codes(which);
  column = X(:, v);
  missing = isnan(column);
  held = column(~missing);
  if (which == 3 || which == 4) && any(held ~= 0 & held ~= 1)
    error(['mexcluster:' caller ':notBinary'], ...
          '%s: variable %d is binary (%s) but holds values other than 0, 1 and NaN.', caller, v, types{v});
  end
  if which == 5
    column(~missing) = scaled_ranks(held);
  end
  if which == 1 || which == 5
    [column, prep.range(v)] = mexcluster.internal.divided_by_range(column);
    held = column(~missing);
  end
  if isempty(held) || which == 3 || which == 4
    % Binary columns get -1, which the module's binary rule never takes for
    % a 0 or a 1.
    code = -1;
  else
    code = min(held) - 1;
    if code == min(held)
      code = -Inf;
    end
  end
  column(missing) = code;
  prep.data(:, v) = column;
  prep.missing_code(v) = code;
  if any(missing)
    prep.missing_flag(v) = -1;
  end
end
end

function z = scaled_ranks(values)
% An ordinal variable as a numeric one: the ranks r of VALUES (ties given
% the mean of their places), then (r - 1)/(max r - 1); 0 for one value.
m = numel(values);
[sorted, order] = sort(values);
r = zeros(m, 1);
first = 1;
while first <= m
  last = first;
  while last < m && sorted(last + 1) == sorted(first)
    last = last + 1;
  end
  r(order(first:last)) = (first + last) / 2;
  first = last + 1;
end
z = zeros(m, 1);
if max(r) > 1
  z = (r - 1) / (max(r) - 1);
end
end

function text = text_of(value)
[~, text] = mexcluster.internal.text_value(value);
end
