// SPDX-License-Identifier: BSD-3-Clause
// singletree: single linkage straight from the data, in memory proportional
// to the data.
//   [order, banner, coefficient, merge] =
//       singletree(n, p, x, missingCode, missingFlag, variableType, metric)
// The inputs are mixdiss's; the outputs are hiertree's first four for
// single linkage of mixdiss's dissimilarities.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "dissim/variable_description_checks.hpp"
#include "hier/single_linkage_from_data.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "singletree";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 7)
        gateway::refuse(kModule, messages::kSevenInputsRequired);
    if (nlhs > 4)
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

    if (p < 0)
        gateway::refuse(kModule, messages::kMixVariableCount);
    if (n != m)
        gateway::refuse(kModule, messages::kMixObjectCount);
    if (static_cast<std::int64_t>(mxGetN(data)) < p)
        gateway::refuse(kModule, messages::kMixTooFewColumns);
    dissim::refuseShortVariableDescription(kModule, missingCode, missingFlag, variableType, p);
    if (n < 2)
        gateway::refuse(kModule, messages::kAtLeastTwoObjects);
    const std::int64_t mergeLength = 2 * static_cast<std::int64_t>(n) - 2;
    if (!gateway::fitsDimension(mergeLength))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    // The outputs, the routine's copy of the data and its per-object scratch
    // (the fringe, the edges, the clusters of the replay).
    const std::int64_t objects = n;
    gateway::refuseUnlessMemory(kModule, 8 * objects * (p + 2) + 4 * (objects + mergeLength) + 64 * objects,
                                messages::kTreeOutOfMemory);

    gateway::OutputSlots outputs(kModule, 4);
    std::int32_t* order = outputs.createInt32Row(0, n);
    double* banner = outputs.createDouble(1, 1, n);
    double* coefficient = outputs.createDouble(2, 1, 1);
    std::int32_t* merge = outputs.createInt32Row(3, mergeLength);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kTreeOutOfMemory, [&] {
        if (hier::singleLinkageFromData({order, banner, coefficient, merge}, n, p, mxGetPr(data),
                                        mxGetPr(missingCode), mxGetPr(missingFlag), mxGetPr(variableType),
                                        metric, threads) != hier::DataLinkageStatus::built)
            throw gateway::RoutineRefusal{messages::kTreeNaNDissimilarity};
    });
}
