%ROBSKEW Medcouple (robust skewness) of every column.
%   MC = ROBSKEW(X) gives, for each column of X, the medcouple of its
%   n = size(X, 1) values: with med the median and s twice the largest
%   distance of a value from it, each pair of a value a at or above the
%   median and a value b at or below it, both centred and scaled by s, has
%   the kernel (a + b)/(a - b); the medcouple is the middle kernel value
%   (the lower middle one for an even count, counted from the largest).
%   Values within 1e-13 of the median count as tied with it and belong to
%   both halves; a pair closer than 2e-13 gets +1, 0 or -1 by the positions
%   of its values. The result lies in [-1, 1]: positive for a longer upper
%   tail. The kernel values are never all formed: O(n log n) time and O(n)
%   memory per column.
%
%   Input
%     X  M-by-N real double matrix; each column is one sample of M values.
%
%   Output
%     MC  1-by-N double, the medcouple of each column.
%
%   Example
%     mc = robskew([1; 2; 10])          % 0 (the tie at the median)
%     mc = robskew([1 1; 5 1; 5 1; 5 5])  % [-1, 1]: median at the maximum,
%                                       %   median at the minimum
%
%   Refusals, in this order
%     "One input argument required."      not exactly one input
%     "Too many output arguments."        more than one output
%     "Input must be a columnvector."     X has one row and a column count
%                                         other than one (1-by-0 included)
%     "Input must be a real double matrix."  X is not double, or is
%                                         complex or sparse
%     "Input column is too long."         more than 2^31 - 1 rows
%     "Too many columns for this host."   more than 2^31 - 1 columns (an
%                                         empty 0-by-N X in a host with
%                                         64-bit sizes)
%     "Out of memory."                    no room for the result or the
%                                         working arrays
%
%   Notes
%   - Fewer than three values give 0, whatever they are: an input of zero
%     rows gives one 0 per column.
%   - A median equal to the largest value (all values equal included) gives
%     -1, one equal to the smallest +1.
%   - A column holding NaN or Inf gives NaN, and so does a column so spread
%     out that a centred value overflows the double range (Inf / Inf). When
%     only the scale (twice the largest distance from the median) overflows,
%     every scaled value is 0 and tied with the median, and the result comes
%     from the positions alone: [-1e308; 0; 0.5e308; 1e308] gives 0.
%   - Non-double, complex and sparse input is refused: the routine reads
%     M*N real doubles, which such arrays do not hold.
%   - Values within the tolerance of the median but not equal to it can
%     break the order of the kernel values that the band search relies on;
%     the search as first described then can go round for ever or collect
%     more values than its work array holds. Here a band that repeats is
%     detected (the watch starts at the first pass that does not narrow the
%     band) and the result is taken from that band directly: the value of
%     rank (target - entries before the band), counted from the largest, or
%     the band's smallest value when it holds fewer. The collection is sized
%     for what the band really holds. An emptied band gives the last trial
%     value. Wherever the search ends within its arrays, the result is the
%     one it gives.
%   - Counts are 64-bit: 2*h1*h2 passes 32 bits from about n = 65536, and a
%     column of a million values gives the exact medcouple.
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
%   See also ROBSCALE.

% SPDX-License-Identifier: BSD-3-Clause
