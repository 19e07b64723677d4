function e = safe_range_exponent(X, terms)
%SAFE_RANGE_EXPONENT The power of two that brings values into a safe range.
%   E = mexcluster.internal.safe_range_exponent(X, TERMS) is 0 when sums of
%   TERMS squares of differences of the values of X (finite, any shape)
%   can neither overflow nor lose digits below the normal range: when the
%   largest magnitude M is at most 2^((1020 - log2(TERMS))/2) and the
%   smallest nonzero magnitude at least 2^-400 (differences of values that
%   far apart stay normal when squared). Otherwise E is the exponent of M
%   (M*2^-E lies in [1, 2)), so that X*2^-E is in that range as far as the
%   spread of the values allows. Scaling by a power of two is exact, and
%   sums, square roots, means and comparisons of the scaled values are the
%   scaled ones: a result computed from X*2^-E and multiplied by 2^E has
%   the bits of the one computed from X wherever the latter neither
%   overflows nor falls below the normal range.

% SPDX-License-Identifier: BSD-3-Clause

magnitudes = abs(X(:));
largest = max([magnitudes; 0]);
smallest = min([magnitudes(magnitudes > 0); Inf]);
if largest == 0 || (largest <= 2^floor((1020 - log2(max(terms, 1))) / 2) && smallest >= 2^-400)
  e = 0;
  return;
end
[~, e] = log2(largest);
e = e - 1;
end
