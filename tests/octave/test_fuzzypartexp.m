function test_fuzzypartexp()
% Checks fuzzypartexp in the real host: exponent 2 gives fuzzypart's
% outputs exactly, another exponent its own clustering, the refusals of the
% exponent, and that a call with fewer outputs writes no slot past them.

% SPDX-License-Identifier: BSD-3-Clause

d5 = [0; 1; 2; 10; 10; 3; 10; 10; 6; 10; 1];
d6 = [0; 1; 4; 2; 3; 5; 3; 4; 1; 2; 7; 6; 1; 2; 8; 2];  % six objects, row-wise
for c = {{5, 2, d5}, {5, 3, d5}, {6, 2, d6}, {6, 4, d6}, {4, 2, zeros(7, 1)}}
  args = c{1};
  want = cell(1, 5);
  got = cell(1, 5);
  [want{:}] = fuzzypart(args{:});
  [got{:}] = fuzzypartexp(args{:}, 2);
  % isequaln: NaN memberships compare equal, as the bits do.
  assert(isequaln(got, want), sprintf('n = %d, k = %d: not fuzzypart''s outputs', args{1}, args{2}));
end

% A smaller exponent: crisper memberships, the same crisp clustering.
[u15, coef15, crisp15, record15] = fuzzypartexp(5, 2, d5, 1.5);
[u2, coef2] = fuzzypartexp(5, 2, d5, 2);
assert(isequal(class(crisp15), 'int32') && isequal(crisp15, int32([1 1 1 2 2])));
assert(coef15(1) > coef2(1));
assert(abs(coef15(1) - sum(u15(:) .^ 2) / 5) < 1e-15);
assert(max(abs(sum(u15, 2) - 1)) < 1e-12);
assert(record15(1) >= 1 && record15(1) < 500);

refusals = {
  {{5, 2, d5}, 'Four input arguments required.'}
  {{5, 2, d5, 1.5, 1}, 'Four input arguments required.'}
  {{5, 2, d5, 'a'}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, single(1.5)}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, int8(3)}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, 1.5 + 1i}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, sparse(1.5)}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, [1.5 2]}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, {1.5}}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, @sin}, 'Membership exponent must be one real double value.'}
  {{5, 2, d5, 1}, 'Membership exponent must be a finite number greater than 1.'}
  {{5, 2, d5, NaN}, 'Membership exponent must be a finite number greater than 1.'}
  {{5, 2, d5, Inf}, 'Membership exponent must be a finite number greater than 1.'}
  {{5, 0, d5, 0.5}, 'At least one cluster required.'}
  {{5, 2, d5', 1.5}, 'Dissimilarities must be a columnvector.'}
};
for r = 1:numel(refusals)
  args = refusals{r}{1};
  want = refusals{r}{2};
  refused = false;
  try
    u = fuzzypartexp(args{:}); %#ok<NASGU>
  catch err
    refused = true;
    % Octave puts the module's name in front of the text.
    assert(strcmp(err.message, want) || strcmp(err.message, ['fuzzypartexp: ' want]), ...
           sprintf('case %d: got "%s"', r, err.message));
  end
  assert(refused, sprintf('case %d was not refused', r));
end

% Every output count gives the leading outputs of the full call.
full = cell(1, 5);
[full{:}] = fuzzypartexp(5, 2, d5, 1.5);
fuzzypartexp(5, 2, d5, 1.5);
assert(isequal(ans, full{1}));
for nout = 1:5
  outs = cell(1, nout);
  [outs{:}] = fuzzypartexp(5, 2, d5, 1.5);
  assert(isequal(outs, full(1:nout)), sprintf('%d outputs', nout));
end
end
