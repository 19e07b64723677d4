function species = iris_labels()
%IRIS_LABELS The species names of the 150 iris flowers in data/, a 150-by-1 cellstr.

% SPDX-License-Identifier: BSD-3-Clause

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
fid = fopen(fullfile(root, 'data', 'iris.csv'));
fgetl(fid);
iris = textscan(fid, '%f %f %f %f %s', 'Delimiter', ',');
fclose(fid);
species = iris{5};
end
