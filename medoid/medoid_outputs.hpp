// SPDX-License-Identifier: BSD-3-Clause
// What the gateways of the two packed-path medoid modules (medoidpart,
// medoidswap) share: the bytes of their nine outputs, refused before any is
// made when they cannot be had, and the making of them. Gateways only.
#pragma once

#include "common/gateway.hpp"
#include "medoid/partition_around_medoids.hpp"

#include <cstdint>

namespace medoid {

// Refuses with outOfMemory unless the nine outputs for n objects, k clusters
// and a copy of rows dissimilarities can be allocated.
inline void refuseUnlessOutputMemory(const char* module, std::int64_t rows, std::int64_t n, std::int64_t k,
                                     const char* outOfMemory)
{
    const std::int64_t doubles = rows + k + 1 + 2 + 5 * k + 4 * n;
    const std::int64_t ints = 2 * k + n;
    gateway::refuseUnlessMemory(module, 8 * doubles + 4 * ints, outOfMemory);
}

// The nine outputs, in the modules' order, made in outputs' slots.
inline Outputs createOutputs(gateway::OutputSlots& outputs, std::int64_t rows, std::int64_t n, std::int64_t k)
{
    Outputs out{};
    out.dissimilarityCopy = outputs.createDouble(0, 1, rows);
    out.meanToMedoid = outputs.createDouble(1, 1, k);
    out.averageSilhouette = outputs.createDouble(2, 1, 1);
    out.medoids = outputs.createInt32Row(3, k);
    out.objective = outputs.createDouble(4, 1, 2);
    out.clustering = outputs.createInt32Row(5, n);
    out.clusterInfo = outputs.createDouble(6, k, 5);
    out.silhouetteInfo = outputs.createDouble(7, n, 4);
    out.isolation = outputs.createInt32Row(8, k);
    return out;
}

} // namespace medoid
