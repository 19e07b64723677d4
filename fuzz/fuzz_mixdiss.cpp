// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of mixdiss: n, p, an n x p data matrix, missing codes, flags, types and the metric.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "mixdiss",
    7,
    1,
    {{32}, {10}},
    {
        {Role::Count, 0},
        {Role::Count, 1},
        {Role::Matrix, 0, 1, Values::General},
        {Role::Vector, 1, -1, Values::General},
        {Role::Vector, 1, -1, Values::Flag},
        {Role::Vector, 1, -1, Values::TypeCode},
        {Role::Code, -1, -1, Values::General, {1, 2, 0, 3}},
    },
    nullptr,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
