function [clusterings, results] = cluster_counts_run(caller, X, method, ks, distance, seed, quiet)
%CLUSTER_COUNTS_RUN Partitions of the rows of X into each count of KS by one method.
%   [CLUSTERINGS, RESULTS] = mexcluster.internal.cluster_counts_run(CALLER,
%   X, METHOD, KS, DISTANCE, SEED, QUIET) runs METHOD (one of
%   mexcluster.internal.cluster_count_methods) for every K in KS with the
%   distance DISTANCE ('Seed' SEED for 'sampled'). CLUSTERINGS is n-by-
%   numel(KS), column t the clustering into KS(t) clusters; RESULTS a cell
%   array of the method's results (for a tree, a struct with the fields
%   clustering, k and tree). QUIET silences the fuzzy method's warning of
%   memberships without structure (expected on reference data). A refusal
%   of the method is raised again under CALLER's name, with its reason.

% SPDX-License-Identifier: BSD-3-Clause

n = size(X, 1);
clusterings = zeros(n, numel(ks));
results = cell(1, numel(ks));
id = 'mexcluster:fuzzy_clustering:nearUniform';
state = warning('query', id);
if quiet
  warning('off', id);
end
try
  if any(strcmp(method, {'medoids', 'fuzzy', 'sampled'}))
    for t = 1:numel(ks)
      results{t} = one_partition(X, method, ks(t), distance, seed);
      clusterings(:, t) = results{t}.clustering;
    end
  else
    tree = mexcluster.hierarchical_clustering(X, method, 'Distance', distance);
    for t = 1:numel(ks)
      clusterings(:, t) = mexcluster.cut_tree(tree, ks(t));
      results{t} = struct('clustering', clusterings(:, t), 'k', ks(t), 'tree', tree);
    end
  end
catch err
  warning(state.state, id);
  reason = regexprep(err.identifier, '^.*:', '');
  if isempty(reason)
    reason = 'methodFailed';
  end
  message = regexprep(err.message, '^[a-z_]+: ', '');
  error(['mexcluster:' caller ':' reason], '%s: %s', caller, message);
end
warning(state.state, id);
end

function r = one_partition(X, method, k, distance, seed)
switch method
  case 'medoids'
    r = mexcluster.medoid_clustering(X, k, 'Distance', distance);
  case 'fuzzy'
    r = mexcluster.fuzzy_clustering(X, k, 'Distance', distance);
  otherwise
    r = mexcluster.sampled_medoid_clustering(X, k, 'Distance', distance, 'Seed', seed);
end
end
