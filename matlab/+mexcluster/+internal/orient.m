function r = orient(r, dim)
%ORIENT Statistics of the samples in the shape MATLAB gives them.
%   R = mexcluster.internal.orient(R, DIM) returns the 1-by-N row R as it
%   is for DIM 1 (one value per column) and as an N-by-1 column for DIM 2
%   (one value per row).

% SPDX-License-Identifier: BSD-3-Clause

if dim == 2
  r = r.';
end
end
