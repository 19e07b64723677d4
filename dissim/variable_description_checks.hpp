// SPDX-License-Identifier: BSD-3-Clause
// The gateway checks of the three per-variable inputs (missing codes,
// missing flags, variable types) that mixdiss, nearestmedoid and the modules
// reading mixdiss's inputs share: the class test, made before any input's
// data is read, and the length test, made once the variable count p is
// known; and the whole reading of mixdiss's seven inputs
// (n, p, x, missingCode, missingFlag, variableType, metric). The checks
// themselves are common/argument_checks.hpp's, which the Python bindings
// make as well. Gateways only.
#pragma once

#include "common/gateway.hpp"
#include "common/messages.hpp"

#include <cstdint>

namespace dissim {

inline void refuseUnlessVariableDescriptionIsRealDouble(const char* module, const mxArray* missingCode,
                                                        const mxArray* missingFlag,
                                                        const mxArray* variableType)
{
    checks::refuseUnlessVariableDescriptionIsRealDouble<gateway::HostAccess>(module, missingCode, missingFlag,
                                                                             variableType);
}

// Each vector must hold a value for every one of the p variables.
inline void refuseShortVariableDescription(const char* module, const mxArray* missingCode,
                                           const mxArray* missingFlag, const mxArray* variableType,
                                           std::int64_t p)
{
    checks::refuseShortVariableDescription<gateway::HostAccess>(module, missingCode, missingFlag,
                                                                variableType, p);
}

// mixdiss's seven inputs as read: the counts, the metric and the rows of x.
using MixedDataCall = checks::MixedDataCall;

// Reads (n, p, x, missingCode, missingFlag, variableType, metric) from
// prhs[0..6] in mixdiss's order: the classes of every input before any data
// is read, then the sizes, which the routines rely on (n rows, at least p
// columns, p values of each per-variable vector).
inline MixedDataCall readMixedDataCall(const char* module, const mxArray* prhs[])
{
    return checks::readMixedDataCall<gateway::HostAccess>(module, prhs);
}

} // namespace dissim
