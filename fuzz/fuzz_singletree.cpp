// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of singletree: n, p, an n x p data matrix, missing codes, flags, types and the metric (mixdiss's inputs).
#include "fuzz/harness.hpp"
#include "fuzz/mixed_data_target.hpp"

#include <cstddef>
#include <cstdint>

namespace {

const fuzzharness::ModuleInfo module =
    mixed_data_target::module("singletree", {mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
