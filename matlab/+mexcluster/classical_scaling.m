function cs = classical_scaling(varargin)
%CLASSICAL_SCALING Coordinates of the objects by classical (metric) scaling.
%   CS = mexcluster.classical_scaling(X) places the n objects in the rows
%   of the data matrix X on the two leading classical-scaling coordinates
%   of their Euclidean dissimilarities: the doubly centred matrix of the
%   squared dissimilarities comes from the mdsprep module, its eigenvalues
%   and eigenvectors from the host's eig, and coordinate j is eigenvector
%   j scaled by the square root of eigenvalue j. For Euclidean
%   dissimilarities of data these are the principal components of X.
%
%   CS = mexcluster.classical_scaling('Dissimilarities', D) starts from
%   dissimilarities: a 1-by-n(n-1)/2 row in pdist order or a symmetric
%   n-by-n matrix with zero diagonal. The input is read, and refused when
%   unusable, by mexcluster.input_dissimilarities.
%
%   CS = mexcluster.classical_scaling(INPUT, M) gives M coordinates
%   (default 2).
%   CS = mexcluster.classical_scaling(INPUT, M, Name, Value, ...) with
%     'Distance'          'euclidean' (default) or 'manhattan', for data.
%     'AdditiveConstant'  true adds to every dissimilarity the smallest
%                         constant that makes them satisfy the triangle
%                         inequality (mdsprep's constant), default false.
%
%   CS is a struct:
%     coordinates  n-by-M, the objects on the M leading coordinates. A
%                  coordinate whose eigenvalue is not positive (or beyond
%                  the n eigenvalues) is all 0.
%                  The sign of each coordinate is fixed so that its entry
%                  of largest magnitude (the first of them on ties) is
%                  positive.
%     eigenvalues  n-by-1, every eigenvalue of the centred matrix, in
%                  decreasing order.
%     explained    M-by-1, the share of the point variability that each
%                  coordinate carries: its eigenvalue divided by the sum of
%                  the positive eigenvalues (0 for a coordinate whose
%                  eigenvalue is not positive). For Euclidean
%                  dissimilarities of data the positive eigenvalues add up
%                  to the sum of squared distances of the objects from
%                  their mean, so the share is that of the variance.
%     n            the number of objects.
%
%   Example
%     X = [0 0; 2 0; 0 1; 2 1];
%     cs = mexcluster.classical_scaling(X);
%     cs.explained            % [0.8; 0.2]
%
%   See also mdsprep, mexcluster.cluster_plot,
%   mexcluster.pairwise_dissimilarities.

% SPDX-License-Identifier: BSD-3-Clause

[d, n, rest] = mexcluster.input_dissimilarities('classical_scaling', varargin);
m = 2;
if ~isempty(rest) && isnumeric(rest{1})
  m = rest{1};
  rest = rest(2:end);
end
if ~(isscalar(m) && isreal(m) && m >= 1 && m == fix(m))
  error('mexcluster:classical_scaling:badCount', ...
        'The number of coordinates must be a whole number of 1 or more; got %s.', mat2str(m));
end
constant = false;
if mod(numel(rest), 2) ~= 0
  error('mexcluster:classical_scaling:badOption', 'Options of classical_scaling come as name-value pairs.');
end
for a = 1:2:numel(rest)
  if ischar(rest{a}) && strcmpi(rest{a}, 'AdditiveConstant')
    constant = rest{a + 1};
  else
    error('mexcluster:classical_scaling:badOption', ...
          'Unknown option for classical_scaling; the options are Distance and AdditiveConstant.');
  end
end
if ~(islogical(constant) || isnumeric(constant)) || ~isscalar(constant)
  error('mexcluster:classical_scaling:badOption', '''AdditiveConstant'' must be true or false.');
end

D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
if isempty(D)
  D = zeros(n);
end
R = mdsprep(D, n, double(logical(constant)));
[V, L] = eig((R + R') / 2);
[lambda, rank] = sort(diag(L), 'descend');
V = V(:, rank);
positive = lambda(lambda > 0);
total = sum(positive);
coordinates = zeros(n, m);
explained = zeros(m, 1);
for j = 1:m
  if j <= n && lambda(j) > 0
    v = V(:, j);
    [~, big] = max(abs(v));
    if v(big) < 0
      v = -v;
    end
    coordinates(:, j) = v * sqrt(lambda(j));
    explained(j) = lambda(j) / total;
  end
end
cs = struct('coordinates', coordinates, 'eigenvalues', lambda, 'explained', explained, 'n', n);
end
