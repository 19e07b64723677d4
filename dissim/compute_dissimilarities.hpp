// SPDX-License-Identifier: BSD-3-Clause
// Dissimilarities between n objects measured on p variables that may be
// numeric, nominal or binary and may have missing values.
//
// All type codes adding up to 4p selects the all-numeric mode: Euclidean
// (metric 1) or Manhattan (any other metric) distance over the variables
// usable for a pair, rescaled by the integer quotient p / c of the variable
// count by the usable count c. Otherwise the mixed mode gives the mean
// per-variable dissimilarity over the usable variables: binary (type <= 1 or
// NaN, asymmetric: 0-0 ignored), nominal (type 2: 0 or 1), numeric (any
// other type above 1: plain absolute difference). A pair with no usable
// variable gets -1.0.
//
// Cost: O(n^2 p) time, divided among the threads; scratch O(p) beyond the
// output. The all-numeric mode
// works each object's pairs in blocks, variable by variable, so that the
// loop over the pairs vectorises; every sum still takes its terms in
// variable order, so the bits are those of the pair-by-pair rule in
// dissim/pair_dissimilarity.hpp, which the mixed mode calls directly.
#pragma once

#include <cstdint>

namespace dissim {

// Number of pairs of m objects, m(m - 1)/2, in 64 bits (the 32-bit product
// overflows from m = 46 342).
inline std::int64_t dissimilarityCount(std::int64_t m)
{
    return m * (m - 1) / 2;
}

// Writes the n(n - 1)/2 pair values into out, pair (i, j) with i > j at
// 0-based position packed::largerFirstSlot(i, j) - 2: (2,1), (3,1), (3,2), (4,1), ...
// data is n x p column-major (x(i, v) at (i - 1) + n(v - 1)); missingCode,
// missingFlag and variableType hold p values each. Preconditions: n >= 0,
// p >= 0, every array at least that large. Example: objects (0, 0) and
// (3, 4), types (4, 4), flags (1, 1): metric 1 gives {5}, metric 2 gives {7}.
//
// The pairs are computed in contiguous runs of rows, on as many of
// `threads` threads as the size repays (small inputs stay on one; 1 or
// less: none); every pair is written by one thread, so the results do not
// depend on the split. Throws std::bad_alloc when its scratch cannot be had.
void computeDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                            const double* missingCode, const double* missingFlag, const double* variableType,
                            std::int32_t metric, int threads);

// As computeDissimilarities, with the rows split into exactly `blocks` runs
// (at most n; 1 or less runs on the calling thread alone), whatever the
// size: for tests of the thread independence and for benchmarks.
void computeDissimilaritiesInBlocks(double* out, std::int32_t n, std::int32_t p, const double* data,
                                    const double* missingCode, const double* missingFlag,
                                    const double* variableType, std::int32_t metric, int blocks);

} // namespace dissim
