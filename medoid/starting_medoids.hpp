// SPDX-License-Identifier: BSD-3-Clause
// The check of the starting medoids a caller gives medoidswap: k values
// that are whole numbers, object numbers 1..n, and distinct. Host-free, for
// the gateway and the Python binding alike.
#pragma once

#include "common/messages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace medoid {

// The starting medoids as object numbers in start, or the refusal text they
// earn (nullptr when none): a value that is not a whole number, one outside
// 1..n, or one given twice; memory for the check that cannot be had earns
// oomText.
inline const char* readStartingMedoids(const double* values, std::int32_t k, std::int32_t n,
                                       std::vector<std::int32_t>& start, const char* oomText)
{
    for (std::int32_t t = 0; t < k; ++t)
        if (!std::isfinite(values[t]) || std::floor(values[t]) != values[t])
            return messages::kMedoidStartNotWhole;
    for (std::int32_t t = 0; t < k; ++t)
        if (values[t] < 1.0 || values[t] > static_cast<double>(n))
            return messages::kMedoidStartOutOfRange;
    try {
        start.assign(values, values + k);
        std::vector<std::int32_t> sorted(start);
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return messages::kMedoidStartRepeated;
    } catch (const std::bad_alloc&) {
        return oomText;
    }
    return nullptr;
}

} // namespace medoid
