function [c, labels, clustering, leaf_of_object] = collapsed_tree(t, p, labels, clustering)
%COLLAPSED_TREE The top of a tree, its lower branches folded into P leaves.
%   [C, LABELS, CLUSTERING, LEAF_OF_OBJECT] =
%   mexcluster.internal.collapsed_tree(T, P, LABELS, CLUSTERING) keeps the
%   last P-1 merge steps of the checked tree T, as MATLAB's dendrogram(Z,
%   P) draws them: every part those steps join that is an object or a
%   cluster made earlier becomes one leaf. C has the fields n (P), order,
%   merge and height of the kept steps, the leaves numbered 1..P in the
%   order in which their objects first stand in T.order (so C.order is
%   1..P). LABELS (texts, one an object) become one a leaf: a leaf of one
%   object keeps its label, a folded one reads '(m)' for its m objects.
%   CLUSTERING (one cluster an object, or empty) becomes the cluster of
%   each leaf, or 0 where its objects are in several. LEAF_OF_OBJECT gives
%   the leaf of every object. P of 0, or of n or more, keeps every step.

% SPDX-License-Identifier: BSD-3-Clause

n = double(t.n);
merge = double(full(t.merge));
order = double(full(t.order(:)));
height = double(full(t.height(:)));
if p == 0 || p >= n
  c = struct('n', n, 'order', order, 'merge', merge, 'height', height);
  leaf_of_object = zeros(n, 1);
  leaf_of_object(order) = (1:n)';
  return;
end
leaves = mexcluster.internal.step_leaves(merge, n);
first_kept = n - p + 1;
parts = merge(first_kept:end, :);
folded = parts(parts < first_kept);
members = cell(p, 1);
place = zeros(n, 1);
place(order) = (1:n)';
start = zeros(p, 1);
for f = 1:p
  if folded(f) < 0
    members{f} = -folded(f);
  else
    members{f} = leaves{folded(f)};
  end
  start(f) = min(place(members{f}));
end
[~, by_place] = sort(start);
number = zeros(p, 1);
number(by_place) = (1:p)';
labels_of_leaves = cell(1, p);
leaf_of_object = zeros(n, 1);
leaf_clusters = zeros(p, 1);
for f = 1:p
  leaf_of_object(members{f}) = number(f);
  labels_of_leaves{number(f)} = folded_label(labels, members{f});
  if ~isempty(clustering) && all(clustering(members{f}) == clustering(members{f}(1)))
    leaf_clusters(number(f)) = clustering(members{f}(1));
  end
end
new_merge = parts - (first_kept - 1);
for f = 1:p
  new_merge(parts == folded(f)) = -number(f);
end
c = struct('n', p, 'order', (1:p)', 'merge', new_merge, 'height', height(first_kept:end));
labels = labels_of_leaves;
if ~isempty(clustering)
  clustering = leaf_clusters;
end
end

function text = folded_label(labels, members)
% An object's own label, or the number of objects folded into the leaf.
if numel(members) == 1
  text = labels{members};
else
  text = sprintf('(%d)', numel(members));
end
end
