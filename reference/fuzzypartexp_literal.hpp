// SPDX-License-Identifier: BSD-3-Clause
// The membership iteration with a general exponent r, written out as the
// method states it, kept as the oracle of the optimised routine for r != 2:
// memberships enter the objective as u^r, the update takes the reciprocal
// derivative of the objective to the power 1/(r - 1) with its sign, shares
// are raised to r and the memberships are w^(1/r), every power through
// fuzzy::power, the platform-independent power the module takes.
// The iteration itself is fuzzypart's twin's, given these powers; then
// literal::fuzzyPartitionWithExponent takes the memberships w^(1/r) and
// the literal crisp clustering and silhouette table of the same twin. The
// only production code it calls is fuzzy::power.
#pragma once

#include "fuzzy/fuzzy_partition.hpp"
#include "fuzzy/power.hpp"
#include "reference/fuzzypart_literal.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace literal {

// fuzzypart's literal iteration with every power through fuzzy::power:
// memberships raised to r, the update's reciprocal derivative to the power
// 1/(r - 1) with its sign.
inline Trace literalIterationWithExponent(int n, int k, double r, const std::vector<double>& d)
{
    auto raise = [r](double u) { return fuzzy::power(u, r); };
    auto update = [r](double x) {
        return x < 0 ? -fuzzy::power(-x, 1.0 / (r - 1.0)) : fuzzy::power(x, 1.0 / (r - 1.0));
    };
    return literalIteration(n, k, d, raise, update);
}

// The whole routine on top of the literal iteration: the largest
// dissimilarity, the record, the memberships w^(1/r), the partition
// coefficient sum_c (sum_i u(i, c)^2)/n, the crisp clustering and the
// silhouettes.
inline void fuzzyPartitionWithExponent(const fuzzy::Outputs& out, std::int32_t n, std::int32_t k, double r,
                                       const double* dissimilarities)
{
    const std::int64_t slots = 1 + std::int64_t{n} * (n - 1) / 2;
    const double largest = largestDissimilarity(dissimilarities, slots);
    const Trace t =
        literalIterationWithExponent(n, k, r, std::vector<double>(dissimilarities, dissimilarities + slots));
    out.iterationRecord[0] = static_cast<double>(t.objectives.size() - 1);
    out.iterationRecord[1] = t.objectives.back();
    for (std::size_t e = 0; e < t.powered.size(); ++e)
        out.memberships[e] = fuzzy::power(t.powered[e], 1.0 / r);
    double f = 0.0;
    for (int c = 1; c <= k; ++c) {
        double q = 0.0;
        for (int i = 1; i <= n; ++i)
            q += out.memberships[(i - 1) + n * (c - 1)] * out.memberships[(i - 1) + n * (c - 1)];
        f += q / static_cast<double>(n);
    }
    out.coefficients[0] = f;
    out.coefficients[1] = (static_cast<double>(k) * f - 1.0) / static_cast<double>(k - 1);
    const std::int32_t K = crispClustering(out.memberships, out.crisp, n, k);
    if (K > 1 && K < n)
        fuzzySilhouettes(out.silhouettes, out.crisp, K, n, dissimilarities, largest);
}

} // namespace literal
