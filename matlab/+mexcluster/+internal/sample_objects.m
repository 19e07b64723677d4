function sample = sample_objects(seed, n, s, b)
%SAMPLE_OBJECTS Sample B of S objects out of N, without replacement, from the library's own stream.
%   SAMPLE = mexcluster.internal.sample_objects(SEED, N, S, B) returns the
%   object numbers of sample B (B = 1, 2, ...) as a 1-by-S row in
%   ascending order. The rule: a partial Fisher-Yates shuffle of 1..N
%   driven by the numbers t(1..S) = (B-1)*S+1 .. B*S of
%   mexcluster.internal.random_integers(SEED, ...): for i = 1..S, swap
%   element i with element i + mod(t(i), N - i + 1); the first S elements,
%   sorted, are the sample.

% SPDX-License-Identifier: BSD-3-Clause

t = mexcluster.internal.random_integers(seed, (b - 1) * s + 1, s);
perm = 1:n;
for i = 1:s
  j = i + mod(t(i), n - i + 1);
  held = perm(i);
  perm(i) = perm(j);
  perm(j) = held;
end
sample = sort(perm(1:s));
end
