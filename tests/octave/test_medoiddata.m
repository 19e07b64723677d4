function test_medoiddata()
% Checks medoiddata in the real host: every output is medoidpart's for a 0
% and mixdiss's pairs of the same data (numeric with ties, Manhattan,
% missing values, mixed variables), the refusals with their identifiers,
% and that fewer outputs are the leading outputs of the full call.

% SPDX-License-Identifier: BSD-3-Clause

rand('seed', 27);
ties = floor(4 * rand(40, 3));
missing = ties;
missing(rand(40, 3) < 0.2 & [false(40, 1), true(40, 2)]) = -9;
mixed = [ties(:, 1), double(rand(40, 1) < 0.5), floor(3 * rand(40, 1))];
cases = {
  {ties, [-9 -9 -9], [1 1 1], [4 4 4], 1}
  {ties, [-9 -9 -9], [1 1 1], [4 4 4], 2}
  {missing, [-9 -9 -9], [1 0 0], [4 4 4], 1}
  {mixed, [-9 -9 -9], [1 1 1], [4 1 2], 1}
};
for c = 1:numel(cases)
  [x, codes, flags, types, metric] = cases{c}{:};
  [n, p] = size(x);
  d = [0; mixdiss(n, p, x, codes, flags, types, metric)'];
  for k = [1 2 3 7 n - 1 n]
    want = cell(1, 9);
    got = cell(1, 8);
    [want{:}] = medoidpart(n, k, d);
    [got{:}] = medoiddata(n, k, x, codes, flags, types, metric);
    assert(isequal(got, want(2:9)), sprintf('case %d, k = %d: not medoidpart''s outputs', c, k));
  end
end

x = [0 0; 1 0; 5 5; 6 5];
ok = {x, [-9 -9], [1 1], [4 4], 1};
refusals = {
  {{4, 2, ok{1:4}}, 'wrongInputCount', 'Seven input arguments required.'}
  {{'4', 2, ok{:}}, 'countsNotNumbers', 'Object count, cluster count and metric must be numbers.'}
  {{4, 2, single(x), ok{2:5}}, 'dataNotRealDouble', 'Data must be a real double matrix.'}
  {{4, 5, ok{:}}, 'badClusterCount', 'Number of clusters must be between 1 and the number of objects.'}
  {{3, 2, ok{:}}, 'objectCountMismatch', 'Object count must equal the number of rows of the data.'}
  {{2, 1, [1 -9; -9 2], [-9 -9], [0 0], [4 4], 1}, 'noUsableVariable', ...
   'Some pair of objects has no variable usable for both; its dissimilarity is undefined.'}
  {{2, 1, [1e308 0; -1e308 0], ok{2:5}}, 'notFinite', 'Dissimilarities computed from the data must be finite.'}
  {{2, 1, [NaN 0; 1 0], ok{2:5}}, 'notFinite', 'Dissimilarities computed from the data must be finite.'}
};
for r = 1:numel(refusals)
  [args, reason, text] = refusals{r}{:};
  refused = false;
  try
    medoiddata(args{:});
  catch err
    refused = true;
    assert(strcmp(err.identifier, ['medoiddata:' reason]), sprintf('case %d: identifier %s', r, err.identifier));
    assert(strcmp(err.message, text) || strcmp(err.message, ['medoiddata: ' text]), ...
           sprintf('case %d: got "%s"', r, err.message));
  end
  assert(refused, sprintf('case %d was not refused', r));
end

full = cell(1, 8);
[full{:}] = medoiddata(4, 2, ok{:});
assert(isequal(full{3}, int32([2 3])) && isequal(full{5}, int32([1 1 2 2])));
for nout = 1:8
  outs = cell(1, nout);
  [outs{:}] = medoiddata(4, 2, ok{:});
  assert(isequal(outs, full(1:nout)), sprintf('%d outputs', nout));
end
end
