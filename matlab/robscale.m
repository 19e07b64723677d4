%ROBSCALE Robust scale of every column: the pairwise-difference estimator.
%   S = ROBSCALE(X) gives, for each column of X, the k-th smallest of the
%   n(n-1)/2 absolute differences |x(i) - x(j)|, i < j, of its n = size(X, 1)
%   values, with h = floor(n/2) + 1 and k = h(h-1)/2, multiplied by
%   2.2219 * d(n). d(n) is a small-sample correction: 0.399, 0.994, 0.512,
%   0.844, 0.611, 0.857, 0.669, 0.872 for n = 2..9, and n/(n+1.4) (odd n)
%   or n/(n+3.8) (even n) from n = 10 on. The differences are never formed:
%   the estimate takes O(n log n) time and O(n) memory per column.
%
%   Input
%     X  M-by-N real double matrix; each column is one sample of M values.
%
%   Output
%     S  1-by-N double, the estimate of each column.
%
%   Example
%     s = robscale((1:10)')   % 2.2219 * (10/13.8) * 2 = 3.2201...
%     s = robscale([1 5; 4 5; 10 5; 2 9])   % [2.2219*0.512*3, 0]
%
%   Refusals, in this order
%     "One inputargument is required (X)"  not exactly one input
%     "Too many output arguments"          more than one output
%     "Input must be vector of doubles"    X is not of class double
%     "Input must be real and not sparse"  X is complex or sparse
%     "Input must be a columnvector"       X has one row and a column count
%                                          other than one (1-by-0 included)
%     "Input column is too long"           more than 2^31 - 1 rows
%     "Too many columns for this host"     more than 2^31 - 1 columns (an
%                                          empty 0-by-N X in a host with
%                                          64-bit sizes)
%     "Out of memory"                      no room for the result or the
%                                          working arrays
%
%   Notes
%   - A column of fewer than two values gives NaN: there is no pair to
%     select and no correction factor. A 1-by-1 input gives NaN, and an
%     input of zero rows gives one NaN per column without reading anything.
%     A 0-by-0 input gives a 1-by-0 result.
%   - A column holding NaN or Inf gives NaN. NaN has no place in the order
%     the search relies on, and Inf - Inf makes one.
%   - Finite values so far apart that their differences overflow give +Inf,
%     as the k-th difference then is +Inf.
%   - Sparse and complex input is refused: the estimator reads M*N real
%     values, which a sparse array does not store and a complex one does not
%     describe.
%   - Counts are 64-bit: n^2 passes 32 bits from n = 46341, and a column of
%     a million values gives the exact k-th difference. The row limit keeps
%     twice n^2 within 64 bits.
%   - The result depends only on the values of a column, not on their order.
%   - Threads: the columns are spread over threads, and a long column's
%     counting passes too. The environment variable MEXCLUSTER_THREADS sets
%     how many (a positive integer; 1 turns threading off); by default the
%     module uses every core the process may run on. The result is the same
%     bit for bit whatever the thread count. Short inputs stay on one thread.
%   - MEXCLUSTER_THREADS is read at every call: a positive whole number
%     (decimal digits only) is the thread count, even above the cores,
%     up to 1024 (a larger one is cut to 1024); any other value (0, a
%     sign, a fraction, text, empty) is ignored and every core the
%     process may use is taken. A value not used as given gets a warning,
%     once a session: mexcluster:badThreadCount when ignored,
%     mexcluster:threadCountTooLarge when cut.
%
%   See also ROBSKEW.

% SPDX-License-Identifier: BSD-3-Clause
