// SPDX-License-Identifier: BSD-3-Clause
// The gateway checks of the three per-variable inputs (missing codes,
// missing flags, variable types) that mixdiss, nearestmedoid and the modules
// reading mixdiss's inputs share: the class test, made before any input's
// data is read, and the length test, made once the variable count p is
// known; and the whole reading of mixdiss's seven inputs
// (n, p, x, missingCode, missingFlag, variableType, metric). Gateways only.
#pragma once

#include "common/gateway.hpp"
#include "common/messages.hpp"

#include <cstdint>

namespace dissim {

inline void refuseUnlessVariableDescriptionIsRealDouble(const char* module, const mxArray* missingCode,
                                                        const mxArray* missingFlag,
                                                        const mxArray* variableType)
{
    if (!gateway::isRealDouble(missingCode) || !gateway::isRealDouble(missingFlag) ||
        !gateway::isRealDouble(variableType))
        gateway::refuse(module, messages::kMixCodesNotRealDouble);
}

// Each vector must hold a value for every one of the p variables.
inline void refuseShortVariableDescription(const char* module, const mxArray* missingCode,
                                           const mxArray* missingFlag, const mxArray* variableType,
                                           std::int64_t p)
{
    if (gateway::elementCount(missingCode) < p)
        gateway::refuse(module, messages::kMixMissingCodes);
    if (gateway::elementCount(missingFlag) < p)
        gateway::refuse(module, messages::kMixMissingFlags);
    if (gateway::elementCount(variableType) < p)
        gateway::refuse(module, messages::kMixVariableTypes);
}

// mixdiss's seven inputs as read: the counts, the metric and the rows of x.
struct MixedDataCall {
    std::int32_t n;
    std::int32_t p;
    std::int32_t metric;
    std::int64_t rows;
};

// Reads (n, p, x, missingCode, missingFlag, variableType, metric) from
// prhs[0..6] in mixdiss's order: the classes of every input before any data
// is read, then the sizes, which the routines rely on (n rows, at least p
// columns, p values of each per-variable vector).
inline MixedDataCall readMixedDataCall(const char* module, const mxArray* prhs[])
{
    const mxArray* nIn = prhs[0];
    const mxArray* pIn = prhs[1];
    const mxArray* data = prhs[2];
    const mxArray* metricIn = prhs[6];
    if (!gateway::isNumberLike(nIn) || !gateway::isNumberLike(pIn) || !gateway::isNumberLike(metricIn))
        gateway::refuse(module, messages::kMixCountsNotNumbers);
    if (gateway::isSparseCount(nIn) || gateway::isSparseCount(pIn) || gateway::isSparseCount(metricIn))
        gateway::refuse(module, messages::kMixCountsSparse);
    if (!gateway::isRealDouble(data))
        gateway::refuse(module, messages::kDataNotRealDouble);
    refuseUnlessVariableDescriptionIsRealDouble(module, prhs[3], prhs[4], prhs[5]);

    const MixedDataCall call{gateway::readInt(nIn), gateway::readInt(pIn), gateway::readInt(metricIn),
                             static_cast<std::int64_t>(mxGetM(data))};
    if (call.p < 0)
        gateway::refuse(module, messages::kMixVariableCount);
    if (call.n != call.rows)
        gateway::refuse(module, messages::kMixObjectCount);
    if (static_cast<std::int64_t>(mxGetN(data)) < call.p)
        gateway::refuse(module, messages::kMixTooFewColumns);
    refuseShortVariableDescription(module, prhs[3], prhs[4], prhs[5], call.p);
    return call;
}

} // namespace dissim
