function idx = packed_from_pdist_index(n)
%PACKED_FROM_PDIST_INDEX Where each pair of the packed order sits in pdist order.
%   IDX = mexcluster.internal.packed_from_pdist_index(N) is a column of
%   N*(N-1)/2 indices: the s-th pair of the packed order (2,1), (3,1),
%   (3,2), (4,1), ... is element IDX(s) of a row in pdist order (1,2),
%   (1,3), ..., (1,N), (2,3), ... So PACKED = D(IDX) and D(IDX) = PACKED
%   convert between the two. No N-by-N array is formed.

% SPDX-License-Identifier: BSD-3-Clause

% The pdist position of the pair (b, a), b < a, is
% (b-1)*n - b*(b-1)/2 + (a-b) = offset(b) + a.
b = (1:n)';
offset = (b - 1) * n - b .* (b - 1) / 2 - b;
idx = zeros(n * (n - 1) / 2, 1);
first = 0;
for a = 2:n
  idx(first + 1:first + a - 1) = offset(1:a - 1) + a;
  first = first + a - 1;
end
end
