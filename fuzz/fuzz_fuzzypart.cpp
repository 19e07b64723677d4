// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of fuzzypart: n, k and a dissimilarity column in row-pair order.
#include "common/messages.hpp"
#include "fuzz/fuzzy_clustering_target.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

const fuzzharness::ModuleInfo module = fuzzy_target::module("fuzzypart", messages::kThreeInputsRequired, {});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
