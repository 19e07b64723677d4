function text = coefficient_text(t)
%COEFFICIENT_TEXT The tree's coefficient for a title: '; agglomerative coefficient 0.812'.
%   TEXT = mexcluster.internal.coefficient_text(T) is '; NAME VALUE' for a
%   hierarchy T whose coefficient_name is a text and whose coefficient is a
%   real number, and '' otherwise, so that a title never fails on a result
%   whose fields were changed.

% SPDX-License-Identifier: BSD-3-Clause

text = '';
if ~isfield(t, 'coefficient') || ~isfield(t, 'coefficient_name')
  return;
end
[named, name] = mexcluster.internal.text_value(t.coefficient_name);
value = t.coefficient;
if named && numel(name) <= 60 && isnumeric(value) && isreal(value) && isscalar(value)
  text = sprintf('; %s %.3f', name, full(double(value)));
end
end
