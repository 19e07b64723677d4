// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of mdsprep: an n x n dissimilarity matrix, n and the constant switch.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "mdsprep",
    3,
    1,
    {{48}},
    {
        {Role::Matrix, 0, 0, Values::Dissimilarity},
        {Role::Count, 0},
        {Role::Code, -1, -1, Values::General, {1, 0, 2, -1}},
    },
    messages::kThreeInputsRequired,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
