// SPDX-License-Identifier: BSD-3-Clause
// fuzzypartexp: [memberships, coefficients, crisp, record, silhouettes] =
//     fuzzypartexp(n, k, dissimilarities, exponent)
// fuzzypart's clustering with memberships entering the objective as u^r for
// a membership exponent r > 1 of the caller's; r = 2 gives fuzzypart's
// results bit for bit. The dissimilarities run by the smaller object first:
// a leading slot, then (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "fuzzy/fuzzy_gateway_steps.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cmath>
#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "fuzzypartexp";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 4)
        gateway::refuse(kModule, messages::kFuzzyExpFourInputs);
    if (nlhs > 5)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* exponentInput = prhs[3];
    if (!gateway::isRealDouble(exponentInput) || gateway::elementCount(exponentInput) != 1)
        gateway::refuse(kModule, messages::kFuzzyExpExponentNotReal);
    const mxArray* dissimilarities = prhs[2];
    const gateway::ObjectAndClusterCounts counts =
        fuzzy_gateway::readCounts(kModule, prhs[0], prhs[1], dissimilarities);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    const double exponent = mxGetPr(exponentInput)[0];
    if (!(exponent > 1.0) || !std::isfinite(exponent))
        gateway::refuse(kModule, messages::kFuzzyExpExponentRange);
    fuzzy_gateway::refuseUnlessRoom(kModule, n, k, messages::kFuzzyExpOutOfMemory);

    gateway::OutputSlots outputs(kModule, 5);
    const fuzzy::Outputs out = fuzzy_gateway::createOutputs(outputs, n, k);
    const double* input = mxGetPr(dissimilarities);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kFuzzyExpOutOfMemory,
                        [&] { fuzzy::fuzzyPartitionWithExponent(out, n, k, exponent, input, threads); });
}
