// SPDX-License-Identifier: BSD-3-Clause
// Every object's summed dissimilarities to the members of each cluster of a
// given partition, each dissimilarity computed from the data by mixdiss's
// per-pair rule when it is needed: what the silhouette widths of any
// partition need, in memory proportional to n * k instead of n^2.
//
// sums[(j - 1) * k + (c - 1)] is the sum of d(j, i) over the objects i of
// cluster c in ascending order, from 0.0, j's own 0 included when c is j's
// cluster: the order in which the packed path adds the rows of the
// dissimilarity matrix, so the bits are the same.
//
// Cost: n^2 pair evaluations of p variables, divided among the threads;
// memory O(p) a thread besides the k * n sums.
//
// Example: objects 0, 1, 5, 6 on one variable, clusters 1 1 2 2, Euclidean:
// object 1 has the sums 0 + 1 = 1 (cluster 1) and 5 + 6 = 11 (cluster 2).
#pragma once

#include "medoid/medoids_from_data.hpp"

#include <cstdint>

namespace medoid {

// What the pass over all pairs found besides the sums.
struct PairFindings {
    double largest = 0.0;       // the largest dissimilarity, 0 included
    bool allFinite = true;      // no pair is NaN or infinite
    bool someUndefined = false; // some pair has no usable variable
};

// Preconditions (the gateway checks them): n >= 1, k >= 1, every
// clustering[j - 1] in 1..k, sums holds k * n values. Splits the objects
// into blocks on up to `threads` threads; the results do not depend on the
// split. Throws std::bad_alloc when its scratch cannot be had.
PairFindings clusterSumsFromData(const DataObjects& objects, std::int32_t k, const std::int32_t* clustering,
                                 double* sums, int threads);

// As clusterSumsFromData, with the objects split into exactly `blocks`
// blocks (1 or less: one), whatever the size.
PairFindings clusterSumsFromDataInBlocks(const DataObjects& objects, std::int32_t k,
                                         const std::int32_t* clustering, double* sums, int blocks);

} // namespace medoid
