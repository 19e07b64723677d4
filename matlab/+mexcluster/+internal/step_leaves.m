function [leaves, first] = step_leaves(merge, n)
%STEP_LEAVES The objects below every merge step of a tree.
%   LEAVES = mexcluster.internal.step_leaves(MERGE, N) returns a cell array
%   of N-1 rows: LEAVES{s} holds the objects of the cluster made at step s,
%   those of its first part (MERGE(s, 1)) before those of its second part,
%   each part in the same arrangement; FIRST(s) is the number of objects
%   of the first part. MERGE is a checked merge list (negative: an object;
%   positive: an earlier step).

% SPDX-License-Identifier: BSD-3-Clause

leaves = cell(n - 1, 1);
first = zeros(n - 1, 1);
for s = 1:n - 1
  left = part_leaves(merge(s, 1), leaves);
  leaves{s} = [left, part_leaves(merge(s, 2), leaves)];
  first(s) = numel(left);
end
end

function objects = part_leaves(label, leaves)
% The objects of one part of a merge step: an object or an earlier step.
if label < 0
  objects = -label;
else
  objects = leaves{label};
end
end
