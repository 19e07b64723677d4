function [d, standardization] = pairwise_distances(X, distance, varargin)
%PAIRWISE_DISTANCES Distances between the rows of a data matrix by any usual metric, as pdist gives them.
%   D = mexcluster.pairwise_distances(X) returns the Euclidean distance of
%   every pair of rows of the n-by-p matrix X (objects in rows) as a
%   1-by-n*(n-1)/2 row in pdist order: (1,2), (1,3), ..., (1,n), (2,3),
%   ..., (n-1,n).
%   D = mexcluster.pairwise_distances(X, DISTANCE) uses another distance,
%   named as MATLAB's pdist or scipy's pdist name it; D =
%   mexcluster.pairwise_distances(X, DISTANCE, PARAMETER) gives its
%   parameter, as pdist(X, DISTANCE, PARAMETER) does.
%   [D, STANDARDIZATION] = mexcluster.pairwise_distances(X, DISTANCE, ...,
%   'Standardize', METHOD) standardises each column of X first, NaN left
%   out of its statistics: 'zscore' (or true), 'range', 'robust' or
%   'none' (default), as mexcluster.input_dissimilarities has them;
%   STANDARDIZATION records the method, each column's centre and scale and
%   zero_spread.
%
%   Inputs
%     X          real numeric (or logical) n-by-p matrix. NaN is allowed:
%                a pair where either row holds one is NaN, as in pdist.
%     DISTANCE   a name (any case, char or string):
%                  'euclidean'                            (the default)
%                  'squaredeuclidean' or 'sqeuclidean'
%                  'seuclidean'     standardised: each squared difference
%                                   divided by the column's variance, or
%                                   by S(k)^2 for a PARAMETER S of p scales
%                  'cityblock' or 'manhattan'
%                  'minkowski'      PARAMETER the exponent (default 2)
%                  'chebychev' or 'chebyshev'
%                  'cosine', 'correlation', 'spearman'   one minus the
%                                   cosine of the rows, of the centred rows,
%                                   of the rows' ranks
%                  'mahalanobis'    PARAMETER the covariance (default that
%                                   of the rows without NaN)
%                  'hamming', 'jaccard'
%                or a function handle F: F(XI, XJ), XI one row (1-by-p) and
%                XJ an m-by-p matrix of rows, returns the m-by-1 column of
%                their distances, as pdist calls a distance function.
%     PARAMETER  for 'minkowski', 'seuclidean' and 'mahalanobis' only.
%
%   The named distances are computed by the pairdist module, whose help
%   gives the order of every operation (they agree with scipy's pdist bit
%   for bit but for the default variances of 'seuclidean' and for
%   'mahalanobis'). A function handle is called once for each object i <
%   n with the objects after it.
%
%   Errors (identifier mexcluster:pairwise_distances:REASON)
%     badData              X is not a real numeric matrix.
%     badDistance          DISTANCE is no distance name or function handle.
%     badParameter         PARAMETER for a distance that takes none, or not
%                          what the distance takes (an exponent > 0, p
%                          scales, a p-by-p covariance).
%     badCovariance        the covariance is not symmetric positive definite.
%     badDistanceFunction  F fails or does not return a real numeric
%                          column of m values.
%     badStandardize, zeroScale, notFinite, overflow, badOption  as for
%                          mexcluster.input_dissimilarities ('Standardize'
%                          takes no Inf).
%
%   Example
%     X = [0 0; 3 4; 6 8];
%     mexcluster.pairwise_distances(X)                    % [5 10 5]
%     mexcluster.pairwise_distances(X, 'chebychev')       % [4 8 4]
%     mexcluster.pairwise_distances(X, 'minkowski', 1)    % [7 14 7]
%     f = @(xi, xj) sum(abs(xj - xi), 2);
%     mexcluster.pairwise_distances(X, f)                 % [7 14 7]
%
%   See also mexcluster.pairwise_dissimilarities,
%   mexcluster.convert_dissimilarities, mexcluster.medoid_clustering.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'pairwise_distances';
if ~(isnumeric(X) || islogical(X)) || ~isreal(X) || ndims(X) ~= 2
  error(['mexcluster:' fname ':badData'], ...
        '%s: data must be a real numeric n-by-p matrix (objects in rows); got %s.', ...
        fname, mexcluster.internal.describe(X));
end
X = double(full(X));
if nargin < 2
  distance = 'euclidean';
elseif mexcluster.internal.text_value(distance) && strcmpi(char(distance), 'Standardize')
  % pairwise_distances(X, 'Standardize', METHOD): the default distance.
  varargin = [{distance}, varargin];
  distance = 'euclidean';
end
[opts, positional] = mexcluster.internal.read_options(fname, varargin, 1, {'Standardize', false, {'any'}});
parameter = [];
if ~isempty(positional)
  parameter = positional{1};
end
method = mexcluster.internal.standardize_method(fname, opts.Standardize);
[code, parameter, handle] = mexcluster.internal.distance_metric(fname, distance, parameter, size(X, 2));
[standardization, X] = mexcluster.internal.standardization(fname, X, method);
if ~isempty(handle)
  d = handle_distances(fname, X, handle);
  return;
end
try
  d = pairdist(X, code, parameter);
catch err
  if strcmp(err.identifier, 'pairdist:notPositiveDefinite')
    error(['mexcluster:' fname ':badCovariance'], ...
          '%s: the covariance (given, or that of the rows without NaN) must be symmetric and positive definite.', ...
          fname);
  end
  error(['mexcluster:' fname ':outOfMemory'], '%s: the input is too large for this host (pairdist said: %s).', ...
        fname, strtok(err.message, sprintf('\n')));
end
end

function d = handle_distances(fname, X, f)
% pdist's use of a distance function: row i against the rows after it.
n = size(X, 1);
d = zeros(1, n * (n - 1) / 2);
at = 0;
for i = 1:n - 1
  m = n - i;
  try
    v = f(X(i, :), X(i + 1:n, :));
  catch err
    error(['mexcluster:' fname ':badDistanceFunction'], '%s: the distance function failed on row %d: %s', ...
          fname, i, first_line(err.message));
  end
  if ~(isnumeric(v) || islogical(v)) || ~isreal(v) || numel(v) ~= m || (~iscolumn(v) && m > 1)
    error(['mexcluster:' fname ':badDistanceFunction'], ...
          '%s: the distance function must return a real numeric %d-by-1 column for row %d; got %s.', ...
          fname, m, i, mexcluster.internal.describe(v));
  end
  d(at + 1:at + m) = double(full(v(:)'));
  at = at + m;
end
end

function text = first_line(message)
% The first line of a message, at most 120 characters.
text = strtok(message, sprintf('\n'));
if numel(text) > 120
  text = [text(1:117) '...'];
end
end
