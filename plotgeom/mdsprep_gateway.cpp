// SPDX-License-Identifier: BSD-3-Clause
// mdsprep(D, n, switch): the doubly centred matrix of the n x n
// dissimilarities D for classical scaling; switch 1 adds the constant that
// restores the triangle inequality.
#include "mex.h"

#include "common/gateway.hpp"
#include "plotgeom/prepare_classical_scaling.hpp"

#include <cstdint>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 3)
        gateway::refuse("Three input arguments required.");
    if (nlhs > 1)
        gateway::refuse("Too many output arguments.");

    // The data are taken only after the class test passed: a real host
    // aborts when the data of a function handle or an object are asked for.
    const mxArray* dissimilarities = prhs[0];
    if (!gateway::isNumberLike(prhs[1]) || !gateway::isNumberLike(prhs[2]))
        gateway::refuse("Object count and switch must be numbers.");
    const std::int64_t n = gateway::readInt(prhs[1]);
    const std::int32_t constantSwitch = gateway::readInt(prhs[2]);

    if (!gateway::isRealDouble(dissimilarities))
        gateway::refuse("Dissimilarities must be a real full double matrix.");
    if (n < 0)
        gateway::refuse("Number of objects must not be negative.");
    // The matrix is read as n x n whatever its shape: it must hold that much.
    // n is at most 2^31 - 1, so n*n fits 64 bits, and the n x n output is no
    // larger than the input the host already holds.
    if (gateway::elementCount(dissimilarities) < n * n)
        gateway::refuse("Dissimilarities must hold at least n*n values.");
    const double* d = mxGetPr(dissimilarities);

    gateway::OutputSlots outputs(1);
    double* r = outputs.createDouble(0, n, n);
    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory in mdsprep.",
                        [&] { plotgeom::prepareClassicalScaling(r, d, n, constantSwitch); });
}
