function mc = medcouple(x, varargin)
%MEDCOUPLE Medcouple: a robust measure of the skewness of a sample.
%   MC = mexcluster.medcouple(X) is the medcouple of the vector X (a row or
%   a column gives one value), or of each column of the matrix X.
%   MC = mexcluster.medcouple(X, DIM) works along DIM: 1 gives a row with
%   one value per column, 2 a column with one value per row.
%   MC = mexcluster.medcouple(..., 'omitnan') leaves NaN out of each sample;
%   with 'includenan' (the default) a sample holding NaN or Inf gives NaN.
%
%   The medcouple (Brys, Hubert and Struyf, 2004) of a sample with median
%   m is the median of the kernels
%     h(x_i, x_j) = ((x_i - m) - (m - x_j)) / (x_i - x_j)
%   over every pair of one value x_i >= m and one value x_j <= m: the
%   middle kernel value for an odd count of pairs, the mean of the two
%   middle ones for an even count. Pairs of two values tied with m get -1,
%   0 or +1 by their places (Brys, Hubert and Struyf's rule): k values tied
%   with m give k*(k-1)/2 kernels of -1, k of 0 and k*(k-1)/2 of +1. The
%   kernels are formed as the robskew module forms them: on the values
%   centred at m and divided by twice the largest distance from m, values
%   within 1e-13 of m after that scaling counting as tied with it. The
%   medcouple lies in [-1, 1]: positive for a long right tail, 0 for
%   symmetry (a sample of equal values included). Fewer than three values
%   give 0; a sample holding NaN or Inf gives NaN.
%
%   How it differs from the robskew module: robskew takes the lower of the
%   two middle kernel values of an even count, and gives -1 when the median
%   is the largest value and +1 when it is the smallest whatever the ties
%   (so [1;1;1;1;2] gives 1 there and 0.5 here, [5;5;5;5] -1 there and 0
%   here). The medcouple here is the mean of robskew's lower middle and
%   the upper middle, which is -robskew(-x) (negating a sample negates
%   every kernel value); samples whose median is their largest or smallest
%   value are counted directly, both in O(n log n). Where values lie within
%   the tolerance of the median without being equal to it, the module's
%   search can end on a neighbouring kernel value (a difference of about
%   1e-14). A sample so spread out that the module's scaling would overflow
%   is divided by 4 first (exact, and the kernels do not change).
%
%   Reference: G. Brys, M. Hubert and A. Struyf (2004), A robust measure of
%   skewness, Journal of Computational and Graphical Statistics 13(4),
%   996-1017.
%
%   Errors (identifier mexcluster:medcouple:REASON): badData, badDim,
%   badOption, inexactConversion (int64 or uint64 values beyond 2^53).
%
%   Example
%     x = [1 2 2 3 3 3 4 4 5 9 15 30];
%     mexcluster.medcouple(x)                % positive: a long right tail
%     mexcluster.medcouple([1 1 1 1 2])      % 0.5 (robskew gives 1)
%
%   See also mexcluster.adjusted_boxplot, mexcluster.robust_scale, robskew.

% SPDX-License-Identifier: BSD-3-Clause

[Y, dim, omit] = mexcluster.internal.statistic_arguments('medcouple', x, varargin, cell(0, 3));
mc = mexcluster.internal.orient(mexcluster.internal.per_sample(Y, omit, @mexcluster.internal.published_medcouple), dim);
end
