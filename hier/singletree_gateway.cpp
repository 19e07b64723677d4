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

    const dissim::MixedDataCall call = dissim::readMixedDataCall(kModule, prhs);
    const std::int32_t n = call.n;
    const std::int32_t p = call.p;
    const mxArray* data = prhs[2];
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
                                        mxGetPr(prhs[3]), mxGetPr(prhs[4]), mxGetPr(prhs[5]), call.metric,
                                        threads) != hier::DataLinkageStatus::built)
            throw gateway::RoutineRefusal{messages::kTreeNaNDissimilarity};
    });
}
