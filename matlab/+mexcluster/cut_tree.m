function c = cut_tree(t, varargin)
%CUT_TREE Clustering of the objects from a cut of a hierarchy.
%   C = mexcluster.cut_tree(T, K) cuts the hierarchy T (a result of
%   mexcluster.hierarchical_clustering) into exactly K clusters: the first
%   n - K merge steps are made, the last K - 1 undone.
%   C = mexcluster.cut_tree(T, 'height', H) makes every merge step whose
%   height is below H (a step at exactly H is not made), as
%   cluster(Z, 'cutoff', H, 'criterion', 'distance') does on
%   Z = mexcluster.linkage_matrix(T).
%   C = mexcluster.cut_tree(T, 'maxclust', K) and
%   C = mexcluster.cut_tree(T, 'cutoff', H) are the same cuts under the
%   names of MATLAB's cluster. (MATLAB's cluster(Z, 'cutoff', H) alone cuts
%   by the inconsistency coefficient; the cut here is always by height, as
%   with 'criterion', 'distance'.) Names may be char or string, in any
%   case.
%
%   C is an n-by-1 double column of cluster numbers 1..K, numbered in the
%   order of their lowest-numbered object (object 1 is in cluster 1).
%
%   When the merge heights are all different, C is the partition that
%   cluster(Z, 'maxclust', K) gives in MATLAB and in Octave's statistics
%   package (their cluster numbers may differ). When heights tie at the
%   cut, a cut by height cannot give exactly K clusters; this function
%   still gives K, by the order of the merge steps, where those functions
%   give more or fewer. A step is made by a height cut only when the steps
%   below it are made too (this matters only for a tree whose heights do
%   not grow along its merges).
%
%   Errors (identifier mexcluster:cut_tree:REASON): badTree, badK (K not a
%   whole number in 1..n), badHeight (H not a real number), badOption (an
%   unknown option, none or more than one of K, 'maxclust', 'height' and
%   'cutoff').
%
%   Example
%     X = [0 0; 0 1; 5 5; 5 6; 12 0];
%     t = mexcluster.hierarchical_clustering(X, 'single');
%     mexcluster.cut_tree(t, 3)'               % [1 1 2 2 3]
%     mexcluster.cut_tree(t, 'height', 2)'     % [1 1 2 2 3]
%     mexcluster.cut_tree(t, 'maxclust', 2)'   % [1 1 1 1 2]
%
%   See also mexcluster.hierarchical_clustering, mexcluster.linkage_matrix,
%   mexcluster.silhouette_widths.

% SPDX-License-Identifier: BSD-3-Clause

fname = 'cut_tree';
n = tree_size(fname, t);
[k, h] = cut_arguments(fname, varargin, n);
if isempty(h)
  made = [true(n - k, 1); false(k - 1, 1)];
else
  made = false(n - 1, 1);
  for s = 1:n - 1
    below = t.merge(s, t.merge(s, :) > 0);
    made(s) = t.height(s) < h && all(made(below));
  end
end
% Every object starts as its own group; a step that is made joins the
% groups of its two sides.
group = (1:n)';
stepGroup = zeros(n - 1, 1);
for s = find(made)'
  sides = t.merge(s, :);
  ids = zeros(1, 2);
  for side = 1:2
    if sides(side) < 0
      ids(side) = group(-sides(side));
    else
      ids(side) = stepGroup(sides(side));
    end
  end
  group(group == ids(2)) = ids(1);
  stepGroup(s) = ids(1);
end
% Number the groups by their first object.
[ids, firstObject] = unique(group, 'first');
[~, rank] = sort(firstObject);
number = zeros(size(ids));
number(rank) = 1:numel(ids);
[~, where] = ismember(group, ids);
c = number(where);
c = c(:);
end

function n = tree_size(fname, t)
% The number of objects of a hierarchy result, which is refused unless its
% merge list and heights have the sizes of a tree.
ok = isstruct(t) && isscalar(t) && all(isfield(t, {'n', 'merge', 'height'}));
if ok
  n = t.n;
  ok = isnumeric(n) && isreal(n) && isscalar(n) && n >= 1 && n == fix(n) && n <= 2^31 - 1 ...
       && isnumeric(t.merge) && isreal(t.merge) && isnumeric(t.height) && isreal(t.height) ...
       && isequal(size(t.merge), [n - 1, 2]) && numel(t.height) == n - 1;
end
if ok
  % Every side an object -1..-n or an earlier step.
  m = double(full(t.merge));
  earlier = repmat((1:n - 1)', 1, 2);
  ok = all(m(:) == fix(m(:))) && all((m(:) < 0 & m(:) >= -n) | (m(:) > 0 & m(:) < earlier(:)));
end
if ~ok
  error(['mexcluster:' fname ':badTree'], '%s: expected the result of mexcluster.hierarchical_clustering.', fname);
end
n = double(full(n));
end

function [k, h] = cut_arguments(fname, args, n)
% K, or the height H of the cut (the other one empty), from cut_tree(T, K),
% cut_tree(T, 'maxclust', K) or cut_tree(T, 'height' or 'cutoff', H).
option_table = {'height', [], {'any'}; 'cutoff', [], {'any'}; 'maxclust', [], {'any'}};
[opts, positional, given] = mexcluster.internal.read_options(fname, args, 1, option_table);
ways = [numel(positional), given.height, given.cutoff, given.maxclust];
if sum(ways) ~= 1
  error(['mexcluster:' fname ':badOption'], ...
        ['%s: call as cut_tree(T, K), cut_tree(T, ''maxclust'', K), cut_tree(T, ''height'', H) or ' ...
         'cut_tree(T, ''cutoff'', H).'], fname);
end
k = [];
h = [];
if ways(1) || given.maxclust
  value = opts.maxclust;
  if ways(1)
    value = positional{1};
  end
  [ok, k] = mexcluster.internal.check_value(value, {'whole', 1, n});
  if ~ok || ~isnumeric(value)
    error(['mexcluster:' fname ':badK'], '%s: K must be a whole number in 1..%d (the number of objects); got %s.', ...
          fname, n, mexcluster.internal.describe(value));
  end
else
  h = opts.height;
  if given.cutoff
    h = opts.cutoff;
  end
  if ~isnumeric(h) || ~isreal(h) || ~isscalar(h) || isnan(h)
    error(['mexcluster:' fname ':badHeight'], '%s: the height must be a real number; got %s.', fname, ...
          mexcluster.internal.describe(h));
  end
  h = double(full(h));
end
end
