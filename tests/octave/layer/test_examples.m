function test_examples()
% The README's session and the example of every function of the layer
% run as written, and the values their comments state are the values they
% give.

% SPDX-License-Identifier: BSD-3-Clause

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
readme = regexp(fileread(fullfile(root, 'README.md')), '\r?\n', 'split');
start = find(strncmp(readme, '## In MATLAB and Octave', 23), 1);
assert(~isempty(start), 'README: no section for MATLAB users');
first = start + find(strcmp(readme(start + 1:end), '```matlab'), 1);
last = first + find(strcmp(readme(first + 1:end), '```'), 1);
assert(run_example(readme(first + 1:last - 1), root) >= 8, 'README: the session states its results');

names = {'pairwise_dissimilarities', 'prepare_mixed_variables', 'mixed_dissimilarities', 'convert_dissimilarities', ...
         'input_dissimilarities', 'pairwise_distances', 'medoid_clustering', 'sampled_medoid_clustering', 'silhouette_widths', ...
         'hierarchical_clustering', 'linkage_matrix', 'cut_tree', 'fuzzy_clustering', 'monothetic_clustering', 'robust_scale', 'medcouple', ...
         'adjusted_boxplot', 'robust_zscores', 'contingency_table', 'adjusted_rand_index', ...
         'normalized_mutual_information', 'fowlkes_mallows_index', 'calinski_harabasz_index', ...
         'davies_bouldin_index', 'gap_statistic', 'evaluate_cluster_counts'};
for f = 1:numel(names)
  text = regexp(fileread(fullfile(root, 'matlab', '+mexcluster', [names{f} '.m'])), '\r?\n', 'split');
  % The help block is the comment below the function line; its example
  % runs from the "Example" line to the first line that is not indented
  % code.
  assert(strncmp(text{1}, 'function ', 9), '%s: no function line', names{f});
  block = text(2:end);
  block = block(1:find(~strncmp(block, '%', 1), 1) - 1);
  assert(~isempty(regexp(block{1}, ['^%' upper(names{f}) ' '], 'once')), '%s: no H1 line', names{f});
  assert(any(~cellfun(@isempty, regexp(block, '^%   See also'))), '%s: no See also', names{f});
  at = find(strcmp(block, '%   Example'), 1);
  assert(~isempty(at), '%s: no example', names{f});
  example = {};
  for k = at + 1:numel(block)
    if ~strncmp(block{k}, '%     ', 6)
      break;
    end
    example{end + 1} = block{k}(7:end);
  end
  assert(~isempty(example), '%s: empty example', names{f});
  try
    run_example(example, root);
  catch err
    error('%s example: %s', names{f}, err.message);
  end
end
end
