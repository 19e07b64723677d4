// SPDX-License-Identifier: BSD-3-Clause
// Fuzzy clustering of n objects into k clusters from their pairwise
// dissimilarities: every object gets a membership in every cluster (the
// memberships of an object sum to 1), chosen to lower
//     Z = sum_c E(c) / (2 S(c)),  E(c) = sum_i sum_{j != i} w(i,c) w(j,c) d(i,j),
// with w = u^2 (or u^r for an exponent r > 1) and S(c) = sum_i w(i,c).
// Objects are updated one at a time; each update changes the sums
// incrementally, so a sweep costs O(n^2 k).
// Afterwards: partition coefficients, the nearest crisp clustering (with the
// membership columns put in its order) and the silhouettes of that clustering.
//
// Dissimilarities are read in smaller-first pair order (common/pair_orders.hpp):
// one leading slot (never read), then (1,2), (1,3), ..., (1,n), (2,3), ...,
// (n-1,n).
#pragma once

#include <cstdint>

namespace fuzzy {

// Where fuzzyPartition writes its results.
struct Outputs {
    double* memberships;     // n x k, column-major, zero-filled: memberships
                             //   u(i, c), columns in crisp-cluster order
    double* coefficients;    // 2: partition coefficient F and (k F - 1)/(k - 1)
    std::int32_t* crisp;     // n: crisp cluster of each object, 1..K
    double* iterationRecord; // 2: sweeps performed, final objective
    double* silhouettes;     // n x 4, zero-filled: silhouette table, left
                             //   zero unless 1 < K < n
};

// Runs the iteration and everything after it.
// Preconditions: n >= 2, k >= 1, dissimilarities holds 1 + n(n-1)/2 values.
// Any double values are accepted; NaN, infinite values and zero
// denominators make memberships NaN and end the run (see fuzzypart.m).
//
// Example: n = 2, k = 1, dissimilarities {0, 3}: memberships (1, 1),
// coefficients (1, NaN), crisp (1, 1), record (1, about 1.5), silhouettes
// zero. The silhouette widths are split over as many of `threads` threads
// as the size repays (1 or less: none); no result depends on the count.
void fuzzyPartition(const Outputs& out, std::int32_t n, std::int32_t k, const double* dissimilarities,
                    int threads);

// The same with memberships entering Z as u^r for an exponent r > 1, w = u^r:
// the update of object i takes x(c) = 2 S(c)^2 / (2 S(c) D(c, i) - E(c)),
// the reciprocal derivative of Z, to the power 1/(r - 1) with its sign kept,
// normalises, clips the shares of the other sign than their sum to 0 and
// raises the rest to r; the memberships are w^(1/r), and coefficients[0] is
// sum_i sum_c u(i, c)^2 / n summed by cluster, then object. With r = 2 every
// output has the bits of fuzzyPartition (the same operations: products, no
// pow, sqrt). Precondition on top of fuzzyPartition's: r > 1 and finite.
// Example: two groups of three points, k = 2, r = 1.5: memberships nearer
// to 0 and 1 than with r = 2. Threads as for fuzzyPartition.
void fuzzyPartitionWithExponent(const Outputs& out, std::int32_t n, std::int32_t k, double exponent,
                                const double* dissimilarities, int threads);

// Starting powered memberships w = u^r (n x k, column-major): u = 0.9 in
// the starting cluster and 0.1/(k - 1) elsewhere. Objects 1..n/k start in
// cluster 1, the next n/k in cluster 2, ..., cluster k takes the rest; with
// n < k object i starts in cluster i. r = 2 squares as u * u.
void startingMemberships(double* powered, std::int32_t n, std::int32_t k, double exponent);

// Nearest crisp clustering of the n x k memberships: each object's best
// column (first of equal maxima; a NaN never wins), crisp clusters numbered
// by first occurrence, and the columns of memberships reordered so that
// column m belongs to crisp cluster m, the columns nobody is nearest to
// following in increasing order. Returns K, the number of crisp clusters.
// Example: rows (0.2, 0.8), (0.6, 0.4) give crisp (1, 2), columns swapped.
std::int32_t crispClustering(double* memberships, std::int32_t* crisp, std::int32_t n, std::int32_t k);

// Silhouette table (n x 4, column-major) of a crisp clustering into K
// clusters, each with at least one member: rows grouped by cluster, within
// one by decreasing width; columns cluster, neighbour (-1 if none), width,
// object. largest is the largest dissimilarity (at least 0). A width whose
// within-cluster mean is NaN is NaN, and such rows follow the others of
// their cluster in object order. The objects' widths are worked out in
// `blocks` blocks on threads of their own (1 or less: one, on the calling
// thread); each width comes from its own sums, so the table is the same bit
// for bit whatever the split.
void fuzzySilhouettes(double* table, const std::int32_t* crisp, std::int32_t clusterCount, std::int32_t n,
                      const double* dissimilarities, double largest, int blocks);

// The blocks fuzzyPartition splits the silhouette table of n objects into
// with `threads` threads: 1 for small tables.
int silhouetteBlocks(std::int32_t n, int threads);

} // namespace fuzzy
