// Fuzz target of fuzzypart: n, k and a dissimilarity column in row-pair order.
#include "fuzz/harness.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using fuzzharness::Role;
using fuzzharness::Values;

const fuzzharness::ModuleInfo module{
    "fuzzypart",
    3,
    5,
    {{40}, {0, 0}},
    {
        {Role::Count, 0},
        // k in the tens of thousands is valid and costs n²k a sweep.
        {Role::Count, 1, -1, Values::General, {}, 64, 8, false},
        {Role::Packed, 0, -1, Values::Dissimilarity},
    },
    "Three input arguments required.",
    "Too many output arguments.",
    {mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzharness::runOne(mexFunction, module, data, size);
}
