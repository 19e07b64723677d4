// SPDX-License-Identifier: BSD-3-Clause
// The plain, literal form of clusterSumsFromData, kept as the oracle that
// the routine in medoid/ is compared with bit for bit: mixdiss's vector of
// all pairs first (the literal mixdiss), then for each object j and each
// object i in ascending order, d(j, i) added to the sum of i's cluster,
// from 0, with d(j, j) = 0.
#pragma once

#include "reference/mixdiss_literal.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace literal {

struct ClusterSums {
    std::vector<double> sums; // k x n, column j the sums of object j
    double largest = 0.0;
    bool allFinite = true;
    bool someUndefined = false;
};

inline ClusterSums clusterSums(std::int32_t n, std::int32_t p, const double* data, const double* missingCode,
                               const double* missingFlag, const double* variableType, std::int32_t metric,
                               std::int32_t k, const std::int32_t* clustering)
{
    const std::int64_t pairs = static_cast<std::int64_t>(n) * (n - 1) / 2;
    std::vector<double> d(static_cast<std::size_t>(pairs > 0 ? pairs : 1), 0.0);
    computeDissimilarities(d.data(), n, p, data, missingCode, missingFlag, variableType, metric);
    ClusterSums r;
    r.sums.assign(static_cast<std::size_t>(k) * n, 0.0);
    for (std::int64_t j = 1; j <= n; ++j) {
        for (std::int64_t i = 1; i <= n; ++i) {
            double x = 0.0;
            if (i > j)
                x = d[static_cast<std::size_t>((i - 1) * (i - 2) / 2 + j - 1)];
            else if (i < j)
                x = d[static_cast<std::size_t>((j - 1) * (j - 2) / 2 + i - 1)];
            r.sums[static_cast<std::size_t>((j - 1) * k + clustering[i - 1] - 1)] += x;
            if (r.largest < x)
                r.largest = x;
            if (!std::isfinite(x))
                r.allFinite = false;
            if (x == -1.0)
                r.someUndefined = true;
        }
    }
    return r;
}

} // namespace literal
