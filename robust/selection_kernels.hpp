// Order statistics shared by the robust estimators: a sorted copy, the k-th
// smallest value and the weighted high median.
//
// Arrays are 1-based: n values occupy elements 1..n of a block of n + 1
// elements, and element 0 is never touched. Counts and weights are 64-bit,
// so that the band counts of a column of millions of values fit.
#pragma once

#include <cstdint>

namespace robust {

// Longest column the estimators accept: n*n and twice the weight sums of
// their searches stay below 2^63.
constexpr std::int64_t kMaxSampleLength = 2147483647;

// b[1..n] = a[1..n] in ascending order (iterative quicksort, middle pivot,
// the shorter part first). a is unchanged. n >= 1.
// Example: (2, 1, 2, 1, 2) gives (1, 1, 2, 2, 2).
void sortInto(const double* a, std::int64_t n, double* b);

// The k-th smallest of a[1..n] (k = 1 is the minimum), by partitioning a
// copy. a is unchanged. n >= 1, 1 <= k <= n.
// Example: (2, 1, 2, 1, 2) gives 1 for k = 2 and 2 for k = 3.
double selectKth(const double* a, std::int64_t n, std::int64_t k);

// The smallest a[i] whose weight together with the weights of all smaller
// values is more than half of the total weight, by repeated halving of the
// candidates. Weights are >= 1 and their total at most n*kMaxSampleLength.
// a and w are used as working storage; their contents afterwards are
// unspecified. n >= 1.
// Example: values (3, 7) with weights (1, 1) give 7.
double weightedHighMedian(double* a, std::int64_t* w, std::int64_t n);

} // namespace robust
