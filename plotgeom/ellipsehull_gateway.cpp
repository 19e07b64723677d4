// SPDX-License-Identifier: BSD-3-Clause
// ellipsehull(points): distances, weights and status of the minimum-volume
// ellipsoid spanning the rows of an n x p matrix (column 1 not read).
#include "mex.h"

#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "plotgeom/spanning_ellipsoid.hpp"

#include <cstdint>

namespace {
// The name in the identifier of every refusal.
constexpr char kModule[] = "ellipsehull";
} // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs != 1)
        gateway::refuse(kModule, messages::kOneInputRequired);
    if (nlhs > 3)
        gateway::refuse(kModule, messages::kTooManyOutputs);

    // Only the dimensions and the class are asked for before the class test
    // passed: a real host aborts when the data of a function handle or an
    // object are asked for.
    const mxArray* input = prhs[0];
    const std::int64_t n = static_cast<std::int64_t>(mxGetM(input));
    const std::int64_t p = static_cast<std::int64_t>(mxGetN(input));

    if (gateway::isRowOfOtherThanOne(input))
        gateway::refuse(kModule, messages::kDissimilaritiesNotAColumn);
    if (!gateway::isRealDouble(input))
        gateway::refuse(kModule, messages::kHullNotRealDouble);
    // The iteration needs the column of ones: at least one column.
    if (p == 0 && n >= 2)
        gateway::refuse(kModule, messages::kHullNoColumn);
    if (!gateway::fitsDimension(n))
        gateway::refuse(kModule, messages::kHullTooManyPoints);
    gateway::refuseUnlessMemory(kModule, 8 * (2 * n + 1), messages::kHullOutOfMemory);
    const double* x = mxGetPr(input);

    gateway::OutputSlots outputs(kModule, 3);
    double* distances = outputs.createDouble(0, 1, n);
    double* weights = outputs.createDouble(1, 1, n);
    double* status = outputs.createDouble(2, 1, 1);
    const int threads = gateway::threadsFromEnvironment();
    gateway::runRoutine(outputs, nlhs, plhs, messages::kHullOutOfMemory,
                        [&] { plotgeom::spanningEllipsoid(distances, weights, status, x, n, p, threads); });
}
