function check_installed(repo)
%CHECK_INSTALLED Help and one call of every module and of the analysis layer.
%   CHECK_INSTALLED(REPO) checks, in the running session and with whatever
%   path it has, that every module of the checkout REPO is the compiled
%   module (not its help file), that HELP NAME shows the first line of the
%   module's help file in REPO/matlab, that one worked example of each gives
%   its known result, and that the analysis layer (+mexcluster) is reachable:
%   the help of each of its functions, and one call. It errors at the first
%   failure and prints one line a check otherwise.

% SPDX-License-Identifier: BSD-3-Clause

calls = {
  'medoidpart',  @() medoid_clusters(),                                          int32([1 1 1 2])
  'medoidswap',  @() medoid_clusters_from_start(),                               int32([1 1 1 2])
  'medoiddata',  @() medoid_clusters_from_data(),                               int32([1 1 2 2])
  'clustersums', @() clustersums(4, 2, [0; 1; 5; 6], -9, 1, 4, 1, [1 1 2 2]),      [1 11; 1 9; 9 1; 11 1]'
  'hiertree',    @() merge_list(),                                                int32([-1 -2 1 -3])
  'fuzzypart',   @() crisp_clusters(),                                            int32([1 1 1 2 2])
  'fuzzypartexp', @() crisp_clusters_with_exponent(),                             int32([1 1 1 2 2])
  'binsplit',    @() binsplit(4, 2, [1 0 1 0; 1 0 0 1]),                          [1 3 2 4]
  'mixdiss',     @() mixdiss(2, 2, [0 0; 3 4], [-9 -9], [1 1], [4 4], 1),         5
  'singletree',  @() singletree_merge(),                                           int32([-1 -3 1 -2])
  'nearestmedoid', @() nearestmedoid([0 0; 3 4; 6 8; 6 9], [1 3], [0 0], [1 1], [4 4], 1), int32([1 1 2 2])
  'robscale',    @() robscale((1:10)'),                                           (2.2219 * (10 / 13.8)) * 2
  'robskew',     @() robskew([1; 5; 5; 5]),                                       -1
  'ellipsehull', @() ellipsehull([NaN 1; 7 3]),                                   [1 1]
  'mdsprep',     @() round(1e12 * mdsprep([0 1 2; 1 0 1; 2 1 0], 3, 0)) / 1e12,  [1 0 -1; 0 0 0; -1 0 1]
  'pairdist',    @() pairdist([0 0; 3 4; 3 0], 4),                                [7 3 4]
  'nearestdist', @() nearestdist([0 0; 3 4; 6 8], [6 8; 0 0], 1),                 int32([2 1 1])
};
listed = regexp(fileread(fullfile(repo, 'CMakeLists.txt')), '^add_mex_module\((\w+)', 'tokens', 'lineanchors');
listed = cellfun(@(t) t{1}, listed, 'UniformOutput', false);
assert(isequal(sort(listed), sort(calls(:, 1)')), 'the modules of CMakeLists.txt and of this check differ');

for i = 1:rows(calls)
  name = calls{i, 1};
  where = which(name);
  assert(~isempty(regexp(where, ['\.' mexext() '$'], 'once')), '%s: resolves to "%s", not the module', name, where);
  shown = evalc(sprintf('help %s', name));
  h1 = first_help_line(fullfile(repo, 'matlab', [name '.m']));
  assert(~isempty(strfind(shown, h1)), '%s: help shows "%s"', name, strtrim(shown));
  got = calls{i, 2}();
  assert(isequal(got, calls{i, 3}), '%s: unexpected result %s', name, mat2str(double(got)));
  fprintf('installed %s: help and call\n', name);
end

layer = dir(fullfile(repo, 'matlab', '+mexcluster', '*.m'));
for i = 1:numel(layer)
  name = ['mexcluster.' layer(i).name(1:end - 2)];
  h1 = first_help_line(fullfile(repo, 'matlab', '+mexcluster', layer(i).name));
  shown = evalc(sprintf('help %s', name));
  assert(~isempty(strfind(shown, h1)), '%s: help shows "%s"', name, strtrim(shown));
end
assert(~isempty(layer), 'no analysis layer in %s', fullfile(repo, 'matlab', '+mexcluster'));
layer_call();
fprintf('installed analysis layer: help of %d functions and a call of mexcluster.medoid_clustering\n', numel(layer));
end

function line = first_help_line(file)
% The first comment line of FILE, without the comment sign.
text = fileread(file);
line = regexp(text, '^%\s*(.*?)\s*$', 'tokens', 'once', 'lineanchors');
line = line{1};
end

function clustering = medoid_clusters()
[~, ~, ~, ~, ~, clustering] = medoidpart(4, 2, [0; 1; 1; 5; 2; 6; 6]);
end

function clustering = medoid_clusters_from_data()
[~, ~, ~, ~, clustering] = medoiddata(4, 2, [0 0; 1 0; 5 5; 6 5], [-9 -9], [1 1], [4 4], 1);
end

function merge = merge_list()
[~, ~, ~, merge] = hiertree(3, [0; 1; 4; 2], 1, 1);
end

function merge = singletree_merge()
[~, ~, ~, merge] = singletree(3, 2, [0 0; 3 4; 3 0], [-9 -9], [1 1], [4 4], 1);
end

function crisp = crisp_clusters()
[~, ~, crisp] = fuzzypart(5, 2, [0; 1; 2; 10; 10; 3; 10; 10; 6; 10; 1]);
end

function c = medoid_clusters_from_start()
[~, ~, ~, ~, ~, c] = medoidswap(4, 2, [0; 1; 1; 5; 2; 6; 6], [2 3]);
end

function crisp = crisp_clusters_with_exponent()
[~, ~, crisp] = fuzzypartexp(5, 2, [0; 1; 2; 10; 10; 3; 10; 10; 6; 10; 1], 1.5);
end

function layer_call()
% Two well separated groups of three points, through the medoidpart module.
x = [0 0; 0 1; 1 0; 10 10; 10 11; 11 10];
r = mexcluster.medoid_clustering(x, 2);
assert(isequal(r.medoids', [1 4]) && isequal(r.clustering', [1 1 1 2 2 2]), ...
       'mexcluster.medoid_clustering: medoids %s, clustering %s', mat2str(r.medoids'), mat2str(r.clustering'));
end
