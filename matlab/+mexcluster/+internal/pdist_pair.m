function [i, j] = pdist_pair(position, n)
%PDIST_PAIR The objects of a place in pdist order.
%   [I, J] = mexcluster.internal.pdist_pair(POSITION, N) gives the pair
%   (I, J), I < J, at POSITION of the pdist order of N objects: (1,2),
%   (1,3), ..., (1,N), (2,3), ... (the place of (i, j) is
%   (i-1)*N - i*(i-1)/2 + (j-i)).

% SPDX-License-Identifier: BSD-3-Clause

i = 1;
while position > i * n - i * (i + 1) / 2
  i = i + 1;
end
j = position - ((i - 1) * n - i * (i - 1) / 2) + i;
end
