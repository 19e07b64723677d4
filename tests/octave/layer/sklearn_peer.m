function values = sklearn_peer(mode, rows, scaler)
%SKLEARN_PEER scikit-learn's partition scores of ROWS, through Debian's Python.
%   VALUES = SKLEARN_PEER('compare', LABELINGS) with LABELINGS a cell array
%   of numeric label vectors, two a pair: one row a pair, the columns
%   adjusted Rand, normalised mutual information (arithmetic, geometric,
%   min, max) and Fowlkes-Mallows.
%   VALUES = SKLEARN_PEER('criteria', {X, C}) with X n-by-p data and C
%   n-by-m labelings: one row a labeling, the columns Calinski-Harabasz
%   and Davies-Bouldin.
%   VALUES = SKLEARN_PEER('criteria', {X, C}, SCALER) scales X first with
%   scikit-learn's SCALER ('StandardScaler' or 'MinMaxScaler').

% SPDX-License-Identifier: BSD-3-Clause

file = [tempname() '.csv'];
fid = fopen(file, 'w');
if strcmp(mode, 'compare')
  for r = 1:numel(rows)
    fprintf(fid, '%s\n', strjoin(arrayfun(@(v) sprintf('%.17g', v), rows{r}(:)', 'UniformOutput', false), ','));
  end
else
  fprintf(fid, '%d %d\n', size(rows{1}, 2), size(rows{2}, 2));
  fprintf(fid, [strjoin(repmat({'%.17g'}, 1, size(rows{1}, 2) + size(rows{2}, 2)), ',') '\n'], [rows{1}, rows{2}]');
end
fclose(fid);
script = fullfile(fileparts(mfilename('fullpath')), 'peer_partition_scores.py');
if nargin < 3
  scaler = '';
end
[status, out] = system(sprintf('/usr/bin/python3 %s %s %s %s', script, mode, file, scaler));
delete(file);
assert(status == 0, out);
values = str2num(strrep(strtrim(out), char(10), ';')); %#ok<ST2NM>
end
