// SPDX-License-Identifier: BSD-3-Clause
// binsplit(n, p, data): monothetic clustering of n objects on p binary
// variables; data is p x n. Up to three outputs: order, splitting variable
// and separation step, each 1 x n doubles. Refused data give all zeros.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "mono/monothetic_clustering.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "binsplit";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse(kModule, messages::kThreeInputsRequired);
    if (nlhs > 3)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    if (!gateway::isNumberLike(prhs[0]) || !gateway::isNumberLike(prhs[1]))
        gateway::refuse(kModule, messages::kBinCountsNotNumbers);
    if (gateway::isSparseCount(prhs[0]) || gateway::isSparseCount(prhs[1]))
        gateway::refuse(kModule, messages::kBinCountsSparse);
    const std::int32_t n = gateway::readInt(prhs[0]);
    const std::int32_t p = gateway::readInt(prhs[1]);
    if (n < 0 || p < 0)
        gateway::refuse(kModule, messages::kBinCountsNegative);
    if (!gateway::isRealDouble(prhs[2]))
        gateway::refuse(kModule, messages::kDataNotRealDouble);
    // The routine reads p * n values whatever the array's own shape.
    if (gateway::elementCount(prhs[2]) < static_cast<std::int64_t>(p) * n)
        gateway::refuse(kModule, messages::kBinTooFewValues);
    // With p = 0 the data may be empty while n asks for three rows of n.
    gateway::refuseUnlessMemory(kModule, 3 * 8 * static_cast<std::int64_t>(n), messages::kBinOutOfMemory);
    const double* data = mxGetPr(prhs[2]);

    gateway::OutputSlots outputs(kModule, 3);
    double* order = outputs.createDouble(0, 1, n);
    double* variable = outputs.createDouble(1, 1, n);
    double* step = outputs.createDouble(2, 1, n);
    gateway::runRoutine(outputs, nlhs, plhs, messages::kBinOutOfMemory,
                        [&] { mono::monotheticClustering(order, variable, step, n, p, data); });
}
