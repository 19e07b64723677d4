function test_dissimilarity_forms()
% The dissimilarity functions: distances of data in pdist order, the
% converters between the four forms, Gower dissimilarities of mixed data
% with missing values, and every refusal.

% SPDX-License-Identifier: BSD-3-Clause

rand('seed', 14);
% Data rich in ties (small integers) and a few fractions.
for n = [1 2 3 5 9]
  X = [floor(3 * rand(n, 2)), rand(n, 1)];
  for metric = {'euclidean', 'manhattan'}
    d = mexcluster.pairwise_dissimilarities(X, metric{1});
    assert(isequal(size(d), [1 n * (n - 1) / 2]));
    assert(isequal(d, pdist_literal(X, metric{1})), 'pdist order, bit for bit');
  end
  assert(isequal(mexcluster.pairwise_dissimilarities(X), pdist_literal(X, 'euclidean')));
end
% The peer's pdist and squareform agree (to rounding; they are not ours).
warning('off', 'Octave:shadowed-function');
pkg load statistics
X = rand(8, 3);
assert(max(abs(mexcluster.pairwise_dissimilarities(X) - pdist(X))) < 1e-12);
assert(max(abs(mexcluster.pairwise_dissimilarities(X, 'manhattan') - pdist(X, 'cityblock'))) < 1e-12);
d = pdist(X);
assert(isequal(mexcluster.convert_dissimilarities(d, 'pdist', 'square'), squareform(d)));

% Converters: the module orders by their slot formulas, and round trips.
for n = [1 2 3 4 7]
  L = n * (n - 1) / 2;
  d = floor(4 * rand(1, L)) + rand(1, L) .* (rand(1, L) > 0.5);
  D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
  P = mexcluster.convert_dissimilarities(d, 'pdist', 'packed');
  R = mexcluster.convert_dissimilarities(d, 'pdist', 'rowwise');
  assert(isequal(size(D), [n n]) && isequal(D, D.') && all(diag(D) == 0));
  assert(isequal(size(P), [L + 1 1]) && P(1) == 0 && isequal(size(R), [L + 1 1]) && R(1) == 0);
  for i = 1:n
    for j = 1:n
      if i ~= j
        a = max(i, j);
        b = min(i, j);
        assert(D(i, j) == d((b - 1) * n - b * (b - 1) / 2 + (a - b)));
        assert(P((a - 1) * (a - 2) / 2 + b + 1) == D(i, j));
        assert(R(1 + (b - 1) * n - b * (b + 1) / 2 + a) == D(i, j));
      end
    end
  end
  forms = {'pdist', 'square', 'packed', 'rowwise'};
  values = {d, D, P, R};
  for f = 1:4
    for t = 1:4
      assert(isequal(mexcluster.convert_dissimilarities(values{f}, forms{f}, forms{t}), values{t}), ...
             sprintf('%s to %s, n = %d', forms{f}, forms{t}, n));
    end
  end
end
% A column in pdist order is read as well; NaN is carried along.
P = mexcluster.convert_dissimilarities([1; NaN; 3], 'pdist', 'packed');
assert(isequal(size(P), [4 1]) && isequal(P([1 2 4]), [0; 1; 3]) && isnan(P(3)));

% Gower: a hand example whose scaled differences are exact (range 2).
X = [1 0 0; 0 NaN 1; 1 1 2; 1 1 NaN];
d = mexcluster.mixed_dissimilarities(X, {'asymmetric', 'nominal', 'numeric'});
assert(isequal(d, [(1 + 0.5) / 2, (0 + 1 + 1) / 3, 1 / 2, (1 + 0.5) / 2, 1, 0]));
% Symmetric binary counts 0-0 as agreement, asymmetric does not count it.
assert(isequal(mexcluster.mixed_dissimilarities([0 1; 0 0], {'symmetric', 'numeric'}), 0.5));
assert(isequal(mexcluster.mixed_dissimilarities([0 1; 0 0], {'asymmetric', 'numeric'}), 1));
% A numeric variable of range 0 contributes 0; one name stands for all.
assert(isequal(mexcluster.mixed_dissimilarities([5 0; 5 4], 'numeric'), 0.5));
% Literal twin on random mixed data with ties and missing values.
n = 12;
X = [floor(3 * rand(n, 1)), rand(n, 1) > 0.5, rand(n, 1) > 0.6, floor(5 * rand(n, 1)) / 2, rand(n, 1)];
X(rand(n, 5) < 0.15) = NaN;
X(1, :) = [1 1 1 0 0.5];
X(2, :) = [2 0 1 1 0.25];
types = {'nominal', 'symmetric', 'asymmetric', 'numeric', 'numeric'};
% Every pair of this draw shares a usable variable (the refusal of a pair
% without one is tested below), so the module's values must be the twin's.
expected = gower_literal(X, types);
assert(~any(isnan(expected)), 'the fixture must give every pair a usable variable');
assert(isequal(mexcluster.mixed_dissimilarities(X, types), expected));
prep = mexcluster.prepare_mixed_variables(X, types);
assert(isequal(prep.variable_type, [2 2 1 3 3]) && isequal(prep.types, types));
for v = 1:5
  column = X(:, v);
  assert(~any(column == prep.missing_code(v)) && ~any(prep.data(:, v) == prep.missing_code(v) & ~isnan(column)));
  assert(all(prep.data(isnan(column), v) == prep.missing_code(v)));
  assert(prep.missing_flag(v) == 1 - 2 * any(isnan(column)));
end
assert(isnan(prep.range(1)) && prep.range(5) == max(X(:, 5)) - min(X(:, 5)));
% A binary column holding only 1s keeps its missing value away from 0.
prep = mexcluster.prepare_mixed_variables([1; NaN; 1], 'asymmetric');
assert(prep.missing_code == -1 && prep.data(2) == -1);

% Refusals.
id = 'mexcluster:pairwise_dissimilarities:';
expect_error([id 'notFinite'], @() mexcluster.pairwise_dissimilarities([1 2; NaN 3]));
expect_error([id 'badData'], @() mexcluster.pairwise_dissimilarities({1}));
expect_error([id 'badData'], @() mexcluster.pairwise_dissimilarities([1i 2]));
expect_error([id 'badDistance'], @() mexcluster.pairwise_dissimilarities([1; 2], 'cosine'));
id = 'mexcluster:convert_dissimilarities:';
cases = {
  {'badForm', {[1 2 3], 'pdist', 'condensed'}}
  {'badForm', {[1 2 3], 'pdist'}}
  {'badLength', {[1 2 3 4], 'pdist', 'square'}}
  {'badLength', {[0; 1; 2], 'packed', 'pdist'}}
  {'badLeadingSlot', {[1; 1; 2; 3], 'packed', 'pdist'}}
  {'badLeadingSlot', {[1; 1; 2; 3], 'rowwise', 'pdist'}}
  {'notSymmetric', {[0 1; 2 0], 'square', 'pdist'}}
  {'nonzeroDiagonal', {[1 1; 1 0], 'square', 'pdist'}}
  {'nonzeroDiagonal', {5, 'square', 'pdist'}}
  {'badDissimilarities', {ones(2, 3), 'square', 'pdist'}}
  {'badDissimilarities', {ones(2, 3), 'pdist', 'square'}}
  {'badDissimilarities', {'abc', 'pdist', 'square'}}
};
for c = 1:numel(cases)
  args = cases{c}{2};
  expect_error([id cases{c}{1}], @() mexcluster.convert_dissimilarities(args{:}));
end
id = 'mexcluster:prepare_mixed_variables:';
expect_error([id 'badTypes'], @() mexcluster.prepare_mixed_variables([1 2], {'numeric'}));
expect_error([id 'badTypes'], @() mexcluster.prepare_mixed_variables([1 2], {'numeric', 'interval'}));
expect_error([id 'badTypes'], @() mexcluster.prepare_mixed_variables([1 2], 3));
expect_error([id 'notBinary'], @() mexcluster.prepare_mixed_variables([0; 2], 'symmetric'));
expect_error([id 'notFinite'], @() mexcluster.prepare_mixed_variables([0; Inf], 'numeric'));
expect_error([id 'badData'], @() mexcluster.prepare_mixed_variables('ab', 'nominal'));
expect_error('mexcluster:mixed_dissimilarities:badTypes', @() mexcluster.mixed_dissimilarities([1 2], {'numeric'}));
expect_error('mexcluster:mixed_dissimilarities:notBinary', @() mexcluster.mixed_dissimilarities([0; 2], 'asymmetric'));
expect_error('mexcluster:mixed_dissimilarities:noCommonVariable', ...
             @() mexcluster.mixed_dissimilarities([NaN 1; 2 NaN; 3 4], 'numeric'));
expect_error('mexcluster:mixed_dissimilarities:noCommonVariable', ...
             @() mexcluster.mixed_dissimilarities([0 1; 0 NaN], {'asymmetric', 'numeric'}));
end

function d = gower_literal(X, types)
% The Gower coefficient pair by pair, with the scaled columns, in pdist order;
% NaN when a pair has no usable variable.
[n, p] = size(X);
scaled = X;
for v = 1:p
  if strcmp(types{v}, 'numeric')
    R = max(X(~isnan(X(:, v)), v)) - min(X(~isnan(X(:, v)), v));
    if R > 0
      scaled(:, v) = X(:, v) / R;
    end
  end
end
d = [];
for i = 1:n
  for j = i + 1:n
    s = 0;
    c = 0;
    for v = 1:p
      x = scaled(i, v);
      y = scaled(j, v);
      if isnan(x) || isnan(y) || strcmp(types{v}, 'asymmetric') && x == 0 && y == 0
        continue;
      end
      c = c + 1;
      if strcmp(types{v}, 'numeric')
        s = s + abs(x - y);
      else
        s = s + (x ~= y);
      end
    end
    if c == 0
      d = NaN;
      return;
    end
    d(end + 1) = s / c;
  end
end
end
