// SPDX-License-Identifier: BSD-3-Clause
// mixdiss: pairwise dissimilarities of mixed data with missing values.
//   d = mixdiss(n, p, x, missingCode, missingFlag, variableType, metric)
// d is a 1 x n(n - 1)/2 row in packed pair order without the leading slot.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/variable_description_checks.hpp"
#include "dissim/compute_dissimilarities.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "mixdiss";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 7)
        gateway::refuse(kModule, messages::kSevenInputsRequired);
    if (nlhs > 1)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    const dissim::MixedDataCall call = dissim::readMixedDataCall(kModule, prhs);
    const std::int32_t n = call.n;
    const std::int32_t p = call.p;
    const mxArray* data = prhs[2];

    // From n = 65 537 on the pairs exceed one output's limit, in every host.
    const std::int64_t pairs = dissim::dissimilarityCount(call.rows);
    if (!gateway::fitsDimension(pairs))
        gateway::refuse(kModule, messages::kMixTooManyObjects);
    gateway::refuseUnlessMemory(kModule, 8 * pairs, messages::kOutOfMemory);

    gateway::OutputSlots outputs(kModule, 1);
    double* out = outputs.createDouble(0, 1, pairs);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kOutOfMemory, [&] {
        dissim::computeDissimilarities(out, n, p, mxGetPr(data), mxGetPr(prhs[3]), mxGetPr(prhs[4]),
                                       mxGetPr(prhs[5]), call.metric, threads);
    });
}
