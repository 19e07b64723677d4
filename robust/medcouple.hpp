// SPDX-License-Identifier: BSD-3-Clause
// The medcouple, a robust measure of skewness, of one sample.
#pragma once

#include "robust/estimator_threads.hpp"

#include <cstdint>

namespace robust {

// Values within this distance of the median count as tied with it.
constexpr double kMedcoupleTolerance = 1e-13;

// Kernel of the medcouple for a from the upper half and b from the lower
// half of the centred, scaled sample, at 1-based positions i and j of those
// halves, with k = (size of the upper half) + 1. Values closer than 2*eps
// get +1, 0 or -1 by the position of the pair; others (a + b) / (a - b).
double medcoupleKernel(double a, double b, std::int64_t i, std::int64_t j, std::int64_t k, double eps);

// *result = the medcouple of x[0..n-1]: the middle kernel value over all
// pairs of the two halves (the lower of the two middle ones for an even
// count), found by a band search with weighted high medians. O(n log n)
// time, O(n) memory for every sample whose kernel values are ordered.
//
// n < 3 gives 0; a sample holding NaN or Inf, or so spread out that
// centring and scaling overflow, gives NaN. n <= kMaxSampleLength.
// Example: (1, 2, 10) gives 0.
void medcouple(double* result, const double* x, std::int64_t n);

// The same medcouple with the passes of a long sample over threads. Each
// block of rows starts its walks where a bisection says the walk of the
// rows before it stops; where the walk really stopped elsewhere (kernel
// values out of order), the block is walked again from there. So every
// count is the one-thread count, and the result is the same bit for bit.
void medcouple(double* result, const double* x, std::int64_t n, const Threading& threading);

// out[j] = the medcouple of column j of the rows x cols matrix x
// (column-major), j = 0..cols-1, the columns spread over threads.
void medcoupleColumns(double* out, const double* x, std::int64_t rows, std::int64_t cols,
                      const Threading& threading);

} // namespace robust
