// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of robskew: a matrix, one medcouple a column.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "robskew",
    1,
    1,
    {},
    {
        {Role::Free, -1, -1, Values::General, {}, 128, 6},
    },
    messages::kOneInputRequired,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
