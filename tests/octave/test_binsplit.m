function test_binsplit()
%TEST_BINSPLIT Checks of the binsplit module in a real MEX host.
%   Objects are columns of the p x n data matrix, variables are rows.

% SPDX-License-Identifier: BSD-3-Clause

% The splitting examples: equal sums, then identical variables that tie.
[o, v, s] = binsplit(4, 2, [1 0 1 0; 1 0 0 1]);
assert(isequal(o, [1 3 2 4]) && isequal(v, [0 2 1 2]) && isequal(s, [0 2 1 2]));
assert(strcmp(class(o), 'double') && strcmp(class(v), 'double') && strcmp(class(s), 'double'));
assert(isequal(size(o), [1 4]) && isequal(size(v), [1 4]) && isequal(size(s), [1 4]));

X7 = [1 0 1 0 0 0 1; 1 0 1 0 0 0 1; 1 0 1 1 0 1 0];
[o, v, s] = binsplit(7, 3, X7);
assert(isequal(o, [1 3 7 2 5 4 6]) && isequal(v, [0 0 3 1 0 3 0]) && isequal(s, [0 0 2 1 0 2 0]));

% One variable; a group made in pass 2 waits for pass 3.
[o, v, s] = binsplit(5, 1, [1 0 1 1 0]);
assert(isequal(o, [1 3 4 2 5]) && isequal(v, [0 0 0 1 0]) && isequal(s, [0 0 0 1 0]));
[o, v, s] = binsplit(4, 3, [0 0 1 0; 0 1 1 1; 1 1 1 0]);
assert(isequal(o, [1 2 4 3]) && isequal(v, [0 2 3 1]) && isequal(s, [0 2 3 1]));

% Nothing to split: constant variables, one object, no objects.
[o, v, s] = binsplit(3, 2, [1 1 1; 0 0 0]);
assert(isequal(o, 1:3) && isequal(v, zeros(1, 3)) && isequal(s, zeros(1, 3)));
[o, v, s] = binsplit(1, 3, [1; 0; 1]);
assert(isequal(o, 1) && isequal(v, 0) && isequal(s, 0));
[o, v, s] = binsplit(0, 2, []);
assert(isequal(size(o), [1 0]) && isequal(size(v), [1 0]) && isequal(size(s), [1 0]));

% Filling: positive association copies, negative copies the complement,
% and a tie goes to the higher variable with its own sign.
[o, v] = binsplit(4, 2, [1 0 1 0; 1 0 1 2]);
assert(isequal(o, [1 3 2 4]) && isequal(v, [0 0 1 0]));
[o, v] = binsplit(4, 2, [1 0 1 0; 0 1 0 2]);
assert(isequal(o, [1 3 2 4]) && isequal(v, [0 0 1 0]));
[o, v, s] = binsplit(5, 3, [0 0 0 1 1; 0 0 1 1 1; 0 0 1 0 NaN]);
assert(isequal(o, 1:5) && isequal(v, [0 0 2 1 3]) && isequal(s, [0 0 1 2 3]));

% Refused data leave every output zero; half = (n + 1) div 2.
refused = {
  4, 2, [1 0 1 0; 1 0 NaN 2]             % n = 4: two missing reach half
  5, 2, [1 0 1 0 1; 1 NaN 1 -1 5]        % n = 5: three missing reach half
  5, 3, [1 1 1 1 1; 0 1 0 1 0; 1 0 1 0 2] % constant variable, a value missing
  5, 2, [1 0 NaN 1 0; 2 1 0 1 0]          % no complete variable
  3, 0, []                                % no variables
};
for c = 1:rows(refused)
  [n, p, X] = refused{c, :};
  [o, v, s] = binsplit(n, p, X);
  assert(isequal(o, zeros(1, n)) && isequal(v, zeros(1, n)) && isequal(s, zeros(1, n)), ...
         sprintf('refused case %d', c));
end
o = binsplit(5, 2, [1 0 1 0 1; 1 0 1 NaN 5]); % n = 5: two missing pass
assert(isequal(sort(o), 1:5));
o = binsplit(3, 3, [1 1 1; 0 0 0; 1 0 1]);    % constant variable, nothing missing
assert(isequal(o, [1 3 2]));

% The caller's matrix keeps its missing values.
X = [1 0 1 0 1; 1 0 2 0 NaN];
before = X;
o = binsplit(5, 2, X);
assert(isequal(o, [1 3 5 2 4]));
assert(isequaln(X, before));

% Only p*n values are read, whatever the shape.
assert(isequal(binsplit(5, 2, X(:)'), [1 3 5 2 4]));
assert(isequal(binsplit(5, 2, [X(:); NaN; 7]), [1 3 5 2 4]));

% Every output count gives the same outputs.
[o3, v3, s3] = binsplit(5, 2, X);
binsplit(5, 2, X);
assert(isequal(ans, o3));
a = binsplit(5, 2, X);
assert(isequal(a, o3));
[a, b] = binsplit(5, 2, X);
assert(isequal(a, o3) && isequal(b, v3));
[a, b, c] = binsplit(5, 2, X);
assert(isequal(a, o3) && isequal(b, v3) && isequal(c, s3));

% Refusals with their messages.
expect_refused('binsplit', @() binsplit(5, 2), 'Three input arguments required.');
expect_refused('binsplit', @() binsplit(5, 2, X, 1), 'Three input arguments required.');
expect_refused('binsplit', @() four_outputs(X), 'Too many output arguments.');
expect_refused('binsplit', @() binsplit(-1, 2, X), 'Counts n and p must not be negative.');
expect_refused('binsplit', @() binsplit(5, -2, X), 'Counts n and p must not be negative.');
expect_refused('binsplit', @() binsplit({5}, 2, X), 'Counts n and p must be numeric.');
expect_refused('binsplit', @() binsplit('5', 2, X), 'Counts n and p must be numeric.');
expect_refused('binsplit', @() binsplit(5, 2, int32(X(:, 1:4))), 'Data must be a real double matrix.');
expect_refused('binsplit', @() binsplit(5, 2, X + 1i), 'Data must be a real double matrix.');
expect_refused('binsplit', @() binsplit(5, 2, sparse([1 0 1 0 1; 1 0 1 0 0])), 'Data must be a real double matrix.');
expect_refused('binsplit', @() binsplit(5, 2, X(:, 1:4)), 'Data must hold at least p*n values.');
expect_refused('binsplit', @() binsplit(1e12, 4, X), 'Data must hold at least p*n values.');
end

function four_outputs(X)
[a, b, c, d] = binsplit(5, 2, X); %#ok<ASGLU>
end
