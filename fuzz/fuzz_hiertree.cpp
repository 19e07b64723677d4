// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of hiertree: n, a packed dissimilarity column, the linkage method and the mode.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "hiertree",
    4,
    5,
    {{64}},
    {
        {Role::Count, 0},
        {Role::Packed, 0, -1, Values::Dissimilarity},
        {Role::Code, -1, -1, Values::General, {1, 2, 3, 4, 5, 0, 6}},
        {Role::Code, -1, -1, Values::General, {1, 2, 0, -1, 1.9}},
    },
    messages::kFourInputsRequired,
    messages::kTooManyOutputs,
    {mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS, mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
