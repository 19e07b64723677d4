function [d, packed] = gower(caller, X, types)
%GOWER The work of mexcluster.mixed_dissimilarities.
%   [D, PACKED] = mexcluster.internal.gower(CALLER, X, TYPES) is
%   mexcluster.mixed_dissimilarities(X, TYPES), with the errors carrying
%   the identifier mexcluster:CALLER:REASON; PACKED holds the same values
%   in the module order of medoidpart and hiertree (a leading 0, then
%   (2,1), (3,1), (3,2), ...).

% SPDX-License-Identifier: BSD-3-Clause

prep = mexcluster.internal.mixed_variables(caller, X, types);
[n, p] = size(prep.data);
pairs = mixdiss(n, p, prep.data, prep.missing_code, prep.missing_flag, prep.variable_type, 1);
d = zeros(1, n * (n - 1) / 2);
d(mexcluster.internal.packed_from_pdist_index(n)) = pairs;
bad = find(d < 0, 1);
if ~isempty(bad)
  % The pdist position of the pair (i, j), i < j, is (i-1)*n - i*(i-1)/2 + (j-i).
  i = 1;
  while bad > i * n - i * (i + 1) / 2
    i = i + 1;
  end
  j = bad - ((i - 1) * n - i * (i - 1) / 2) + i;
  error(['mexcluster:' caller ':noCommonVariable'], ...
        ['%s: objects %d and %d have no variable in common (every variable is missing for one of ' ...
         'them, or asymmetric binary and 0 for both); their dissimilarity is undefined.'], caller, i, j);
end
if nargout > 1
  packed = [0; pairs(:)];
end
end
