function method = standardize_method(caller, value)
%STANDARDIZE_METHOD The method a value of the option 'Standardize' names.
%   METHOD = mexcluster.internal.standardize_method(CALLER, VALUE) is
%   'zscore', 'range', 'robust' or 'none' for VALUE one of those texts (any
%   case, char or string), true or 1 ('zscore', as MATLAB's zscore), or
%   false or 0 ('none'). Anything else is refused with the identifier
%   mexcluster:CALLER:badStandardize.

% SPDX-License-Identifier: BSD-3-Clause

methods = {'zscore', 'range', 'robust', 'none'};
[isText, method] = mexcluster.internal.check_value(value, {'choice', methods});
if isText
  return;
end
[isFlag, flag] = mexcluster.internal.check_value(value, {'flag'});
if ~isFlag
  error(['mexcluster:' caller ':badStandardize'], ...
        '%s: ''Standardize'' must be true, false, ''zscore'', ''range'', ''robust'' or ''none''; got %s.', caller, ...
        mexcluster.internal.describe(value));
end
method = methods{4 - 3 * flag};
end
