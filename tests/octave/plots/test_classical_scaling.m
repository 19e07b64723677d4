function test_classical_scaling()
% Classical-scaling coordinates: the principal components of Euclidean
% data, shares of the point variability, the sign rule, the additive
% constant, dissimilarities that are not Euclidean, and refusals.

% SPDX-License-Identifier: BSD-3-Clause

% A rectangle: shares 0.8 and 0.2, the centred corners as coordinates
% (the signs are left to rounding here, as the magnitudes tie).
cs = mexcluster.classical_scaling('Dissimilarities', [0 2 1 sqrt(5); 2 0 sqrt(5) 1; 1 sqrt(5) 0 2; sqrt(5) 1 2 0]);
assert(max(abs(cs.explained - [0.8; 0.2])) < 1e-12);
assert(max(max(abs(abs(cs.coordinates) - [1 0.5; 1 0.5; 1 0.5; 1 0.5]))) < 1e-12);
assert(max(abs(cs.coordinates(:, 1) + cs.coordinates(:, 1)([2 1 4 3]))) < 1e-12);
assert(cs.n == 4 && max(abs(cs.eigenvalues - [4; 1])) < 1e-12 && abs(cs.variability - 5) < 1e-12);

% Data: the coordinates are the principal component scores (up to sign),
% all of them reproduce the distances, the shares are those of the
% variance; data and their dissimilarities in both forms agree.
rand('seed', 7);
X = rand(30, 4) * diag([4 2 1 0.5]);
cs = mexcluster.classical_scaling(X, 4);
centred = X - mean(X, 1);
[~, S, V] = svd(centred, 'econ');
scores = centred * V;
assert(max(max(abs(abs(cs.coordinates) - abs(scores)))) < 1e-9);
assert(max(abs(cs.explained - diag(S) .^ 2 / sum(diag(S) .^ 2))) < 1e-12);
d = mexcluster.pairwise_dissimilarities(X);
Y = cs.coordinates;
assert(max(abs(mexcluster.pairwise_dissimilarities(Y) - d)) < 1e-9);
for j = 1:4
  [~, big] = max(abs(Y(:, j)));
  assert(Y(big, j) > 0);
end
from_row = mexcluster.classical_scaling('Dissimilarities', d, 4);
from_square = mexcluster.classical_scaling('Dissimilarities', mexcluster.convert_dissimilarities(d, 'pdist', 'square'), 4);
assert(isequal(from_row, cs) && isequal(from_square, cs));
manhattan = mexcluster.classical_scaling(X, 'Distance', 'manhattan');
assert(isequal(manhattan.coordinates, ...
               getfield(mexcluster.classical_scaling('Dissimilarities', mexcluster.pairwise_dissimilarities(X, 'manhattan')), 'coordinates')));

% Not Euclidean (1 + 1 < 3): a negative eigenvalue, shares of the positive
% ones; the additive constant 1 makes the three points collinear at
% -2, 0, 2.
D = [0 1 3; 1 0 1; 3 1 0];
cs = mexcluster.classical_scaling('Dissimilarities', D, 3);
assert(cs.eigenvalues(3) < -0.1);
assert(abs(sum(cs.explained) - 1) < 1e-12 && cs.explained(3) == 0 && all(cs.coordinates(:, 3) == 0));
cs = mexcluster.classical_scaling('Dissimilarities', D, 2, 'AdditiveConstant', true);
assert(max(abs(cs.coordinates(:, 1) - [2; 0; -2])) < 1e-12 && max(abs(cs.coordinates(:, 2))) < 1e-6);
assert(abs(cs.explained(1) - 1) < 1e-12);

% Many objects: the leading eigenpairs alone, from the iteration, against
% the complete decomposition of the same centred matrix (within 1e-9 of
% the largest coordinate, the sign rule kept), the same bits on a second
% call; Euclidean data (the point variability is the trace) and Manhattan
% dissimilarities (negative eigenvalues: every eigenvalue counted); many
% coordinates take the complete decomposition, bit for bit.
rand('seed', 5);
X = rand(800, 4) * diag([4 2 1 0.5]);
for c = {{'euclidean', 3}, {'manhattan', 2}, {'euclidean', 81}}
  [distance, m] = c{1}{:};
  cs = mexcluster.classical_scaling(X, m, 'Distance', distance);
  assert(isequal(mexcluster.classical_scaling(X, m, 'Distance', distance), cs));
  [coordinates, lambda, variability, trace] = complete_scaling(mexcluster.pairwise_dissimilarities(X, distance), m);
  % Manhattan's negative eigenvalues put the trace well below the sum of
  % the positive ones.
  assert(strcmp(distance, 'euclidean') == (abs(variability / trace - 1) < 1e-10));
  if m <= 80
    assert(max(max(abs(cs.coordinates - coordinates))) < 1e-9 * max(abs(coordinates(:))), distance);
    assert(max(abs(cs.eigenvalues - lambda)) < 1e-9 * lambda(1) && abs(cs.variability / variability - 1) < 1e-10);
    assert(max(abs(cs.explained - lambda / variability)) < 1e-12);
  else
    assert(isequal(cs.coordinates, coordinates) && isequal(cs.eigenvalues, lambda) && cs.variability == variability);
  end
  for j = 1:m
    [~, big] = max(abs(cs.coordinates(:, j)));
    assert(cs.coordinates(big, j) > 0);
  end
end

% More coordinates than objects: the extra ones are 0; one object.
cs = mexcluster.classical_scaling('Dissimilarities', 3, 3);
assert(max(max(abs(abs(cs.coordinates) - [1.5 0 0; 1.5 0 0]))) < 1e-12 && isequal(cs.explained, [1; 0; 0]));
cs = mexcluster.classical_scaling([1 2]);
assert(isequal(cs.coordinates, [0 0]) && isequal(cs.explained, [0; 0]) && cs.n == 1);

% Refusals of the input come from the layer's input reader, with this
% function's name in the identifier.
refusals = {{'Dissimilarities', [0 1; 2 0]}, 'notSymmetric'; ...
            {'Dissimilarities', [0 -1; -1 0]}, 'negative'; ...
            {'Dissimilarities', ones(2, 3)}, 'badDissimilarities'; ...
            {[1 NaN; 2 3]}, 'notFinite'; ...
            {{1, 2}}, 'badData'; ...
            {'Dissimilarities', [1 2 3], 'Distance', 'manhattan'}, 'distanceWithDissimilarities'; ...
            {X, 0}, 'badCount'; ...
            {X, 2.5}, 'badCount'; ...
            {X, 2, 'Colour', 1}, 'badOption'; ...
            {X, 2, 'AdditiveConstant', 'yes'}, 'badAdditiveConstant'};
for r = 1:size(refusals, 1)
  try
    mexcluster.classical_scaling(refusals{r, 1}{:});
    error('case %d was not refused', r);
  catch err
    assert(strcmp(err.identifier, ['mexcluster:classical_scaling:' refusals{r, 2}]), sprintf('case %d: %s', r, err.message));
  end
end
end

function [coordinates, lambda, variability, trace] = complete_scaling(d, m)
% Classical scaling from every eigenpair of the centred matrix, as the
% method states it: coordinate j is eigenvector j, its entry of largest
% magnitude made positive, times the square root of eigenvalue j.
n = (1 + sqrt(1 + 8 * numel(d))) / 2;
R = mdsprep(mexcluster.convert_dissimilarities(d, 'pdist', 'square'), n, 0);
[V, L] = eig((R + R') / 2);
[all_values, rank] = sort(diag(L), 'descend');
V = V(:, rank);
variability = sum(all_values(all_values > 0));
trace = sum(diag(R));
lambda = all_values(1:m);
coordinates = zeros(n, m);
for j = 1:m
  if lambda(j) > 0
    v = V(:, j);
    [~, big] = max(abs(v));
    coordinates(:, j) = sign(v(big)) * v * sqrt(lambda(j));
  end
end
end
