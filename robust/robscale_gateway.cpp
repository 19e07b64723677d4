// SPDX-License-Identifier: BSD-3-Clause
// robscale: the pairwise-difference scale estimate of every column of X.
//   S = robscale(X)   X: M x N real doubles; S: 1 x N.
#include "mex.h"

#include "common/gateway.hpp"
#include "robust/pair_diff_scale.hpp"
#include "robust/selection_kernels.hpp"

#include <cstdint>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 1)
        gateway::refuse("One inputargument is required (X)");
    if (nlhs > 1)
        gateway::refuse("Too many output arguments");
    const mxArray* in = prhs[0];
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(in));
    const std::int64_t cols = static_cast<std::int64_t>(mxGetN(in));
    if (!mxIsDouble(in))
        gateway::refuse("Input must be vector of doubles");
    // The routine reads M*N real values: sparse storage holds fewer, and a
    // complex array is not a sample of reals.
    if (mxIsComplex(in) || mxIsSparse(in))
        gateway::refuse("Input must be real and not sparse");
    if (gateway::isRowOfOtherThanOne(in))
        gateway::refuse("Input must be a columnvector");
    if (rows > robust::kMaxSampleLength)
        gateway::refuse("Input column is too long");

    gateway::OutputSlots outputs(1);
    double* scale = outputs.createDouble(0, 1, cols);
    const double* x = mxGetPr(in);
    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory", [&] {
        for (std::int64_t j = 0; j < cols; ++j)
            robust::pairDiffScale(scale + j, x + j * rows, rows);
    });
}
