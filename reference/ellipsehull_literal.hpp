// SPDX-License-Identifier: BSD-3-Clause
// The spanning-ellipsoid iteration written out as described, one pass at a
// time over the column-major working matrices, kept as the oracle of the
// optimised routine. Sizes are assumed to fit (no storage checks).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace literal {

// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce.
inline void spanningEllipsoid(double* distances, double* weights, double* status, const double* x,
                              std::int64_t n, std::int64_t p)
{
    *status = 0.0;
    if (p < 1)
        return; // no room for the column of ones
    if (n < 1)
        return; // no point: nothing to compute, whatever p is
    if (n < p) {
        // Fewer points than p: the moment matrix is singular.
        for (std::int64_t i = 0; i < n; ++i) {
            distances[i] = NAN;
            weights[i] = 1.0 / static_cast<double>(n);
        }
        *status = 2.0;
        return;
    }

    const double tolerance = 0.01;
    const double nd = static_cast<double>(n);

    // 1-based scratch: Z(i, j) at z[i + (j - 1) n], G(r, c) at g[r + (c - 1) p].
    const std::size_t columnCount = static_cast<std::size_t>(1 + p);
    const std::size_t zCount = static_cast<std::size_t>(1 + n * p);
    const std::size_t gCount = static_cast<std::size_t>(1 + p * p);
    std::vector<double> sum(columnCount, 0.0);
    std::vector<double> sq(columnCount, 0.0);
    std::vector<double> z(zCount, 0.0);
    std::vector<double> g(gCount, 0.0);
    std::vector<double> v(columnCount, 0.0);
    auto X = [&](std::int64_t i, std::int64_t j) { return x[(i - 1) + (j - 1) * n]; };
    auto Z = [&](std::int64_t i, std::int64_t j) -> double& { return z[i + (j - 1) * n]; };
    auto G = [&](std::int64_t r, std::int64_t c) -> double& { return g[r + (c - 1) * p]; };

    for (std::int64_t i = 1; i <= n; ++i)
        for (std::int64_t j = 2; j <= p; ++j) {
            const double xij = X(i, j);
            sum[j] += xij;
            sq[j] += xij * xij;
        }
    for (std::int64_t j = 2; j <= p; ++j) {
        const double mean = sum[j] / nd;
        const double sd = std::sqrt(sq[j] / nd - mean * mean);
        for (std::int64_t i = 1; i <= n; ++i)
            Z(i, j) = (X(i, j) - mean) / sd;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        Z(i, 1) = 1.0;
        weights[i - 1] = 1.0 / nd;
    }

    const double d = static_cast<double>(p - 1);
    for (int pass = 1; pass <= 4999; ++pass) {
        // Moment matrix, lower triangle first, then mirrored.
        for (std::int64_t r = 1; r <= p; ++r)
            for (std::int64_t c = 1; c <= r; ++c)
                G(r, c) = 0.0;
        for (std::int64_t i = 1; i <= n; ++i) {
            const double wi = weights[i - 1];
            for (std::int64_t r = 1; r <= p; ++r)
                for (std::int64_t c = 1; c <= r; ++c)
                    G(r, c) += (wi * Z(i, r)) * Z(i, c);
        }
        for (std::int64_t r = 1; r <= p; ++r)
            for (std::int64_t c = 1; c < r; ++c)
                G(c, r) = G(r, c);

        // Sweep on every pivot; afterwards G holds minus the inverse.
        for (std::int64_t j = 1; j <= p; ++j) {
            const double piv = G(j, j);
            if (!(piv > 0.0)) {
                // Singular moment matrix: the iteration ends here.
                for (std::int64_t i = 1; i <= n; ++i)
                    distances[i - 1] = NAN;
                *status = 2.0;
                return;
            }
            for (std::int64_t k = 1; k <= p; ++k) {
                if (k == j)
                    continue;
                for (std::int64_t l = 1; l <= k; ++l) {
                    if (l == j)
                        continue;
                    const double swept = G(l, k) - G(j, k) * G(l, j) / piv;
                    G(k, l) = swept;
                    G(l, k) = swept;
                }
            }
            G(j, j) = 1.0;
            for (std::int64_t k = 1; k <= p; ++k) {
                const double scaled = -G(j, k) / piv;
                G(k, j) = scaled;
                G(j, k) = scaled;
            }
        }

        // Distances z' M^-1 z - 1; a NaN never raises the maximum.
        double dmax = 0.0;
        for (std::int64_t i = 1; i <= n; ++i) {
            for (std::int64_t r = 1; r <= p; ++r) {
                double s = 0.0;
                for (std::int64_t c = 1; c <= p; ++c)
                    s += G(c, r) * Z(i, c);
                v[r] = -s;
            }
            double di = -1.0;
            for (std::int64_t r = 1; r <= p; ++r)
                di += v[r] * Z(i, r);
            distances[i - 1] = di;
            if (di > dmax)
                dmax = di;
        }

        if (dmax <= d + tolerance)
            return;

        for (std::int64_t i = 1; i <= n; ++i)
            weights[i - 1] = weights[i - 1] * distances[i - 1] * (1.0 / d);
    }
    *status = 1.0; // pass 4 999 ended without meeting the test
}

} // namespace literal
