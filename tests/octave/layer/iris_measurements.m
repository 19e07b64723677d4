function X = iris_measurements()
%IRIS_MEASUREMENTS The four measurements of the 150 iris flowers in data/, 150-by-4.

% SPDX-License-Identifier: BSD-3-Clause

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
fid = fopen(fullfile(root, 'data', 'iris.csv'));
fgetl(fid);
iris = textscan(fid, '%f %f %f %f %s', 'Delimiter', ',');
fclose(fid);
X = [iris{1:4}];
end
