function [Y, dim, omit, options] = statistic_arguments(caller, x, args, option_table)
%STATISTIC_ARGUMENTS Samples, dimension and NaN rule of a robust statistic call.
%   [Y, DIM, OMIT, OPTIONS] = mexcluster.internal.statistic_arguments(CALLER,
%   X, ARGS, OPTION_TABLE) reads the call forms F(X), F(X, DIM), F(X, NANFLAG),
%   F(X, DIM, NANFLAG), followed by the name-value pairs of OPTION_TABLE (rows
%   {NAME, DEFAULT, RULE} as for mexcluster.internal.read_options, which
%   reads them). DIM defaults to the first dimension of X that is not 1 (so
%   a row or a column is one sample); NANFLAG is 'includenan' (the default:
%   a sample with NaN gives NaN) or 'omitnan', char or string. Y holds one
%   sample per column: X itself for DIM 1, X.' for DIM 2. Errors:
%   mexcluster:CALLER:badData, :badDim, :badOption, :inexactConversion
%   (int64 or uint64 values beyond 2^53), and those of the options
%   (mexcluster:CALLER:badNAME).

% SPDX-License-Identifier: BSD-3-Clause

if ~(isnumeric(x) || islogical(x)) || ~isreal(x) || ndims(x) ~= 2
  error(['mexcluster:' caller ':badData'], ...
        '%s: X must be a real numeric vector or matrix; got %s.', caller, mexcluster.internal.describe(x));
end
x = mexcluster.internal.exact_double(caller, x);
if size(x, 1) == 1 && size(x, 2) ~= 1
  dim = 2;
else
  dim = 1;
end
[options, positional] = mexcluster.internal.read_options(caller, args, 2, option_table);
k = 1;
if k <= numel(positional) && ~mexcluster.internal.text_value(positional{k})
  [ok, dim] = mexcluster.internal.check_value(positional{k}, {'whole', 1, 2});
  if ~ok || ~isnumeric(positional{k})
    error(['mexcluster:' caller ':badDim'], '%s: DIM must be 1 (down the columns) or 2 (along the rows); got %s.', ...
          caller, mexcluster.internal.describe(positional{k}));
  end
  k = k + 1;
end
omit = false;
if k <= numel(positional)
  [ok, flag] = mexcluster.internal.check_value(positional{k}, {'choice', {'omitnan', 'includenan'}});
  if ~ok
    error(['mexcluster:' caller ':badOption'], ...
          '%s: unexpected argument %s; expected F(X, DIM, NANFLAG) with NANFLAG ''omitnan'' or ''includenan''%s.', ...
          caller, mexcluster.internal.describe(positional{k}), name_list(option_table(:, 1)));
  end
  omit = strcmp(flag, 'omitnan');
  k = k + 1;
end
if k <= numel(positional)
  error(['mexcluster:' caller ':badOption'], '%s: unexpected argument %s after NANFLAG%s.', caller, ...
        mexcluster.internal.describe(positional{k}), name_list(option_table(:, 1)));
end
if dim == 1
  Y = x;
else
  Y = x.';
end
end

function text = name_list(names)
if isempty(names)
  text = '';
else
  text = [', then the options ''' strjoin(names', ''', ''') ''''];
end
end
