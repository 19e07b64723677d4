function test_singletree()
% Checks singletree in the real host: on tied, missing and mixed data its
% four outputs are hiertree's for single linkage of mixdiss's vector, under
% two thread counts; a NaN dissimilarity is refused by identifier and
% leaves no output behind.

% SPDX-License-Identifier: BSD-3-Clause

rand('seed', 27);
cases = {
  % n x p whole numbers in 0..2: ties everywhere; Euclidean and Manhattan
  {round(2 * rand(300, 3)), -9 * ones(1, 3), ones(1, 3), 4 * ones(1, 3), 1}
  {round(2 * rand(300, 3)), -9 * ones(1, 3), ones(1, 3), 4 * ones(1, 3), 2}
  % missing values marked by a code
  {[round(3 * rand(200, 1)), -9 * (rand(200, 1) < 0.3) + round(rand(200, 1))], [-9 -9], [1 0], [4 4], 1}
  % binary, nominal and numeric variables
  {[round(rand(150, 1)), round(2 * rand(150, 1)), round(4 * rand(150, 1)) / 2], [-9 -9 -9], [1 1 1], [1 2 4], 1}
};
saved = getenv('MEXCLUSTER_THREADS');
cleanup = onCleanup(@() setenv('MEXCLUSTER_THREADS', saved));
for c = 1:numel(cases)
  [x, code, flag, type, metric] = cases{c}{:};
  [n, p] = size(x);
  want = cell(1, 4);
  [want{:}] = hiertree(n, [0; mixdiss(n, p, x, code, flag, type, metric)'], 2, 1);
  for threads = {'1', '7'}
    setenv('MEXCLUSTER_THREADS', threads{1});
    got = cell(1, 4);
    [got{:}] = singletree(n, p, x, code, flag, type, metric);
    assert(isequal(got, want), sprintf('case %d, %s threads: not hiertree''s tree', c, threads{1}));
  end
end

try
  [o, b] = singletree(3, 2, [0 0; NaN 4; 3 0], [-9 -9], [1 1], [4 4], 1);
  error('test_singletree:noRefusal', 'a NaN dissimilarity was not refused');
catch err
  assert(strcmp(err.identifier, 'singletree:nanDissimilarity'), err.identifier);
  assert(~exist('o', 'var') && ~exist('b', 'var'));
end
end
