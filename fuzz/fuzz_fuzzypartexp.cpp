// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of fuzzypartexp: n, k, a dissimilarity column in row-pair
// order and a membership exponent.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

// Every sweep costs n²k and the outputs n·k: k in the millions for a few
// objects is valid, but takes gigabytes and minutes.
bool tooCostly(const std::vector<const mxArray*>& prhs)
{
    if (!mxIsNumeric(prhs[0]) || !mxIsNumeric(prhs[1]) || mxIsEmpty(prhs[0]) || mxIsEmpty(prhs[1]))
        return false;
    const double n = mxGetScalar(prhs[0]), k = mxGetScalar(prhs[1]);
    return n >= 2 && k >= 1 && n * n * k > 1e6;
}

const fuzzharness::ModuleInfo module{
    "fuzzypartexp",
    4,
    5,
    {{40}, {0, 0}},
    {
        {Role::Count, 0},
        // k in the tens of thousands is valid and costs n²k a sweep.
        {Role::Count, 1, -1, Values::General, {}, 64, 8, false},
        {Role::Packed, 0, -1, Values::Dissimilarity},
        // Exponents on both sides of 2, 2 itself, and the refused 1.
        {Role::Code, -1, -1, Values::General, {1.5, 2.0, 3.0, 1.25, 1.0}, 64, 8, false},
    },
    messages::kFuzzyExpFourInputs,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
    72,
    tooCostly,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
