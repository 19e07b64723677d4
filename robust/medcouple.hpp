// SPDX-License-Identifier: BSD-3-Clause
// The medcouple, a robust measure of skewness, of one sample.
#pragma once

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

} // namespace robust
