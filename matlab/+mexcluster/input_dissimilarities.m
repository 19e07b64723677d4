function [d, n, rest, form, packed] = input_dissimilarities(caller, args)
%INPUT_DISSIMILARITIES Dissimilarities in pdist order from any input form of the clustering functions.
%   [D, N, REST, FORM] = mexcluster.input_dissimilarities(CALLER, ARGS)
%   reads the input of a clustering function from the cell array ARGS (the
%   function's own arguments) and returns its dissimilarities as a
%   1-by-N*(N-1)/2 row in pdist order, (1,2), (1,3), ..., (N-1,N). The
%   input is either
%     X, ...                      a data matrix, N-by-p, objects in rows:
%                                 a square matrix is data too. Distances
%                                 are Euclidean unless 'Distance',
%                                 'manhattan' is among ARGS; with
%                                 'Types', TYPES they are the Gower
%                                 dissimilarities of mixed data, NaN
%                                 marking missing values (TYPES as for
%                                 mexcluster.mixed_dissimilarities).
%     'Dissimilarities', D, ...   D a vector in pdist order of N*(N-1)/2
%                                 values, or a square symmetric matrix
%                                 with zero diagonal. [] in the place of X
%                                 followed by 'Dissimilarities', D among
%                                 the name-value pairs is the same.
%   REST is ARGS without the input and without the 'Distance', 'Types' and
%   'Dissimilarities' pairs; FORM is 'data' or 'dissimilarities'; PACKED
%   the same values in the order of the medoidpart and hiertree modules (a
%   column with a leading 0, then (2,1), (3,1), (3,2), ...). Errors
%   carry the identifier mexcluster:CALLER:REASON: missingInput,
%   badData, notFinite (NaN or Inf in data or dissimilarities), negative,
%   badLength, notSymmetric, nonzeroDiagonal, badDissimilarities,
%   badDistance, distanceWithDissimilarities, badOption (a name without
%   its value, or 'Types' with 'Distance' or 'Dissimilarities'), and with
%   'Types' those of mexcluster.mixed_dissimilarities.
%
%   Example
%     args = {'Dissimilarities', [1 2 3], 2};
%     [d, n, rest] = mexcluster.input_dissimilarities('medoid_clustering', args)
%     % d = [1 2 3], n = 3, rest = {2}
%
%   See also mexcluster.pairwise_dissimilarities,
%   mexcluster.convert_dissimilarities, mexcluster.medoid_clustering.

% SPDX-License-Identifier: BSD-3-Clause

[X, D, haveD, distance, types, haveTypes, rest] = read_arguments(caller, args);
if haveTypes && (haveD || ~isempty(distance))
  error(['mexcluster:' caller ':badOption'], ...
        '%s: ''Types'' (Gower dissimilarities of the data) goes with neither ''Distance'' nor ''Dissimilarities''.', ...
        caller);
end
form = 'data';
packed = [];
if haveTypes
  refuse_empty(caller, X);
  [d, packed] = mexcluster.internal.gower(caller, X, types);
  n = size(X, 1);
elseif haveD
  if ~isempty(distance)
    error(['mexcluster:' caller ':distanceWithDissimilarities'], ...
          '%s: ''Distance'' applies to a data matrix, not to ''Dissimilarities''.', caller);
  end
  [d, n] = mexcluster.internal.check_dissimilarities(caller, D, true);
  form = 'dissimilarities';
  if nargout > 4
    packed = [0; d(mexcluster.internal.packed_from_pdist_index(n)).'];
  end
else
  [d, packed, n] = data_distances(caller, X, distance);
end
end

function [X, D, haveD, distance, types, haveTypes, rest] = read_arguments(caller, args)
% The input (data X or 'Dissimilarities', D, first or among the pairs), the
% 'Distance' and 'Types' pairs, and the arguments left for the caller.
if isempty(args)
  error(['mexcluster:' caller ':missingInput'], ...
        '%s: give a data matrix X (objects in rows) or ''Dissimilarities'', D.', caller);
end
D = [];
haveD = false;
distance = '';
types = [];
haveTypes = false;
if ischar(args{1}) && strcmpi(args{1}, 'Dissimilarities')
  if numel(args) < 2
    error(['mexcluster:' caller ':badOption'], '%s: ''Dissimilarities'' needs a value.', caller);
  end
  D = args{2};
  haveD = true;
  X = [];
  args = args(3:end);
else
  X = args{1};
  args = args(2:end);
end
keep = true(1, numel(args));
i = 1;
while i <= numel(args)
  if ischar(args{i}) && any(strcmpi(args{i}, {'Dissimilarities', 'Distance', 'Types'}))
    if i == numel(args)
      error(['mexcluster:' caller ':badOption'], '%s: ''%s'' needs a value.', caller, args{i});
    end
    if strcmpi(args{i}, 'Distance')
      distance = args{i + 1};
      if isempty(distance)
        distance = 0;
      end
    elseif strcmpi(args{i}, 'Types')
      types = args{i + 1};
      haveTypes = true;
    else
      if haveD || ~isempty(X)
        error(['mexcluster:' caller ':badOption'], ...
              '%s: give either a data matrix or ''Dissimilarities'', D, not both.', caller);
      end
      D = args{i + 1};
      haveD = true;
    end
    keep(i:i + 1) = false;
    i = i + 2;
  else
    i = i + 1;
  end
end
rest = args(keep);
end

function [d, packed, n] = data_distances(caller, X, distance)
% Euclidean or Manhattan distances of a numeric data matrix, checked.
if isempty(distance)
  distance = 'euclidean';
end
X = mexcluster.internal.check_data(caller, X);
mexcluster.internal.distance_code(caller, distance);
refuse_empty(caller, X);
[d, packed] = mexcluster.pairwise_dissimilarities(X, distance);
if ~all(isfinite(d))
  error(['mexcluster:' caller ':notFinite'], ...
        '%s: the distances of the data overflow the double range (Inf); rescale the data.', caller);
end
n = size(X, 1);
end

function refuse_empty(caller, X)
if isempty(X)
  error(['mexcluster:' caller ':badData'], ...
        '%s: the data matrix is empty; give at least one object (a row).', caller);
end
end
