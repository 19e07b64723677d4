function Z = reference_data(X, box, seed, b)
%REFERENCE_DATA Reference set B of the gap statistic: uniform data over a box around X.
%   Z = mexcluster.internal.reference_data(X, BOX, SEED, B) draws n-by-p
%   values uniform over the range of every column of X (BOX 'uniform'), or
%   over the range of X's principal components, turned back into X's
%   coordinates (BOX 'PCA'). Element (i, j) takes number (B-1)*n*p +
%   (j-1)*n + i of the library's own stream from SEED
%   (mexcluster.internal.random_integers), u = t / 2^53 in [0, 1), and is
%   low(j) + u * (high(j) - low(j)): the same sets in MATLAB and Octave.
%   The principal axes are the right singular vectors of the centred data,
%   each signed so that its entry of largest magnitude (the first on ties)
%   is positive.

% SPDX-License-Identifier: BSD-3-Clause

[n, p] = size(X);
u = reshape(mexcluster.internal.random_integers(seed, (b - 1) * n * p + 1, n * p), n, p) / 2^53;
if strcmp(box, 'uniform')
  Z = uniform_in(X, u);
  return;
end
centre = sum(X, 1) / n;
Xc = bsxfun(@minus, X, centre);
[~, ~, V] = svd(Xc, 0);
for j = 1:size(V, 2)
  [~, at] = max(abs(V(:, j)));
  if V(at, j) < 0
    V(:, j) = -V(:, j);
  end
end
Z = bsxfun(@plus, uniform_in(Xc * V, u(:, 1:size(V, 2))) * V', centre);
end

function Z = uniform_in(Y, u)
low = min(Y, [], 1);
high = max(Y, [], 1);
Z = bsxfun(@plus, low, bsxfun(@times, u, high - low));
end
