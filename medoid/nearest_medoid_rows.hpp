// SPDX-License-Identifier: BSD-3-Clause
// Assignment of m objects to the nearest of k medoid rows by one of the
// twelve distances of pairwise_distances (dissim/pairwise_distances.hpp),
// with the bits of pairdist: the distance of object j to medoid row i is,
// bit for bit, the pdist pair (i, k + j) of the rows [medoid rows; objects].
//
// Parameters: Minkowski's exponent r (none: 2); for the standardised
// Euclidean distance the p variances V_k by which the squared differences
// are divided (the squares of pdist2's scales); for Mahalanobis's the p x p
// covariance. Without one, the variances or the covariance are fitted from
// the objects as pairdist fits them from its data (its complete rows), so
// that objects clustered by pairdist's default get their own distances
// back; new data are assigned with the parameter of the data they came
// from. The parameter used is given back.
//
// Rules (medoid/nearest_assignment.hpp, nearestmedoid's): the medoid rows
// are scanned in order; the first is taken, a later one replaces it only
// when strictly nearer, so the row listed first wins a tie; a NaN distance
// (a row with NaN, a zero row under cosine, ...) is never strictly nearer
// and a NaN in hand is kept. The summary (count, largest and mean distance
// per medoid row) and the objective (the mean distance) come from exact
// sums rounded once, divided by the count; with no object the objective is
// NaN.
//
// Cost: O(m k q) for the pairs, split among threads in blocks of objects;
// memory O((m + k) p) for the rows side by side (twice for the metrics that
// transform them), O(k) exact sums a block.
//
// Example: objects (3, 4) and (6, 8), medoid rows (0, 0) and (6, 8),
// Euclidean: nearest {1, 2}, distance {5, 0}, objective 2.5.
#pragma once

#include "dissim/pairwise_distances.hpp"

#include <cstdint>
#include <vector>

namespace medoid {

struct PreparedNearestRows {
    dissim::PreparedDistances distances; // of the medoid rows followed by the objects
    std::vector<double> rows;            // their storage, (k + m) x p column-major
    std::vector<double> parameter;       // the parameter used (empty: none)
    std::int64_t parameterRows = 0;      // its shape: 1 x parameter.size(), or p x p
    std::int64_t m = 0;
    std::int32_t k = 0;
};

// Prepares the assignment of the m x p objects x to the k x p medoid rows;
// parameter holds parameterCount values as above (0: the default). Returns
// notPositiveDefinite when the covariance has no Cholesky factor. Throws
// std::bad_alloc.
dissim::PrepareStatus prepareNearestRows(PreparedNearestRows& out, dissim::DistanceMetric metric,
                                         const double* x, std::int64_t m, std::int64_t p,
                                         const double* medoidRows, std::int32_t k, const double* parameter,
                                         std::int64_t parameterCount);

// nearest[j] the medoid row 1..k of object j + 1, distance[j] its distance;
// summary k x 3 column-major (count, largest, mean; rows of medoids without
// objects are left as given); objective one value. On as many of `threads`
// threads as the size repays; the results do not depend on the count.
void assignToNearestRows(std::int32_t* nearest, double* distance, double* summary, double* objective,
                         const PreparedNearestRows& prepared, int threads);
// As assignToNearestRows with the objects split into exactly `blocks` runs.
void assignToNearestRowsInBlocks(std::int32_t* nearest, double* distance, double* summary, double* objective,
                                 const PreparedNearestRows& prepared, int blocks);

} // namespace medoid
