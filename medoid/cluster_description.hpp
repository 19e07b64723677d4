// SPDX-License-Identifier: BSD-3-Clause
// The description of a finished partition around medoids that every path
// to it shares (the packed dissimilarity vector, or dissimilarities computed
// from the data on demand): medoids and means of the clusters, sizes,
// diameters, separations, isolation codes, the cluster table, and the
// silhouette table from each object's per-cluster sums. Each path gathers
// the dissimilarities these steps read in its own way; the steps take the
// gathered values, so both paths give the same bits from the same values.
// Indices are 1-based; the arrays hold n + 1 (or k + 1) elements.
#pragma once

#include "medoid/partition_around_medoids.hpp"

#include <cstdint>
#include <vector>

namespace medoid {

// What the description of a partition of n objects into k clusters reads.
struct Partition {
    std::int64_t n;
    std::int64_t k;
    double maxDissimilarity;           // the largest dissimilarity (0 included)
    double bigDistance;                // 1.1 * maxDissimilarity + 1
    const std::int32_t* nearestMedoid; // n + 1: the medoid object j belongs to
    const std::int32_t* clustering;    // n: cluster numbers (0-based storage)
    const ClusterMembers* members;
};

// Medoids, means, sizes, diameters, separations and isolation codes, and
// the cluster table (clusterInfo, meanToMedoid, medoids, isolation of out).
// toMedoid[j] = d(j, nearestMedoid[j]); for k >= 2, within[j] is the
// largest dissimilarity of j to a member of its own cluster (itself
// included, from -1) and outside[j] the smallest to any other object (from
// bigDistance), each over the objects in ascending order; for k = 1 they
// are not read.
void describeClusters(const Partition& part, const double* toMedoid, const double* within,
                      const double* outside, const Outputs& out);

// The silhouette table and its mean (silhouetteInfo, averageSilhouette of
// out), for 2 <= k <= n - 1. sums[j * k + (l - 1)] is the sum of d(j, i)
// over the members i of cluster l in ascending order, from 0 (j's own term
// included).
void silhouetteTable(const Partition& part, const std::vector<double>& sums, const Outputs& out);

} // namespace medoid
