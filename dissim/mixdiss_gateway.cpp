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

    const mxArray* nIn = prhs[0];
    const mxArray* pIn = prhs[1];
    const mxArray* data = prhs[2];
    const mxArray* missingCode = prhs[3];
    const mxArray* missingFlag = prhs[4];
    const mxArray* variableType = prhs[5];
    const mxArray* metricIn = prhs[6];

    if (!gateway::isNumberLike(nIn) || !gateway::isNumberLike(pIn) || !gateway::isNumberLike(metricIn))
        gateway::refuse(kModule, messages::kMixCountsNotNumbers);
    if (gateway::isSparseCount(nIn) || gateway::isSparseCount(pIn) || gateway::isSparseCount(metricIn))
        gateway::refuse(kModule, messages::kMixCountsSparse);
    if (!gateway::isRealDouble(data))
        gateway::refuse(kModule, messages::kDataNotRealDouble);
    dissim::refuseUnlessVariableDescriptionIsRealDouble(kModule, missingCode, missingFlag, variableType);

    const std::int32_t n = gateway::readInt(nIn);
    const std::int32_t p = gateway::readInt(pIn);
    const std::int32_t metric = gateway::readInt(metricIn);
    const std::int64_t m = static_cast<std::int64_t>(mxGetM(data));

    // The routine reads n rows, p columns and p values of each vector, and
    // the output holds m(m - 1)/2 pairs: sizes that disagree are refused.
    if (p < 0)
        gateway::refuse(kModule, messages::kMixVariableCount);
    if (n != m)
        gateway::refuse(kModule, messages::kMixObjectCount);
    if (static_cast<std::int64_t>(mxGetN(data)) < p)
        gateway::refuse(kModule, messages::kMixTooFewColumns);
    dissim::refuseShortVariableDescription(kModule, missingCode, missingFlag, variableType, p);

    // From n = 65 537 on the pairs exceed one output's limit, in every host.
    const std::int64_t pairs = dissim::dissimilarityCount(m);
    if (!gateway::fitsDimension(pairs))
        gateway::refuse(kModule, messages::kMixTooManyObjects);
    gateway::refuseUnlessMemory(kModule, 8 * pairs, messages::kOutOfMemory);

    gateway::OutputSlots outputs(kModule, 1);
    double* out = outputs.createDouble(0, 1, pairs);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kOutOfMemory, [&] {
        dissim::computeDissimilarities(out, n, p, mxGetPr(data), mxGetPr(missingCode), mxGetPr(missingFlag),
                                       mxGetPr(variableType), metric, threads);
    });
}
