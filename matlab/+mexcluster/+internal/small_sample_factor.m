function d = small_sample_factor(n)
%SMALL_SAMPLE_FACTOR The robscale module's small-sample correction d_n.
%   D = mexcluster.internal.small_sample_factor(N) gives, for each sample
%   size in the array N, the factor by which the robscale module multiplies
%   the consistency constant 2.2219: 0.399, 0.994, 0.512, 0.844, 0.611,
%   0.857, 0.669, 0.872 for n = 2..9, n/(n + 1.4) for odd and n/(n + 3.8)
%   for even n from 10 on. NaN for n < 2, where the module gives NaN.

% SPDX-License-Identifier: BSD-3-Clause

table = [0.399 0.994 0.512 0.844 0.611 0.857 0.669 0.872];
d = NaN(size(n));
small = n >= 2 & n <= 9;
d(small) = table(n(small) - 1);
odd = n >= 10 & mod(n, 2) == 1;
d(odd) = n(odd) ./ (n(odd) + 1.4);
even = n >= 10 & mod(n, 2) == 0;
d(even) = n(even) ./ (n(even) + 3.8);
end
