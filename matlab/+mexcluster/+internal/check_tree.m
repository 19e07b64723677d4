function check_tree(fname, t)
%CHECK_TREE Refuses anything but a hierarchy result with a consistent tree.
%   check_tree(FNAME, T) requires the fields n, order, merge and height of
%   a hierarchical_clustering result: order a permutation of 1..n, merge
%   (n-1)-by-2 with every object and every earlier step used exactly once,
%   height (n-1)-by-1 finite and not negative.

% SPDX-License-Identifier: BSD-3-Clause

id = ['mexcluster:' fname ':badTree'];
if ~isstruct(t) || ~isscalar(t) || ~all(isfield(t, {'n', 'order', 'merge', 'height'}))
  error(id, '%s needs a result of mexcluster.hierarchical_clustering (fields n, order, merge, height).', fname);
end
n = t.n;
if ~(isnumeric(n) && isreal(n) && isscalar(n) && n >= 2 && n <= 2^31 - 1 && n == fix(n))
  error(id, '%s: the tree must have 2 or more objects; its n is %s.', fname, mexcluster.internal.describe(n));
end
n = double(full(n));
if ~all(cellfun(@(v) isnumeric(v) && isreal(v), {t.order, t.merge, t.height}))
  error(id, '%s: the order, merge and height of the tree must be real numbers.', fname);
end
if ~isequal(sort(double(t.order(:)))', 1:n)
  error(id, 'The order of the tree must be a permutation of 1..%d.', n);
end
merge = double(t.merge);
if ~isequal(size(merge), [n - 1, 2]) || numel(t.height) ~= n - 1
  error(id, 'The tree of %d objects must have %d merge steps and heights.', n, n - 1);
end
if ~all(isfinite(t.height(:))) || any(t.height(:) < 0)
  error(id, 'The heights of the tree must be finite and not negative.');
end
used_objects = zeros(n, 1);
used_steps = zeros(n - 1, 1);
for s = 1:n - 1
  for side = 1:2
    label = merge(s, side);
    if label < 0 && label >= -n && label == fix(label)
      used_objects(-label) = used_objects(-label) + 1;
    elseif label > 0 && label < s && label == fix(label)
      used_steps(label) = used_steps(label) + 1;
    else
      error(id, 'Merge step %d names %s, which is neither an object nor an earlier step.', s, mexcluster.internal.describe(label));
    end
  end
end
if any(used_objects ~= 1) || any(used_steps(1:n - 2) ~= 1)
  error(id, 'The merge steps must use every object and every step but the last exactly once.');
end
end
