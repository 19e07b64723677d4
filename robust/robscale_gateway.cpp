// SPDX-License-Identifier: BSD-3-Clause
// robscale: the pairwise-difference scale estimate of every column of X.
//   S = robscale(X)   X: M x N real doubles; S: 1 x N.
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "robust/pair_diff_scale.hpp"
#include "robust/selection_kernels.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "robscale";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 1)
        gateway::refuse(kModule, messages::kOneInputRequiredRobscale);
    if (nlhs > 1)
        gateway::refuse(kModule, messages::kTooManyOutputsRobscale);
    const mxArray* in = prhs[0];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(in));
    const std::int64_t cols = static_cast<std::int64_t>(mxGetN(in));
    if (!mxIsDouble(in))
        gateway::refuse(kModule, messages::kScaleNotDouble);
    // The routine reads M*N real values: sparse storage holds fewer, and a
    // complex array is not a sample of reals.
    if (mxIsComplex(in) || mxIsSparse(in))
        gateway::refuse(kModule, messages::kScaleNotRealFull);
    if (gateway::isRowOfOtherThanOne(in))
        gateway::refuse(kModule, messages::kScaleNotAColumn);
    if (rows > robust::kMaxSampleLength)
        gateway::refuse(kModule, messages::kScaleTooLong);
    // An empty 0 x N input holds no data but asks for N results.
    if (!gateway::fitsDimension(cols))
        gateway::refuse(kModule, messages::kScaleTooManyColumns);
    gateway::refuseUnlessMemory(kModule, 8 * cols, messages::kScaleOutOfMemory);

    gateway::OutputSlots outputs(kModule, 1);
    double* scale = outputs.createDouble(0, 1, cols);
    const double* x = mxGetPr(in);
    const robust::Threading threading{gateway::threadsFromEnvironment()};
    gateway::runRoutine(outputs, nlhs, plhs, messages::kScaleOutOfMemory,
                        [&] { robust::pairDiffScaleColumns(scale, x, rows, cols, threading); });
}
