// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids with every dissimilarity computed from the
// data when it is needed, never stored for all pairs: the same BUILD, SWAP,
// assignment, cluster description and silhouettes as
// partitionAroundMedoids, which gives the same results bit for bit when fed
// a 0 followed by the mixdiss vector of the same data, since every pair
// here is computed by mixdiss's own per-pair rule and an object's
// dissimilarity to itself is that leading 0.
//
// Cost: a scan of all pairs for the largest dissimilarity (half the pairs),
// k BUILD steps and one step per SWAP pass over n^2 pairs each, two more
// for the statistics and silhouettes: about (k + passes + 3) * n^2 pair
// evaluations of p variables, divided among the threads. Memory: the data,
// O(n * k) for the medoids' rows and SWAP's changes, O(p) a thread.
#pragma once

#include "dissim/pair_dissimilarity.hpp"
#include "medoid/partition_around_medoids.hpp"

#include <cstdint>

namespace medoid {

// n objects measured on p variables: data is n x p column-major, the
// variables described as mixdiss takes them (metric included).
struct DataObjects {
    std::int32_t n = 0;
    const double* data = nullptr;
    dissim::Variables variables;
};

// What the scan of all pairs finds before any output is made.
struct PairScan {
    double largest = 0.0;        // the largest dissimilarity, 0 included
    bool allFinite = true;       // no pair is NaN or infinite
    std::int32_t undefinedI = 0; // the first pair (i, j), i < j in
    std::int32_t undefinedJ = 0; // pdist order, with no usable variable, or 0
};

// Scans every pair (i < j) on up to `threads` threads. Throws
// std::bad_alloc when its scratch cannot be had.
PairScan scanPairs(const DataObjects& objects, int threads);

// As scanPairs, with the rows split into exactly `blocks` blocks of about
// equal pair counts (1 or less: one), whatever the size.
PairScan scanPairsInBlocks(const DataObjects& objects, int blocks);

// Preconditions (the gateway checks them): 1 <= k <= n, p >= 1, scan is
// scanPairs' result for these objects, with every pair finite and defined.
// Writes every output of partitionAroundMedoids but dissimilarityCopy
// (which may be null). The candidates are split into blocks on threads of
// their own as many as `threads` allows for an input of this size; the
// results do not depend on the split.
void partitionAroundMedoidsFromData(const Outputs& out, const DataObjects& objects, std::int32_t k,
                                    const PairScan& scan, int threads);

// As partitionAroundMedoidsFromData, with the candidates split into exactly
// `blocks` blocks (1 or less: one), whatever the size.
void partitionAroundMedoidsFromDataInBlocks(const Outputs& out, const DataObjects& objects, std::int32_t k,
                                            const PairScan& scan, int blocks);

} // namespace medoid
