// SPDX-License-Identifier: BSD-3-Clause
// The plain form of single linkage from data: every dissimilarity of the
// data by the literal mixed-data rule, then the literal step-by-step single
// linkage on them. false (nothing meaningful written) when a value is NaN,
// where the from-data routine refuses.
#pragma once

#include "reference/hiertree_literal.hpp"
#include "reference/mixdiss_literal.hpp"

#include <cstdint>
#include <vector>

namespace literal {

inline bool singleLinkageFromData(std::int32_t* order, double* banner, double* coefficient,
                                  std::int32_t* merge, std::int32_t n, std::int32_t p, const double* data,
                                  const double* missingCode, const double* missingFlag,
                                  const double* variableType, std::int32_t metric)
{
    const std::int64_t pairs = static_cast<std::int64_t>(n) * (n - 1) / 2;
    std::vector<double> slots(static_cast<std::size_t>(pairs + 1), 0.0);
    computeDissimilarities(slots.data() + 1, n, p, data, missingCode, missingFlag, variableType, metric);
    for (std::int64_t s = 1; s <= pairs; ++s)
        if (slots[s] != slots[s])
            return false;
    std::vector<double> work(slots.size());
    buildHierarchy(order, banner, coefficient, merge, work.data(), n, slots.data(), 2, 1);
    return true;
}

} // namespace literal
