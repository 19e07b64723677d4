// SPDX-License-Identifier: BSD-3-Clause
// What the gateways of the modules that cluster from the data (medoiddata,
// clustersums) share: their first seven inputs (n, k, x, missingCode,
// missingFlag, variableType, metric), classes checked before any data
// pointer is taken, then sizes, in that order, and the objects described
// for the routines. Gateways only.
#pragma once

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/variable_description_checks.hpp"
#include "medoid/medoids_from_data.hpp"

#include <cstdint>

namespace medoid {

// Refuses unless n, k and the metric are numbers and not sparse, and the
// data and the variables' description real doubles.
inline void refuseUnlessDataCallClassesPass(const char* module, const mxArray* prhs[])
{
    for (int i : {0, 1, 6})
        if (!gateway::isNumberLike(prhs[i]))
            gateway::refuse(module, messages::kMedoidDataCountsNotNumbers);
    for (int i : {0, 1, 6})
        if (gateway::isSparseCount(prhs[i]))
            gateway::refuse(module, messages::kMedoidDataCountsSparse);
    if (!gateway::isRealDouble(prhs[2]))
        gateway::refuse(module, messages::kDataNotRealDouble);
    dissim::refuseUnlessVariableDescriptionIsRealDouble(module, prhs[3], prhs[4], prhs[5]);
}

// The objects and k of a call whose classes passed: refuses n < 1, k
// outside 1..n, data without n rows or with more columns than the host
// counts, and a variables' description shorter than the columns.
inline DataObjects readDataCall(const char* module, const mxArray* prhs[], std::int32_t& k)
{
    const std::int32_t n = gateway::readInt(prhs[0]);
    k = gateway::readInt(prhs[1]);
    const std::int32_t metric = gateway::readInt(prhs[6]);
    const mxArray* data = prhs[2];
    if (n < 1)
        gateway::refuse(module, messages::kMedoidObjectCount);
    if (k < 1 || k > n)
        gateway::refuse(module, messages::kMedoidClusterCount);
    if (static_cast<std::int64_t>(mxGetM(data)) != n)
        gateway::refuse(module, messages::kMixObjectCount);
    const std::int64_t columns = static_cast<std::int64_t>(mxGetN(data));
    if (columns > 2147483647)
        gateway::refuse(module, messages::kTooManyObjectsForHost);
    const std::int32_t p = static_cast<std::int32_t>(columns);
    dissim::refuseShortVariableDescription(module, prhs[3], prhs[4], prhs[5], p);
    DataObjects objects;
    objects.n = n;
    objects.data = mxGetPr(data);
    objects.variables = dissim::Variables{p, mxGetPr(prhs[3]), mxGetPr(prhs[4]), mxGetPr(prhs[5]), metric};
    return objects;
}

} // namespace medoid
