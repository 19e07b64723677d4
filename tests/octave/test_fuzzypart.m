function test_fuzzypart()
% Checks fuzzypart in the real host: results, classes and shapes, refusals,
% the pair order of its help text, and every output count.

% SPDX-License-Identifier: BSD-3-Clause

% Five objects, row-wise pairs: d(1,2) = 1, d(1,3) = 2, d(2,3) = 3,
% d(4,5) = 1, d(3,4) = 6, 10 otherwise.
d5 = [0; 1; 2; 10; 10; 3; 10; 10; 6; 10; 1];
[u, coef, crisp, record, sil] = fuzzypart(5, 2, d5);
assert(isa(u, 'double') && isequal(size(u), [5 2]));
assert(isa(coef, 'double') && isequal(size(coef), [1 2]));
assert(isa(crisp, 'int32') && isequal(size(crisp), [1 5]));
assert(isa(record, 'double') && isequal(size(record), [1 2]));
assert(isa(sil, 'double') && isequal(size(sil), [5 4]));
assert(isequal(crisp, int32([1 1 1 2 2])));
assert(isequal(sil(:, [1 2 4]), [1 2 1; 1 2 2; 1 2 3; 2 1 5; 2 1 4]));
assert(isequal(sil(:, 3), [1 - 1.5/10; 1 - 2/10; 11/16; 1 - 1/10; 1 - 1/(26/3)]));
assert(max(abs(sum(u, 2) - 1)) < 1e-12);
assert(coef(1) > 0.5 && coef(1) <= 1 && abs(coef(2) - (2*coef(1) - 1)) < 1e-15);
assert(record(1) >= 1 && record(1) == fix(record(1)));

% Two separated groups in the plane.
p = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
n = 6;
dv = 0;
for a = 1:n
  for b = a + 1:n
    dv(end + 1, 1) = sqrt(sum((p(a, :) - p(b, :)) .^ 2)); %#ok<AGROW>
  end
end
[u, ~, crisp, record] = fuzzypart(n, 2, dv);
assert(record(1) <= 10 && abs(record(2) - 2.21) < 0.005);
assert(abs(u(1, 1) - 0.98) < 0.005 && abs(u(4, 2) - 0.98) < 0.005);
assert(isequal(crisp, int32([1 1 1 2 2 2])));

% The recipe of the help text turns the larger-first order (as mixdiss
% gives it) into this one: same results as the vector built directly.
dl = [];
for a = 2:n
  for b = 1:a - 1
    dl(end + 1) = sqrt(sum((p(a, :) - p(b, :)) .^ 2)); %#ok<AGROW>
  end
end
M = zeros(n);
M(triu(true(n), 1)) = dl;
M = M.';
converted = [0; M(tril(true(n), -1))];
assert(isequal(converted, dv));

% k = 1: one sweep, every membership 1, a normalised coefficient that is
% not finite, no silhouettes.
[u, coef, crisp, record, sil] = fuzzypart(5, 1, d5);
assert(isequal(u, ones(5, 1)) && record(1) == 1 && ~isfinite(coef(2)));
assert(isequal(crisp, int32(ones(1, 5))) && isequal(sil, zeros(5, 4)));

% All dissimilarities 0: NaN memberships after one sweep, no crash.
[u, coef, crisp, record, sil] = fuzzypart(4, 2, zeros(7, 1));
assert(all(isnan(u(:))) && record(1) == 1 && isnan(record(2)) && isnan(coef(1)));
assert(isequal(crisp, int32([1 1 1 1])) && isequal(sil, zeros(4, 4)));

% More clusters than objects; a matrix is read column-major, the tail unread.
u = fuzzypart(3, 5, [0; 1; 4; 2]);
assert(isequal(size(u), [3 5]) && max(abs(sum(u, 2) - 1)) < 1e-12);
[u1, c1, k1, r1, s1] = fuzzypart(5, 2, reshape([d5; NaN], 4, 3));
[u2, c2, k2, r2, s2] = fuzzypart(5, 2, d5);
assert(isequal(u1, u2) && isequal(c1, c2) && isequal(k1, k2) && isequal(r1, r2) && isequal(s1, s2));

% Refusals.
refusals = {
  {{5, 2}, 1, 'Three input arguments required.'}
  {{5, 2, d5, 1}, 1, 'Three input arguments required.'}
  {{5, 2, d5}, 6, 'Too many output arguments.'}
  {{5, 2, d5.'}, 1, 'Dissimilarities must be a columnvector.'}
  {{5, 2, int32(d5)}, 1, 'Dissimilarities must be real double values.'}
  {{5, 2, single(d5)}, 1, 'Dissimilarities must be real double values.'}
  {{5, 2, complex(d5, 1)}, 1, 'Dissimilarities must be real double values.'}
  {{5, 2, sparse(d5)}, 1, 'Dissimilarities must be real double values.'}
  {{{5}, 2, d5}, 1, 'Object count and cluster count must be numbers.'}
  {{5, 'a', d5}, 1, 'Object count and cluster count must be numbers.'}
  {{5, 0, d5}, 1, 'At least one cluster required.'}
  {{5, -1, d5}, 1, 'At least one cluster required.'}
  {{1, 1, 0}, 1, 'At least two objects required.'}
  {{5, 2, d5(1:10)}, 1, 'Dissimilarities must hold at least 1 + n(n-1)/2 values.'}
};
for r = 1:numel(refusals)
  args = refusals{r}{1};
  nout = refusals{r}{2};
  want = refusals{r}{3};
  outs = cell(1, nout);
  refused = false;
  try
    [outs{:}] = fuzzypart(args{:});
  catch err
    refused = true;
    % Octave puts the module's name in front of the text.
    assert(strcmp(err.message, want) || strcmp(err.message, ['fuzzypart: ' want]), ...
           sprintf('case %d: got "%s"', r, err.message));
  end
  assert(refused, sprintf('case %d was not refused', r));
end

% Every output count gives the leading outputs of the full call.
[f1, f2, f3, f4, f5] = fuzzypart(5, 2, d5);
fuzzypart(5, 2, d5);
assert(isequal(ans, f1));
[a] = fuzzypart(5, 2, d5);
assert(isequal(a, f1));
[a, b] = fuzzypart(5, 2, d5);
assert(isequal({a, b}, {f1, f2}));
[a, b, c] = fuzzypart(5, 2, d5);
assert(isequal({a, b, c}, {f1, f2, f3}));
[a, b, c, e] = fuzzypart(5, 2, d5);
assert(isequal({a, b, c, e}, {f1, f2, f3, f4}));
[a, b, c, e, g] = fuzzypart(5, 2, d5);
assert(isequal({a, b, c, e, g}, {f1, f2, f3, f4, f5}));
end
