function exact_vs_sampled_medoids(n)
%EXACT_VS_SAMPLED_MEDOIDS Exact medoids beyond the dissimilarity matrix against sampled medoids.
%   exact_vs_sampled_medoids(N) clusters N standard normal points in 10
%   dimensions (randn('state', 20); default N = 10^5) into 10 clusters
%   three ways and prints each mean dissimilarity to the nearest medoid and
%   each time: mexcluster.medoid_clustering (the exact BUILD and SWAP; past
%   the packed path's limits it computes from the data by itself),
%   mexcluster.sampled_medoid_clustering with its defaults, and with 20
%   samples of 1000. Run from the root of a checkout with the modules on
%   the path, e.g.
%     octave-cli --eval "addpath('matlab'); addpath('build/octave-modules'); addpath('bench'); exact_vs_sampled_medoids()"
%   MEXCLUSTER_THREADS sets the modules' threads (every core by default).

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 1
  n = 1e5;
end
randn('state', 20);
X = randn(n, 10);
tic;
exact = mexcluster.medoid_clustering(X, 10);
t = toc;
fprintf('exact (path %s): objective %.6f after BUILD, %.6f after SWAP, %.1f s\n', exact.path, ...
        exact.objective_build, exact.objective_swap, t);
tic;
defaults = mexcluster.sampled_medoid_clustering(X, 10);
t = toc;
fprintf('sampled, %d samples of %d: objective %.6f (%+.2f %%), %.2f s\n', numel(defaults.sample_objectives), ...
        defaults.sample_size, defaults.objective, 100 * (defaults.objective / exact.objective_swap - 1), t);
tic;
twenty = mexcluster.sampled_medoid_clustering(X, 10, 'Samples', 20, 'SampleSize', 1000);
t = toc;
fprintf('sampled, 20 samples of 1000: objective %.6f (%+.2f %%), %.2f s\n', twenty.objective, ...
        100 * (twenty.objective / exact.objective_swap - 1), t);
end
