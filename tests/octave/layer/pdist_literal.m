function d = pdist_literal(X, metric)
%PDIST_LITERAL Distances of the rows of X in pdist order, one operation at a time.
%   D = PDIST_LITERAL(X, METRIC) with METRIC 'euclidean' or 'manhattan':
%   for i < j in pdist order, the sum over the columns in order of squared
%   (or absolute) differences, then the square root for 'euclidean'.

% SPDX-License-Identifier: BSD-3-Clause

[n, p] = size(X);
d = zeros(1, n * (n - 1) / 2);
s = 0;
for i = 1:n
  for j = i + 1:n
    t = 0;
    for v = 1:p
      if strcmp(metric, 'euclidean')
        t = t + (X(i, v) - X(j, v)) * (X(i, v) - X(j, v));
      else
        t = t + abs(X(i, v) - X(j, v));
      end
    end
    if strcmp(metric, 'euclidean')
      t = sqrt(t);
    end
    s = s + 1;
    d(s) = t;
  end
end
end
