function mc = medcouple(x, varargin)
%MEDCOUPLE Medcouple: a robust measure of the skewness of a sample.
%   MC = mexcluster.medcouple(X) is the medcouple of the vector X (a row or
%   a column gives one value), or of each column of the matrix X.
%   MC = mexcluster.medcouple(X, DIM) works along DIM: 1 gives a row with
%   one value per column, 2 a column with one value per row.
%   MC = mexcluster.medcouple(..., 'omitnan') leaves NaN out of each sample;
%   with 'includenan' (the default) a sample holding NaN or Inf gives NaN.
%
%   The medcouple (Brys, Hubert and Struyf, 2004) is the median, over the
%   pairs of one value x_i at or above the sample median m and one value
%   x_j at or below it, of the kernel ((x_i - m) - (m - x_j)) / (x_i - x_j),
%   computed on the values centred at m and scaled; pairs of two values
%   tied with the median get -1, 0 or 1 by their places. It lies in [-1, 1]: positive for a long right tail, 0 for symmetry. The
%   robskew module computes it in O(n log n). Fewer than three values give
%   0.
%
%   Reference: G. Brys, M. Hubert and A. Struyf (2004), A robust measure of
%   skewness, Journal of Computational and Graphical Statistics 13(4),
%   996-1017.
%
%   Errors (identifier mexcluster:medcouple:REASON): badData, badDim,
%   badOption.
%
%   Example
%     x = [1 2 2 3 3 3 4 4 5 9 15 30];
%     mexcluster.medcouple(x)                % positive: a long right tail
%
%   See also mexcluster.adjusted_boxplot, mexcluster.robust_scale, robskew.

% SPDX-License-Identifier: BSD-3-Clause

[Y, dim, omit] = mexcluster.internal.statistic_arguments('medcouple', x, varargin, struct());
mc = mexcluster.internal.orient(mexcluster.internal.per_sample(Y, omit, @robskew), dim);
end
