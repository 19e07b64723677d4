// SPDX-License-Identifier: BSD-3-Clause
// The host's floor for the benchmarks: a module that does nothing but what
// every module pays the host for one large result.
//
//   out = null_output(rows, cols, handBack)
//
// creates a rows x cols double matrix, writes every element once (as a
// module's routine does), and hands it back when handBack is nonzero;
// otherwise it destroys it again and returns an empty matrix. Timed around
// the call in the host, the first form is what creating, filling and
// returning such a result costs there, the second what creating, filling
// and freeing one costs. Built only for the benchmarks.
#include "mex.h"

#include <cstddef>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    (void)nlhs;
    if (nrhs != 3 || !mxIsDouble(prhs[0]) || !mxIsDouble(prhs[1]) || !mxIsDouble(prhs[2]))
        mexErrMsgTxt("null_output(rows, cols, handBack): three numbers required.");
    const double rows = mxGetScalar(prhs[0]);
    const double cols = mxGetScalar(prhs[1]);
    if (!(rows >= 0 && cols >= 0 && rows * cols <= 4e9))
        mexErrMsgTxt("null_output: rows and cols must be non-negative, at most 4e9 elements.");
    mxArray* out =
        mxCreateDoubleMatrix(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols), mxREAL);
    double* values = mxGetPr(out);
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = static_cast<double>(i & 7);
    if (mxGetScalar(prhs[2]) != 0) {
        plhs[0] = out;
    } else {
        mxDestroyArray(out);
        plhs[0] = mxCreateDoubleMatrix(0, 0, mxREAL);
    }
}
