function [Y, dim, omit, options] = statistic_arguments(caller, x, args, defaults)
%STATISTIC_ARGUMENTS Samples, dimension and NaN rule of a robust statistic call.
%   [Y, DIM, OMIT, OPTIONS] = mexcluster.internal.statistic_arguments(CALLER,
%   X, ARGS, DEFAULTS) reads the call forms F(X), F(X, DIM), F(X, NANFLAG),
%   F(X, DIM, NANFLAG), followed by the name-value pairs whose names and
%   default values the struct DEFAULTS holds. DIM defaults to the first
%   dimension of X that is not 1 (so a row or a column is one sample);
%   NANFLAG is 'includenan' (the default: a sample with NaN gives NaN) or
%   'omitnan'. Y holds one sample per column: X itself for DIM 1, X.' for
%   DIM 2. Errors: mexcluster:CALLER:badData, :badDim, :badOption.

% SPDX-License-Identifier: BSD-3-Clause

if ~(isnumeric(x) || islogical(x)) || ~isreal(x) || ndims(x) ~= 2
  error(['mexcluster:' caller ':badData'], ...
        '%s: X must be a real numeric vector or matrix; got %s.', caller, mexcluster.internal.describe(x));
end
x = double(full(x));
if size(x, 1) == 1 && size(x, 2) ~= 1
  dim = 2;
else
  dim = 1;
end
omit = false;
options = defaults;
names = fieldnames(defaults);
k = 1;
if k <= numel(args) && isnumeric(args{k})
  dim = args{k};
  if ~isscalar(dim) || ~isreal(dim) || ~(dim == 1 || dim == 2)
    error(['mexcluster:' caller ':badDim'], '%s: DIM must be 1 (down the columns) or 2 (along the rows).', caller);
  end
  dim = double(dim);
  k = k + 1;
end
if k <= numel(args) && ischar(args{k}) && any(strcmpi(args{k}, {'omitnan', 'includenan'}))
  omit = strcmpi(args{k}, 'omitnan');
  k = k + 1;
end
while k <= numel(args)
  which = [];
  if ischar(args{k})
    which = find(strcmpi(args{k}, names));
  end
  if isempty(which) || k == numel(args)
    error(['mexcluster:' caller ':badOption'], ...
          '%s: unexpected argument %s; expected F(X, DIM, NANFLAG) with NANFLAG ''omitnan'' or ''includenan''%s.', ...
          caller, mexcluster.internal.describe(args{k}), name_list(names));
  end
  options.(names{which}) = args{k + 1};
  k = k + 2;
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
