function [d, packed] = module_pairs(caller, data, codes, metric, objects)
%MODULE_PAIRS Dissimilarities of data in the module codes, from mixdiss, in pdist order.
%   [D, PACKED] = mexcluster.internal.module_pairs(CALLER, DATA, CODES,
%   METRIC) runs mixdiss on the n-by-p DATA with CODES = {missing codes,
%   missing flags, variable types} and METRIC, and returns its pairs as a
%   1-by-n*(n-1)/2 row D in pdist order, (1,2), (1,3), ..., (n-1,n), and
%   as PACKED, the column of the medoidpart and hiertree modules (a leading
%   0, then (2,1), (3,1), (3,2), ...).
%   mexcluster.internal.module_pairs(CALLER, DATA, CODES, METRIC, OBJECTS)
%   also refuses, with the identifier mexcluster:CALLER:noCommonVariable,
%   data in which some pair has no usable variable (mixdiss's -1), naming
%   the first such pair in pdist order by its numbers in OBJECTS (the
%   numbers of DATA's rows). Data without missing values need no such
%   check, so it is asked for only where they may have them. More than
%   65536 objects, whose pairs no array of the host holds, are refused
%   with mexcluster:CALLER:tooManyObjects, and an out-of-memory refusal
%   comes back as mexcluster:CALLER:outOfMemory.

% SPDX-License-Identifier: BSD-3-Clause

[n, p] = size(data);
if n > 65536
  error(['mexcluster:' caller ':tooManyObjects'], ...
        '%s: %d objects have %d pairs; the dissimilarities of all pairs fit in one array for at most 65536 objects.', ...
        caller, n, n * (n - 1) / 2);
end
pairs = mexcluster.internal.run_module(caller, 'mixdiss', n, p, data, codes{:}, metric);
d = zeros(1, n * (n - 1) / 2);
d(mexcluster.internal.packed_from_pdist_index(n)) = pairs;
if nargin > 4
  bad = find(d < 0, 1);
  if ~isempty(bad)
    [i, j] = mexcluster.internal.pdist_pair(bad, n);
    error(['mexcluster:' caller ':noCommonVariable'], ...
          ['%s: objects %d and %d have no variable in common (every variable is missing for one of ' ...
           'them, or asymmetric binary and 0 for both); their dissimilarity is undefined.'], caller, ...
          objects(i), objects(j));
  end
end
if nargout > 1
  packed = [0; pairs(:)];
end
end
