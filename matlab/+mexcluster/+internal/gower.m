function [d, packed] = gower(caller, X, types)
%GOWER The work of mexcluster.mixed_dissimilarities.
%   [D, PACKED] = mexcluster.internal.gower(CALLER, X, TYPES) is
%   mexcluster.mixed_dissimilarities(X, TYPES), with the errors carrying
%   the identifier mexcluster:CALLER:REASON; PACKED holds the same values
%   in the module order of medoidpart and hiertree (a leading 0, then
%   (2,1), (3,1), (3,2), ...).

% SPDX-License-Identifier: BSD-3-Clause

prep = mexcluster.internal.mixed_variables(caller, X, types);
codes = {prep.missing_code, prep.missing_flag, prep.variable_type};
n = size(prep.data, 1);
if nargout > 1
  [d, packed] = mexcluster.internal.module_pairs(caller, prep.data, codes, 1, 1:n);
else
  d = mexcluster.internal.module_pairs(caller, prep.data, codes, 1, 1:n);
end
end
