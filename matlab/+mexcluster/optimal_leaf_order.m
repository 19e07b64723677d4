function [t, standardization] = optimal_leaf_order(varargin)
%OPTIMAL_LEAF_ORDER The tree's leaf order with the least dissimilarity between neighbours.
%   T2 = mexcluster.optimal_leaf_order(T, X) returns the tree T (a result
%   of mexcluster.hierarchical_clustering) with its leaves reordered: of
%   the 2^(n-1) orders the tree allows (each merge step may put either of
%   its two parts first), the one with the smallest sum of the
%   dissimilarities between adjacent leaves (optimal leaf ordering,
%   Bar-Joseph, Gifford and Jaakkola, 2001). X takes every input form of
%   the clustering functions: data with 'Distance' or 'Types', a pdist row
%   in the place of X, or 'Dissimilarities', D (pdist order or square);
%   for a tree built with 'Standardize', give the same 'Standardize'.
%   mexcluster.tree_plot(T2) draws the tree in that order.
%   [T2, STANDARDIZATION] = mexcluster.optimal_leaf_order(...) also
%   returns what 'Standardize' did to X (T2.standardization stays the
%   tree's own record).
%
%   T2 is T with
%     order         the optimal order (n-by-1 object numbers).
%     banner        the banner heights in that order: banner(p), p >= 2,
%                   is the height at which the objects at places p - 1 and
%                   p are first joined; banner(1) = 0.
%     adjacent_sum  the sum of the dissimilarities between adjacent
%                   leaves, added in the order's sequence.
%     leaf_order    'optimal'.
%   The merge list, heights and coefficient stay as they are, and so do
%   the raw module outputs.
%
%   The order is found by dynamic programming over the merge steps: for
%   every step and every pair of objects that can end its stretch of the
%   order, the least sum inside the stretch. Where several orders reach
%   the least sum (ties), the smallest places win: the objects of a step
%   stand in the merge list's arrangement (its first part's before its
%   second's), and at every step the first end of each part that reaches
%   the least sum is kept; for the whole tree, the first part comes first
%   in the order, its end in the second part chosen before its start in
%   the first. The cost is of order n^3 operations and n^2 memory,
%   vectorised over the larger side of each step: about 1 s for n = 1000
%   in Octave.
%
%   Errors (identifier mexcluster:optimal_leaf_order:REASON): badTree,
%   sizeMismatch (dissimilarities of another number of objects than the
%   tree's), badOption, and those of mexcluster.input_dissimilarities.
%
%   Example
%     X = [0; 10; 1; 11; 2];
%     t = mexcluster.hierarchical_clustering(X, 'single');
%     t2 = mexcluster.optimal_leaf_order(t, X);
%     t2.order', t2.adjacent_sum
%
%   See also mexcluster.tree_plot, mexcluster.cophenetic_dissimilarities,
%   mexcluster.hierarchical_clustering.

% SPDX-License-Identifier: BSD-3-Clause

[t, d, standardization] = mexcluster.internal.tree_and_dissimilarities('optimal_leaf_order', varargin);
n = double(t.n);
merge = double(full(t.merge));
D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
[leaves, first] = mexcluster.internal.step_leaves(merge, n);
[cost, inner, outer] = end_costs(merge, leaves, first, D, n);
order = best_order(cost{n - 1}, inner, outer, merge, first, cellfun(@numel, leaves), n);
coph = mexcluster.convert_dissimilarities(mexcluster.cophenetic_dissimilarities(t), 'pdist', 'square');
steps = sub2ind([n n], order(1:end - 1), order(2:end));
total = 0;
for p = 1:n - 1
  total = total + D(steps(p));
end
t.order = order;
t.banner = [0; coph(steps)];
t.adjacent_sum = total;
t.leaf_order = 'optimal';
end

function [cost, inner, outer] = end_costs(merge, leaves, first, D, n)
% For every step s with parts L and R, COST{s}(u, w) is the least sum of
% adjacent dissimilarities of an order of the step's objects that starts
% at u in L and ends at w in R (u a place in L, w a place in R).
% OUTER{s}(u, w) is the place in R of the first leaf after L, and
% INNER{s}(u, k) the place in L of the last leaf before R's leaf k.
cost = cell(n - 1, 1);
inner = cell(n - 1, 1);
outer = cell(n - 1, 1);
for s = 1:n - 1
  L = leaves{s}(1:first(s));
  R = leaves{s}(first(s) + 1:end);
  ML = part_cost(merge(s, 1), cost, first);
  MR = part_cost(merge(s, 2), cost, first);
  % Least cost from u through the end m of L and the step m -> k.
  [through, inner{s}] = min_plus(ML, D(L, R));
  [cost{s}, outer{s}] = min_plus(through, MR);
end
end

function M = part_cost(label, cost, first)
% Least cost from start u to end m of an order of a part (u, m places in
% the part), Inf where u and m cannot both be ends; 0 for one object.
if label < 0
  M = 0;
  return;
end
c = cost{label};
a = first(label);
M = Inf(size(c, 1) + size(c, 2));
M(1:a, a + 1:end) = c;
M(a + 1:end, 1:a) = c';
end

function [C, arg] = min_plus(A, B)
% C(u, w) = min over m of A(u, m) + B(m, w), ARG the first m reaching it;
% looped over the shorter outer side, each pass a matrix operation.
a = size(A, 1);
c = size(B, 2);
C = zeros(a, c);
arg = zeros(a, c);
if a <= c
  for u = 1:a
    [C(u, :), arg(u, :)] = min(A(u, :)' + B, [], 1);
  end
else
  for w = 1:c
    [C(:, w), arg(:, w)] = min(A + B(:, w)', [], 2);
  end
end
end

function order = best_order(c, inner, outer, merge, first, sizes, n)
% The order of the whole tree from its first best pair of ends, filled in
% part by part (a list of pending parts, not recursion, so that trees of
% any depth are fine). A pending part is [label, start, end, position,
% direction]: its objects go from POSITION on in DIRECTION (+1 or -1),
% from its place START to its place END.
[~, at] = min(c(:));
[u, w] = ind2sub(size(c), at);
order = zeros(n, 1);
pending = [n - 1, u, w + first(n - 1), 1, 1];
while ~isempty(pending)
  part = pending(end, :);
  pending(end, :) = [];
  label = part(1);
  if label < 0
    order(part(4)) = -label;
    continue;
  end
  [u, w, position, direction] = forward_ends(part, first(label), sizes(label));
  k = outer{label}(u, w);
  m = inner{label}(u, k);
  pending = [pending; merge(label, 1), u, m, position, direction; ...
             merge(label, 2), k, w, position + direction * first(label), direction]; %#ok<AGROW>
end
end

function [u, w, position, direction] = forward_ends(part, a, count)
% A step's ends as a place u in its first part and w in its second, and
% where and in which direction its first part's end u stands: an order
% from the second part to the first is the reverse of one from the first.
if part(2) <= a
  u = part(2);
  w = part(3) - a;
  position = part(4);
  direction = part(5);
else
  u = part(3);
  w = part(2) - a;
  position = part(4) + part(5) * (count - 1);
  direction = -part(5);
end
end
