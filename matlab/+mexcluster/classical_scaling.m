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
%     'Distance'          'euclidean' (default) or 'manhattan' (also
%                         'cityblock'), for data.
%     'AdditiveConstant'  true adds to every dissimilarity the smallest
%                         constant that makes them satisfy the triangle
%                         inequality (mdsprep's constant), default false;
%                         true, false, 1 or 0.
%   Option names and texts may be char or string, in any case; a row of
%   n*(n-1)/2 values in the place of X is dissimilarities, as for
%   mexcluster.medoid_clustering.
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
%   Errors (identifier mexcluster:classical_scaling:REASON, besides those
%   of mexcluster.input_dissimilarities): badCount (M not a whole number
%   of 1 or more), badAdditiveConstant, badOption, notFinite (squared
%   dissimilarities beyond the double range), outOfMemory.
%
%   Example
%     X = [0 0; 2 0; 0 1; 2 1];
%     cs = mexcluster.classical_scaling(X);
%     cs.explained            % [0.8; 0.2]
%
%   See also mdsprep, mexcluster.cluster_plot,
%   mexcluster.pairwise_dissimilarities.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'classical_scaling';
spec = {'AdditiveConstant', false, {'flag'}};
[d, n, rest, ~, ~, opts] = mexcluster.input_dissimilarities(fname, varargin, spec, 1);
m = 2;
if ~isempty(rest)
  [ok, m] = mexcluster.internal.check_value(rest{1}, {'whole', 1, Inf});
  if ~ok || islogical(rest{1})
    error(['mexcluster:' fname ':badCount'], '%s: the number of coordinates M must be a whole number of 1 or more; got %s.', ...
          fname, mexcluster.internal.describe(rest{1}));
  end
end
constant = opts.AdditiveConstant;
try
  coordinates = zeros(n, m);
  D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
catch
  error(['mexcluster:' fname ':outOfMemory'], ...
        '%s: the n-by-n matrix of %d objects and their M = %d coordinates do not fit in memory.', fname, n, m);
end
if isempty(D)
  D = zeros(n);
end
R = mexcluster.internal.run_module(fname, 'mdsprep', D, n, double(constant));
if ~all(isfinite(R(:)))
  error(['mexcluster:' fname ':notFinite'], ...
        '%s: the squared dissimilarities overflow the double range (Inf); rescale the data or the dissimilarities.', fname);
end
[V, L] = eig((R + R') / 2);
[lambda, rank] = sort(diag(L), 'descend');
V = V(:, rank);
positive = lambda(lambda > 0);
total = sum(positive);
explained = zeros(m, 1);
for j = 1:min(m, n)
  if lambda(j) > 0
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
