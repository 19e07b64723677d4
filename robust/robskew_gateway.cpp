// SPDX-License-Identifier: BSD-3-Clause
// robskew: the medcouple of every column of X.
//   MC = robskew(X)   X: M x N real doubles; MC: 1 x N.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "robust/medcouple.hpp"
#include "robust/selection_kernels.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "robskew";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 1)
        gateway::refuse(kModule, messages::kOneInputRequired);
    if (nlhs > 1)
        gateway::refuse(kModule, messages::kTooManyOutputs);
    const mxArray* in = prhs[0];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(in));
    const std::int64_t cols = static_cast<std::int64_t>(mxGetN(in));
    if (gateway::isRowOfOtherThanOne(in))
        gateway::refuse(kModule, messages::kSkewNotAColumn);
    // The routine reads M*N real doubles; nothing else has them.
    if (!gateway::isRealDouble(in))
        gateway::refuse(kModule, messages::kSkewNotRealDouble);
    if (rows > robust::kMaxSampleLength)
        gateway::refuse(kModule, messages::kSkewTooLong);
    // An empty 0 x N input holds no data but asks for N results.
    if (!gateway::fitsDimension(cols))
        gateway::refuse(kModule, messages::kSkewTooManyColumns);
    gateway::refuseUnlessMemory(kModule, 8 * cols, messages::kOutOfMemory);

    gateway::OutputSlots outputs(kModule, 1);
    double* skew = outputs.createDouble(0, 1, cols);
    const double* x = mxGetPr(in);
    const robust::Threading threading{gateway::threadsFromEnvironment()};
    gateway::runRoutine(outputs, nlhs, plhs, messages::kOutOfMemory,
                        [&] { robust::medcoupleColumns(skew, x, rows, cols, threading); });
}
