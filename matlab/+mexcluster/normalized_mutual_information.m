function [nmi, mi] = normalized_mutual_information(varargin)
%NORMALIZED_MUTUAL_INFORMATION Mutual information of two partitions over a mean of their entropies.
%   NMI = mexcluster.normalized_mutual_information(A, B) compares the
%   labelings A and B of the same n objects (labels of any kind, as for
%   mexcluster.contingency_table): the mutual information of the two
%   partitions divided by the arithmetic mean of their entropies, between
%   0 (independent) and 1 (the same partition); scikit-learn's
%   normalized_mutual_info_score with its default average_method.
%   NMI = mexcluster.normalized_mutual_information(A, B, 'Normalization', M)
%   divides by another mean of the entropies H(A) and H(B):
%     'arithmetic'  (H(A) + H(B)) / 2 (default)
%     'geometric'   sqrt(H(A) * H(B))
%     'min'         min(H(A), H(B))
%     'max'         max(H(A), H(B))
%   (scikit-learn's average_method of the same names).
%   [NMI, MI] = mexcluster.normalized_mutual_information(...) also returns
%   the mutual information itself.
%
%   With n(i,j) the contingency table, a(i) and b(j) its row and column
%   sums, and natural logarithms (the ratio does not depend on the base):
%     MI   = sum over n(i,j) > 0 of n(i,j)/n * log(n * n(i,j) / (a(i) * b(j)))
%     H(A) = - sum_i a(i)/n * log(a(i)/n),  H(B) likewise
%     NMI  = MI / mean(H(A), H(B))
%   (Strehl, A. and Ghosh, J. (2002), Cluster ensembles, Journal of Machine
%   Learning Research 3, 583-617, for the geometric mean; Vinh, N. X.,
%   Epps, J. and Bailey, J. (2010), Information theoretic measures for
%   clusterings comparison, Journal of Machine Learning Research 11,
%   2837-2854, for the others.) A sum that rounding leaves below 0 is 0.
%   Two partitions of one cluster each (n = 1 included) give 1, their
%   entropies being 0; otherwise MI = 0 gives 0 (one cluster against any
%   other partition among them), as scikit-learn defines it.
%
%   Errors (identifier mexcluster:normalized_mutual_information:REASON):
%   badLabels, lengthMismatch, noObjects (as for
%   mexcluster.contingency_table), badNormalization, badOption.
%
%   Example
%     A = [1 1 1 2 2 2];
%     mexcluster.normalized_mutual_information(A, [7 7 7 3 3 3])   % 1
%     mexcluster.normalized_mutual_information(A, [1 1 2 2 3 3])   % 0.5158...
%     mexcluster.normalized_mutual_information(A, [1 1 2 2 3 3], 'Normalization', 'max')
%     % 0.4206... (MI over log(3))
%
%   See also mexcluster.contingency_table, mexcluster.adjusted_rand_index.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'normalized_mutual_information';
option_table = {'Normalization', 'arithmetic', {'choice', {'arithmetic', 'geometric', 'min', 'max'}}};
[opts, labelings] = mexcluster.internal.read_options(fname, varargin, 2, option_table);
counts = mexcluster.internal.two_labelings(fname, labelings);
n = sum(counts(:));
rows = sum(counts, 2);
columns = sum(counts, 1);
mi = 0;
for j = 1:size(counts, 2)
  for i = 1:size(counts, 1)
    if counts(i, j) > 0
      mi = mi + counts(i, j) / n * log(n * counts(i, j) / (rows(i) * columns(j)));
    end
  end
end
mi = max(mi, 0);
if numel(rows) == 1 && numel(columns) == 1
  nmi = 1;
  return;
end
if mi == 0
  nmi = 0;
  return;
end
nmi = mi / mean_entropy(entropy(rows / n), entropy(columns / n), opts.Normalization);
end

function h = entropy(p)
h = -sum(p .* log(p));
end

function m = mean_entropy(ha, hb, how)
switch how
  case 'arithmetic'
    m = (ha + hb) / 2;
  case 'geometric'
    m = sqrt(ha * hb);
  case 'min'
    m = min(ha, hb);
  otherwise
    m = max(ha, hb);
end
end
