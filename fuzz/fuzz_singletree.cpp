// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of singletree: n, p, an n x p data matrix, missing codes, flags, types and the metric (mixdiss's inputs).
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "singletree",
    7,
    4,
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
    {mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
