function cs = classical_scaling(varargin)
%CLASSICAL_SCALING Coordinates of the objects by classical (metric) scaling.
%   CS = mexcluster.classical_scaling(X) places the n objects in the rows
%   of the data matrix X on the two leading classical-scaling coordinates
%   of their Euclidean dissimilarities: the doubly centred matrix of the
%   squared dissimilarities comes from the mdsprep module, its leading
%   eigenvalues and eigenvectors from the host, and coordinate j is
%   eigenvector j scaled by the square root of eigenvalue j. For Euclidean
%   dissimilarities of data these are the principal components of X.
%
%   Only the eigenpairs of the coordinates asked for are computed: for 500
%   objects or more and at most n/10 coordinates by the host's eigs
%   (Lanczos iteration from a fixed start vector, so that repeated calls
%   give the same bits), otherwise, or when that iteration does not
%   converge, by the complete eig. The two agree to rounding (far below
%   1e-9 of the largest coordinate when the eigenvalues are well apart;
%   coordinates of equal or nearly equal eigenvalues are any basis of
%   their plane, by either).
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
%                         'cityblock'), or any distance of
%                         mexcluster.pairwise_distances, for data.
%     'Standardize'       'zscore' (or true), 'range', 'robust' or 'none'
%                         (default): each column of the data standardised
%                         first, as mexcluster.input_dissimilarities has it.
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
%     eigenvalues  min(M, n)-by-1, the M leading eigenvalues of the
%                  centred matrix, in decreasing order.
%     explained    M-by-1, the share of the point variability that each
%                  coordinate carries: its eigenvalue divided by
%                  variability (0 for a coordinate whose eigenvalue is not
%                  positive).
%     variability  the point variability: the sum of the positive
%                  eigenvalues of the centred matrix. For Euclidean
%                  dissimilarities of data the positive eigenvalues add up
%                  to the sum of squared distances of the objects from
%                  their mean (the trace of the centred matrix), so the
%                  share is that of the variance. With eigs it is the
%                  trace when no eigenvalue is below zero by more than
%                  rounding (n times the most negative one at most 1e-10
%                  of the trace, which bounds the difference); otherwise
%                  every eigenvalue (without eigenvectors) gives it.
%     n            the number of objects.
%     standardization  what 'Standardize' did (method, centre, scale,
%                  zero_spread).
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
option_table = {'AdditiveConstant', false, {'flag'}};
[d, n, rest, ~, ~, opts, standardization] = mexcluster.input_dissimilarities(fname, varargin, option_table, 1);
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
[lambda, V, variability] = leading_eigenpairs((R + R') / 2, min(m, n));
explained = zeros(m, 1);
for j = 1:numel(lambda)
  if lambda(j) > 0
    v = V(:, j);
    [~, big] = max(abs(v));
    if v(big) < 0
      v = -v;
    end
    coordinates(:, j) = v * sqrt(lambda(j));
    explained(j) = lambda(j) / variability;
  end
end
cs = struct('coordinates', coordinates, 'eigenvalues', lambda, 'explained', explained, ...
            'variability', variability, 'n', n, 'standardization', standardization);
end

function [lambda, V, variability] = leading_eigenpairs(B, k)
% The k leading eigenvalues of the symmetric matrix B in decreasing order,
% their eigenvectors, and the sum of all its positive eigenvalues. Large
% matrices go to the iterative solver for the k pairs alone; small ones,
% many pairs, values that are not finite or an iteration that does not
% converge take the complete decomposition.
n = size(B, 1);
if n >= 500 && k <= n / 10 && all(isfinite(B(:)))
  [lambda, V, converged] = iterative_eigenpairs(B, k, 'la');
  if converged
    variability = positive_eigenvalue_sum(B);
    return;
  end
end
[V, L] = eig(B);
[lambda, rank] = sort(diag(L), 'descend');
V = V(:, rank(1:k));
variability = sum(lambda(lambda > 0));
lambda = lambda(1:k);
end

function [lambda, V, converged] = iterative_eigenpairs(B, k, side)
% The k eigenpairs of B at SIDE ('la' largest, 'sa' smallest) from the
% Lanczos iteration, started from a fixed vector so that repeated calls
% give the same bits: the golden-ratio sequence, spread evenly over
% [-0.5, 0.5) without a pattern that an eigenvector of data would be
% orthogonal to (the constant vector, which B maps to zero, would not do).
n = size(B, 1);
start = mod((1:n)' * ((sqrt(5) - 1) / 2), 1) - 0.5;
opts = struct('tol', eps, 'maxit', 300, 'p', min(n - 1, max(2 * k + 1, 20)), 'v0', start, 'disp', 0);
quiet = warning('off', 'Octave:eigs:UnconvergedEigenvalues');
[V, L, flag] = eigs(B, k, side, opts);
warning(quiet);
[lambda, rank] = sort(diag(L), 'descend');
V = V(:, rank);
converged = flag == 0 && numel(lambda) == k && all(isfinite(lambda)) && all(isfinite(V(:)));
end

function total = positive_eigenvalue_sum(B)
% The sum of the positive eigenvalues of B: the trace less the sum of the
% negative ones. When n times the most negative eigenvalue is at most
% 1e-10 of the trace (eigenvalues below zero by rounding alone, as for
% Euclidean dissimilarities of data), the trace is that sum to 1e-10
% relative; otherwise every eigenvalue is computed (no eigenvector).
n = size(B, 1);
trace = sum(diag(B));
[smallest, ~, converged] = iterative_eigenpairs(B, 1, 'sa');
if converged && trace > 0 && n * max(-smallest, 0) <= 1e-10 * trace
  total = trace;
else
  values = eig(B);
  total = sum(values(values > 0));
end
end
