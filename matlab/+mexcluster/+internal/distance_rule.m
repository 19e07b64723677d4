function rule = distance_rule()
%DISTANCE_RULE The option rule of 'Distance': a pdist name, a function handle or {NAME, PARAMETER}.
%   RULE = mexcluster.internal.distance_rule() is the rule of the
%   'Distance' option for mexcluster.internal.read_options: {'distance',
%   NAMES}, NAMES the names of MATLAB's and scipy's pdist in the order of
%   the pairdist metrics (1 'euclidean'; 2 'squaredeuclidean',
%   'sqeuclidean'; 3 'seuclidean'; 4 'cityblock', 'manhattan'; 5
%   'minkowski'; 6 'chebychev', 'chebyshev'; 7 'cosine'; 8 'correlation';
%   9 'spearman'; 10 'mahalanobis'; 11 'hamming'; 12 'jaccard').

% SPDX-License-Identifier: BSD-3-Clause

rule = {'distance', {'euclidean', 'squaredeuclidean', 'sqeuclidean', 'seuclidean', 'cityblock', 'manhattan', ...
                     'minkowski', 'chebychev', 'chebyshev', 'cosine', 'correlation', 'spearman', 'mahalanobis', ...
                     'hamming', 'jaccard'}};
end
