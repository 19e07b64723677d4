function [d, n, rest, form, packed, opts, standardization, source] = input_dissimilarities(caller, args, option_table, npositional, path_rule)
%INPUT_DISSIMILARITIES Dissimilarities in pdist order from any input form of the clustering functions.
%   [D, N, REST, FORM] = mexcluster.input_dissimilarities(CALLER, ARGS)
%   reads the input of a clustering function from the cell array ARGS (the
%   function's own arguments) and returns its dissimilarities as a
%   1-by-N*(N-1)/2 row in pdist order, (1,2), (1,3), ..., (N-1,N). The
%   input is either
%     X, ...                      a data matrix, N-by-p, objects in rows.
%                                 Distances are Euclidean unless
%                                 'Distance' is among ARGS: any name of
%                                 mexcluster.pairwise_distances (pdist's
%                                 and scipy's, 'manhattan' too), a cell
%                                 {NAME, PARAMETER} (as linkage takes
%                                 pdist's inputs) or a function handle
%                                 called as pdist calls one; with
%                                 'Types', TYPES they are the Gower
%                                 dissimilarities of mixed data, NaN
%                                 marking missing values (TYPES as for
%                                 mexcluster.mixed_dissimilarities,
%                                 'ordinal' among them), and with
%                                 'Weights', W too Gower's weighted
%                                 form (W one weight per variable).
%                                 'Standardize', METHOD standardises
%                                 each column first (see below).
%                                 A square matrix is data too; when it is
%                                 symmetric, non-negative and has a zero
%                                 diagonal, as dissimilarities are, the
%                                 warning mexcluster:CALLER:looksLikeDissimilarities
%                                 says how to pass it as dissimilarities.
%     D, ...                      a row of N*(N-1)/2 values for a whole
%                                 N >= 2 in the place of X: dissimilarities
%                                 in pdist order, as MATLAB's linkage reads
%                                 pdist's output. A 1-by-1 value is the
%                                 one dissimilarity of N = 2 objects, as
%                                 for linkage. A column, or a row of
%                                 another length, is data.
%     'Dissimilarities', D, ...   D a vector in pdist order of N*(N-1)/2
%                                 values, or a square symmetric matrix
%                                 with zero diagonal. [] in the place of X
%                                 followed by 'Dissimilarities', D among
%                                 the name-value pairs is the same.
%   Option names and text values may be char rows or string scalars, in
%   any case. REST is ARGS without the input and without the 'Distance',
%   'Types', 'Weights', 'Standardize' and 'Dissimilarities' pairs; FORM is
%   'data' or
%   'dissimilarities'; PACKED the same values in the order of the
%   medoidpart and hiertree modules (a column with a leading 0, then
%   (2,1), (3,1), (3,2), ...).
%
%   [D, N, REST, FORM, PACKED, OPTS] = mexcluster.input_dissimilarities(
%   CALLER, ARGS, OPTION_TABLE, NPOSITIONAL) reads, as the clustering functions
%   do, at most NPOSITIONAL positional arguments after the input and then
%   only name-value pairs: the three above and those of OPTION_TABLE (as for
%   mexcluster.internal.read_options), whose values OPTS holds. REST is
%   then the positional arguments.
%
%   [..., STANDARDIZATION, SOURCE] = mexcluster.input_dissimilarities(
%   CALLER, ARGS, OPTION_TABLE, NPOSITIONAL, PATH_RULE) also reads the
%   option 'Path' ('auto', the default, 'packed' or 'data') and decides,
%   by the rule of mexcluster.internal.choose_path, whether the call runs
%   on the packed dissimilarities or from the data. PATH_RULE is a
%   function handle: [FROM_DATA, WHY_NOT] = PATH_RULE(REST, OPTS) says
%   whether the caller's method has a module working from the data (and,
%   when it has none, why not). The data path exists for Euclidean and Manhattan
%   distances of numeric data (after any 'Standardize') and for Gower's
%   coefficient without weights other than 1; never for dissimilarities.
%   SOURCE has the fields path ('packed' or 'data'), why (the reason in
%   words), and for the data path data (N-by-p, as the modules take it),
%   codes (missing codes, missing flags and variable types, a 1-by-3
%   cell), metric (1 Euclidean, 2 Manhattan) and exponent (the data were
%   multiplied by 2^-EXPONENT, as for the packed path's mixdiss call;
%   dissimilarities computed from them are multiplied back by
%   2^EXPONENT). On the data path D and PACKED are empty.
%
%   [..., STANDARDIZATION] = mexcluster.input_dissimilarities(...) also
%   returns what 'Standardize' did, a struct with the fields method,
%   centre, scale (1-by-p rows: each column of X became (x - centre) /
%   scale before the distances) and zero_spread (1-by-p logical). METHOD
%   is one of
%     'zscore' or true  the mean and the standard deviation (the n - 1
%                       form of MATLAB's zscore and std).
%     'range'           the smallest value and the range (max - min): each
%                       column runs over [0, 1].
%     'robust'          the median and the robust scale of
%                       mexcluster.robust_scale, as
%                       mexcluster.robust_zscores gives them.
%     'none' or false   nothing (the default): centre, scale and
%                       zero_spread are 1-by-0.
%   A column of zero spread (a constant one) is centred and divided by 1,
%   as MATLAB's zscore leaves it: it becomes 0 and adds nothing to any
%   distance. The mean is the sum in row order divided by n, the deviation
%   the square root of the sum in row order of squared differences from
%   it, divided by n - 1. 'Standardize' goes with data only: Gower's
%   coefficient ('Types') divides each numeric variable by its range
%   itself, and dissimilarities have no columns; with them
%   STANDARDIZATION has the method 'none'.
%
%   Errors carry the identifier mexcluster:CALLER:REASON: badArguments
%   (ARGS not a cell array), missingInput,
%   badData, notFinite (NaN or Inf in data or dissimilarities),
%   noVariables (data without columns), overflow (a distance of the data
%   beyond the double range), inexactConversion (int64 or uint64 data
%   beyond 2^53), negative,
%   badLength, notSymmetric, nonzeroDiagonal, badDissimilarities,
%   badDistance, badParameter, badCovariance, badDistanceFunction
%   (from mexcluster.pairwise_distances), distanceWithDissimilarities,
%   badStandardize (a METHOD not among those above), zeroScale ('robust'
%   for a column that is not constant but whose robust scale is 0),
%   tooManyObjects (data of more
%   than 65536 objects, whose pairs no array holds; with PATH_RULE, data
%   whose pairs do not fit and that have no path from the data), badPath
%   ('Path', 'data' where there is none), outOfMemory, badOption
%   (an unknown option, a name without its value, 'Types' with
%   'Distance' or 'Dissimilarities', 'Weights' without 'Types', or
%   'Standardize' with 'Types' or dissimilarities), and with 'Types'
%   those of
%   mexcluster.mixed_dissimilarities; a CALLER that is no function name
%   gives mexcluster:input_dissimilarities:badCaller.
%
%   Example
%     args = {'Dissimilarities', [1 2 3], 2};
%     [d, n, rest] = mexcluster.input_dissimilarities('medoid_clustering', args)
%     % d = [1 2 3], n = 3, rest = {2}
%
%   See also mexcluster.pairwise_dissimilarities,
%   mexcluster.convert_dissimilarities, mexcluster.medoid_clustering.

% SPDX-License-Identifier: BSD-3-Clause

if nargin < 2 || ~mexcluster.internal.text_value(caller) || ~isvarname(caller)
  error('mexcluster:input_dissimilarities:badCaller', ...
        'input_dissimilarities: CALLER must be the name of the calling function, followed by its arguments ARGS.');
end
[~, caller] = mexcluster.internal.text_value(caller);
if ~iscell(args)
  error(['mexcluster:' caller ':badArguments'], ...
        '%s: ARGS must be a cell array of the function''s arguments; got %s.', caller, mexcluster.internal.describe(args));
end
if nargin < 3
  option_table = cell(0, 3);
  npositional = Inf;
end
if nargin < 5
  path_rule = [];
else
  option_table = [option_table; {'Path', 'auto', {'choice', {'auto', 'packed', 'data'}}}];
end
[X, D, haveD, opts, given, rest] = read_arguments(caller, args, option_table, npositional);
if given.Types && (haveD || given.Distance)
  error(['mexcluster:' caller ':badOption'], ...
        '%s: ''Types'' (Gower dissimilarities of the data) goes with neither ''Distance'' nor ''Dissimilarities''%s.', ...
        caller, row_note(X, haveD));
end
if given.Weights && ~given.Types
  error(['mexcluster:' caller ':badOption'], ...
        '%s: ''Weights'' are the per-variable weights of Gower''s coefficient and go with ''Types''.', caller);
end
method = mexcluster.internal.standardize_method(caller, opts.Standardize);
if ~strcmp(method, 'none') && (given.Types || haveD)
  error(['mexcluster:' caller ':badOption'], ...
        ['%s: ''Standardize'' applies to a data matrix of numeric variables, not to dissimilarities nor to ' ...
         'Gower''s coefficient (''Types''), which divides each numeric variable by its range itself%s.'], ...
        caller, row_note(X, haveD));
end
form = 'data';
d = [];
packed = [];
standardization = mexcluster.internal.standardization(caller, zeros(0, 0), 'none');
source = struct('path', 'packed', 'why', '', 'data', [], 'codes', {{}}, 'metric', 1, 'exponent', 0);
if given.Types
  refuse_empty(caller, X);
  n = size(X, 1);
  source = gower_path(caller, path_rule, rest, opts, size(X), given.Weights);
  if strcmp(source.path, 'data')
    prep = mexcluster.internal.mixed_variables(caller, X, opts.Types);
    source.data = prep.data;
    source.codes = {prep.missing_code, prep.missing_flag, prep.variable_type};
  else
    [d, packed] = mexcluster.internal.gower(caller, X, opts.Types, opts.Weights);
  end
elseif haveD
  if given.Distance
    error(['mexcluster:' caller ':distanceWithDissimilarities'], ...
          '%s: ''Distance'' applies to a data matrix, not to dissimilarities%s.', caller, row_note(X, haveD));
  end
  if ~isempty(path_rule) && strcmp(opts.Path, 'data')
    error(['mexcluster:' caller ':badPath'], ...
          '%s: ''Path'', ''data'' computes the dissimilarities from a data matrix; dissimilarities were given.', caller);
  end
  [d, n] = mexcluster.internal.check_dissimilarities(caller, D, true);
  form = 'dissimilarities';
  if nargout > 4
    packed = [0; d(mexcluster.internal.packed_from_pdist_index(n)).'];
  end
else
  [d, packed, n, standardization, source] = data_distances(caller, X, opts, method, path_rule, rest);
end
end

function source = gower_path(caller, path_rule, rest, opts, shape, weighted)
% The path of Gower's coefficient: from the data, mixdiss's unweighted
% mean, unless weights other than 1 ask for the weighted form, which is
% formed here from one variable at a time.
source = struct('path', 'packed', 'why', '', 'data', [], 'codes', {{}}, 'metric', 1, 'exponent', 0);
n = shape(1);
if isempty(path_rule)
  refuse_too_many(caller, n);
  return;
end
[from_data, not_from_data] = path_rule(rest, opts);
w = opts.Weights;
ones_only = (isnumeric(w) || islogical(w)) && isvector(w) && numel(w) == shape(2) && all(w(:) == 1);
if from_data && weighted && ~ones_only
  from_data = false;
  not_from_data = 'Gower''s weighted form needs all pairs (weights of 1 run from the data)';
end
[source.path, source.why] = mexcluster.internal.choose_path(caller, opts.Path, n, ...
                                                            mexcluster.internal.available_memory(), from_data, ...
                                                            not_from_data);
end

function [X, D, haveD, opts, given, rest] = read_arguments(caller, args, option_table, npositional)
% The input (data X, or 'Dissimilarities', D first or among the pairs, or
% a pdist row first), the options and the positional arguments left for
% the caller.
if isempty(args)
  error(['mexcluster:' caller ':missingInput'], ...
        '%s: give a data matrix X (objects in rows) or ''Dissimilarities'', D.', caller);
end
own = {'Dissimilarities', [], {'any'}; 'Distance', 'euclidean', mexcluster.internal.distance_rule(); ...
       'Types', [], {'any'}; 'Standardize', false, {'any'}; 'Weights', [], {'any'}};
[isText, first] = mexcluster.internal.text_value(args{1});
leading = isText && strcmpi(first, 'Dissimilarities');
if leading
  if numel(args) < 2
    error(['mexcluster:' caller ':badOption'], '%s: the option ''Dissimilarities'' needs a value.', caller);
  end
  D = args{2};
  X = [];
else
  D = [];
  X = args{1};
end
[opts, rest, given] = mexcluster.internal.read_options(caller, args(2 + leading:end), npositional, [own; option_table]);
if given.Dissimilarities
  if leading || ~isempty(X)
    error(['mexcluster:' caller ':badOption'], ...
          '%s: give either a data matrix or ''Dissimilarities'', D, not both.', caller);
  end
  D = opts.Dissimilarities;
end
haveD = leading || given.Dissimilarities;
if ~haveD && is_pdist_row(X)
  % A row of n*(n-1)/2 values, n >= 2, is what pdist returns: linkage
  % reads it as dissimilarities, and so does the layer (a 1-by-1 value is
  % the one pair of two objects).
  D = X;
  haveD = true;
end
end

function yes = is_pdist_row(X)
yes = false;
if (isnumeric(X) || islogical(X)) && ndims(X) == 2 && size(X, 1) == 1 && size(X, 2) >= 1
  count = size(X, 2);
  n = round((1 + sqrt(1 + 8 * count)) / 2);
  yes = n * (n - 1) / 2 == count;
end
end

function text = row_note(X, haveD)
% For a pdist row given in the place of the data, how it was read.
text = '';
if haveD && ~isempty(X)
  text = sprintf(' (a 1-by-%d row in the place of X is read as dissimilarities in pdist order, as linkage reads it)', ...
                 numel(X));
end
end

function [d, packed, n, standardization, source] = data_distances(caller, X, opts, method, path_rule, rest)
% Distances of a numeric data matrix by any pdist name, {name, parameter}
% or function handle, checked, after the standardisation METHOD. Euclidean
% and Manhattan come from mixdiss, already in the modules' packed order;
% the others from mexcluster.pairwise_distances, rearranged. On the path
% from the data, SOURCE holds the standardised data for the modules and d
% and packed are empty.
d = [];
packed = [];
X = mexcluster.internal.check_data(caller, X);
refuse_empty(caller, X);
n = size(X, 1);
[code, parameter, handle, name] = mexcluster.internal.distance_metric(caller, opts.Distance, [], size(X, 2));
source = numeric_path(caller, path_rule, rest, opts, n, isempty(handle) && (code == 1 || code == 4));
warn_if_dissimilarities(caller, X);
[standardization, X] = mexcluster.internal.standardization(caller, X, method);
if strcmp(source.path, 'data')
  source = with_numeric_data(caller, source, X, 1 + (code == 4));
  return;
end
if isempty(handle) && (code == 1 || code == 4)
  [d, packed] = mexcluster.internal.distances_in_range(caller, X, 1 + (code == 4));
  return;
end
if size(X, 2) == 0 && n > 1
  error(['mexcluster:' caller ':noVariables'], ...
        '%s: the data have no variables (%d-by-0); there is no distance between objects without variables.', ...
        caller, n);
end
try
  if isempty(handle)
    d = mexcluster.pairwise_distances(X, code_name(code), parameter);
  else
    d = mexcluster.pairwise_distances(X, handle);
  end
catch err
  % Under the caller's name, with the reason pairwise_distances gave.
  reason = err.identifier(find(err.identifier == ':', 1, 'last') + 1:end);
  error(['mexcluster:' caller ':' reason], '%s', strrep(err.message, 'pairwise_distances:', [caller ':']));
end
packed = [0; d(mexcluster.internal.packed_from_pdist_index(n)).'];
if any(d < 0)
  error(['mexcluster:' caller ':negative'], '%s: the distance function returned negative distances.', caller);
end
if any(isnan(d))
  error(['mexcluster:' caller ':notFinite'], ...
        ['%s: the ''%s'' distances of the data hold NaN (a zero row has no cosine, a constant row no ' ...
         'correlation, a zero scale no standardised distance); choose another distance or remove those rows.'], ...
        caller, name);
end
bad = find(isinf(d), 1);
if ~isempty(bad)
  [i, j] = mexcluster.internal.pdist_pair(bad, n);
  error(['mexcluster:' caller ':overflow'], ...
        '%s: the distance of objects %d and %d is beyond the double range (above %g).', caller, i, j, realmax);
end
end

function source = numeric_path(caller, path_rule, rest, opts, n, metric_from_data)
% The path of a numeric data matrix: from the data for the Euclidean and
% Manhattan distances, mixdiss's per-pair rule.
source = struct('path', 'packed', 'why', '', 'data', [], 'codes', {{}}, 'metric', 1, 'exponent', 0);
if isempty(path_rule)
  refuse_too_many(caller, n);
  return;
end
[from_data, not_from_data] = path_rule(rest, opts);
if from_data && ~metric_from_data
  from_data = false;
  not_from_data = [mexcluster.internal.describe(opts.Distance) ' distances are not computed from the data ' ...
                   '(Euclidean and Manhattan are)'];
end
[source.path, source.why] = mexcluster.internal.choose_path(caller, opts.Path, n, ...
                                                            mexcluster.internal.available_memory(), from_data, ...
                                                            not_from_data);
end

function source = with_numeric_data(caller, source, X, metric)
% The data as the modules take them, times the power of two that the
% packed path's mixdiss call uses (mexcluster.internal.distances_in_range),
% so that both paths compute every dissimilarity from the same values.
p = size(X, 2);
source.exponent = mexcluster.internal.safe_range_exponent(X, p);
source.data = mexcluster.internal.times_power_of_two(X, -source.exponent);
source.codes = {zeros(1, p), ones(1, p), 4 * ones(1, p)};
source.metric = metric;
end

function name = code_name(code)
% The first name of a pairdist metric in the distance rule.
names = {'euclidean', 'squaredeuclidean', 'seuclidean', 'cityblock', 'minkowski', 'chebychev', 'cosine', ...
         'correlation', 'spearman', 'mahalanobis', 'hamming', 'jaccard'};
name = names{code};
end

function warn_if_dissimilarities(caller, X)
% A square, symmetric, non-negative matrix with a zero diagonal is
% clustered as data, as asked, but it may well be dissimilarities.
n = size(X, 1);
if n >= 2 && size(X, 2) == n && all(diag(X) == 0) && all(X(:) >= 0) && isequal(X, X.')
  warning(['mexcluster:' caller ':looksLikeDissimilarities'], ...
          ['%s: X is square, symmetric, non-negative with a zero diagonal, as dissimilarities are; it is ' ...
           'clustered as data (objects in rows). For dissimilarities, pass ''Dissimilarities'', X.'], caller);
end
end

function refuse_empty(caller, X)
if isempty(X)
  error(['mexcluster:' caller ':badData'], ...
        '%s: the data matrix is empty; give at least one object (a row).', caller);
end
end

function refuse_too_many(caller, n)
% The dissimilarities of all pairs must fit in one array of the host.
if n > 65536
  error(['mexcluster:' caller ':tooManyObjects'], ...
        ['%s: X has %d objects; the dissimilarities of all pairs fit in one array for at most 65536. ' ...
         'For more objects, mexcluster.sampled_medoid_clustering needs no pairs.'], caller, n);
end
end
