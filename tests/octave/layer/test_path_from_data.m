function test_path_from_data()
% The two paths of medoid_clustering, silhouette_widths and single-linkage
% hierarchical_clustering: the packed dissimilarities and the dissimilarities
% computed from the data give the same bits through the layer (iris, tied
% data, Manhattan, standardised data, mixed data with missing values and
% ordinal variables, unit weights, K = 1 and K = n, labels that are not
% 1..K); the 'Path' option and the path field; the automatic choice at its
% thresholds of object count and memory (the rule's inputs given, no
% gigabytes allocated) and through the layer past 65536 objects; the
% refusals, each before anything runs, and a module's refusal on the data
% path under the layer's name.

% SPDX-License-Identifier: BSD-3-Clause

rand('seed', 27);
iris = iris_measurements();
tied = floor(3 * rand(50, 3));
mixed = [floor(4 * rand(50, 1)), floor(3 * rand(50, 1)), double(rand(50, 1) < 0.5), floor(5 * rand(50, 1))];
mixed(rand(50, 4) < 0.15 & [false(50, 1), true(50, 3)]) = NaN;
types = {'numeric', 'nominal', 'symmetric', 'ordinal'};
cases = {
  'iris', {iris}
  'tied', {tied}
  'tied, Manhattan', {tied, 'Distance', 'cityblock'}
  'tied, z-scores', {tied, 'Standardize', 'zscore'}
  'huge values', {1e300 * tied}
  'mixed with missing values', {mixed, 'Types', types}
  'mixed, unit weights', {mixed, 'Types', types, 'Weights', [1 1 1 1]}
};
for c = 1:size(cases, 1)
  [name, input] = cases{c, :};
  n = size(input{1}, 1);
  for k = [1 2 5 n - 1 n]
    compare_paths(@mexcluster.medoid_clustering, [input(1), {k}, input(2:end)], sprintf('%s, K = %d', name, k));
  end
  compare_paths(@mexcluster.medoid_clustering, [input(1), {[2 4 3]}, input(2:end)], [name ', K = [2 4 3]']);
  compare_paths(@mexcluster.hierarchical_clustering, [input(1), {'single'}, input(2:end)], [name ', single']);
  labels = 10 * mod((1:n)', 4) - 7;
  labels(3) = 2.5;
  compare_paths(@mexcluster.silhouette_widths, [input(1), {labels}, input(2:end)], [name ', labels']);
  compare_paths(@mexcluster.silhouette_widths, [input(1), {ones(n, 1)}, input(2:end)], [name ', one cluster']);
end

% Without 'Path' small data take the packed path; the field says which ran.
r = mexcluster.medoid_clustering(tied, 3);
assert(strcmp(r.path, 'packed'));
r = mexcluster.medoid_clustering(tied, 2:3, 'Path', 'data');
assert(strcmp(r.path, 'data') && strcmp(r.candidates(1).path, 'data'));
t = mexcluster.hierarchical_clustering(tied, 'average');
assert(strcmp(t.path, 'packed'));
s = mexcluster.silhouette_widths('Dissimilarities', pdist_literal(tied, 'euclidean'), labels(1:50));
assert(strcmp(s.path, 'packed'));

automatic_choice();
refusals(tied, mixed, types);
end

function compare_paths(f, args, what)
% F on both paths: the same result bit for bit but the path field.
packed = f(args{:}, 'Path', 'packed');
data = f(args{:}, 'path', "data");
assert(strcmp(packed.path, 'packed') && strcmp(data.path, 'data'), [what ': the path field']);
assert(same_bits(without_path(packed), without_path(data)), [what ': the two paths differ']);
end

function r = without_path(r)
% The result but its path fields (of the candidates too).
r = rmfield(r, 'path');
if isfield(r, 'candidates')
  r.candidates = rmfield(r.candidates, 'path');
end
end

function automatic_choice()
% The rule at its thresholds: the packed path while n <= 65536 and one copy
% of the n(n-1)/2 doubles is at most a quarter of the memory available.
choose = @(requested, n, available, from_data) ...
    mexcluster.internal.choose_path('medoid_clustering', requested, n, available, from_data, 'no module');
n = 40000;
bytes = 8 * n * (n - 1) / 2;
assert(strcmp(choose('auto', n, 4 * bytes, true), 'packed'));
assert(strcmp(choose('auto', n, 4 * bytes - 1, true), 'data'));
assert(strcmp(choose('auto', 65536, NaN, true), 'packed'));
assert(strcmp(choose('auto', 65537, NaN, true), 'data'));
assert(strcmp(choose('auto', 65537, 1e30, true), 'data'));
assert(strcmp(choose('packed', n, 1, true), 'packed'));
assert(strcmp(choose('data', 3, 1e30, true), 'data'));
[~, why] = choose('auto', n, 4 * bytes - 1, true);
assert(~isempty(strfind(why, '40000 objects')) && ~isempty(strfind(why, 'memory available')), why);
expect_error('mexcluster:medoid_clustering:tooManyObjects', @() choose('auto', n, 4 * bytes - 1, false));
expect_error('mexcluster:medoid_clustering:tooManyObjects', @() choose('packed', 65537, NaN, true));
expect_error('mexcluster:medoid_clustering:badPath', @() choose('data', 3, NaN, false));
try
  choose('auto', 65537, NaN, false);
  error('not refused');
catch err
  assert(~isempty(strfind(err.message, 'more than the 65536')) && ~isempty(strfind(err.message, 'no module')) ...
         && ~isempty(strfind(err.message, 'sampled_medoid_clustering')), err.message);
end
available = mexcluster.internal.available_memory();
[~, system] = memory();
assert(available > 0 && available <= system.PhysicalMemory.Total, 'the memory available is read');

% Past 65536 objects the layer computes from the data by itself.
x = sqrt((1:65537)');
r = mexcluster.medoid_clustering(x, 1);
assert(strcmp(r.path, 'data') && r.medoids == 32769 && r.n == 65537);
s = mexcluster.silhouette_widths(x, 1 + (x > 100));
assert(strcmp(s.path, 'data') && s.neighbor(1) == 2 && s.silhouette(end) > 0.5);
t = mexcluster.hierarchical_clustering(x, 'single');
% Points on a line: single linkage merges neighbours, lowest gap first.
assert(strcmp(t.path, 'data') && isequal(t.height, sort(diff(x))));
end

function refusals(tied, mixed, types)
id = @(f, reason) ['mexcluster:' f ':' reason];
big = ones(65537, 1);
cases = {
  id('medoid_clustering', 'badPath'), @() mexcluster.medoid_clustering('Dissimilarities', pdist_literal(tied, 'euclidean'), 2, ...
                                                                       'Path', 'data')
  id('medoid_clustering', 'badPath'), @() mexcluster.medoid_clustering(tied, 2, 'Start', [1 2], 'Path', 'data')
  id('medoid_clustering', 'badPath'), @() mexcluster.medoid_clustering(tied, 2, 'Distance', 'cosine', 'Path', 'data')
  id('medoid_clustering', 'badPath'), @() mexcluster.medoid_clustering(tied, 2, 'Path', 'fast')
  id('silhouette_widths', 'badPath'), @() mexcluster.silhouette_widths(mixed, ones(50, 1), 'Types', types, ...
                                                                       'Weights', [1 2 1 1], 'Path', 'data')
  id('hierarchical_clustering', 'badPath'), @() mexcluster.hierarchical_clustering(tied, 'ward', 'Path', 'data')
  id('hierarchical_clustering', 'badMethod'), @() mexcluster.hierarchical_clustering(big, 'wart')
  id('hierarchical_clustering', 'tooManyObjects'), @() mexcluster.hierarchical_clustering(big, 'average')
  id('medoid_clustering', 'tooManyObjects'), @() mexcluster.medoid_clustering(big, 2, 'Path', 'packed')
  id('medoid_clustering', 'tooManyObjects'), @() mexcluster.medoid_clustering(big, 2, 'Distance', 'chebychev')
  id('medoid_clustering', 'tooManyObjects'), @() mexcluster.medoid_clustering(big, 2, 'Start', [1 2])
  id('silhouette_widths', 'tooManyObjects'), @() mexcluster.silhouette_widths(big, big, 'Types', {'numeric'}, ...
                                                                              'Weights', 2)
  id('medoid_clustering', 'badOption'), @() mexcluster.medoid_clustering(tied, 2, 'Path')
  id('pairwise_dissimilarities', 'badOption'), @() mexcluster.pairwise_dissimilarities(tied, 'Path', 'data')
};
for c = 1:size(cases, 1)
  expect_error(cases{c, :});
end
% The refusal says what would run.
try
  mexcluster.medoid_clustering(big, 2, 'Distance', 'cosine');
  error('not refused');
catch err
  assert(~isempty(strfind(err.message, '''cosine'' distances are not computed from the data (Euclidean and Manhattan')), ...
         err.message);
end
% A module's refusal on the data path carries the layer's reason and says
% which path ran and why.
apart = [1 NaN; NaN 2; 1 2];
try
  mexcluster.medoid_clustering(apart, 1, 'Types', {'numeric', 'numeric'}, 'Path', 'data');
  error('not refused');
catch err
  assert(strcmp(err.identifier, id('medoid_clustering', 'noCommonVariable')), err.identifier);
  assert(~isempty(strfind(err.message, ['from the data (asked for (''Path'', ''data'')), medoiddata said: Some pair ' ...
                                         'of objects has no variable usable for both'])), err.message);
end
% Sizes whose memory cannot be had are refused by the modules before any
% work, with their messages: medoiddata's K*n scratch, clustersums' K*n
% sums.
x = sqrt((1:70000)');
refused = {
  @() mexcluster.medoid_clustering(x, 70000), id('medoid_clustering', 'outOfMemory'), ...
  'from the data (70000 objects: more than the 65536 whose dissimilarities fit in one array), medoiddata said: Out of memory in medoiddata.'
  @() mexcluster.silhouette_widths(x, (1:70000)'), id('silhouette_widths', 'tooManyObjects'), ...
  'clustersums said: Too many objects for this host.'
};
for c = 1:size(refused, 1)
  try
    refused{c, 1}();
    error('not refused');
  catch err
    assert(strcmp(err.identifier, refused{c, 2}) && ~isempty(strfind(err.message, refused{c, 3})), err.message);
  end
end
expect_error(id('silhouette_widths', 'noCommonVariable'), ...
             @() mexcluster.silhouette_widths(apart, [1 2 2], 'Types', {'numeric', 'numeric'}, 'Path', 'data'));
end

function same = same_bits(a, b)
% A and B hold the same values bit for bit: doubles compared as their
% 64-bit patterns (so -0 differs from 0 and NaN equals only NaN of the
% same bits), structs field by field in order, cells element by element.
same = strcmp(class(a), class(b)) && isequal(size(a), size(b));
if ~same
  return;
end
if isstruct(a)
  same = isequal(fieldnames(a), fieldnames(b));
  names = fieldnames(a);
  for e = 1:numel(a)
    for f = 1:numel(names)
      same = same && same_bits(a(e).(names{f}), b(e).(names{f}));
    end
  end
elseif iscell(a)
  for e = 1:numel(a)
    same = same && same_bits(a{e}, b{e});
  end
elseif isa(a, 'double')
  same = isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64'));
else
  same = isequal(a, b);
end
end
