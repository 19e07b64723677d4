function [d, n] = check_dissimilarities(caller, D, checkValues)
%CHECK_DISSIMILARITIES Dissimilarities in pdist order from a vector or a square matrix.
%   [D, N] = mexcluster.internal.check_dissimilarities(CALLER, D, CHECKVALUES)
%   reads D as a vector in pdist order, (1,2), (1,3), ..., (1,n), (2,3), ...,
%   of n*(n-1)/2 values, or as a square symmetric matrix with zero diagonal,
%   and returns the 1-by-n*(n-1)/2 double row in pdist order and n. With
%   CHECKVALUES true, NaN, Inf and negative values are refused as well. A
%   1-by-1 value is read as a vector (two objects), as pdist returns it.
%   Errors: mexcluster:CALLER:badDissimilarities, :badLength, :notSymmetric,
%   :nonzeroDiagonal, :notFinite, :negative.

% SPDX-License-Identifier: BSD-3-Clause

if ~(isnumeric(D) || islogical(D)) || ~isreal(D) || ndims(D) ~= 2
  error(['mexcluster:' caller ':badDissimilarities'], ...
        ['%s: dissimilarities must be a real numeric vector in pdist order (n*(n-1)/2 values) ' ...
         'or a square symmetric matrix with zero diagonal; got %s.'], ...
        caller, mexcluster.internal.describe(D));
end
D = mexcluster.internal.exact_double(caller, D);
if isempty(D) || isvector(D)
  % A vector; a 1-by-1 value is the one pair of two objects, as pdist gives it.
  hint = '';
  if checkValues
    % A clustering function's input: name the other forms it takes.
    hint = ['; the accepted forms are a vector in pdist order, a square symmetric matrix with zero ' ...
            'diagonal, or the data matrix itself (without ''Dissimilarities'')'];
  end
  n = mexcluster.internal.pair_count_objects(caller, numel(D), 'the dissimilarity vector', hint);
  d = reshape(D, 1, []);
elseif size(D, 1) == size(D, 2)
  n = size(D, 1);
  same = D == D.' | isnan(D) & isnan(D.');
  if ~all(same(:))
    error(['mexcluster:' caller ':notSymmetric'], ...
          '%s: a square dissimilarity matrix must be symmetric.', caller);
  end
  if any(diag(D) ~= 0)
    error(['mexcluster:' caller ':nonzeroDiagonal'], ...
          '%s: a square dissimilarity matrix must have a zero diagonal.', caller);
  end
  d = D(tril(true(n), -1)).';
else
  error(['mexcluster:' caller ':badDissimilarities'], ...
        ['%s: dissimilarities must be a vector in pdist order (n*(n-1)/2 values) ' ...
         'or a square symmetric matrix with zero diagonal; got a %s matrix.'], caller, mat2str(size(D)));
end
if checkValues
  if ~all(isfinite(d))
    error(['mexcluster:' caller ':notFinite'], '%s: dissimilarities must be finite; got NaN or Inf.', caller);
  end
  if any(d < 0)
    error(['mexcluster:' caller ':negative'], '%s: dissimilarities must not be negative.', caller);
  end
end
end
