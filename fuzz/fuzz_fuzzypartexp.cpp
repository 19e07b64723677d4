// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target of fuzzypartexp: n, k, a dissimilarity column in row-pair
// order and a membership exponent.
#include "common/messages.hpp"
#include "fuzz/fuzzy_clustering_target.hpp"
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module =
    fuzzy_target::module("fuzzypartexp", messages::kFuzzyExpFourInputs,
                         {
                             // Exponents on both sides of 2, 2 itself, and the refused 1.
                             {Role::Code, -1, -1, Values::General, {1.5, 2.0, 3.0, 1.25, 1.0}, 64, 8, false},
                         });

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
