// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of ellipsehull: an n x p matrix of points.
#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "ellipsehull",
    1,
    3,
    {},
    {
        {Role::Free, -1, -1, Values::General, {}, 48, 5},
    },
    messages::kOneInputRequired,
    messages::kTooManyOutputs,
    {mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
    12, // each pass sweeps a p x p matrix: p³ work for up to 5000 passes
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
