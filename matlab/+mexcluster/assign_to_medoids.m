function a = assign_to_medoids(result, Xnew)
%ASSIGN_TO_MEDOIDS New objects assigned to the nearest medoid of a medoid clustering.
%   A = mexcluster.assign_to_medoids(R, XNEW) assigns each of the m rows of
%   XNEW to the nearest medoid of R, a result of
%   mexcluster.medoid_clustering made from a data matrix, with the
%   dissimilarities of that clustering: its 'Distance', any of
%   mexcluster.pairwise_distances (a pdist name, {NAME, PARAMETER} or a
%   function handle), or, with 'Types', Gower's coefficient with each
%   numeric variable divided by its range over the clustered data (NaN
%   marks a missing value in XNEW as in the data). XNEW is put on the
%   result's standardisation first. A distance is the one pairdist gives
%   for the same two rows, bit for bit (the nearestdist module), with the
%   parameter of the clustered data: the standardised Euclidean distance
%   divides by the clustered data's variances (or the squares of the
%   scales given), Mahalanobis's takes their covariance (or the one
%   given), as MATLAB's pdist2 with those parameters does; so the
%   clustered data's own rows get the clustering's dissimilarities back.
%   A function handle F is called as pdist2 calls it, F(MEDOID, XNEW) for
%   each medoid row, and must return an m-by-1 column. Gower's
%   coefficient comes from the nearestmedoid module on the medoids' rows
%   followed by XNEW, with mixdiss's bits; an ordinal variable's values are
%   measured by the scaled ranks they had among the clustered data (a value
%   the data do not hold has none and is refused), and with 'Weights' the
%   weighted form is formed as mixed_dissimilarities forms it, from each
%   variable's terms; so the clustered rows get their own dissimilarities
%   back, bit for bit. XNEW has the data's p columns.
%
%   A holds
%     clustering     m-by-1 cluster numbers of R (NaN for a row that has
%                    no usable variable in common with any medoid).
%     distance       m-by-1 dissimilarity to that cluster's medoid (NaN
%                    where clustering is NaN).
%     cluster_table  struct of K-by-1 columns by cluster number: size (the
%                    rows of XNEW assigned), max_dissimilarity and
%                    mean_dissimilarity (to the medoid; 0 and NaN for a
%                    cluster given none).
%     objective      mean dissimilarity of the assigned rows to their
%                    medoid (NaN when none is assigned).
%   The means are exactly rounded sums divided by the count: they do not
%   depend on the order of the rows of XNEW.
%
%   Ties: a row equally near two medoids goes to the medoid with the
%   lower object number in the clustered data, the rule by which
%   medoid_clustering assigns its own objects; so XNEW equal to the
%   clustered data gives R.clustering back, ties included. The cluster
%   numbers are R's, whatever the medoids' order. A row equal to a
%   medoid's row belongs to that medoid at distance 0, as the medoid does in
%   the clustering (under cosine, correlation and Spearman the rounded
%   distance of a row to itself can be above 0, and above its distance to
%   another medoid).
%
%   Errors (identifier mexcluster:assign_to_medoids:REASON): missingInput
%   (fewer than two inputs), badResult (R not a result of
%   mexcluster.medoid_clustering, or one altered so that its fields
%   disagree), noData (R made from
%   dissimilarities, which hold no data to measure new objects against),
%   unknownLevel (an ordinal variable of XNEW with a value the clustered
%   data do not hold, whose rank among them is undefined),
%   badData (XNEW not a real numeric matrix), badColumns (XNEW without the
%   data's number of columns), notFinite (NaN or Inf without 'Types', Inf
%   with; a distance that is NaN, as a zero row's cosine),
%   badDistanceFunction and negative (a function handle that fails,
%   returns no m-by-1 column, or negative distances), notBinary (a binary variable with a value other than 0, 1 or
%   NaN), overflow (a distance beyond the double range).
%
%   Example
%     X = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
%     r = mexcluster.medoid_clustering(X, 2);
%     a = mexcluster.assign_to_medoids(r, [9 9; 1 1]);
%     a.clustering'       % [2 1]
%     a.distance'         % [1.4142 1.4142]
%
%   See also mexcluster.medoid_clustering, nearestmedoid.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'assign_to_medoids';
if nargin < 2
  error(['mexcluster:' fname ':missingInput'], '%s: give a result R of mexcluster.medoid_clustering and the data XNEW.', ...
        fname);
end
check_result(fname, result);
p = size(result.medoid_data, 2);
if ~(isnumeric(Xnew) || islogical(Xnew)) || ~isreal(Xnew) || ndims(Xnew) ~= 2
  error(['mexcluster:' fname ':badData'], '%s: XNEW must be a real numeric m-by-%d matrix (objects in rows); got %s.', ...
        fname, p, mexcluster.internal.describe(Xnew));
end
if size(Xnew, 2) ~= p
  error(['mexcluster:' fname ':badColumns'], '%s: XNEW must have the %d columns of the clustered data; it has %d.', ...
        fname, p, size(Xnew, 2));
end
Xnew = new_data_as_clustered(result, mexcluster.internal.exact_double(fname, Xnew));
% The medoids in ascending object number: the first listed wins a tie,
% the clustering's own rule.
[~, order] = sort(result.medoids);
k = numel(order);
if isempty(result.types)
  [nearest, distance] = numeric_assignment(fname, result, Xnew, order);
else
  [data, codes, metric] = gower_codes(fname, result, [result.medoid_data(order, :); Xnew]);
  if isfield(result, 'weights') && ~isempty(result.weights) && any(result.weights(:) ~= 1)
    [nearest, distance] = weighted_gower_assignment(fname, data, codes, result.weights, k);
  else
    [nearest, distance] = mexcluster.internal.run_module(fname, 'nearestmedoid', data, 1:k, codes{:}, metric);
    nearest = double(nearest(k + 1:end))';
    distance = distance(k + 1:end)';
  end
end
a = assignment(fname, nearest, distance, order, k);
if any(isinf(a.distance))
  error(['mexcluster:' fname ':overflow'], '%s: a distance to a medoid is beyond the double range (above %g).', ...
        fname, realmax);
end
end

function check_result(fname, result)
needed = {'medoids', 'clustering', 'medoid_data', 'distance', 'types', 'variable_limits'};
if ~isstruct(result) || ~isscalar(result) || ~all(isfield(result, needed))
  error(['mexcluster:' fname ':badResult'], '%s: R must be a result of mexcluster.medoid_clustering; got %s.', fname, ...
        mexcluster.internal.describe(result));
end
if isempty(result.medoid_data) && isnumeric(result.medoid_data)
  error(['mexcluster:' fname ':noData'], ...
        ['%s: R was made from dissimilarities, which hold no data to measure new objects against; cluster ' ...
         'the data matrix instead.'], fname);
end
% A result altered since it was made must still describe its data.
[k, p] = size(result.medoid_data);
medoids = result.medoids;
consistent = isa(result.medoid_data, 'double') && ismatrix(result.medoid_data) && isa(medoids, 'double') ...
             && isequal(size(medoids), [k 1]) && all(medoids == fix(medoids) & medoids >= 1) && iscellstr(result.types);
if consistent && ~isempty(result.types)
  consistent = numel(result.types) == p ...
               && all(ismember(result.types, {'numeric', 'nominal', 'symmetric', 'asymmetric', 'ordinal'})) ...
               && isa(result.variable_limits, 'double') && isequal(size(result.variable_limits), [2 p]);
  if consistent && any(strcmp(result.types, 'ordinal'))
    consistent = isfield(result, 'ordinal_levels') && iscell(result.ordinal_levels) ...
                 && numel(result.ordinal_levels) == p ...
                 && all(cellfun(@(t) isa(t, 'double') && size(t, 2) == 2, ...
                                result.ordinal_levels(strcmp(result.types, 'ordinal'))));
  end
end
if ~consistent
  error(['mexcluster:' fname ':badResult'], '%s: R has been altered: its medoids, medoid data and types disagree.', fname);
end
end

function X = new_data_as_clustered(result, X)
% XNEW as the clustered data were before their distances: put on the
% scale R's standardisation recorded (the medoid rows are held on it).
if isfield(result, 'standardization')
  X = mexcluster.internal.standardized(X, result.standardization);
end
end

function [nearest, distance] = numeric_assignment(fname, result, Xnew, order)
% The rows of XNEW assigned by the result's distance (nearestdist, or the
% function handle as pdist2 calls it). Euclidean and Manhattan distances
% that could leave the double range are taken of the rows times a power of
% two, and multiplied back.
p = size(Xnew, 2);
[code, ~, handle, name] = mexcluster.internal.distance_metric(fname, result.distance, [], p);
if ~all(isfinite(Xnew(:)))
  error(['mexcluster:' fname ':notFinite'], '%s: XNEW must be finite; got NaN or Inf.', fname);
end
rows = result.medoid_data(order, :);
parameter = recorded_parameter(fname, result, code, p);
e = 0;
if isempty(handle) && (code == 1 || code == 4)
  e = mexcluster.internal.safe_range_exponent([rows; Xnew], p);
  rows = mexcluster.internal.times_power_of_two(rows, -e);
  Xnew = mexcluster.internal.times_power_of_two(Xnew, -e);
end
[nearest, distance] = mexcluster.internal.nearest_rows(fname, Xnew, rows, code, parameter, handle);
distance = mexcluster.internal.times_power_of_two(distance, e);
% A row equal to a medoid's belongs to it at 0, as the medoid does in the
% clustering: under cosine, correlation and Spearman a row's rounded
% distance to itself may be above 0, and above its distance to another
% medoid.
[isMedoid, which] = ismember(Xnew, rows, 'rows');
nearest(isMedoid) = which(isMedoid);
distance(isMedoid) = 0;
if any(distance < 0)
  error(['mexcluster:' fname ':negative'], '%s: the distance function returned negative distances.', fname);
end
bad = find(isnan(distance), 1);
if ~isempty(bad)
  error(['mexcluster:' fname ':notFinite'], ...
        ['%s: the ''%s'' distances of row %d of XNEW hold NaN (a zero row has no cosine, a constant row no ' ...
         'correlation); choose another distance or remove that row.'], fname, name, bad);
end
end

function parameter = recorded_parameter(fname, result, code, p)
% The parameter the clustered data fixed for the distance, as recorded.
parameter = [];
if isfield(result, 'distance_parameter')
  parameter = result.distance_parameter;
end
shapes = {[1 p], [p p], [1 1]};
which = find(code == [3 10 5]);
if ~isempty(which) && ~(isa(parameter, 'double') && isequal(size(parameter), shapes{which}))
  error(['mexcluster:' fname ':badResult'], '%s: R has been altered: its distance_parameter does not fit its distance.', ...
        fname);
end
end

function [data, codes, metric] = gower_codes(fname, result, data)
% Gower's codes for the medoids' rows and XNEW: each numeric variable
% divided by its range over the clustered data; missing values marked by
% a code below every value of the variable, as for the clustering.
if any(isinf(data(:)))
  error(['mexcluster:' fname ':notFinite'], '%s: XNEW must not hold Inf (NaN marks a missing value).', fname);
end
[p, metric] = deal(size(data, 2), 1);
names = {'numeric', 'nominal', 'symmetric', 'asymmetric', 'ordinal'};
typeCodes = [3 2 2 1 3];
codes = {zeros(1, p), ones(1, p), zeros(1, p)};
for v = 1:p
  which = find(strcmp(result.types{v}, names));
  codes{3}(v) = typeCodes(which);
  column = data(:, v);
  missing = isnan(column);
  binary = which == 3 || which == 4;
  if binary && any(column(~missing) ~= 0 & column(~missing) ~= 1)
    error(['mexcluster:' fname ':notBinary'], '%s: variable %d is binary (%s) but holds values other than 0, 1 and NaN.', ...
          fname, v, result.types{v});
  end
  if which == 1 && ~any(isnan(result.variable_limits(:, v)))
    column = mexcluster.internal.divided_by_range(column, result.variable_limits(:, v));
  end
  if which == 5
    column(~missing) = ordinal_codes(fname, v, column(~missing), result.ordinal_levels{v});
  end
  codes{1}(v) = missing_code(column(~missing), binary);
  column(missing) = codes{1}(v);
  data(:, v) = column;
  codes{2}(v) = 1 - 2 * any(missing);
end
end

function codes = ordinal_codes(fname, v, values, levels)
% An ordinal variable's values as the scaled ranks the clustering measured
% them by; a value the clustered data do not hold has no rank among them.
[known, at] = ismember(values, levels(:, 1));
if ~all(known)
  error(['mexcluster:' fname ':unknownLevel'], ...
        ['%s: variable %d is ordinal and XNEW holds %g, which the clustered data do not: its rank among them is ' ...
         'undefined. Give one of the values clustered.'], fname, v, values(find(~known, 1)));
end
codes = levels(at, 2);
end

function [nearest, distance] = weighted_gower_assignment(fname, data, codes, weights, k)
% Gower's weighted coefficient of each new row (rows k+1.. of DATA) to
% each medoid (rows 1..k, ascending object numbers), formed as
% mixed_dissimilarities forms it: each variable's terms alone (mixdiss's
% rule, through nearestmedoid with the medoid as the one medoid), their
% weighted sum over the usable variables in variable order, divided by the
% sum of those weights. The medoid listed first wins a tie; a row with no
% variable of positive weight in common with a medoid (0/0) passes it over.
m = size(data, 1) - k;
nearest = zeros(m, 1);
distance = NaN(m, 1);
for c = 1:k
  numerator = zeros(m, 1);
  denominator = zeros(m, 1);
  for v = 1:size(data, 2)
    [~, terms] = mexcluster.internal.run_module(fname, 'nearestmedoid', [data(c, v); data(k + 1:end, v)], 1, ...
                                                codes{1}(v), codes{2}(v), codes{3}(v), 1);
    terms = terms(2:end)';
    usable = terms >= 0;
    numerator(usable) = numerator(usable) + weights(v) * terms(usable);
    denominator(usable) = denominator(usable) + weights(v);
  end
  d = numerator ./ denominator;
  nearer = ~isnan(d) & (nearest == 0 | d < distance);
  nearest(nearer) = c;
  distance(nearer) = d(nearer);
end
end

function code = missing_code(held, binary)
% Binary variables take -1, which the binary rule never takes for a 0 or
% a 1; the others a value below all they hold.
if binary || isempty(held)
  code = -1;
else
  code = min(held) - 1;
  if code == min(held)
    code = -Inf;
  end
end
end

function a = assignment(fname, nearest, distance, order, k)
% The positions in ORDER as the result's cluster numbers (position 0, no
% usable variable: NaN), with the table by cluster.
m = numel(nearest);
a.clustering = NaN(m, 1);
a.distance = NaN(m, 1);
held = nearest > 0;
a.clustering(held) = order(nearest(held));
a.distance(held) = distance(held);
[a.cluster_table, a.objective] = mexcluster.internal.assignment_table(fname, a.clustering, a.distance, k);
end
