// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of binsplit: n, p and a p x n matrix of 0/1 values with missing ones.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "binsplit",
    3,
    3,
    {{64}, {12}},
    {
        {Role::Count, 0},
        {Role::Count, 1},
        {Role::Matrix, 1, 0, Values::Binary},
    },
    messages::kThreeInputsRequired,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
