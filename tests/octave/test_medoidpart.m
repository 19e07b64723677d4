function test_medoidpart()
% Checks medoidpart in the real host: the nine outputs with their classes
% and shapes, every output count, and the refusals.

% SPDX-License-Identifier: BSD-3-Clause

d = [0; 1; 1; 5; 2; 6; 6];
[a, b, c, md, e, f, g, h, iso] = medoidpart(4, 2, d);
assert(isequal(a, d') && isa(a, 'double'));
assert(isequal(b, [2/3 0]) && isa(b, 'double'));
assert(c == 3/8 && isa(c, 'double') && isequal(size(c), [1 1]));
assert(isequal(md, int32([1 4])));
assert(isequal(e, [0.5 0.5]));
assert(isequal(f, int32([1 1 1 2])));
assert(isequal(g, [3 1 2/3 5 2; 1 0 0 0 2]));
assert(isequal(h, [1 2 0.5 1; 1 2 0.5 2; 1 2 0.5 3; 2 1 0 4]));
assert(isequal(iso, int32([1 0])));

% Every output count, including none and one (only the slots the host
% gives may be written).
medoidpart(4, 2, d);
assert(isequal(ans, d'));
[a1] = medoidpart(4, 2, d);
assert(isequal(a1, d'));
for nout = 1:9
  out = cell(1, nout);
  [out{:}] = medoidpart(4, 2, d);
  full = {a, b, c, md, e, f, g, h, iso};
  for i = 1:nout
    assert(isequal(out{i}, full{i}) && strcmp(class(out{i}), class(full{i})));
  end
end

% SWAP and silhouette order on points on a line.
x = [0 1 2 10 11 12];
dl = zeros(1 + 15, 1);
for i = 2:6
  for j = 1:i - 1
    dl((i - 1) * (i - 2) / 2 + j + 1) = abs(x(i) - x(j));
  end
end
[~, ~, ~, md, e, ~, ~, h] = medoidpart(6, 2, dl);
assert(isequal(md, int32([2 5])));
assert(isequal(e, [5/6 4/6]));
assert(isequal(h(:, 4)', [2 1 3 5 6 4]));

% k = 1: no silhouettes, separation 0; a longer column keeps its length.
[a, ~, c, md, e, f, g, h, iso] = medoidpart(3, 1, [0; 3; 4; 3.5; 7]);
assert(isequal(a, [0 3 4 3.5 0]));
assert(c == 0 && all(h(:) == 0) && iso == 0);
assert(md == 2 && e(1) == e(2) && isequal(f, int32([1 1 1])));
assert(isequal(g, [3 3.5 6.5/3 4 0]));
% Counts of other classes are numbers.
[~, ~, ~, md] = medoidpart(int32(3), true, [0; 3; 4; 3.5]);
assert(md == 2);

% Refusals.
refused = {
  {{4, 2}, 'Three input arguments required.'}
  {{4, 2, [0 1 1 5 2 6 6]}, 'Dissimilarities must be a columnvector.'}
  {{'4', 2, d}, 'Object count and cluster count must be numbers.'}
  {{{4}, 2, d}, 'Object count and cluster count must be numbers.'}
  {{4, 2, int32(d)}, 'Dissimilarities must be real double values.'}
  {{4, 2, single(d)}, 'Dissimilarities must be real double values.'}
  {{4, 2, complex(d)}, 'Dissimilarities must be real double values.'}
  {{4, 2, sparse(d)}, 'Dissimilarities must be real double values.'}
  {{0, 1, d}, 'Number of objects must be at least 1.'}
  {{NaN, 1, d}, 'Number of objects must be at least 1.'}
  {{4, 0, d}, 'Number of clusters must be between 1 and the number of objects.'}
  {{4, 5, d}, 'Number of clusters must be between 1 and the number of objects.'}
  {{4, 2, d(1:6)}, 'Dissimilarity vector holds fewer than 1 + n(n-1)/2 values.'}
  {{4, 2, [d; 0; 0]}, ''}
  {{4, 2, reshape([d; 0; 0], 3, 3)}, 'Dissimilarity vector has fewer than 1 + n(n-1)/2 rows.'}
  {{4, 2, [0; 1; 1; 5; 2; 6; NaN]}, 'Dissimilarities must be finite.'}
  {{4, 2, [0; Inf; 1; 5; 2; 6; 6]}, 'Dissimilarities must be finite.'}
};
for t = 1:numel(refused)
  args = refused{t}{1};
  expected = refused{t}{2};
  message = '';
  try
    medoidpart(args{:});
  catch err
    message = strip_name(err.message);
  end
  assert(strcmp(message, expected), 'case %d: got "%s"', t, message);
end
message = '';
try
  [o1, o2, o3, o4, o5, o6, o7, o8, o9, o10] = medoidpart(4, 2, d);
catch err
  message = strip_name(err.message);
end
assert(strcmp(message, 'Too many output arguments.'), message);

% Inside the real host, a size that the module splits over threads gives
% the same outputs, bit for bit, with one thread and with eight; and a bad
% value far into the vector is still found.
n = 3000;
rand('seed', 11);
points = round(4 * rand(n, 2));
[b, a] = find(triu(true(n), 1)); % pairs by the larger object first
big = [0; sum(abs(points(a, :) - points(b, :)), 2)];
saved = getenv('MEXCLUSTER_THREADS');
setenv('MEXCLUSTER_THREADS', '1');
one = cell(1, 9);
[one{:}] = medoidpart(n, 6, big);
setenv('MEXCLUSTER_THREADS', '8');
eight = cell(1, 9);
[eight{:}] = medoidpart(n, 6, big);
big(end - 5) = NaN;
message = '';
try
  medoidpart(n, 6, big);
catch err
  message = strip_name(err.message);
end
setenv('MEXCLUSTER_THREADS', saved);
assert(isequal(one, eight), 'outputs differ between one thread and eight');
assert(strcmp(message, 'Dissimilarities must be finite.'), message);
end

function text = strip_name(text)
% Octave puts the module's name in front of a module's error text.
prefix = 'medoidpart: ';
if strncmp(text, prefix, numel(prefix))
  text = text(numel(prefix) + 1:end);
end
end
