// SPDX-License-Identifier: BSD-3-Clause
// A shared library that records in a log file (the path in
// MEXRUN_PROBE_LOG) when its constructor runs and each time its mexFunction
// is called, so that the tests of mexrun can see what was loaded and how
// often it was called. Built twice: with a mexFunction (a module of no
// known name: one output a slot, each holding nlhs; with a first input of
// 0 it assigns none, with 2 it warns first) and, without PROBE_EXPORTS_MEXFUNCTION, as a shared
// library with a constructor and nothing else.
#include "mex.h"

#include <cstdio>
#include <cstdlib>

namespace {

void record(const char* what, int count)
{
    const char* path = std::getenv("MEXRUN_PROBE_LOG");
    if (path == nullptr)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, count < 0 ? "%s\n" : "%s %d\n", what, count);
        std::fclose(f);
    }
}

__attribute__((constructor)) void loaded()
{
    record("loaded", -1);
}

} // namespace

#if PROBE_EXPORTS_MEXFUNCTION
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    record("called", nlhs);
    if (nrhs > 0 && mxGetScalar(prhs[0]) == 0.0)
        return;
    if (nrhs > 0 && mxGetScalar(prhs[0]) == 2.0)
        mexWarnMsgIdAndTxt("probe:two", "given %d", 2);
    for (int i = 0; i < (nlhs > 1 ? nlhs : 1); ++i) {
        plhs[i] = mxCreateDoubleMatrix(1, 1, mxREAL);
        *mxGetPr(plhs[i]) = nlhs;
    }
}
#endif
