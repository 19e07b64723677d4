// SPDX-License-Identifier: BSD-3-Clause
// The gateway checks of the three per-variable inputs (missing codes,
// missing flags, variable types) that mixdiss and nearestmedoid share: the
// class test, made before any input's data is read, and the length test,
// made once the variable count p is known. Gateways only.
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

} // namespace dissim
