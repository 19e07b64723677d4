// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of pairdist: an n x p data matrix, the metric and a parameter
// (any small matrix: Minkowski's exponent, scales, a covariance).
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

// Tall data (the host's largest shapes) ask for hundreds of millions of
// pairs: valid, but beyond a fuzz run.
bool tooCostly(const std::vector<const mxArray*>& prhs)
{
    const double n = static_cast<double>(mxGetM(prhs[0]));
    const double p = static_cast<double>(mxGetN(prhs[0]));
    return n * n * (p + 1.0) > 1e8;
}

const fuzzharness::ModuleInfo module{
    "pairdist",
    3,
    1,
    {{32}, {10}},
    {
        {Role::Matrix, 0, 1, Values::General},
        {Role::Code, -1, -1, Values::General, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13}},
        {Role::Free, -1, -1, Values::General, {}, 11, 11},
    },
    messages::kPairdistInputs,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS},
    72,
    tooCostly,
    2, // the parameter may be left out
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
