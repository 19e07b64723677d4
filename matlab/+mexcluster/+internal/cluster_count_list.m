function ks = cluster_count_list(caller, ks, n)
%CLUSTER_COUNT_LIST A list of cluster counts, checked: increasing whole numbers in 1..N, as a row of doubles.
%   Refusal: mexcluster:CALLER:badK.

% SPDX-License-Identifier: BSD-3-Clause

if ~isnumeric(ks) || ~isreal(ks) || isempty(ks) || ~isvector(ks) || any(~isfinite(double(ks(:)))) ...
   || any(ks(:) ~= fix(ks(:))) || any(ks(:) < 1 | ks(:) > n) || any(diff(double(full(ks(:)))) <= 0)
  error(['mexcluster:' caller ':badK'], ...
        '%s: K must be an increasing list of whole numbers in 1..%d (the number of objects); got %s.', caller, n, ...
        mexcluster.internal.describe(ks));
end
ks = double(full(ks(:)))';
end
