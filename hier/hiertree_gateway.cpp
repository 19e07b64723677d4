// SPDX-License-Identifier: BSD-3-Clause
// hiertree: [order, banner, coefficient, merge, work] =
//     hiertree(n, dissimilarities, linkageMethod, hierarchyMode)
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "hier/build_hierarchy.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "hiertree";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 4)
        gateway::refuse(kModule, messages::kFourInputsRequired);
    if (nlhs > 5)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only dimensions and classes are asked for until the class tests passed.
    const mxArray* dissimilarities = prhs[1];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(dissimilarities));
    if (gateway::isRowOfOtherThanOne(dissimilarities))
        gateway::refuse(kModule, messages::kDissimilaritiesNotAColumn);
    if (!gateway::isNumberLike(prhs[0]) || !gateway::isNumberLike(prhs[2]) || !gateway::isNumberLike(prhs[3]))
        gateway::refuse(kModule, messages::kHierCodesNotNumbers);
    if (gateway::isSparseCount(prhs[0]) || gateway::isSparseCount(prhs[2]) || gateway::isSparseCount(prhs[3]))
        gateway::refuse(kModule, messages::kHierCodesSparse);
    const std::int32_t n = gateway::readInt(prhs[0]);
    const std::int32_t linkageMethod = gateway::readInt(prhs[2]);
    const std::int32_t hierarchyMode = gateway::readInt(prhs[3]);

    if (!gateway::isRealDouble(dissimilarities))
        gateway::refuse(kModule, messages::kDissimilaritiesNotRealDouble);
    if (n < 2)
        gateway::refuse(kModule, messages::kAtLeastTwoObjects);
    // Output 5 has one element per row and receives the first slots, so the
    // rows themselves must hold them.
    const std::int64_t slots = packed::slotCount(n);
    if (rows < slots || gateway::elementCount(dissimilarities) < slots)
        gateway::refuse(kModule, messages::kHierTooFewValues);
    const std::int64_t mergeLength = 2 * static_cast<std::int64_t>(n) - 2;
    if (!gateway::fitsDimension(mergeLength) || !gateway::fitsDimension(rows))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    gateway::refuseUnlessMemory(kModule,
                                8 * (static_cast<std::int64_t>(n) + 1 + rows) + 4 * (n + mergeLength),
                                messages::kHierOutOfMemory);

    gateway::OutputSlots outputs(kModule, 5);
    std::int32_t* order = outputs.createInt32Row(0, n);
    double* banner = outputs.createDouble(1, 1, n);
    double* coefficient = outputs.createDouble(2, 1, 1);
    std::int32_t* merge = outputs.createInt32Row(3, mergeLength);
    // The working copy is made only when it is asked for; otherwise the
    // routine works in scratch of its own, which the host need not create,
    // fill and free.
    double* work = nlhs >= 5 ? outputs.createDouble(4, 1, rows) : nullptr;
    const double* input = mxGetPr(dissimilarities);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kHierOutOfMemory, [&] {
        hier::buildHierarchy({order, banner, coefficient, merge, work}, n, input, linkageMethod,
                             hierarchyMode, threads);
    });
}
