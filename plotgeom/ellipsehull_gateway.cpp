// SPDX-License-Identifier: BSD-3-Clause
// ellipsehull(points): distances, weights and status of the minimum-volume
// ellipsoid spanning the rows of an n x p matrix (column 1 not read).
#include "mex.h"

#include "common/gateway.hpp"
#include "plotgeom/spanning_ellipsoid.hpp"

#include <cstdint>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 1)
        gateway::refuse("One input argument required.");
    if (nlhs > 3)
        gateway::refuse("Too many output arguments.");

    // Only the dimensions and the class are asked for before the class test
    // passed: a real host aborts when the data of a function handle or an
    // object are asked for.
    const mxArray* input = prhs[0];
    const std::int64_t n = static_cast<std::int64_t>(mxGetM(input));
    const std::int64_t p = static_cast<std::int64_t>(mxGetN(input));

    if (gateway::isRowOfOtherThanOne(input))
        gateway::refuse("Dissimilarities must be a columnvector.");
    if (!gateway::isRealDouble(input))
        gateway::refuse("Points must be a real full double matrix.");
    // The iteration needs the column of ones: at least one column.
    if (p == 0 && n >= 2)
        gateway::refuse("Points must have at least one column.");
    const double* x = mxGetPr(input);

    gateway::OutputSlots outputs(3);
    double* distances = outputs.createDouble(0, 1, n);
    double* weights = outputs.createDouble(1, 1, n);
    double* status = outputs.createDouble(2, 1, 1);
    gateway::runRoutine(outputs, nlhs, plhs, "Out of memory in ellipsehull.",
                        [&] { plotgeom::spanningEllipsoid(distances, weights, status, x, n, p); });
}
