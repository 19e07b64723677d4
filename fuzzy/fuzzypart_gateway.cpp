// SPDX-License-Identifier: BSD-3-Clause
// fuzzypart: [memberships, coefficients, crisp, record, silhouettes] =
//     fuzzypart(n, k, dissimilarities)
// The dissimilarities run by the smaller object first: a leading slot, then
// (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "fuzzy/fuzzy_gateway_steps.hpp"
#include "fuzzy/fuzzy_partition.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "fuzzypart";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse(kModule, messages::kThreeInputsRequired);
    if (nlhs > 5)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* dissimilarities = prhs[2];
    const gateway::ObjectAndClusterCounts counts =
        fuzzy_gateway::readCounts(kModule, prhs[0], prhs[1], dissimilarities);
    const std::int32_t n = counts.objects;
    const std::int32_t k = counts.clusters;
    fuzzy_gateway::refuseUnlessRoom(kModule, n, k, messages::kFuzzyOutOfMemory);

    gateway::OutputSlots outputs(kModule, 5);
    const fuzzy::Outputs out = fuzzy_gateway::createOutputs(outputs, n, k);
    const double* input = mxGetPr(dissimilarities);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kFuzzyOutOfMemory,
                        [&] { fuzzy::fuzzyPartition(out, n, k, input, threads); });
}
