// SPDX-License-Identifier: BSD-3-Clause
// The plain partitioning around medoids from given starting medoids: the
// given medoids in place of BUILD, then SWAP for every k and the phases of
// the plain partitioning, step by step. The oracle the optimised routine's
// start is compared with bit for bit.
#pragma once

#include "reference/medoidpart_literal.hpp"

#include <cstdint>

namespace literal {
namespace detail {

// The starting medoids become the medoids; each object's nearest distance
// is the smallest of its dissimilarities to them, taken in the given order
// with a strict comparison. Returns the sum of those distances, objects in
// ascending order.
inline double startFrom(Medoids& w, const std::int32_t* start)
{
    for (Index j = 1; j <= w.n; ++j) {
        w.isMedoid[j] = 0.0;
        w.nearestDistance[j] = w.bigDistance;
    }
    for (Index t = 0; t < w.k; ++t) {
        const Index p = start[t];
        w.isMedoid[p] = 1.0;
        for (Index j = 1; j <= w.n; ++j) {
            const double dpj = w.d(p, j);
            if (w.nearestDistance[j] > dpj)
                w.nearestDistance[j] = dpj;
        }
    }
    double total = 0.0;
    for (Index j = 1; j <= w.n; ++j)
        total += w.nearestDistance[j];
    return total;
}

} // namespace detail

inline void partitionAroundMedoidsFromStart(const medoid::Outputs& out, std::int32_t n, std::int32_t k,
                                            const double* dissimilarities, const std::int32_t* start)
{
    using namespace detail;
    Medoids w(dissimilarities, n, k);
    copyAndMaximum(w, dissimilarities, out.dissimilarityCopy);

    double total = startFrom(w, start);
    out.objective[0] = total / static_cast<double>(n);
    total = swap(w, total);
    out.objective[1] = total / static_cast<double>(n);

    assign(w);
    numberClusters(w.nearestMedoid.data(), w.n, out.clustering);
    const ClusterMembers members = listMembers(w.n, w.k, out.clustering);
    describeClusters(w, members, out.clustering, out.meanToMedoid, out.medoids, out.clusterInfo,
                     out.isolation);
    if (k >= 2 && k <= n - 1)
        silhouettes(w, members, out.averageSilhouette, out.silhouetteInfo);
}

} // namespace literal
