function ari = adjusted_rand_index(varargin)
%ADJUSTED_RAND_INDEX Agreement of two partitions, corrected for chance (Hubert and Arabie, 1985).
%   ARI = mexcluster.adjusted_rand_index(A, B) compares the labelings A and
%   B of the same n objects (labels of any kind, as for
%   mexcluster.contingency_table): 1 for the same partition, about 0 for
%   partitions as alike as chance makes them, negative for less alike.
%
%   With n(i,j) the contingency table, a(i) its row sums, b(j) its column
%   sums and C(m) = m*(m-1)/2 the number of pairs among m objects:
%     index    = sum over i, j of C(n(i,j))
%     expected = (sum_i C(a(i))) * (sum_j C(b(j))) / C(n)
%     maximum  = ((sum_i C(a(i))) + (sum_j C(b(j)))) / 2
%     ARI      = (index - expected) / (maximum - expected)
%   (Hubert, L. and Arabie, P. (1985), Comparing partitions, Journal of
%   Classification 2, 193-218.)
%   The denominator is 0 only when both partitions are one cluster, or
%   both put every object alone (n = 1 included): the partitions are then
%   the same and ARI is 1, as scikit-learn's adjusted_rand_score defines
%   it. One cluster against all objects alone gives 0.
%   The value agrees with scikit-learn's adjusted_rand_score to rounding.
%
%   Errors (identifier mexcluster:adjusted_rand_index:REASON): badLabels,
%   lengthMismatch, noObjects, badOption, as for
%   mexcluster.contingency_table.
%
%   Example
%     A = [1 1 1 2 2 2];
%     mexcluster.adjusted_rand_index(A, [5 5 5 9 9 9])   % 1
%     mexcluster.adjusted_rand_index(A, [1 1 2 2 3 3])   % 0.2424...
%
%   See also mexcluster.contingency_table, mexcluster.fowlkes_mallows_index,
%   mexcluster.normalized_mutual_information.

% SPDX-License-Identifier: BSD-3-Clause

counts = mexcluster.internal.two_labelings('adjusted_rand_index', varargin);
pairs = @(m) m .* (m - 1) / 2;
n = sum(counts(:));
index = sum(pairs(counts(:)));
rows = sum(pairs(sum(counts, 2)));
columns = sum(pairs(sum(counts, 1)));
if rows == columns && (rows == 0 || rows == pairs(n))
  ari = 1;
  return;
end
expected = rows * columns / pairs(n);
maximum = (rows + columns) / 2;
ari = (index - expected) / (maximum - expected);
end
