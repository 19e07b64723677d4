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
%   n-by-n matrix with zero diagonal.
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
%   Example:
%     X = [0 0; 2 0; 0 1; 2 1];
%     cs = mexcluster.classical_scaling(X);
%     cs.explained            % [0.8; 0.2]
%
%   See also mdsprep, mexcluster.cluster_plot,
%   mexcluster.pairwise_dissimilarities.

% SPDX-License-Identifier: BSD-3-Clause

args = varargin;
if isempty(args)
  error('mexcluster:classical_scaling:notEnoughInputs', ...
        'classical_scaling needs data or ''Dissimilarities'' and the dissimilarities.');
end
from_dissimilarities = ischar(args{1}) && strcmpi(args{1}, 'Dissimilarities');
if from_dissimilarities
  if numel(args) < 2
    error('mexcluster:classical_scaling:notEnoughInputs', '''Dissimilarities'' must be followed by the dissimilarities.');
  end
  input = args{2};
  args = args(3:end);
else
  input = args{1};
  args = args(2:end);
end
m = 2;
if ~isempty(args) && isnumeric(args{1})
  m = args{1};
  args = args(2:end);
end
distance = 'euclidean';
constant = false;
if mod(numel(args), 2) ~= 0
  error('mexcluster:classical_scaling:badOption', 'Options come as name-value pairs.');
end
for a = 1:2:numel(args)
  if ischar(args{a}) && strcmpi(args{a}, 'Distance')
    distance = args{a + 1};
  elseif ischar(args{a}) && strcmpi(args{a}, 'AdditiveConstant')
    constant = args{a + 1};
  else
    error('mexcluster:classical_scaling:badOption', ...
          'Unknown option for classical_scaling; the options are Distance and AdditiveConstant.');
  end
end
if ~(islogical(constant) || isnumeric(constant)) || ~isscalar(constant)
  error('mexcluster:classical_scaling:badOption', '''AdditiveConstant'' must be true or false.');
end

D = square_dissimilarities(input, from_dissimilarities, distance);
n = size(D, 1);
if ~(isnumeric(m) && isscalar(m) && m >= 1 && m == fix(m))
  error('mexcluster:classical_scaling:badCount', ...
        'The number of coordinates must be a whole number of 1 or more; got %s.', mat2str(m));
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

function D = square_dissimilarities(input, from_dissimilarities, distance)
% The n-by-n dissimilarity matrix from data or from given dissimilarities.
if ~isnumeric(input) || ~isreal(input) || issparse(input) || ndims(input) > 2
  error('mexcluster:classical_scaling:badInput', ...
        'The input must be a real full numeric matrix; got a %s.', class(input));
end
input = double(input);
if ~from_dissimilarities
  if any(~isfinite(input(:)))
    error('mexcluster:classical_scaling:badInput', 'The data must be finite (no NaN or Inf).');
  end
  d = mexcluster.pairwise_dissimilarities(input, distance);
  D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
elseif size(input, 1) == 1 && size(input, 2) ~= 1
  D = mexcluster.convert_dissimilarities(input, 'pdist', 'square');
elseif size(input, 1) == size(input, 2)
  D = input;
  if ~isequal(D, D') || any(diag(D) ~= 0)
    error('mexcluster:classical_scaling:badInput', ...
          'A square dissimilarity matrix must be symmetric with a zero diagonal.');
  end
else
  error('mexcluster:classical_scaling:badInput', ...
        'Dissimilarities come as a pdist-order row or a square matrix; got a %d-by-%d matrix.', ...
        size(input, 1), size(input, 2));
end
if any(~isfinite(D(:))) || any(D(:) < 0)
  error('mexcluster:classical_scaling:badInput', 'The dissimilarities must be finite and not negative.');
end
end
