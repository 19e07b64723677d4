// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of nearestdist: an m x p data matrix, k x p medoid rows, the
// metric and a parameter (any small matrix: Minkowski's exponent,
// variances, a covariance).
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

// Tall data and many rows (the host's largest shapes) ask for a great many
// pairs: valid, but beyond a fuzz run.
bool tooCostly(const std::vector<const mxArray*>& prhs)
{
    const double m = static_cast<double>(mxGetM(prhs[0]));
    const double k = static_cast<double>(mxGetM(prhs[1]));
    const double p = static_cast<double>(mxGetN(prhs[0]));
    return (m + k) * (k + 1.0) * (p + 1.0) > 1e8;
}

const fuzzharness::ModuleInfo module{
    "nearestdist",
    4,
    5,
    {{32}, {8}, {6}},
    {
        {Role::Matrix, 0, 2, Values::General},
        {Role::Matrix, 1, 2, Values::General},
        {Role::Code, -1, -1, Values::General, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13}},
        {Role::Free, -1, -1, Values::General, {}, 7, 7},
    },
    messages::kNearestdistInputs,
    messages::kTooManyOutputs,
    {mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
    72,
    tooCostly,
    3, // the parameter may be left out
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
