function words = hierarchy_method_name(t)
%HIERARCHY_METHOD_NAME The method of a hierarchy result, in words.
%   WORDS = hierarchy_method_name(T) names T.method for a title ('average
%   linkage', 'Ward''s method', 'divisive analysis', ...), or gives '' when
%   the result names no method.

% SPDX-License-Identifier: BSD-3-Clause

words = '';
if ~isfield(t, 'method') || ~ischar(t.method)
  return;
end
switch lower(t.method)
  case {'average', 'single', 'complete'}
    words = [lower(t.method) ' linkage'];
  case 'weighted'
    words = 'weighted average linkage';
  case 'ward'
    words = 'Ward''s method';
  case 'divisive'
    words = 'divisive analysis';
  otherwise
    words = t.method;
end
end
