function facts = guide_figures(outdir, guide)
%GUIDE_FIGURES Draws the figures of the guide and checks the numbers it quotes.
%   FACTS = guide_figures(OUTDIR) runs the worked analysis of docs/guide.md
%   (the iris measurements, then a mixed table with missing values made
%   from them) and saves each of its figures as a PNG file in OUTDIR. FACTS
%   is a struct array with the fields name and text: every number the guide
%   quotes from the analysis, formatted as the guide writes it.
%
%   guide_figures(OUTDIR, GUIDE) also reads the guide GUIDE and fails,
%   naming them, when it does not quote every one of FACTS as computed, so
%   that neither its pictures nor its numbers go stale.
%
%   tools/figures.sh calls it with the modules and the matlab folder on the
%   path.

% SPDX-License-Identifier: BSD-3-Clause

fig = figure('visible', 'off');
closing = onCleanup(@() close(fig));
[X, species_code, names] = read_iris();
[facts, r3] = medoid_facts(X, species_code, names, fig, outdir);
facts = [facts, distance_facts(X, species_code)];
facts = [facts, tree_facts(X, fig, outdir)];
facts = [facts, comparison_facts(X, species_code, names, r3)];
facts = [facts, order_facts(X, fig, outdir)];
facts = [facts, robust_facts(X, species_code, names)];
robust_figure(X, species_code, fig, outdir);
facts = [facts, standardized_facts(X, species_code)];
facts = [facts, mixed_facts(X, species_code, fig, outdir)];
facts = [facts, sampled_facts(X, species_code, r3)];
for f = 1:numel(facts)
  fprintf('%-32s %s\n', facts(f).name, facts(f).text);
end
if nargin > 1 && ~isempty(guide)
  check_quoted(facts, guide);
end
end

function [X, species_code, names] = read_iris()
% iris: 150 flowers, four measurements, the species last.
fid = fopen(fullfile(fileparts(mfilename('fullpath')), '..', 'data', 'iris.csv'), 'r');
fgetl(fid);
columns = textscan(fid, '%f%f%f%f%s', 'Delimiter', ',');
fclose(fid);
X = [columns{1:4}];
species = columns{5};
names = {'setosa', 'versicolor', 'virginica'};
species_code = zeros(size(X, 1), 1);
for s = 1:3
  species_code(strcmp(species, names{s})) = s;
end
end

function [facts, r3] = medoid_facts(X, species_code, names, fig, outdir)
% Medoids for k = 2..6, the average silhouette width of each; k = 3 against
% the species, its silhouette and cluster plots.
facts = struct('name', {}, 'text', {});
r = mexcluster.medoid_clustering(X, 2:6);
for c = 1:numel(r.candidates)
  facts(end + 1) = fact(sprintf('silhouette k=%d', r.candidates(c).k), ...
                        sprintf('| %d | %.3f |', r.candidates(c).k, r.candidates(c).average_silhouette)); %#ok<AGROW>
end
facts(end + 1) = fact('best k', sprintf('k = %d', r.best_k));
r3 = r.candidates([r.candidates.k] == 3);
facts = [facts, species_table('cluster %d by species', r3.clustering, species_code)];
facts(end + 1) = fact('average silhouette k=3', sprintf('%.3f', r3.average_silhouette));
facts(end + 1) = fact('medoids k=3', sprintf('flowers %d, %d and %d', sort(r3.medoids)));
means = [mean(X(species_code == 1, :)); mean(X(species_code == 2, :)); mean(X(species_code == 3, :))];
a = mexcluster.assign_to_medoids(r3, means);
started = mexcluster.medoid_clustering(X, 3, 'Start', [1 2 3]);
facts(end + 1) = fact('medoids from a start', sprintf('SWAP reaches flowers %d, %d and %d', sort(started.medoids)));
facts(end + 1) = fact('species means assigned', sprintf('clusters %d, %d and %d, at distances %.3f, %.3f and %.3f', ...
                                                        a.clustering, a.distance));
clf(fig);
mexcluster.silhouette_plot(r3, 'File', fullfile(outdir, 'iris_silhouette.png'));
clf(fig);
[~, geometry] = mexcluster.cluster_plot(X, r3, 'File', fullfile(outdir, 'iris_cluster_plot.png'));
facts(end + 1) = fact('iris shares', sprintf('%.1f%% and %.1f%%', 100 * geometry.explained));
clf(fig);
species = names(species_code);
mexcluster.cluster_plot(X, r3, 'Groups', species(:), 'ClusterNames', {'A', 'B', 'C'}, ...
                        'File', fullfile(outdir, 'iris_groups.png'));
end

function facts = distance_facts(X, species_code)
% Flowers outside their species' cluster (each cluster taken as the species
% most of its members have) by the correlation and the Euclidean distance,
% the correlation's table, and the distance function giving Chebychev's
% clustering.
facts = struct('name', {}, 'text', {});
c = mexcluster.medoid_clustering(X, 3, 'Distance', 'correlation');
e = mexcluster.medoid_clustering(X, 3);
table = accumarray([species_code c.clustering], 1);
outside = @(t) sum(t(:)) - sum(max(t, [], 1));
facts(end + 1) = fact('misplaced by correlation', sprintf('puts %d flowers outside', outside(table)));
facts(end + 1) = fact('misplaced by euclidean', ...
                      sprintf('Euclidean distance puts %d:', outside(accumarray([species_code e.clustering], 1))));
facts(end + 1) = fact('correlation table', sprintf('%% [%d %d %d; %d %d %d; %d %d %d]', table'));
f = @(xi, xj) max(abs(xj - xi), [], 2);
a = mexcluster.medoid_clustering(X, 3, 'Distance', f);
b = mexcluster.medoid_clustering(X, 3, 'Distance', 'chebychev');
facts(end + 1) = fact('distance function as chebychev', ...
                      sprintf('isequal(a.clustering, b.clustering)   %% %s', mat2str(isequal(a.clustering, b.clustering))));
end

function facts = tree_facts(X, fig, outdir)
% The average-linkage tree, cut into three clusters, and its banner; the
% divisive coefficient.
facts = struct('name', {}, 'text', {});
t = mexcluster.hierarchical_clustering(X, 'average');
facts(end + 1) = fact('iris agglomerative coefficient', sprintf('%.3f', t.coefficient));
cut = mexcluster.cut_tree(t, 3);
facts(end + 1) = fact('tree cut sizes', sprintf('%d, %d and %d flowers', sort(accumarray(cut, 1), 'descend')));
s = mexcluster.silhouette_widths(X, cut);
facts(end + 1) = fact('tree cut silhouette', sprintf('%.3f', s.average_silhouette));
clf(fig);
mexcluster.tree_plot(t, 'Clusters', 3, 'File', fullfile(outdir, 'iris_tree.png'));
clf(fig);
mexcluster.banner_plot(t, 'File', fullfile(outdir, 'iris_banner.png'));
d = mexcluster.hierarchical_clustering(X, 'divisive');
facts(end + 1) = fact('iris divisive coefficient', sprintf('%.3f', d.coefficient));
end

function facts = comparison_facts(X, species_code, names, r3)
% The medoid clusters and the tree's cut against the species (by name),
% then the other criteria for k and the gap statistic's choices.
facts = struct('name', {}, 'text', {});
species = names(species_code)';
cut = mexcluster.cut_tree(mexcluster.hierarchical_clustering(X, 'average'), 3);
rows = {'medoids, k = 3', r3.clustering; 'average-linkage cut, k = 3', cut};
for c = 1:2
  scores = [mexcluster.adjusted_rand_index(species, rows{c, 2}), ...
            mexcluster.normalized_mutual_information(species, rows{c, 2}), ...
            mexcluster.fowlkes_mallows_index(species, rows{c, 2})];
  facts(end + 1) = fact(['scores ' rows{c, 1}], sprintf('| %s | %.3f | %.3f | %.3f |', rows{c, 1}, scores)); %#ok<AGROW>
end
ch = mexcluster.evaluate_cluster_counts(X, 'medoids', 'CalinskiHarabasz', 2:6);
db = mexcluster.evaluate_cluster_counts(X, 'medoids', 'DaviesBouldin', 2:6);
for t = 1:5
  facts(end + 1) = fact(sprintf('criteria k=%d', ch.k(t)), ...
                        sprintf('| %d | %.2f | %.3f |', ch.k(t), ch.values(t), db.values(t))); %#ok<AGROW>
end
facts(end + 1) = fact('Calinski-Harabasz choice', sprintf('largest at k = %d', ch.chosen_k));
facts(end + 1) = fact('Davies-Bouldin choice', sprintf('prefers\nk = %d', db.chosen_k));
g = mexcluster.gap_statistic(X, 1:6);
facts(end + 1) = fact('gap choice', sprintf('it chooses k = %d here', g.chosen_k));
g = mexcluster.gap_statistic(X, 1:6, 'ReferenceDistribution', 'PCA');
facts(end + 1) = fact('gap choice PCA', sprintf('and k = %d with', g.chosen_k));
first = mexcluster.gap_statistic(X, 1:6, 'Rule', 'first-maximum');
largest = mexcluster.gap_statistic(X, 1:6, 'Rule', 'global-maximum');
facts(end + 1) = fact('gap other rules', sprintf('here they give k = %d and k = %d', first.chosen_k, largest.chosen_k));
g = mexcluster.gap_statistic(X, 1:6, 'ReferenceSets', 20, 'Seed', 7);
facts(end + 1) = fact('gap other sets', sprintf('20 sets from seed 7 choose k = %d', g.chosen_k));
end

function facts = order_facts(X, fig, outdir)
% Cophenetic correlations of the linkages, and the average-linkage tree in
% its optimal leaf order, folded to 30 leaves, coloured below the default
% threshold, with its root at the left.
facts = struct('name', {}, 'text', {});
for method = {'average', 'single', 'complete', 'ward'}
  t = mexcluster.hierarchical_clustering(X, method{1});
  c = mexcluster.cophenetic_correlation(t, X);
  facts(end + 1) = fact(['cophenetic ' method{1}], sprintf('%s %.3f', method{1}, c)); %#ok<AGROW>
end
t = mexcluster.hierarchical_clustering(X, 'average');
o = mexcluster.optimal_leaf_order(t, X);
D = mexcluster.convert_dissimilarities(mexcluster.pairwise_dissimilarities(X), 'pdist', 'square');
own = sum(D(sub2ind(size(D), t.order(1:end - 1), t.order(2:end))));
facts(end + 1) = fact('adjacent sums', sprintf('from %.1f to %.1f', own, o.adjacent_sum));
clf(fig);
mexcluster.tree_plot(o, 'MaxLeaves', 30, 'ColorThreshold', 'default', 'Orientation', 'left', 'File', ...
                     fullfile(outdir, 'iris_tree_optimal.png'));
end

function facts = robust_facts(X, species_code, names)
% Robust outlier flags of each measurement, then the same flags within
% each species, where the measurements are not a mixture of three groups.
facts = struct('name', {}, 'text', {});
measurement = {'sepal length', 'sepal width', 'petal length', 'petal width'};
scale = mexcluster.robust_scale(X, 1);
skew = mexcluster.medcouple(X, 1);
box = mexcluster.adjusted_boxplot(X);
for v = 1:4
  flagged = find(box.outliers(:, v))';
  if isempty(flagged)
    shown = 'none';
  else
    shown = strjoin(arrayfun(@(i) sprintf('%d', i), flagged, 'UniformOutput', false), ', ');
  end
  facts(end + 1) = fact(['robust ' measurement{v}], ...
                        sprintf('| %s | %.3f | %.3f | %.2f to %.2f | %s |', measurement{v}, scale(v), skew(v), ...
                                box.lower_fence(v), box.upper_fence(v), shown)); %#ok<AGROW>
end
for sp = 1:3
  members = find(species_code == sp);
  box = mexcluster.adjusted_boxplot(X(members, :));
  [row, column] = find(box.outliers);
  [~, order] = sort(members(row));
  shown = arrayfun(@(i) sprintf('%d (%s)', members(row(i)), measurement{column(i)}), order', 'UniformOutput', false);
  if isempty(shown)
    shown = {'none'};
  end
  facts(end + 1) = fact(['robust within ' names{sp}], sprintf('| %s | %s |', names{sp}, strjoin(shown, ', '))); %#ok<AGROW>
end
end

function robust_figure(X, species_code, fig, outdir)
% The adjusted boxplots of the four measurements of the setosa flowers.
clf(fig);
mexcluster.adjusted_boxplot_plot(X(species_code == 1, :), 'Labels', ...
                                 {'sepal length', 'sepal width', 'petal length', 'petal width'}, ...
                                 'File', fullfile(outdir, 'setosa_boxplot.png'));
end

function facts = standardized_facts(X, species_code)
% Medoids of the z-scores: the two deviations quoted and the species.
facts = struct('name', {}, 'text', {});
rz = mexcluster.medoid_clustering(X, 3, 'Standardize', 'zscore');
facts(end + 1) = fact('sepal width deviation', sprintf('(standard deviation %.3f cm)', rz.standardization.scale(2)));
facts(end + 1) = fact('petal length deviation', sprintf('the petal length (%.3f cm)', rz.standardization.scale(3)));
facts = [facts, species_table('z-score cluster %d by species', rz.clustering, species_code)];
plain = mexcluster.calinski_harabasz_index(X, rz.clustering);
[scaled, s] = mexcluster.calinski_harabasz_index(X, rz.clustering, 'Standardize', 'zscore');
assert(strcmp(s.method, 'zscore'));
facts(end + 1) = fact('z-score clusters rated', sprintf('%.1f on the z-scores against %.1f', scaled, plain));
end

function facts = mixed_facts(X, species_code, fig, outdir)
% A mixed table with missing values: ten flowers of each species, their
% medoids, tree and cluster plot from Gower dissimilarities.
facts = struct('name', {}, 'text', {});
pick = [1:10, 51:60, 101:110]';
M = [X(pick, 1:2), 1 + (X(pick, 3) > 2) + (X(pick, 3) > 5), double(X(pick, 2) > 3)];
M([4 27], 1) = NaN;                  % sepal length not measured
M(13, 2) = NaN;                      % sepal width not measured
M(22, 3) = NaN;                      % petal size class not recorded
M(8, 4) = NaN;                       % wide sepal not recorded
types = {'numeric', 'numeric', 'nominal', 'symmetric'};
dm = mexcluster.mixed_dissimilarities(M, types);
labels = arrayfun(@(i) sprintf('%d', i), pick', 'UniformOutput', false);
rm = mexcluster.medoid_clustering('Dissimilarities', dm, 3);
tm = mexcluster.hierarchical_clustering('Dissimilarities', dm, 'average');
facts(end + 1) = fact('mixed silhouette', sprintf('%.3f', rm.average_silhouette));
facts(end + 1) = fact('mixed medoids', sprintf('flowers %s', strjoin(labels(sort(rm.medoids)), ', ')));
facts = [facts, species_table('mixed cluster %d by species', rm.clustering, species_code(pick))];
clf(fig);
mexcluster.tree_plot(tm, 'Clusters', 3, 'Labels', labels, 'File', fullfile(outdir, 'mixed_tree.png'));
clf(fig);
[~, geometry] = mexcluster.cluster_plot('Dissimilarities', dm, rm, 'File', fullfile(outdir, 'mixed_cluster_plot.png'));
facts(end + 1) = fact('mixed shares', sprintf('%.1f%% and %.1f%%', 100 * geometry.explained));
% The petal size class as ordinal, weighted twice; the two sepal width
% variables, which say much the same, half each.
dw = mexcluster.mixed_dissimilarities(M, {'numeric', 'numeric', 'ordinal', 'symmetric'}, [1 0.5 2 0.5]);
rw = mexcluster.medoid_clustering('Dissimilarities', dw, 3);
facts(end + 1) = fact('weighted medoids', sprintf('flowers %s, width %.3f', strjoin(labels(sort(rw.medoids)), ', '), ...
                                                  rw.average_silhouette));
facts = [facts, species_table('weighted cluster %d by species', rw.clustering, species_code(pick))];
end

function facts = sampled_facts(X, species_code, r3)
% Medoids from samples, the form for tables too large for all pairs,
% against the full method's k = 3.
facts = struct('name', {}, 'text', {});
rs = mexcluster.sampled_medoid_clustering(X, 3, 'SampleSize', 30, 'Seed', 2);
facts(end + 1) = fact('sampled objectives', ...
                      sprintf('%s', strjoin(arrayfun(@(v) sprintf('%.3f', v), rs.sample_objectives', ...
                                                     'UniformOutput', false), ', ')));
facts(end + 1) = fact('sampled best', sprintf('sample %d', rs.best_sample));
facts(end + 1) = fact('sampled medoids', sprintf('flowers %d, %d and %d', sort(rs.medoids)));
facts(end + 1) = fact('sampled against full', sprintf('%.3f against %.3f', rs.objective, r3.objective_swap));
facts = [facts, species_table('sampled cluster %d by species', rs.clustering, species_code)];
end

function facts = species_table(name, clustering, species_code)
% One row a cluster: its number, size and members of each species, as the
% guide's tables write them.
facts = struct('name', {}, 'text', {});
for j = 1:3
  counts = accumarray(species_code(clustering == j), 1, [3 1])';
  facts(end + 1) = fact(sprintf(name, j), sprintf('| %d | %d | %d | %d | %d |', j, sum(counts), counts)); %#ok<AGROW>
end
end

function check_quoted(facts, guide)
% Fails, naming them, when the guide does not quote every fact as computed.
text = fileread(guide);
stale = facts(cellfun(@(quoted) isempty(strfind(text, quoted)), {facts.text}));
if ~isempty(stale)
  error('guide_figures:stale', 'The guide does not quote these results as computed:\n%s', ...
        strjoin(arrayfun(@(f) sprintf('  %s: %s', f.name, f.text), stale, 'UniformOutput', false), sprintf('\n')));
end
end

function f = fact(name, text)
f = struct('name', name, 'text', text);
end
