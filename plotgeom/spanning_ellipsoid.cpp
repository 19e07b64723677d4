// SPDX-License-Identifier: BSD-3-Clause
// Spanning ellipsoid: standardize the coordinates, then repeat moment
// matrix, sweep (which leaves minus its inverse), distances and weight
// update until no point lies further out than d + 0.01. Each pass costs
// O(n p^2 + p^3); the storage, O(n p + p^2), is allocated once.
#include "plotgeom/spanning_ellipsoid.hpp"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace plotgeom {
namespace {

// Element count a + b*c, refused as out of memory when it cannot be held.
std::size_t storageCount(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t limit = static_cast<std::int64_t>(std::vector<double>().max_size());
    if (b != 0 && c > (limit - a) / b)
        throw std::bad_alloc();
    return static_cast<std::size_t>(a + b * c);
}

// Sweeps the p x p matrix G (G(r, c) at g[r + (c - 1) p], 1-based) on
// every pivot in turn; afterwards G holds minus the inverse. Stops at the
// first pivot that is not positive (zero, negative or NaN: the moment
// matrix is singular) and returns false; G is then half swept. P > 0 fixes
// p at compile time.
template <int P>
bool sweepAll(double* g, std::int64_t runtimeP)
{
    const std::int64_t p = P > 0 ? P : runtimeP;
    auto G = [&](std::int64_t r, std::int64_t c) -> double& { return g[r + (c - 1) * p]; };
    for (std::int64_t j = 1; j <= p; ++j) {
        const double piv = G(j, j);
        if (!(piv > 0.0))
            return false;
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
    return true;
}

// The passes of the weight iteration. z holds the points one after the
// other (z[(i - 1) p + r - 1] = Z(i, r)), so that one point's row is
// contiguous; P > 0 fixes p at compile time (every short loop unrolled,
// the moment sums kept in registers), P = 0 takes p at run time. Every sum
// sees its terms in the order of the written-out method: the moment sums
// over i, v_r over c, D_i over r. Returns the status.
template <int P>
double iterate(double* distances, double* weights, const double* z, double* g, double* v, double* moments,
               std::int64_t n, std::int64_t runtimeP)
{
    const std::int64_t p = P > 0 ? P : runtimeP;
    const double tolerance = 0.01;
    const double d = static_cast<double>(p - 1);
    auto G = [&](std::int64_t r, std::int64_t c) -> double& { return g[r + (c - 1) * p]; };
    constexpr int kFixedMoments = P > 0 ? P * (P + 1) / 2 : 1;
    double fixedMoments[kFixedMoments];
    double* acc = P > 0 ? fixedMoments : moments; // lower triangle, row by row

    for (int pass = 1; pass <= kEllipsoidPassLimit; ++pass) {
        const std::int64_t triangle = p * (p + 1) / 2;
        for (std::int64_t e = 0; e < triangle; ++e)
            acc[e] = 0.0;
        for (std::int64_t i = 1; i <= n; ++i) {
            const double wi = weights[i - 1];
            const double* zi = z + (i - 1) * p;
            std::int64_t e = 0;
#pragma GCC unroll 8
            for (std::int64_t r = 0; r < p; ++r) {
                const double scaled = wi * zi[r];
#pragma GCC unroll 8
                for (std::int64_t c = 0; c <= r; ++c)
                    acc[e++] += scaled * zi[c];
            }
        }
        std::int64_t e = 0;
        for (std::int64_t r = 1; r <= p; ++r)
            for (std::int64_t c = 1; c <= r; ++c) {
                G(r, c) = acc[e];
                G(c, r) = acc[e];
                ++e;
            }

        if (!sweepAll<P>(g, p)) {
            for (std::int64_t i = 0; i < n; ++i)
                distances[i] = std::numeric_limits<double>::quiet_NaN();
            return kEllipsoidSingular;
        }

        // Distances z' M^-1 z - 1; a NaN never raises the maximum.
        double dmax = 0.0;
        for (std::int64_t i = 1; i <= n; ++i) {
            const double* zi = z + (i - 1) * p;
#pragma GCC unroll 8
            for (std::int64_t r = 1; r <= p; ++r) {
                const double* column = g + 1 + (r - 1) * p; // column[c - 1] = G(c, r)
                double s = 0.0;
#pragma GCC unroll 8
                for (std::int64_t c = 0; c < p; ++c)
                    s += column[c] * zi[c];
                v[r] = -s;
            }
            double di = -1.0;
#pragma GCC unroll 8
            for (std::int64_t r = 1; r <= p; ++r)
                di += v[r] * zi[r - 1];
            distances[i - 1] = di;
            if (di > dmax)
                dmax = di;
        }

        if (dmax <= d + tolerance)
            return kEllipsoidConverged;

        for (std::int64_t i = 1; i <= n; ++i)
            weights[i - 1] = weights[i - 1] * distances[i - 1] * (1.0 / d);
    }
    return kEllipsoidPassLimitReached;
}

} // namespace

void spanningEllipsoid(double* distances, double* weights, double* status, const double* x, std::int64_t n,
                       std::int64_t p)
{
    *status = kEllipsoidConverged;
    if (p < 1)
        return; // no room for the column of ones
    if (n < 1)
        return; // no point: nothing to compute, whatever p is

    const double nd = static_cast<double>(n);

    // Every size is checked before anything is allocated.
    const std::size_t columnCount = storageCount(1, 1, p);
    const std::size_t zCount = storageCount(1, n, p);
    const std::size_t gCount = storageCount(1, p, p);
    if (n < p) {
        // The p x p moment matrix of n < p points has rank at most n: it is
        // singular whatever the weights, and rounding may hide it from the
        // pivots. Nothing is computed.
        for (std::int64_t i = 0; i < n; ++i) {
            distances[i] = std::numeric_limits<double>::quiet_NaN();
            weights[i] = 1.0 / static_cast<double>(n);
        }
        *status = kEllipsoidSingular;
        return;
    }
    std::vector<double> sum(columnCount, 0.0);
    std::vector<double> sq(columnCount, 0.0);
    std::vector<double> z(zCount, 0.0);
    std::vector<double> g(gCount, 0.0);
    std::vector<double> v(columnCount, 0.0);
    auto X = [&](std::int64_t i, std::int64_t j) { return x[(i - 1) + (j - 1) * n]; };
    auto Z = [&](std::int64_t i, std::int64_t j) -> double& { return z[(i - 1) * p + (j - 1)]; };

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

    switch (p) {
    case 1:
        *status = iterate<1>(distances, weights, z.data(), g.data(), v.data(), nullptr, n, p);
        break;
    case 2:
        *status = iterate<2>(distances, weights, z.data(), g.data(), v.data(), nullptr, n, p);
        break;
    case 3:
        *status = iterate<3>(distances, weights, z.data(), g.data(), v.data(), nullptr, n, p);
        break;
    case 4:
        *status = iterate<4>(distances, weights, z.data(), g.data(), v.data(), nullptr, n, p);
        break;
    case 5:
        *status = iterate<5>(distances, weights, z.data(), g.data(), v.data(), nullptr, n, p);
        break;
    case 6:
        *status = iterate<6>(distances, weights, z.data(), g.data(), v.data(), nullptr, n, p);
        break;
    default: {
        // p(p + 1)/2 < p*p + 1, whose count was checked above.
        std::vector<double> moments(static_cast<std::size_t>(p * (p + 1) / 2));
        *status = iterate<0>(distances, weights, z.data(), g.data(), v.data(), moments.data(), n, p);
        break;
    }
    }
}

} // namespace plotgeom
