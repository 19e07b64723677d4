// SPDX-License-Identifier: BSD-3-Clause
// The pairwise-difference robust scale estimator of one sample.
#pragma once

#include "robust/estimator_threads.hpp"

#include <cstdint>

namespace robust {

// Makes the estimator consistent for the standard deviation at the normal
// distribution.
constexpr double kConsistencyConstant = 2.2219;

// The small-sample correction d_n: a table for n = 2..9, then n / (n + 1.4)
// for odd n and n / (n + 3.8) for even n. n >= 2.
double pairDiffScaleCorrection(std::int64_t n);

// *result = (kConsistencyConstant * d_n) * the k-th smallest of the
// n(n-1)/2 differences |x_i - x_j|, with h = n/2 + 1, k = h(h-1)/2 and d_n
// the small-sample correction. The differences are never formed: a band in
// the implicit matrix y[i] - y[n+1-j] of the sorted sample is narrowed by
// counting its entries below and not above trial values. With both -0.0
// and +0.0 in the sample the trials are the method's weighted high medians
// of the row middles, whose path decides the sign of a zero result;
// otherwise the k-th difference is one double whatever finds it, and two
// trials drawn from a sample of the band bracket it, which needs a few
// passes instead of log2(n). O(n log n) time, O(n) memory.
//
// x: n doubles, 0-based as they lie in the input column; n <= kMaxSampleLength.
// A sample of fewer than two values, or one holding NaN or Inf, gives NaN.
// Example: (1, 4) gives 2.2219 * 0.399 * 3.
void pairDiffScale(double* result, const double* x, std::int64_t n);

// The same estimate with the count passes of a long sample over threads:
// the rows are counted in blocks and the counts (integers) added up, and
// the row middles' median keeps its candidates in row order, so the result
// is the one-thread result bit for bit.
void pairDiffScale(double* result, const double* x, std::int64_t n, const Threading& threading);

// out[j] = the estimate of column j of the rows x cols matrix x
// (column-major), j = 0..cols-1, the columns spread over threads.
void pairDiffScaleColumns(double* out, const double* x, std::int64_t rows, std::int64_t cols,
                          const Threading& threading);

} // namespace robust
