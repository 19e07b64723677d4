// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of robscale: a double matrix, one estimate a column.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "robscale",
    1,
    1,
    {},
    {
        {Role::Free, -1, -1, Values::General, {}, 128, 6},
    },
    messages::kOneInputRequiredRobscale,
    messages::kTooManyOutputsRobscale,
    {mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
