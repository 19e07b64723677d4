// SPDX-License-Identifier: BSD-3-Clause
// The optimised spanningEllipsoid against its literal twin, bit for bit:
// random points with small integer coordinates (ties, repeated points), p
// from 1 to 8 (the sizes fixed at compile time and the general one), the
// alternating three points that run every pass, zero spread (NaN) and
// singular moment matrices.
#include "plotgeom/spanning_ellipsoid.hpp"
#include "reference/ellipsehull_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// Equal bits, or both NaN (which NaN comes out of two depends on operand
// order): the routine as called with eight threads (one block on these
// small inputs), and split into 2, 3 and 8 blocks of points, against the
// literal twin.
void expectSame(const std::vector<double>& x, std::int64_t n, std::int64_t p, const char* what,
                std::initializer_list<int> blockCounts = {0, 2, 3, 8})
{
    std::vector<double> slowD(n, 7.0), slowW(n, 7.0);
    double slowS = 1.0;
    literal::spanningEllipsoid(slowD.data(), slowW.data(), &slowS, x.data(), n, p);
    for (int blocks : blockCounts) {
        std::vector<double> fastD(n, -7.0), fastW(n, -7.0);
        double fastS = -1.0;
        if (blocks == 0)
            plotgeom::spanningEllipsoid(fastD.data(), fastW.data(), &fastS, x.data(), n, p, 8);
        else
            plotgeom::spanningEllipsoidInBlocks(fastD.data(), fastW.data(), &fastS, x.data(), n, p, blocks);
        EXPECT_EQ(fastS, slowS) << what << " blocks " << blocks;
        EXPECT_TRUE(testsupport::sameBitsOrBothNaN(fastD, slowD))
            << what << " n=" << n << " p=" << p << " blocks " << blocks << ": distances";
        EXPECT_TRUE(testsupport::sameBitsOrBothNaN(fastW, slowW))
            << what << " n=" << n << " p=" << p << " blocks " << blocks << ": weights";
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
        // Starting threads in every pass is slow on small inputs that run
        // to the pass limit: split a tenth of them.
        if (round % 10 == 0)
            expectSame(x, n, p, "random");
        else
            expectSame(x, n, p, "random", {0});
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

// Large enough for the size rule to split the points over threads: the
// thread count the routine is given changes no bit. The vertices of
// a 12-dimensional cube, every coordinate -1 or 1 (every distance ties at
// d, so the first pass stops the iteration), and one vertex pushed far out,
// which keeps it going for a few passes.
TEST(EllipsehullDifferential, ThreadCountsGiveTheSameBits)
{
    const std::int64_t p = 13, n = std::int64_t{1} << (p - 1); // eight blocks of points with 8 threads
    std::vector<double> x(static_cast<std::size_t>(n * p), 0.0);
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 1; j < p; ++j)
            x[static_cast<std::size_t>(i + j * n)] = ((i >> (j - 1)) & 1) != 0 ? 1.0 : -1.0;
    for (std::int64_t j = 1; j < p; ++j)
        x[static_cast<std::size_t>(j * n)] *= 100.0;
    std::vector<std::vector<double>> distances, weights;
    for (int threads : {1, 2, 3, 8}) {
        std::vector<double> d(n), w(n);
        double status = -1.0;
        plotgeom::spanningEllipsoid(d.data(), w.data(), &status, x.data(), n, p, threads);
        EXPECT_EQ(status, plotgeom::kEllipsoidConverged);
        distances.push_back(d);
        weights.push_back(w);
    }
    for (std::size_t t = 1; t < distances.size(); ++t) {
        EXPECT_TRUE(testsupport::sameBits(distances[t], distances[0])) << "thread setting " << t;
        EXPECT_TRUE(testsupport::sameBits(weights[t], weights[0])) << "thread setting " << t;
    }
}

} // namespace
