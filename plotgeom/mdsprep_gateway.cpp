// SPDX-License-Identifier: BSD-3-Clause
// mdsprep(D, n, switch): the doubly centred matrix of the n x n
// dissimilarities D for classical scaling; switch 1 adds the constant that
// restores the triangle inequality.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "plotgeom/prepare_classical_scaling.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "mdsprep";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse(kModule, messages::kThreeInputsRequired);
    if (nlhs > 1)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // The data are taken only after the class test passed: a real host
    // aborts when the data of a function handle or an object are asked for.
    const mxArray* dissimilarities = prhs[0];
    if (!gateway::isNumberLike(prhs[1]) || !gateway::isNumberLike(prhs[2]))
        gateway::refuse(kModule, messages::kMdsCountsNotNumbers);
    if (gateway::isSparseCount(prhs[1]) || gateway::isSparseCount(prhs[2]))
        gateway::refuse(kModule, messages::kMdsCountsSparse);
    const std::int64_t n = gateway::readInt(prhs[1]);
    const std::int32_t constantSwitch = gateway::readInt(prhs[2]);

    if (!gateway::isRealDouble(dissimilarities))
        gateway::refuse(kModule, messages::kMdsNotRealDouble);
    if (n < 0)
        gateway::refuse(kModule, messages::kMdsObjectCount);
    // The matrix is read as n x n whatever its shape: it must hold that much.
    // n is at most 2^31 - 1, so n*n fits 64 bits.
    if (gateway::elementCount(dissimilarities) < n * n)
        gateway::refuse(kModule, messages::kMdsTooFewValues);
    if (!gateway::fitsDimension(n * n))
        gateway::refuse(kModule, messages::kTooManyObjectsForHost);
    gateway::refuseUnlessMemory(kModule, 8 * n * n, messages::kMdsOutOfMemory);
    const double* d = mxGetPr(dissimilarities);

    gateway::OutputSlots outputs(kModule, 1);
    double* r = outputs.createDouble(0, n, n);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kMdsOutOfMemory,
                        [&] { plotgeom::prepareClassicalScaling(r, d, n, constantSwitch, threads); });
}
