// SPDX-License-Identifier: BSD-3-Clause
// The classical-scaling preparation written out step by step, kept as the
// oracle of the optimised routine: the additive constant by the triple scan
// in i, j, k order, then squaring and the two centring steps.
#pragma once

#include <cstdint>
#include <vector>

namespace literal {

// Finds the smallest non-negative c that makes the triangle inequality hold once c is added to
// every off-diagonal entry. Sides 1, 2 and 5 give 5 - 1 - 2 = 2, and the shifted sides 3, 4 and 7
// just satisfy it.
inline double additiveConstant(const double* d, std::int64_t n, std::int32_t constantSwitch)
{
    if (constantSwitch != 1 || n < 2)
        return 0.0;
    auto D = [&](std::int64_t i, std::int64_t j) { return d[(i - 1) + (j - 1) * n]; };

    // Reads three slots, hence the n < 2 exit above. For n = 2 no triple exists and this start
    // alone decides the result.
    double largest = d[0] - d[1] - d[2];
    for (std::int64_t i = 1; i <= n; ++i)
        for (std::int64_t j = i + 1; j <= n; ++j)
            for (std::int64_t k = j + 1; k <= n; ++k) {
                const double x = D(i, j);
                const double y = D(i, k);
                const double z = D(j, k);
                const double excess[3] = {y - z - x, z - y - x, x - z - y};
                for (double e : excess)
                    if (e > largest)
                        largest = e;
            }
    return largest < 0.0 ? 0.0 : largest;
}

inline void prepareClassicalScaling(double* r, const double* d, std::int64_t n, std::int32_t constantSwitch)
{
    if (n < 1)
        return;
    const double c = additiveConstant(d, n, constantSwitch);
    const double nd = static_cast<double>(n);
    std::vector<double> mean(static_cast<std::size_t>(n) + 1, 0.0);
    auto D = [&](std::int64_t i, std::int64_t j) { return d[(i - 1) + (j - 1) * n]; };
    auto R = [&](std::int64_t i, std::int64_t j) -> double& { return r[(i - 1) + (j - 1) * n]; };

    for (std::int64_t i = 1; i <= n; ++i) {
        double s = 0.0;
        for (std::int64_t j = 1; j <= n; ++j) {
            if (j == i) {
                // The diagonal stays 0 whatever d holds there, and the constant is not added to
                // it.
                R(i, i) = 0.0;
            } else {
                const double shifted = D(j, i) + c;
                R(j, i) = shifted * shifted;
            }
            s += R(j, i);
        }
        mean[i] = s / nd;
    }
    // mean[i] was summed down column i but is taken from row i, which centres the rows only
    // because a symmetric d gives equal row and column means.
    for (std::int64_t j = 1; j <= n; ++j)
        for (std::int64_t i = 1; i <= n; ++i)
            R(i, j) = R(i, j) - mean[i];
    // Column means come from the row-centred values, so this pass must run last. For two objects
    // at distance 4 with c = 0, the squares 16 have mean 8, and the result is 4 on the diagonal
    // and -4 off it.
    for (std::int64_t j = 1; j <= n; ++j) {
        double s = 0.0;
        for (std::int64_t i = 1; i <= n; ++i)
            s += R(i, j);
        const double columnMean = s / nd;
        for (std::int64_t i = 1; i <= n; ++i)
            R(i, j) = -0.5 * (R(i, j) - columnMean);
    }
}

} // namespace literal
