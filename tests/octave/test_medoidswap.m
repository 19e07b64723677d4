function test_medoidswap()
% Checks medoidswap in the real host: BUILD's medoids as the start give
% medoidpart's outputs exactly, a poor start is improved by SWAP, the
% refusals of the start with their identifiers, and every output count.

% SPDX-License-Identifier: BSD-3-Clause

x = [0 1 2 10 11 12];
d = 0;
for a = 2:6
  d = [d; abs(x(a) - x(1:a-1))'];  %#ok<AGROW>
end
d4 = [0; 1; 1; 5; 2; 6; 6];
% BUILD picks 4 then 2 on the line, 1 and 4 on the four objects.
for c = {{6, 2, d, [4 2]}, {6, 2, d, [2; 4]}, {4, 2, d4, [1 4]}, {4, 4, d4, [4 3 2 1]}}
  args = c{1};
  want = cell(1, 9);
  got = cell(1, 9);
  [want{:}] = medoidpart(args{1:3});
  [got{:}] = medoidswap(args{:});
  assert(isequal(got, want), sprintf('n = %d, k = %d: not medoidpart''s outputs', args{1}, args{2}));
end

[~, ~, ~, medoids, objective, clustering] = medoidswap(6, 2, d, [1 2]);
assert(isequal(medoids, int32([2 5])) && isequal(clustering, int32([1 1 1 2 2 2])));
assert(isequal(objective, [31 4] / 6));

refusals = {
  {{6, 2, d}, 'wrongInputCount', 'Four input arguments required.'}
  {{6, 2, d, 'ab'}, 'startNotRealDouble', 'Starting medoids must be real double values.'}
  {{6, 2, d, int32([1 2])}, 'startNotRealDouble', 'Starting medoids must be real double values.'}
  {{6, 2, d, {1, 2}}, 'startNotRealDouble', 'Starting medoids must be real double values.'}
  {{6, 2, d, 1}, 'wrongStartCount', 'Starting medoids must hold one object number per cluster.'}
  {{6, 2, d, [1.5 2]}, 'startNotWhole', 'Starting medoids must be whole numbers.'}
  {{6, 2, d, [NaN 2]}, 'startNotWhole', 'Starting medoids must be whole numbers.'}
  {{6, 2, d, [7 2]}, 'startOutOfRange', 'Starting medoids must be object numbers between 1 and the number of objects.'}
  {{6, 2, d, [0 2]}, 'startOutOfRange', 'Starting medoids must be object numbers between 1 and the number of objects.'}
  {{6, 2, d, [2 2]}, 'repeatedStart', 'Starting medoids must be distinct.'}
  {{6, 2, d', [1 2]}, 'notColumn', 'Dissimilarities must be a columnvector.'}
};
for r = 1:numel(refusals)
  args = refusals{r}{1};
  refused = false;
  try
    c = medoidswap(args{:}); %#ok<NASGU>
  catch err
    refused = true;
    want = refusals{r}{3};
    assert(strcmp(err.message, want) || strcmp(err.message, ['medoidswap: ' want]), ...
           sprintf('case %d: got "%s"', r, err.message));
    assert(strcmp(err.identifier, ['medoidswap:' refusals{r}{2}]), ...
           sprintf('case %d: identifier "%s"', r, err.identifier));
  end
  assert(refused, sprintf('case %d was not refused', r));
end

full = cell(1, 9);
[full{:}] = medoidswap(6, 2, d, [1 2]);
for nout = 1:9
  outs = cell(1, nout);
  [outs{:}] = medoidswap(6, 2, d, [1 2]);
  assert(isequal(outs, full(1:nout)), sprintf('%d outputs', nout));
end
end
