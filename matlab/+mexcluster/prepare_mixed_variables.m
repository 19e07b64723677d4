function prep = prepare_mixed_variables(X, types)
%PREPARE_MIXED_VARIABLES Scaled data and variable codes for Gower dissimilarities.
%   PREP = mexcluster.prepare_mixed_variables(X, TYPES) turns an n-by-p data
%   matrix with NaN for missing values, and a type for each variable, into
%   the inputs of a mixed-mode call of the mixdiss module, so that the
%   module computes the general dissimilarity coefficient of Gower (1971):
%   the mean, over the variables usable for a pair of objects, of
%   per-variable dissimilarities in [0, 1]:
%     numeric      |x_i - x_j| / R, R the range (max - min) of the
%                  variable's non-missing values; a variable of range 0
%                  contributes 0. The module forms |x_i/R - x_j/R| from the
%                  scaled column, which may differ from |x_i - x_j|/R in the
%                  last bit.
%     nominal      0 when the two values are equal, 1 otherwise.
%     symmetric    binary (0/1): as nominal, so 0-0 and 1-1 both agree.
%     asymmetric   binary (0/1): 0-1 counts 1, 1-1 counts 0 and a 0-0 pair
%                  is not counted at all (not usable for that pair).
%   A variable is usable for a pair when neither value is missing.
%
%   Inputs
%     X      real numeric (or logical) n-by-p matrix, objects in rows; NaN
%            marks a missing value. Other values must be finite; binary
%            variables must hold only 0, 1 and NaN.
%     TYPES  a cell array of p names, or one name for every variable:
%            'numeric', 'nominal', 'symmetric' (binary), 'asymmetric'
%            (binary). Case does not matter.
%
%   Output, a struct with the fields
%     data           n-by-p double: numeric columns divided by their range
%                    (unchanged when the range is 0 or undefined), each NaN
%                    replaced by its column's missing code.
%     missing_code   1-by-p: per column, a value the column does not hold:
%                    -1 for binary columns and columns without values,
%                    otherwise one less than the smallest value (-Inf when
%                    subtracting 1 changes nothing).
%     missing_flag   1-by-p: 1 for a column without missing values, -1 for a
%                    column with missing values (the module then compares
%                    each value with the code).
%     variable_type  1-by-p module codes: 3 numeric, 2 nominal and
%                    symmetric binary, 1 asymmetric binary. Numeric is 3,
%                    not 4, so that the module always runs its mixed mode.
%     range          1-by-p: R of each numeric column, NaN for the others
%                    (and for a numeric column without values).
%     types          1-by-p cellstr of the type names, in lower case.
%
%   Reference: J. C. Gower (1971), A general coefficient of similarity and
%   some of its properties, Biometrics 27(4), 857-871.
%
%   Errors (identifier mexcluster:prepare_mixed_variables:REASON)
%     badData   X is not a real numeric matrix.
%     notFinite X holds Inf.
%     badTypes  TYPES is not one name or a cell array of p names, or a name
%               is not one of the four.
%     notBinary a binary variable holds a value other than 0, 1 and NaN.
%
%   Example
%     X = [1 0 2.5; 0 NaN 3.0; 1 1 0.5];
%     prep = mexcluster.prepare_mixed_variables(X, {'asymmetric', 'nominal', 'numeric'});
%     d = mixdiss(3, 3, prep.data, prep.missing_code, prep.missing_flag, ...
%                 prep.variable_type, 1)
%     % (2,1), (3,1), (3,2) in the module's order
%
%   See also mexcluster.mixed_dissimilarities, mixdiss.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'prepare_mixed_variables';
if ~(isnumeric(X) || islogical(X)) || ~isreal(X) || ndims(X) ~= 2
  error(['mexcluster:' fname ':badData'], ...
        '%s: data must be a real numeric n-by-p matrix (objects in rows, NaN for missing); got a %s %s.', ...
        fname, mat2str(size(X)), class(X));
end
X = double(full(X));
if any(isinf(X(:)))
  error(['mexcluster:' fname ':notFinite'], '%s: data must not hold Inf (NaN marks a missing value).', fname);
end
p = size(X, 2);
names = {'numeric', 'nominal', 'symmetric', 'asymmetric'};
codes = [3 2 2 1];
if ischar(types)
  types = repmat({types}, 1, p);
end
if ~iscellstr(types) || numel(types) ~= p
  error(['mexcluster:' fname ':badTypes'], ...
        '%s: types must be one name or a cell array of %d names (one per column).', fname, p);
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
    error(['mexcluster:' fname ':badTypes'], ...
          '%s: variable %d has type ''%s''; expected ''numeric'', ''nominal'', ''symmetric'' or ''asymmetric''.', ...
          fname, v, types{v});
  end
  prep.variable_type(v) = codes(which);
  column = X(:, v);
  missing = isnan(column);
  held = column(~missing);
  if which >= 3 && any(held ~= 0 & held ~= 1)
    error(['mexcluster:' fname ':notBinary'], ...
          '%s: variable %d is binary (%s) but holds values other than 0, 1 and NaN.', fname, v, types{v});
  end
  if which == 1 && ~isempty(held)
    prep.range(v) = max(held) - min(held);
    if prep.range(v) > 0
      column = column / prep.range(v);
      held = column(~missing);
    end
  end
  if isempty(held) || which >= 3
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
