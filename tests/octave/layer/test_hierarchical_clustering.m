function test_hierarchical_clustering()
% Hierarchies through the layer: fields against the module, the three
% input forms, worked examples of both branches, the linkage matrix read
% by the statistics package's linkage, cluster, cophenet and dendrogram,
% cuts equal to cluster's, and every refusal.

% SPDX-License-Identifier: BSD-3-Clause

warning('off', 'Octave:shadowed-function');
pkg load statistics
methods = {'average', 'single', 'complete', 'ward', 'weighted', 'divisive'};

% Worked examples: agglomerative and divisive, splinter group in front.
t = mexcluster.hierarchical_clustering('Dissimilarities', [1 4 2], 'average');
assert(isequal(t.merge, [-1 -2; 1 -3]) && isequal(t.height, [1; 3]) && isequal(t.order, [1; 2; 3]));
assert(t.coefficient == ((1 - 1/3) + (1 - 1/3) + (1 - 3/3)) / 3 && strcmp(t.coefficient_name, 'agglomerative coefficient'));
assert(isequal(mexcluster.linkage_matrix(t), [1 2 1; 3 4 3]));
t = mexcluster.hierarchical_clustering('Dissimilarities', [1 5 6 4 5 2], 'divisive');
assert(isequal(t.banner, [0; 1; 6; 2]) && isequal(t.merge, [-1 -2; -3 -4; 1 2]) && isequal(t.height, [1; 2; 6]));
assert(t.coefficient == 0.75 && strcmp(t.coefficient_name, 'divisive coefficient'));
assert(isequal(mexcluster.linkage_matrix(t), [1 2 1; 3 4 2; 5 6 6]));
t = mexcluster.hierarchical_clustering('Dissimilarities', [5 6 5 1 2 1], 'divisive');
assert(isequal(t.banner, [0; 6; 1; 2]) && isequal(t.merge, [-2 -3; 1 -4; -1 2]) && isequal(t.height, [1; 2; 6]));
assert(isequal(mexcluster.linkage_matrix(t), [2 3 1; 4 5 2; 1 6 6]));

rand('seed', 15);
X = rand(14, 3);
d = mexcluster.pairwise_dissimilarities(X);
packed = mexcluster.convert_dissimilarities(d, 'pdist', 'packed');
for m = 1:numel(methods)
  name = methods{m};
  t = mexcluster.hierarchical_clustering(X, name);
  % The three input forms give the same bits.
  assert(isequal(t, mexcluster.hierarchical_clustering('Dissimilarities', d, name)));
  assert(isequal(t, mexcluster.hierarchical_clustering('Dissimilarities', squareform(d), upper(name))));
  % The fields are the module's outputs.
  [order, banner, coefficient, merge] = hiertree(14, packed, min(m, 5), 1 + (m == 6));
  assert(isequal(t.order, double(order')) && isequal(t.banner, banner') && t.coefficient == coefficient);
  assert(isequal(t.merge, double(reshape(merge, 2, 13)')) && isequal(t.raw.merge, merge));
  assert(strcmp(t.method, name) && t.n == 14);
  % Each step's height is the banner height of its own place.
  assert(isequal(sort(t.height), sort(t.banner(2:end))), name);
  if any(strcmp(name, {'single', 'complete'}))
    assert(all(ismember(t.height, d)), name);
  end
  Z = mexcluster.linkage_matrix(t);
  assert(all(Z(:, 1) < Z(:, 2)) && isequal(sort([Z(:, 1); Z(:, 2)])', 1:26));
  assert(isequal(Z(:, 3), t.height));
  if m <= 5
    % The statistics package's own tree is the same (heights to rounding).
    Zo = linkage(d, name);
    assert(isequal(Z(:, 1:2), Zo(:, 1:2)) && max(abs(Z(:, 3) - Zo(:, 3))) < 1e-12, name);
  end
  % The cophenetic distances cophenet reads from Z are the heights at
  % which the tree first joins each pair.
  [~, dc] = cophenet(Z, d);
  assert(isequal(dc, joining_heights(t)), name);
  % Cuts: the partitions of cluster, for every k and at every height.
  for k = 1:14
    assert(same_partition(mexcluster.cut_tree(t, k), cluster(Z, 'maxclust', k)), sprintf('%s k = %d', name, k));
  end
  for h = [t.height' (t.height' + [t.height(2:end)' Inf]) / 2 0 Inf]
    assert(same_partition(mexcluster.cut_tree(t, 'height', h), cluster(Z, 'cutoff', h, 'criterion', 'distance')), ...
           sprintf('%s h = %g', name, h));
  end
  % Clusters are numbered by their first object.
  c = mexcluster.cut_tree(t, 4);
  [~, first] = unique(c, 'first');
  assert(isequal(sort(first), first) && c(1) == 1 && isequal(unique(c)', 1:4));
end
% dendrogram draws Z (of the divisive tree, the last one): one leaf per object.
warning('off', 'Octave:gnuplot-graphics');
figure('visible', 'off');
[handles, leaf, perm] = dendrogram(Z, 0);
assert(isequal(sort(perm(:))', 1:14) && isequal(leaf(:)', 1:14) && ~isempty(handles));
% It read the tree: every cluster of every cut stands together in its
% leaf order.
for k = 1:14
  c = mexcluster.cut_tree(t, k);
  assert(sum(diff(c(perm)) ~= 0) == k - 1);
end
close all;

% Tied heights: exactly K clusters by the merge order.
t = mexcluster.hierarchical_clustering('Dissimilarities', ones(1, 10), 'single');
for k = 1:5
  c = mexcluster.cut_tree(t, k);
  assert(numel(unique(c)) == k);
end
assert(isequal(mexcluster.cut_tree(t, 'height', 1), (1:5)') && isequal(mexcluster.cut_tree(t, 'height', 1.5), ones(5, 1)));

% Mixed data in one call.
T = [5.1 1 0; 4.9 1 0; NaN 1 1; 7.0 2 1; 6.4 NaN 1; 6.9 2 NaN];
types = {'numeric', 'nominal', 'asymmetric'};
assert(isequal(mexcluster.hierarchical_clustering(T, 'complete', 'Types', types), ...
               mexcluster.hierarchical_clustering('Dissimilarities', mexcluster.mixed_dissimilarities(T, types), 'complete')));

% Refusals.
id = 'mexcluster:hierarchical_clustering:';
expect_error([id 'badMethod'], @() mexcluster.hierarchical_clustering(X, 'centroid'));
expect_error([id 'badMethod'], @() mexcluster.hierarchical_clustering(X, 3));
expect_error([id 'badOption'], @() mexcluster.hierarchical_clustering(X, 'average', 'extra'));
expect_error([id 'tooFewObjects'], @() mexcluster.hierarchical_clustering([1 2]));
expect_error([id 'tooFewObjects'], @() mexcluster.hierarchical_clustering('Dissimilarities', []));
expect_error([id 'negative'], @() mexcluster.hierarchical_clustering('Dissimilarities', [1 -1 1]));
expect_error([id 'badLength'], @() mexcluster.hierarchical_clustering('Dissimilarities', [1 1]));
expect_error('mexcluster:linkage_matrix:badTree', @() mexcluster.linkage_matrix(struct('n', 3)));
id = 'mexcluster:cut_tree:';
t = mexcluster.hierarchical_clustering(X);
expect_error([id 'badTree'], @() mexcluster.cut_tree([1 2; 3 4], 2));
expect_error([id 'badK'], @() mexcluster.cut_tree(t, 0));
expect_error([id 'badK'], @() mexcluster.cut_tree(t, 15));
expect_error([id 'badK'], @() mexcluster.cut_tree(t, 2.5));
expect_error([id 'badHeight'], @() mexcluster.cut_tree(t, 'height', NaN));
expect_error([id 'badHeight'], @() mexcluster.cut_tree(t, 'height', 'x'));
expect_error([id 'badOption'], @() mexcluster.cut_tree(t, 'level', 2));
expect_error([id 'badOption'], @() mexcluster.cut_tree(t));
end

function same = same_partition(a, b)
% True when A and B group the objects alike, whatever the cluster numbers.
a = a(:);
b = b(:);
same = numel(unique(a)) == numel(unique(b)) && numel(unique([a b], 'rows')) / 2 == numel(unique(a));
end

function dc = joining_heights(t)
% For every pair in pdist order, the height of the first merge step that
% puts both objects in one cluster.
n = t.n;
members = cell(n - 1, 1);
joined = zeros(n);
for s = 1:n - 1
  sides = cell(1, 2);
  for side = 1:2
    label = t.merge(s, side);
    if label < 0
      sides{side} = -label;
    else
      sides{side} = members{label};
    end
  end
  joined(sides{1}, sides{2}) = t.height(s);
  joined(sides{2}, sides{1}) = t.height(s);
  members{s} = [sides{1} sides{2}];
end
dc = joined(tril(true(n), -1))';
end
