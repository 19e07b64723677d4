function mc = kernel_median(x)
%KERNEL_MEDIAN The medcouple of the column x by forming every kernel value.
%   MC = KERNEL_MEDIAN(X) centres X at its median m and scales it by twice
%   the largest distance from m, as the robskew module does, giving the
%   values z in descending order. The upper half holds the z > -1e-13, the
%   lower half the z <= 1e-13 (values within the tolerance of the median
%   belong to both, at the end of the upper and the start of the lower
%   half). Every pair of a value a of the upper half (place i) and b of the
%   lower half (place j) has the kernel (a + b)/(a - b), which is
%   ((x_i - m) - (m - x_j)) / (x_i - x_j) scaled, or, for values closer
%   than twice the tolerance, +1, 0 or -1 as i + j is below, equal to or
%   above h1 + 1 (h1 the size of the upper half): k values tied with the
%   median give k*(k-1)/2 of -1, k of 0 and k*(k-1)/2 of +1. The medcouple
%   is the median of all kernel values, the mean of the two middle ones
%   for an even count. Fewer than three values give 0.

% SPDX-License-Identifier: BSD-3-Clause

x = x(:);
n = numel(x);
if n < 3
  mc = 0;
  return;
end
if ~all(isfinite(x))
  mc = NaN;
  return;
end
y = sort(x, 'descend');
if mod(n, 2) == 1
  m = y((n + 1) / 2);
else
  m = (y(n / 2) + y(n / 2 + 1)) / 2;
end
spread = max(abs(y - m));
if spread == 0
  z = zeros(n, 1);
else
  z = (y - m) / (2 * spread);
end
tolerance = 1e-13;
upper = z(z > -tolerance);
lower = z(z <= tolerance);
h1 = numel(upper);
kernels = zeros(h1, numel(lower));
for i = 1:h1
  for j = 1:numel(lower)
    a = upper(i);
    b = lower(j);
    if 2 * tolerance > abs(a - b)
      kernels(i, j) = sign(h1 + 1 - (i + j));
    else
      kernels(i, j) = (a + b) / (a - b);
    end
  end
end
kernels = sort(kernels(:));
N = numel(kernels);
mc = (kernels(N - floor(N / 2)) + kernels(floor(N / 2) + 1)) / 2;
end
