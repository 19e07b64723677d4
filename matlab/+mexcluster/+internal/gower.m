function [d, packed] = gower(caller, X, types, weights)
%GOWER The work of mexcluster.mixed_dissimilarities.
%   [D, PACKED] = mexcluster.internal.gower(CALLER, X, TYPES) is
%   mexcluster.mixed_dissimilarities(X, TYPES), with the errors carrying
%   the identifier mexcluster:CALLER:REASON; PACKED holds the same values
%   in the module order of medoidpart and hiertree (a leading 0, then
%   (2,1), (3,1), (3,2), ...).
%   mexcluster.internal.gower(CALLER, X, TYPES, WEIGHTS) gives Gower's
%   weighted coefficient, WEIGHTS one per variable ([] for none).
%
%   The module's mixed mode divides the sum of the per-variable terms by
%   their count, so a weight cannot be had from it: a numeric column
%   multiplied by w has its term multiplied but still counts once, and a
%   nominal or binary term is 0 or 1 whatever the data. The weighted form
%   is therefore formed here from the module's terms of one variable at a
%   time (a call with one variable gives the term itself, or -1 where the
%   variable is not usable for the pair): for each pair, from 0 and in
%   increasing v over the usable variables, the numerator adds w_v*d_v and
%   the denominator w_v; the value is their quotient. Weights of 1 give the
%   module's unweighted mean bit for bit.

% SPDX-License-Identifier: BSD-3-Clause

prep = mexcluster.internal.mixed_variables(caller, X, types);
n = size(prep.data, 1);
if nargin < 4 || (isnumeric(weights) && isequal(size(weights), [0 0]))
  codes = {prep.missing_code, prep.missing_flag, prep.variable_type};
  if nargout > 1
    [d, packed] = mexcluster.internal.module_pairs(caller, prep.data, codes, 1, 1:n);
  else
    d = mexcluster.internal.module_pairs(caller, prep.data, codes, 1, 1:n);
  end
  return;
end
weights = checked_weights(caller, weights, size(prep.data, 2));
[d, packed] = weighted_pairs(caller, prep, weights);
end

function weights = checked_weights(caller, weights, p)
% P finite, non-negative weights, at least one positive, as a row.
if ~(isnumeric(weights) || islogical(weights)) || ~isreal(weights) || numel(weights) ~= p || ~isvector(weights) ...
   || ~all(isfinite(double(weights(:)))) || any(weights(:) < 0) || ~any(weights(:) > 0) ...
   || ~isfinite(sum(double(weights(:))))
  error(['mexcluster:' caller ':badWeights'], ...
        '%s: ''Weights'' must be %d finite, non-negative numbers (one per variable), not all 0, of finite sum; got %s.', ...
        caller, p, ...
        mexcluster.internal.describe(weights));
end
weights = reshape(double(full(weights)), 1, p);
end

function [d, packed] = weighted_pairs(caller, prep, weights)
% Gower's weighted coefficient of every pair from the module's terms of
% each variable alone.
n = size(prep.data, 1);
if n > 65536
  error(['mexcluster:' caller ':tooManyObjects'], ...
        '%s: %d objects have %d pairs; the dissimilarities of all pairs fit in one array for at most 65536 objects.', ...
        caller, n, n * (n - 1) / 2);
end
numerator = zeros(1, n * (n - 1) / 2);
denominator = zeros(1, n * (n - 1) / 2);
for v = 1:numel(weights)
  terms = mexcluster.internal.run_module(caller, 'mixdiss', n, 1, prep.data(:, v), prep.missing_code(v), ...
                                         prep.missing_flag(v), prep.variable_type(v), 1);
  usable = terms >= 0;
  numerator(usable) = numerator(usable) + weights(v) * terms(usable);
  denominator(usable) = denominator(usable) + weights(v);
end
pairs = numerator ./ denominator;
d = zeros(1, n * (n - 1) / 2);
d(mexcluster.internal.packed_from_pdist_index(n)) = pairs;
bad = find(isnan(d), 1);
if ~isempty(bad)
  [i, j] = mexcluster.internal.pdist_pair(bad, n);
  error(['mexcluster:' caller ':noCommonVariable'], ...
        ['%s: objects %d and %d have no variable of positive weight in common (each is missing for one of ' ...
         'them, asymmetric binary and 0 for both, or weighted 0); their dissimilarity is undefined.'], caller, i, j);
end
packed = [0; pairs(:)];
end
