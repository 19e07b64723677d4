function out = convert_dissimilarities(d, from, to)
%CONVERT_DISSIMILARITIES Rearrange dissimilarities between pdist, square and module orders.
%   OUT = mexcluster.convert_dissimilarities(D, FROM, TO) rearranges the
%   dissimilarities D of n objects from the form FROM into the form TO.
%   Values are copied, never recomputed, so a round trip gives D back bit
%   for bit. The forms:
%     'pdist'    1-by-n*(n-1)/2 row (a column is read too) in the order of
%                pdist: (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
%     'square'   n-by-n symmetric matrix with a zero diagonal.
%     'packed'   column of 1 + n*(n-1)/2 values: a leading 0, then
%                (2,1), (3,1), (3,2), (4,1), (4,2), (4,3), ... This is what
%                the medoidpart and hiertree modules read.
%     'rowwise'  column of 1 + n*(n-1)/2 values: a leading 0, then
%                (1,2), (1,3), ..., (1,n), (2,3), ... This is what the
%                fuzzypart module reads (the pdist order behind a 0).
%   A 1-by-1 'square' input is the one object of n = 1; a 1-by-1 'pdist'
%   input is the one pair of n = 2.
%
%   FROM and TO may be char or string, in any case. Only the layout is
%   checked (length, symmetry, zero diagonal, leading 0), not the values:
%   NaN, Inf and negative values are carried along.
%
%   Errors (identifier mexcluster:convert_dissimilarities:REASON)
%     badForm             FROM or TO is not one of the four form names.
%     badDissimilarities  D is not real numeric, or not of FROM's shape.
%     badLength           a vector length that is no n*(n-1)/2 (pdist) or
%                         1 + n*(n-1)/2 (packed, rowwise).
%     notSymmetric, nonzeroDiagonal   a 'square' D that is not symmetric
%                         or has a diagonal value other than 0.
%     badLeadingSlot      a 'packed' or 'rowwise' D whose first value is
%                         not 0.
%     inexactConversion   D is int64 or uint64 with values beyond 2^53,
%                         which a double cannot all hold.
%
%   Example
%     X = [0 0; 3 4; 6 8; 1 1];
%     d = mexcluster.pairwise_dissimilarities(X);        % pdist order
%     packed = mexcluster.convert_dissimilarities(d, 'pdist', 'packed');
%     [~, ~, ~, medoids] = medoidpart(4, 2, packed)
%     D = mexcluster.convert_dissimilarities(packed, 'packed', 'square')
%
%   See also mexcluster.pairwise_dissimilarities, medoidpart, hiertree,
%   fuzzypart.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'convert_dissimilarities';
forms = {'pdist', 'square', 'packed', 'rowwise'};
known = nargin == 3;
if known
  [knownFrom, from] = mexcluster.internal.check_value(from, {'choice', forms});
  [knownTo, to] = mexcluster.internal.check_value(to, {'choice', forms});
  known = knownFrom && knownTo;
end
if ~known
  error(['mexcluster:' fname ':badForm'], ...
        '%s: call as convert_dissimilarities(D, FROM, TO) with FROM and TO among ''pdist'', ''square'', ''packed'', ''rowwise''.', ...
        fname);
end
if ~(isnumeric(d) || islogical(d)) || ~isreal(d) || ndims(d) ~= 2
  error(['mexcluster:' fname ':badDissimilarities'], ...
        '%s: dissimilarities must be a real numeric array; got %s.', fname, mexcluster.internal.describe(d));
end
d = mexcluster.internal.exact_double(fname, d);

% Everything goes through the pdist row.
switch from
  case 'pdist'
    if ~isvector(d) && ~isempty(d)
      error(['mexcluster:' fname ':badDissimilarities'], ...
            '%s: a ''pdist'' input must be a vector; got a %s matrix.', fname, mat2str(size(d)));
    end
    [pd, n] = mexcluster.internal.check_dissimilarities(fname, reshape(d, 1, []), false);
  case 'square'
    if size(d, 1) ~= size(d, 2)
      error(['mexcluster:' fname ':badDissimilarities'], ...
            '%s: a ''square'' input must be an n-by-n matrix; got a %s matrix.', fname, mat2str(size(d)));
    end
    if isscalar(d)
      if d ~= 0
        error(['mexcluster:' fname ':nonzeroDiagonal'], ...
              '%s: a square dissimilarity matrix must have a zero diagonal.', fname);
      end
      pd = zeros(1, 0);
      n = 1;
    else
      [pd, n] = mexcluster.internal.check_dissimilarities(fname, d, false);
    end
  otherwise
    if ~isvector(d)
      error(['mexcluster:' fname ':badDissimilarities'], ...
            '%s: a ''%s'' input must be a vector of 1 + n*(n-1)/2 values; got a %s matrix.', ...
            fname, from, mat2str(size(d)));
    end
    n = mexcluster.internal.pair_count_objects(fname, numel(d) - 1, ['the ''' from ''' vector without its leading 0']);
    if d(1) ~= 0
      error(['mexcluster:' fname ':badLeadingSlot'], ...
            '%s: the first value of a ''%s'' vector (the self-dissimilarity) must be 0.', fname, from);
    end
    pd = reshape(d(2:end), 1, []);
    if strcmp(from, 'packed')
      pd(mexcluster.internal.packed_from_pdist_index(n)) = pd;
    end
end

switch to
  case 'pdist'
    out = pd;
  case 'square'
    out = zeros(n);
    out(tril(true(n), -1)) = pd;
    out = out + out.';
  case 'packed'
    out = [0; pd(mexcluster.internal.packed_from_pdist_index(n)).'];
  case 'rowwise'
    out = [0; pd.'];
end
end
