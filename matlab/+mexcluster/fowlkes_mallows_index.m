function fm = fowlkes_mallows_index(varargin)
%FOWLKES_MALLOWS_INDEX Geometric mean of the pair precision and recall of two partitions (Fowlkes and Mallows, 1983).
%   FM = mexcluster.fowlkes_mallows_index(A, B) compares the labelings A
%   and B of the same n objects (labels of any kind, as for
%   mexcluster.contingency_table), between 0 and 1 (the same partition).
%
%   Counting pairs of objects: T the pairs together in both partitions,
%   P the pairs together in A, Q those together in B. With n(i,j) the
%   contingency table, a(i) and b(j) its row and column sums and
%   C(m) = m*(m-1)/2:
%     T = sum over i, j of C(n(i,j)),  P = sum_i C(a(i)),  Q = sum_j C(b(j))
%     FM = sqrt(T/P) * sqrt(T/Q)
%   (Fowlkes, E. B. and Mallows, C. L. (1983), A method for comparing two
%   hierarchical clusterings, Journal of the American Statistical
%   Association 78, 553-569.)
%   FM is 0 when no pair is together in both (T = 0), including the
%   undefined 0/0 of two partitions that put every object alone (and of
%   n = 1), as scikit-learn's fowlkes_mallows_score defines it; two
%   partitions of one cluster give 1.
%
%   Errors (identifier mexcluster:fowlkes_mallows_index:REASON): badLabels,
%   lengthMismatch, noObjects, badOption, as for
%   mexcluster.contingency_table.
%
%   Example
%     mexcluster.fowlkes_mallows_index([1 1 2 2], [1 1 2 2])     % 1
%     mexcluster.fowlkes_mallows_index([1 1 1 2 2 2], [1 1 2 2 3 3])
%     % sqrt(2/6) * sqrt(2/3) = 0.4714...
%
%   See also mexcluster.adjusted_rand_index, mexcluster.contingency_table.

% SPDX-License-Identifier: BSD-3-Clause

counts = mexcluster.internal.two_labelings('fowlkes_mallows_index', varargin);
pairs = @(m) m .* (m - 1) / 2;
together = sum(pairs(counts(:)));
if together == 0
  fm = 0;
  return;
end
fm = sqrt(together / sum(pairs(sum(counts, 2)))) * sqrt(together / sum(pairs(sum(counts, 1))));
end
