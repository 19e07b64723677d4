// SPDX-License-Identifier: BSD-3-Clause
// Single linkage of n objects straight from their data: a minimum spanning
// tree by Prim's method, every dissimilarity computed when it is needed with
// the per-pair arithmetic of the mixed-data dissimilarities (numeric
// Euclidean or Manhattan, mixed types, missing values), then replayed into
// the merge list, order and banner of the step-by-step single linkage, ties
// included. The result is bit for bit the one hierarchical clustering of the
// packed dissimilarities of the same data gives.
//
// Cost: n(n - 1)/2 pair values in Prim's method, split over the threads,
// plus at most that many again in tied levels; memory O(n p) for a copy of
// the data and O(n) besides, and c * c / 8 bytes while a tied level of c
// clusters is played out.
#pragma once

#include <cstdint>

namespace hier {

// Where singleLinkageFromData writes, each of the size given.
struct DataLinkageOutputs {
    std::int32_t* order; // n object numbers
    double* banner;      // n heights
    double* coefficient; // 1 value
    std::int32_t* merge; // 2n - 2 labels, two a merge step
};

enum class DataLinkageStatus {
    built,
    // A pair's value is NaN: the step-by-step search decides such pairs,
    // which needs every value at once. Nothing was written.
    unsettledValue,
};

// How the work is split; none of it changes a result.
struct DataLinkageTuning {
    // A step of Prim's method is split over threads when each gets at least
    // this many objects outside the tree: a step is short (n p terms), and
    // handing it to a spinning team and collecting it costs about a
    // microsecond; from 2 048 objects a thread the blocks of 10^5 objects
    // spread over every core of a 15-core machine and fit in their caches.
    std::int64_t objectsPerThread = 2048;
};

// data is n x p column-major (x(i, v) at (i - 1) + n(v - 1)); missingCode,
// missingFlag and variableType hold p values each; metric selects
// Euclidean (1) or Manhattan distance in the all-numeric mode. The values
// of Prim's method are computed on up to `threads` threads (1 or less:
// none); the count changes no result. Preconditions: n >= 2, p >= 0, the
// arrays at least that large. Throws std::bad_alloc when scratch cannot be
// had.
DataLinkageStatus singleLinkageFromData(const DataLinkageOutputs& outputs, std::int32_t n, std::int32_t p,
                                        const double* data, const double* missingCode,
                                        const double* missingFlag, const double* variableType,
                                        std::int32_t metric, int threads,
                                        const DataLinkageTuning& tuning = {});

} // namespace hier
