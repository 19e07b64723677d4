function test_clustersums()
% Checks clustersums in the real host: every sum is the sum, in ascending
% object order, of mixdiss's dissimilarities of the same data (numeric with
% ties, Manhattan, missing values, mixed variables; partitions with an empty
% cluster), whatever the thread count, and LARGEST is mixdiss's largest;
% with fewer outputs the leading ones. The refusals are rows of the
% bad-input table.

% SPDX-License-Identifier: BSD-3-Clause

rand('seed', 27);
ties = floor(4 * rand(300, 3));
missing = ties;
missing(rand(300, 3) < 0.2 & [false(300, 1), true(300, 2)]) = -9;
mixed = [ties(:, 1), double(rand(300, 1) < 0.5), floor(3 * rand(300, 1))];
cases = {
  {ties, [-9 -9 -9], [1 1 1], [4 4 4], 1}
  {ties, [-9 -9 -9], [1 1 1], [4 4 4], 2}
  {missing, [-9 -9 -9], [1 0 0], [4 4 4], 1}
  {mixed, [-9 -9 -9], [1 1 1], [4 1 2], 1}
};
saved = getenv('MEXCLUSTER_THREADS');
restore = onCleanup(@() setenv('MEXCLUSTER_THREADS', saved));
for c = 1:numel(cases)
  [x, codes, flags, types, metric] = cases{c}{:};
  [n, p] = size(x);
  d = mixdiss(n, p, x, codes, flags, types, metric);
  full = zeros(n);
  full(logical(triu(ones(n), 1))) = d;    % larger-first order: column by column above the diagonal
  full = full + full';
  k = 4;
  clustering = 1 + mod((1:n)', 3);        % cluster 4 stays empty
  want = zeros(k, n);
  for j = 1:n
    for i = 1:n
      want(clustering(i), j) = want(clustering(i), j) + full(j, i);
    end
  end
  for threads = {'1', '3'}
    setenv('MEXCLUSTER_THREADS', threads{1});
    [sums, largest] = clustersums(n, k, x, codes, flags, types, metric, clustering);
    assert(isequal(sums, want), sprintf('case %d, %s threads: not the sums of mixdiss''s pairs', c, threads{1}));
    assert(isequal(largest, max([0 d])), sprintf('case %d: largest', c));
    assert(isequal(clustersums(n, k, x, codes, flags, types, metric, clustering), sums));
  end
end
end
