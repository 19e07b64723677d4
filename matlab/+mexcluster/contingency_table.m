function [counts, rowLabels, columnLabels] = contingency_table(varargin)
%CONTINGENCY_TABLE Cross-tabulation of two labelings of the same objects.
%   COUNTS = mexcluster.contingency_table(A, B) counts the objects by their
%   pair of labels: COUNTS(i, j) is the number of objects that labeling A
%   puts in its i-th label and labeling B in its j-th, the labels of each
%   in sorted order (as unique sorts them). Rows sum to the sizes of A's
%   groups, columns to those of B's.
%   [COUNTS, ROWLABELS, COLUMNLABELS] = mexcluster.contingency_table(A, B)
%   also returns the labels of the rows and columns.
%
%   Labels may be
%     numbers         a numeric or logical vector of finite values (any
%                     values: [3 3 7] has the labels 3 and 7).
%     texts           a cell array of char rows, a char matrix (one label
%                     a row, as MATLAB's grouping variables), or, where the
%                     host has them, a string or categorical array (read
%                     through cellstr; missing values are refused).
%   A and B may be of different kinds (cluster numbers against species
%   names); ROWLABELS and COLUMNLABELS are columns of doubles or cellstr.
%   The two must label the same number of objects, at least one.
%
%   Errors (identifier mexcluster:contingency_table:REASON): badLabels
%   (not a vector of labels, NaN or Inf, missing values, fewer than two
%   labelings), lengthMismatch, noObjects, badOption (a third argument).
%
%   Example
%     A = [1 1 1 2 2 2];
%     B = {'x', 'x', 'y', 'y', 'y', 'z'};
%     [C, ra, cb] = mexcluster.contingency_table(A, B);
%     C            % [2 1 0; 0 2 1]
%     cb'          % {'x', 'y', 'z'}
%
%   See also mexcluster.adjusted_rand_index,
%   mexcluster.normalized_mutual_information, mexcluster.fowlkes_mallows_index.

% SPDX-License-Identifier: BSD-3-Clause

[counts, rowLabels, columnLabels] = mexcluster.internal.two_labelings('contingency_table', varargin);
end
