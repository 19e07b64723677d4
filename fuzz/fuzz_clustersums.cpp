// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of clustersums: n, k, an n x p data matrix, missing codes, flags, types, the metric and n
// cluster numbers.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "clustersums",
    8,
    2,
    {{32}, {6, 0}, {6}},
    {
        {Role::Count, 0},
        {Role::Count, 1},
        {Role::Matrix, 0, 2, Values::General},
        {Role::Vector, 2, -1, Values::General},
        {Role::Vector, 2, -1, Values::Flag},
        {Role::Vector, 2, -1, Values::TypeCode},
        {Role::Code, -1, -1, Values::General, {1, 2, 0, 3}},
        // Cluster numbers: mostly 1..5, so that many calls pass the range check against k.
        {Role::Vector, 0, -1, Values::TypeCode},
    },
    messages::kEightInputsRequired,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS, mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
