// SPDX-License-Identifier: BSD-3-Clause
// The optimised spanningEllipsoid against its literal twin, bit for bit:
// random points with small integer coordinates (ties, repeated points), p
// from 1 to 8 (the sizes fixed at compile time and the general one), the
// alternating three points that run every pass, zero spread (NaN) and
// singular moment matrices.
#include "plotgeom/spanning_ellipsoid.hpp"
#include "reference/ellipsehull_literal.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Equal bits, or both NaN (which NaN comes out of two depends on operand order).
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

void expectSame(const std::vector<double>& x, std::int64_t n, std::int64_t p, const char* what)
{
    std::vector<double> fastD(n, -7.0), fastW(n, -7.0), slowD(n, 7.0), slowW(n, 7.0);
    double fastS = -1.0, slowS = 1.0;
    plotgeom::spanningEllipsoid(fastD.data(), fastW.data(), &fastS, x.data(), n, p);
    literal::spanningEllipsoid(slowD.data(), slowW.data(), &slowS, x.data(), n, p);
    EXPECT_EQ(fastS, slowS);
    for (std::int64_t i = 0; i < n; ++i) {
        EXPECT_TRUE(sameBits(fastD[i], slowD[i])) << what << " n=" << n << " p=" << p << " distance " << i;
        EXPECT_TRUE(sameBits(fastW[i], slowW[i])) << what << " n=" << n << " p=" << p << " weight " << i;
    }
}

TEST(EllipsehullDifferential, RandomTiedPoints)
{
    std::mt19937 rng(4999);
    for (int round = 0; round < 160; ++round) {
        const std::int64_t p = 1 + round % 8;
        const std::int64_t n = round < 80 ? 1 + static_cast<std::int64_t>(rng() % 12)
                                          : 20 + static_cast<std::int64_t>(rng() % 280);
        const int range = 1 + static_cast<int>(rng() % 6);
        std::vector<double> x(static_cast<std::size_t>(n * p));
        for (auto& v : x)
            v = static_cast<double>(static_cast<int>(rng() % (2 * range + 1)) - range);
        expectSame(x, n, p, "random");
    }
}

TEST(EllipsehullDifferential, EveryPassAndZeroSpread)
{
    expectSame({0, 0, 0, 1, 2, 4}, 3, 2, "alternating");
    expectSame({9, 9, 9, 9, 1, 2, 4, 8, 5, 5, 5, 5}, 4, 3, "constant column");
    expectSame({0, 0, 1, 3}, 2, 2, "two points");
    expectSame({0, 0, 0, 0, 1, 2, 3, 5, 2, 4, 6, 10}, 4, 3, "points on a line");
    expectSame({0, 0, 1, 2, 3, 4}, 2, 3, "fewer points than p");
}

} // namespace
