function [values, data] = statsmodels_peer(statistic, source)
%STATSMODELS_PEER statsmodels' STATISTIC of every column of SOURCE.
%   [VALUES, DATA] = STATSMODELS_PEER(STATISTIC, SOURCE) runs
%   peer_robust_statistics.py with Debian's Python: STATISTIC is
%   'medcouple' or 'qn_scale', SOURCE a comma-separated file or 'wine' or
%   'breast-cancer' (scikit-learn's data sets, then returned as DATA).
%   VALUES is a row, one value a column.

% SPDX-License-Identifier: BSD-3-Clause

script = fullfile(fileparts(mfilename('fullpath')), 'peer_robust_statistics.py');
[status, out] = system(sprintf('/usr/bin/python3 %s %s %s', script, statistic, source));
assert(status == 0, out);
lines = strsplit(strtrim(out), char(10));
values = str2num(lines{1}); %#ok<ST2NM>
data = str2num(strjoin(lines(2:end), ';')); %#ok<ST2NM>
end
