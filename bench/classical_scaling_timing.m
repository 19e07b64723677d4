function classical_scaling_timing(sizes, complete_up_to)
%CLASSICAL_SCALING_TIMING Time of the two leading classical-scaling coordinates.
%   CLASSICAL_SCALING_TIMING(SIZES, COMPLETE_UP_TO) times, in the running
%   host, mexcluster.classical_scaling(X, 2) on random data of 5 variables
%   for every n in SIZES (default [1000 3000 10000]), with Euclidean
%   distances (the point variability is the trace) and with Manhattan
%   distances (negative eigenvalues: every eigenvalue is computed, without
%   eigenvectors), and beside it the complete eigendecomposition of the
%   same centred matrix, for n up to COMPLETE_UP_TO (default 3000; it takes
%   half a minute at n = 3000 and grows as n^3). It prints one line a case:
%     DISTANCE  n  layer SECONDS  complete eig SECONDS  largest difference
%   where the difference is that of the coordinates from those of the
%   complete decomposition (sign rule applied), relative to the largest
%   coordinate, and names the BLAS the host runs on. The modules and
%   matlab/ must be on the path.

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 1
  sizes = [1000 3000 10000];
end
if nargin < 2
  complete_up_to = 3000;
end
fprintf('BLAS: %s; OPENBLAS_NUM_THREADS=%s\n', version('-blas'), getenv('OPENBLAS_NUM_THREADS'));
rand('seed', 1);
for n = sizes
  X = rand(n, 5) * diag([4 2 1 0.5 0.25]);
  for distance = {'euclidean', 'manhattan'}
    t = tic;
    cs = mexcluster.classical_scaling(X, 2, 'Distance', distance{1});
    layer = toc(t);
    complete = NaN;
    difference = NaN;
    if n <= complete_up_to
      d = mexcluster.pairwise_dissimilarities(X, distance{1});
      R = mdsprep(mexcluster.convert_dissimilarities(d, 'pdist', 'square'), n, 0);
      clear d;
      t = tic;
      [V, L] = eig((R + R') / 2);
      complete = toc(t);
      [lambda, rank] = sort(diag(L), 'descend');
      coordinates = zeros(n, 2);
      for j = 1:2
        v = V(:, rank(j));
        [~, big] = max(abs(v));
        coordinates(:, j) = sign(v(big)) * v * sqrt(lambda(j));
      end
      difference = max(abs(coordinates(:) - cs.coordinates(:))) / max(abs(coordinates(:)));
      clear R V L;
    end
    fprintf('%-10s n = %5d  layer %8.2f s  complete eig %8.2f s  largest difference %.1e\n', distance{1}, n, ...
            layer, complete, difference);
  end
end
end
