// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids over a packed dissimilarity vector: BUILD
// chooses k initial medoids greedily, SWAP exchanges a medoid with another
// object while that lowers the total dissimilarity to the nearest medoid,
// then every object is assigned, the clusters are numbered and described,
// and (for 2 <= k <= n - 1) every object gets a silhouette width.
// Cost: BUILD k sweeps over the packed vector, each SWAP pass one sweep with
// about n^2 updates of the k changes of each candidate (one per term, k
// when the candidate is nearer than every medoid); statistics and
// silhouettes one sweep each. Scratch: O(n * k) doubles, no n x n matrix.
#pragma once

#include <cstdint>
#include <vector>

namespace medoid {

// Where the routine writes its results. Each array is zero-filled by the
// caller; the routine leaves the elements it does not define at 0.
struct Outputs {
    double* dissimilarityCopy; // the first 1 + n(n-1)/2 values of the input
    double* meanToMedoid;      // k: mean dissimilarity of each cluster to its medoid
    double* averageSilhouette; // 1: mean silhouette width (2 <= k <= n - 1 only)
    std::int32_t* medoids;     // k: object number of each cluster's medoid
    double* objective;         // 2: mean dissimilarity to the nearest medoid
                               //    after BUILD and after SWAP
    std::int32_t* clustering;  // n: cluster number of each object
    double* clusterInfo;       // k x 5, column-major: size, largest and mean
                               //    dissimilarity to the medoid, diameter, separation
    double* silhouetteInfo;    // n x 4, column-major: cluster, neighbour, width, object
    std::int32_t* isolation;   // k: 0 not isolated, 1 L-cluster, 2 L*-cluster
};

// Preconditions (the gateway checks them): 1 <= k <= n; dissimilarities
// holds at least 1 + n(n-1)/2 finite values in pair-slot order.
//
// The BUILD gains and SWAP changes of the candidates are split into blocks
// that run on threads of their own, as many as `threads` allows for an
// input of this size (small inputs stay on one thread; 1 or less: none).
// Every result is the same bit for bit whatever the split. An exception in
// a worker (std::bad_alloc) reaches the caller after every thread has been
// joined.
//
// Example: n = 4, k = 2, dissimilarities {0, 1, 1, 5, 2, 6, 6} gives
// medoids {1, 4}, clustering {1, 1, 1, 2}, objective {2/4, 2/4}.
void partitionAroundMedoids(const Outputs& out, std::int32_t n, std::int32_t k, const double* dissimilarities,
                            int threads);

// As partitionAroundMedoids, with the candidates split into exactly
// `blocks` blocks (1 or less: one), whatever the size.
void partitionAroundMedoidsInBlocks(const Outputs& out, std::int32_t n, std::int32_t k,
                                    const double* dissimilarities, int blocks);

// As partitionAroundMedoids, with SWAP beginning from the k medoids
// start[0..k-1] (distinct object numbers 1..n, in any order; the gateway
// checks them) in place of BUILD's. objective[0] is then the mean
// dissimilarity of the objects to the nearest starting medoid, and SWAP runs
// for every k, k = 1 included, since a given start need not be the best.
// Started from BUILD's medoids with k >= 2 it gives partitionAroundMedoids'
// results bit for bit.
void partitionAroundMedoidsFromStart(const Outputs& out, std::int32_t n, std::int32_t k,
                                     const double* dissimilarities, const std::int32_t* start, int threads);

// As partitionAroundMedoidsFromStart, with the candidates split into
// exactly `blocks` blocks (1 or less: one), whatever the size.
void partitionAroundMedoidsFromStartInBlocks(const Outputs& out, std::int32_t n, std::int32_t k,
                                             const double* dissimilarities, const std::int32_t* start,
                                             int blocks);

// Plain steps of the routine, shared with the tests.

// Cluster numbers in the order of the clusters' lowest-numbered members:
// object 1 is in cluster 1, and each later object whose medoid has no
// number yet opens the next cluster. nearestMedoid[j] (j = 1..n) is the
// medoid object j belongs to, a medoid belonging to itself; clustering(j)
// is written to clustering[j - 1]. With k medoids one pass over the
// objects numbers all k clusters.
void numberClusters(const std::int32_t* nearestMedoid, std::int64_t n, std::int32_t* clustering);

// Members of every cluster in ascending object number: the members of
// cluster l are members[first[l]] .. members[first[l + 1] - 1].
struct ClusterMembers {
    std::vector<std::int64_t> first;   // k + 2
    std::vector<std::int64_t> members; // n + 1

    std::int64_t sizeOf(std::int64_t l) const { return first[l + 1] - first[l]; }
};

// The members of clusters 1..k of a clustering of n objects (1..k each).
ClusterMembers listMembers(std::int64_t n, std::int64_t k, const std::int32_t* clustering);

// True when none of the first `count` values is NaN or infinite. A long
// vector is searched in blocks on up to `threads` threads (the answer does
// not depend on the split). Throws nothing, so that a gateway can ask before it
// creates its outputs.
bool allFinite(const double* values, std::int64_t count, int threads) noexcept;

} // namespace medoid
