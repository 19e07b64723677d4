function m = monothetic_clustering(B)
%MONOTHETIC_CLUSTERING Monothetic divisive clustering of binary data.
%   M = mexcluster.monothetic_clustering(B) clusters the n objects in the
%   rows of the binary n-by-p matrix B (logical, or 0/1 with NaN for a
%   missing value). Starting from the whole set, every cluster is split in
%   two by the single variable most associated with all the others inside
%   it (the largest sum of |a*d - b*c| over the 2-by-2 tables with the
%   other variables; the lowest variable on ties), pass after pass, until
%   no cluster can be split. Missing values are first filled from the
%   complete variable most associated with the variable (the binsplit
%   module does both).
%
%   M has the fields
%     order           n-by-1 objects in the order of the final banner;
%                     every cluster stands together.
%     split_variable  n-by-1: at place q, the variable that separated the
%                     group starting there from the one before it; 0 else.
%     split_step      n-by-1: at those places the pass of the split (1 for
%                     the whole set), 0 elsewhere.
%     splits          struct array, one element per split in the order
%                     made (by pass, then place): step, variable, objects
%                     (the block that was split, in banner order),
%                     first_group and second_group (the two parts),
%                     first_value and second_value (the variable's value
%                     in each part, as far as B shows it).
%     description     cellstr, one readable line per split.
%     clustering      n-by-1 final clusters (the objects that no variable
%                     separates), numbered by first object.
%     n, p            the counts.
%     raw             the module outputs by name: order, variable, step.
%
%   Data the method cannot use are refused with the reason: an object with
%   every value missing; when values are missing, a variable with at least
%   half (rounded up) of its values missing, a complete variable that is
%   constant, or no complete variable at all.
%
%   Errors (identifier mexcluster:monothetic_clustering:REASON): badData
%   (not a real numeric or logical matrix, or no object), notBinary (a value other than
%   0, 1 and NaN), objectAllMissing, tooManyMissing, constantVariable,
%   noCompleteVariable.
%
%   Example
%     B = [1 1 1; 0 0 0; 1 1 1; 0 0 1; 0 0 0; 0 0 1; 1 1 0];
%     m = mexcluster.monothetic_clustering(B);
%     m.order'                % [1 3 7 2 5 4 6]
%     m.description
%
%   See also mexcluster.mixed_dissimilarities, binsplit.

% SPDX-License-Identifier: BSD-3-Clause

B = checked_binary_data('monothetic_clustering', B);
[n, p] = size(B);
[order, variable, step] = mexcluster.internal.run_module('monothetic_clustering', 'binsplit', n, p, B.');
m.order = order(:);
m.split_variable = variable(:);
m.split_step = step(:);
[m.splits, m.description] = listed_splits(B, m.order, m.split_variable, m.split_step);
m.clustering = final_clusters(m.order, m.split_variable);
m.n = n;
m.p = p;
m.raw = struct('order', order, 'variable', variable, 'step', step);
end

function B = checked_binary_data(fname, B)
% Binary data as doubles, refused where binsplit could not fill the missing
% values: an object without values, a variable with half or more of its
% values missing, a constant complete variable, no complete variable.
if ~(isnumeric(B) || islogical(B)) || ~isreal(B) || ndims(B) ~= 2
  error(['mexcluster:' fname ':badData'], ...
        '%s: data must be a binary n-by-p matrix (objects in rows; logical, or 0/1 with NaN for missing); got %s.', ...
        fname, mexcluster.internal.describe(B));
end
if size(B, 1) == 0
  error(['mexcluster:' fname ':badData'], '%s: the data matrix is empty; give at least one object (a row).', fname);
end
B = double(full(B));
if any(B(:) ~= 0 & B(:) ~= 1 & ~isnan(B(:)))
  error(['mexcluster:' fname ':notBinary'], '%s: data must hold only 0, 1 and NaN (missing).', fname);
end
n = size(B, 1);
missing = isnan(B);
if n > 0
  empty = find(all(missing, 2), 1);
  if ~isempty(empty)
    error(['mexcluster:' fname ':objectAllMissing'], '%s: object %d has every value missing (or there are no variables).', ...
          fname, empty);
  end
end
if ~any(missing(:))
  return;
end
count = sum(missing, 1);
half = floor((n + 1) / 2);
bad = find(count >= half, 1);
if ~isempty(bad)
  error(['mexcluster:' fname ':tooManyMissing'], ...
        '%s: variable %d has %d of %d values missing; at most %d may be.', fname, bad, count(bad), n, half - 1);
end
complete = count == 0;
constant = find(complete & (all(B == 0, 1) | all(B == 1, 1)), 1);
if ~isempty(constant)
  error(['mexcluster:' fname ':constantVariable'], ...
        '%s: variable %d is constant; with missing values present every complete variable must hold both 0 and 1.', ...
        fname, constant);
end
if ~any(complete)
  error(['mexcluster:' fname ':noCompleteVariable'], ...
        '%s: every variable has missing values; at least one must be complete to fill them.', fname);
end
end

function [splits, description] = listed_splits(B, order, split_variable, split_step)
% Every split in the order of its step: the block it splits, the two groups
% and the value each shows, and a sentence saying so.
n = numel(order);
splits = struct('step', {}, 'variable', {}, 'objects', {}, 'first_group', {}, 'second_group', {}, ...
                'first_value', {}, 'second_value', {});
description = cell(0, 1);
places = find(split_step > 0);
[~, byStep] = sort(split_step(places));
places = places(byStep);
for t = 1:numel(places)
  q = places(t);
  s = split_step(q);
  % The block split at q is bounded by the splits of earlier passes.
  earlier = find(split_step > 0 & split_step < s);
  lo = max([1; earlier(earlier < q)]);
  hi = min([n + 1; earlier(earlier > q)]) - 1;
  j = split_variable(q);
  first = order(lo:q - 1);
  second = order(q:hi);
  splits(t, 1) = struct('step', s, 'variable', j, 'objects', order(lo:hi), 'first_group', first, ...
                        'second_group', second, 'first_value', known_value(B(first, j)), ...
                        'second_value', known_value(B(second, j)));
  description{t, 1} = sprintf('step %d: variable %d splits objects %s into %s (value %g) and %s (value %g)', ...
                              s, j, object_list(order(lo:hi)), object_list(first), splits(t).first_value, ...
                              object_list(second), splits(t).second_value);
end
end

function clustering = final_clusters(order, split_variable)
% The blocks between the splits of the order, numbered by their first
% object.
n = numel(order);
bounds = [find(split_variable > 0); n + 1];
clustering = zeros(n, 1);
lo = 1;
number = 0;
groups = zeros(n, 1);
for b = 1:numel(bounds)
  number = number + 1;
  groups(lo:bounds(b) - 1) = number;
  lo = bounds(b);
end
clustering(order) = groups;
[ids, firstObject] = unique(clustering, 'first');
[~, rank] = sort(firstObject);
renumber = zeros(max([ids; 0]), 1);
renumber(ids(rank)) = 1:numel(ids);
clustering(:) = renumber(clustering);
end

function v = known_value(values)
% The value a group shows in B (NaN when every value is missing).
values = values(~isnan(values));
if isempty(values)
  v = NaN;
else
  v = values(1);
end
end

function text = object_list(objects)
% {1, 4, 7} style list of object numbers.
text = ['{' strjoin(arrayfun(@num2str, objects(:)', 'UniformOutput', false), ', ') '}'];
end
