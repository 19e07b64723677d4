// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of medoidswap: n, k, a packed dissimilarity column and k
// starting medoids.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "medoidswap",
    4,
    9,
    {{48}, {0, 0}},
    {
        {Role::Count, 0},
        {Role::Count, 1},
        {Role::Packed, 0, -1, Values::Dissimilarity},
        {Role::Vector, 1, -1, Values::General},
    },
    messages::kFuzzyExpFourInputs,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS,
     mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
