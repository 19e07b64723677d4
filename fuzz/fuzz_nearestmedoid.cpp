// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of nearestmedoid: an n x p data matrix, k medoid numbers, missing codes, flags, types and the metric.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "nearestmedoid",
    6,
    4,
    {{32}, {8}, {6, 0}},
    {
        {Role::Matrix, 0, 1, Values::General},
        {Role::Vector, 2, -1, Values::General},
        {Role::Vector, 1, -1, Values::General},
        {Role::Vector, 1, -1, Values::Flag},
        {Role::Vector, 1, -1, Values::TypeCode},
        {Role::Code, -1, -1, Values::General, {1, 2, 0, 3}},
    },
    messages::kSixInputsRequired,
    messages::kTooManyOutputs,
    {mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
