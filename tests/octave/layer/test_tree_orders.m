function test_tree_orders()
% Cophenetic dissimilarities and correlation against scipy's cophenet, and
% the optimal leaf order against every order a small tree allows and
% against scipy's optimal_leaf_ordering, for all five linkages and the
% divisive tree, on iris, standardised wine and random data (tie-free).
% Debian's scipy (1.10) does not always find the least sum (a tree of four
% objects below shows it; on wine it is 8% above it), so its sum is a
% bound the order must reach, and the least one is measured by the
% exhaustive search on small trees and by the published recursion,
% written out in the peer, on the others.

% SPDX-License-Identifier: BSD-3-Clause

methods = {'average', 'single', 'complete', 'ward', 'weighted', 'divisive'};
rand('state', 26);
wine = csvread('/usr/lib/python3/dist-packages/sklearn/datasets/data/wine_data.csv', 1, 0);
wine = mexcluster.internal.standardized(wine(:, 1:13), mexcluster.internal.standardization('test', wine(:, 1:13), 'zscore'));
sets = {iris_measurements() + 1e-7 * rand(150, 4), wine, rand(60, 3), randn(120, 2)};
for s = 1:numel(sets)
  X = sets{s};
  for m = 1:numel(methods)
    agrees_with_scipy(X, methods{m});
  end
end
for n = 2:9
  for m = 1:numel(methods)
    X = rand(n, 2);
    best_of_every_order(X, methods{m});
  end
end
ties_and_refusals();
end

function agrees_with_scipy(X, method)
t = mexcluster.hierarchical_clustering(X, method);
d = mexcluster.pairwise_dissimilarities(X);
[c, coph] = mexcluster.cophenetic_correlation(t, X);
assert(isequal(coph, mexcluster.cophenetic_dissimilarities(t)));
[peer_c, peer_coph, peer_sum, least_sum] = scipy_peer(mexcluster.linkage_matrix(t), d);
assert(abs(c - peer_c) <= 1e-12, sprintf('%s: correlation %.17g, scipy %.17g', method, c, peer_c));
assert(max(abs(coph - peer_coph)) <= 1e-12 * max(abs(peer_coph)), sprintf('%s: cophenetic values', method));
t2 = mexcluster.optimal_leaf_order(t, X);
assert(t2.adjacent_sum <= peer_sum * (1 + 1e-12), ...
       sprintf('%s: adjacent sum %.17g, scipy %.17g', method, t2.adjacent_sum, peer_sum));
assert(abs(t2.adjacent_sum - least_sum) <= 1e-12 * least_sum, ...
       sprintf('%s: adjacent sum %.17g, the least %.17g', method, t2.adjacent_sum, least_sum));
assert(t2.adjacent_sum <= adjacent_sum(d, t.order) * (1 + 1e-12));
assert(abs(t2.adjacent_sum - adjacent_sum(d, t2.order)) <= 1e-12 * t2.adjacent_sum);
% The new order is one the tree allows: every cluster stays contiguous.
place(t2.order) = 1:t.n;
leaves = mexcluster.internal.step_leaves(t.merge, t.n);
for k = 1:t.n - 1
  assert(max(place(leaves{k})) - min(place(leaves{k})) == numel(leaves{k}) - 1);
end
Dc = mexcluster.convert_dissimilarities(coph, 'pdist', 'square');
assert(isequal(t2.banner, [0; Dc(sub2ind(size(Dc), t2.order(1:end - 1), t2.order(2:end)))]));
end

function best_of_every_order(X, method)
% Every one of the 2^(n-1) orders, by flipping any set of merge steps.
t = mexcluster.hierarchical_clustering(X, method);
d = mexcluster.pairwise_dissimilarities(X);
n = t.n;
best = Inf;
for flips = 0:2^(n - 1) - 1
  best = min(best, adjacent_sum(d, flipped_order(t.merge, bitget(flips, 1:n - 1))));
end
t2 = mexcluster.optimal_leaf_order(t, X);
assert(abs(t2.adjacent_sum - best) <= 1e-12 * best, sprintf('n = %d, %s', n, method));
end

function order = flipped_order(merge, flip)
% The leaf order of the tree with the parts of the steps FLIP swapped.
parts = cell(size(merge, 1), 1);
for s = 1:size(merge, 1)
  sides = cell(1, 2);
  for side = 1:2
    if merge(s, side) < 0
      sides{side} = -merge(s, side);
    else
      sides{side} = parts{merge(s, side)};
    end
  end
  if flip(s)
    sides = sides([2 1]);
  end
  parts{s} = [sides{:}];
end
order = parts{end};
end

function total = adjacent_sum(d, order)
D = mexcluster.convert_dissimilarities(d, 'pdist', 'square');
total = 0;
for p = 1:numel(order) - 1
  total = total + D(order(p), order(p + 1));
end
end

function ties_and_refusals()
% Equal dissimilarities: every order has the same sum, and the ties go to
% the smallest places. The tree is 1 | (2 | (3 | (4 | 5))): the whole
% order ends at the first object of the second part (2), so that part
% starts at its first other end (3), whose part ends at 4 beside 2.
% No spread gives a NaN correlation.
d = ones(1, 10);
t = mexcluster.hierarchical_clustering(d, 'single');
t2 = mexcluster.optimal_leaf_order(t, d);
assert(t2.adjacent_sum == 4 && isequal(t2.leaf_order, 'optimal'));
assert(isequal(t.merge, [-4 -5; -3 1; -2 2; -1 3]) && isequal(t2.order', [1 3 5 4 2]));
assert(isnan(mexcluster.cophenetic_correlation(t, d)));
assert(isequal(mexcluster.cophenetic_dissimilarities(t), ones(1, 10)));
% A known case: two groups on a line; the best order keeps 2 beside 10.
X = [0; 10; 1; 11; 2];
t2 = mexcluster.optimal_leaf_order(mexcluster.hierarchical_clustering(X, 'single'), X);
assert(t2.adjacent_sum == 11 && isequal(X(t2.order)', [0 1 2 10 11]));
% Four objects where scipy's order [4 1 2 3] sums to 1.19 while the tree
% allows [3 1 2 4] with 1.07 (X as printed by the peer, rounded).
X = [0.991 0.471; 0.822 0.483; 0.827 0.098; 0.426 0.77];
t = mexcluster.hierarchical_clustering(X, 'average');
[~, ~, peer_sum] = scipy_peer(mexcluster.linkage_matrix(t), mexcluster.pairwise_dissimilarities(X));
t2 = mexcluster.optimal_leaf_order(t, X);
assert(isequal(t2.order', [3 1 2 4]) && t2.adjacent_sum < peer_sum - 0.1);
best_of_every_order(X, 'average');
t = mexcluster.hierarchical_clustering(X);
expect_error('mexcluster:optimal_leaf_order:sizeMismatch', @() mexcluster.optimal_leaf_order(t, X(1:3, :)));
expect_error('mexcluster:cophenetic_correlation:sizeMismatch', @() mexcluster.cophenetic_correlation(t, [X; 3 3]));
expect_error('mexcluster:optimal_leaf_order:badTree', @() mexcluster.optimal_leaf_order(struct('n', 5), X));
expect_error('mexcluster:optimal_leaf_order:badTree', @() mexcluster.optimal_leaf_order());
expect_error('mexcluster:cophenetic_dissimilarities:badTree', @() mexcluster.cophenetic_dissimilarities(X));
expect_error('mexcluster:cophenetic_correlation:missingInput', @() mexcluster.cophenetic_correlation(t));
end

function [c, coph, total, least] = scipy_peer(Z, d)
zfile = [tempname() '.csv'];
dfile = [tempname() '.csv'];
dlmwrite(zfile, Z, 'precision', '%.17g');
dlmwrite(dfile, d(:), 'precision', '%.17g');
script = fullfile(fileparts(mfilename('fullpath')), 'peer_tree_orders.py');
[status, out] = system(sprintf('/usr/bin/python3 %s %s %s', script, zfile, dfile));
delete(zfile);
delete(dfile);
assert(status == 0, out);
lines = strsplit(strtrim(out), char(10));
c = str2double(lines{1});
coph = str2num(lines{2}); %#ok<ST2NM>
last = str2num(lines{3}); %#ok<ST2NM>
total = last(1);
least = str2double(lines{4});
end
