// SPDX-License-Identifier: BSD-3-Clause
// The steps the two fuzzy clustering gateways (fuzzypart, fuzzypartexp)
// share: reading and checking n, k and the dissimilarity column, checking
// that the outputs and the routine's scratch fit, and creating the five
// outputs. Each gateway keeps its own input count and, for the exponent,
// its own checks between these steps, so that its refusals come in the
// order its table gives.
#pragma once

#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cstdint>
#include <vector>

namespace fuzzy_gateway {

// n and k of (n, k, dissimilarities): at least one cluster, at least two
// objects, and a column holding every slot of the smaller-first order.
inline gateway::ObjectAndClusterCounts readCounts(const char* module, const mxArray* objects,
                                                  const mxArray* clusters, const mxArray* dissimilarities)
{
    return checks::readFuzzyCounts<gateway::HostAccess>(module, objects, clusters, dissimilarities);
}

// The n x k memberships (and the k x n scratch of the same size) and the
// n x 4 table must be addressable by the host and by the routine, and the
// memory for the outputs and the scratch must be there.
inline void refuseUnlessRoom(const char* module, std::int32_t n, std::int32_t k, const char* oomMessage)
{
    checks::refuseUnlessFuzzyRoom<gateway::HostAccess>(module, n, k, oomMessage);
}

// The five outputs in their slots: memberships, coefficients, crisp
// clustering, iteration record, silhouette table.
inline fuzzy::Outputs createOutputs(gateway::OutputSlots& outputs, std::int32_t n, std::int32_t k)
{
    fuzzy::Outputs out{};
    out.memberships = outputs.createDouble(0, n, k);
    out.coefficients = outputs.createDouble(1, 1, 2);
    out.crisp = outputs.createInt32Row(2, n);
    out.iterationRecord = outputs.createDouble(3, 1, 2);
    out.silhouettes = outputs.createDouble(4, n, 4);
    return out;
}

} // namespace fuzzy_gateway
