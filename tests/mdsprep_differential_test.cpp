// SPDX-License-Identifier: BSD-3-Clause
// The optimised prepareClassicalScaling and additiveConstant against their
// literal twins, bit for bit: small integer matrices full of ties (zeros of
// both signs, negative values, asymmetric), a few NaN and infinite values,
// both switches, sizes from 1 to a few hundred.
#include "plotgeom/prepare_classical_scaling.hpp"
#include "reference/mdsprep_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

// First element (0-based) where the two differ, or -1. Equal bits, or both
// NaN: which NaN an operation on two NaNs returns depends on the operand
// order the compiler picks, not on the method.
std::int64_t firstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    for (std::size_t e = 0; e < a.size(); ++e)
        if (!testsupport::sameBitsOrBothNaN(a[e], b[e]))
            return static_cast<std::int64_t>(e);
    return -1;
}

void expectSame(const std::vector<double>& d, std::int64_t n, const char* what)
{
    for (std::int32_t constantSwitch : {0, 1}) {
        EXPECT_TRUE(testsupport::sameBitsOrBothNaN(plotgeom::additiveConstant(d.data(), n, constantSwitch, 8),
                                                   literal::additiveConstant(d.data(), n, constantSwitch)))
            << what << " n=" << n << " switch " << constantSwitch << ": "
            << plotgeom::additiveConstant(d.data(), n, constantSwitch, 8) << " vs "
            << literal::additiveConstant(d.data(), n, constantSwitch);
        std::vector<double> fast(static_cast<std::size_t>(n * n), 7.0), slow(fast.size(), -7.0);
        plotgeom::prepareClassicalScaling(fast.data(), d.data(), n, constantSwitch, 8);
        literal::prepareClassicalScaling(slow.data(), d.data(), n, constantSwitch);
        const std::int64_t at = firstDifference(fast, slow);
        EXPECT_EQ(at, -1) << (at >= 0 ? fast[at] : 0.0) << " vs " << (at >= 0 ? slow[at] : 0.0) << " " << what
                          << " n=" << n << " switch " << constantSwitch;
        // The triple scan split over 2, 3 and 8 threads gives the same bits.
        for (int blocks : {2, 3, 8}) {
            std::vector<double> split(fast.size(), 5.0);
            plotgeom::prepareClassicalScalingInBlocks(split.data(), d.data(), n, constantSwitch, blocks);
            EXPECT_EQ(firstDifference(split, fast), -1)
                << what << " n=" << n << " switch " << constantSwitch << " blocks " << blocks;
        }
    }
}

// Random n x n matrix: values from a few small integers (zeros of either
// sign among them); special values sprinkled in with the given chance.
std::vector<double> randomMatrix(std::mt19937& rng, std::int64_t n, bool symmetric, double special)
{
    const double choices[] = {0.0, -0.0, 1.0, 2.0, 2.0, 3.0, 5.0, -1.0};
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    std::uniform_int_distribution<int> pick(0, 7), spick(0, 2);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const int levels = 2 + static_cast<int>(rng() % 7);
    std::vector<double> d(static_cast<std::size_t>(n * n));
    for (auto& v : d)
        v = chance(rng) < special ? specials[spick(rng)] : choices[pick(rng) % levels];
    if (symmetric)
        for (std::int64_t i = 0; i < n; ++i) {
            d[i + i * n] = 0.0;
            for (std::int64_t j = 0; j < i; ++j)
                d[i + j * n] = d[j + i * n];
        }
    return d;
}

TEST(MdsprepDifferential, RandomTiedMatrices)
{
    std::mt19937 rng(1230);
    for (int round = 0; round < 300; ++round) {
        const std::int64_t n = round < 150 ? 1 + round % 13 : 2 + static_cast<std::int64_t>(rng() % 70);
        const bool symmetric = round % 3 != 0;
        const double special = round % 4 == 0 ? 0.02 : 0.0;
        expectSame(randomMatrix(rng, n, symmetric, special), n, "random");
    }
    for (std::int64_t n : {150, 257})
        expectSame(randomMatrix(rng, n, true, 0.0), n, "larger");
}

// Cases where the order of the scan decides the bits: a largest excess of
// zero met first as -0 or as +0, a NaN or infinite start or x.
TEST(MdsprepDifferential, ZeroSignsAndSpecialValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::int64_t n;
        std::vector<double> d;
    };
    const std::vector<Case> cases = {
        // Start -1; the excesses of (1, 2, 3) are -0, +0, +0 (y = -0) or all
        // +0 (y = +0): the constant is the first of them, -0 or +0.
        {"minus zero first", 3, {-1.0, 0.0, 0.0, 0.0, 0.0, -1.0, -0.0, 0.0, 0.0}},
        {"plus zero first", 3, {-1.0, 0.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0}},
        {"NaN start", 3, {nan, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 1.0, 0.0}},
        {"infinite x", 4, {0, 0, 0, 0, inf, 0, 0, 0, 1, 2, 0, 0, 3, 1, 4, 0}},
        {"NaN x", 4, {0, 0, 0, 0, nan, 0, 0, 0, 1, 2, 0, 0, 3, 1, 4, 0}},
        {"two objects", 2, {0.0, 1.0, -2.0, 0.0}},
    };
    for (const Case& c : cases)
        expectSame(c.d, c.n, c.what);
}

// Large enough for the size rule to split the triple scan over threads:
// the thread count the routine is given changes no bit. Every
// excess but the start (D(1,1) = -1) is a zero of either sign, so the
// constant is the first zero of the scan, and its sign shows which one the
// split scan kept.
TEST(MdsprepDifferential, ThreadCountsGiveTheSameBits)
{
    const std::int64_t n = 400;
    std::mt19937 rng(400);
    std::vector<double> d(static_cast<std::size_t>(n * n));
    const double zeros[] = {0.0, -0.0};
    for (double& v : d)
        v = zeros[rng() % 2];
    d[0] = -1.0;
    std::vector<double> constants;
    std::vector<std::vector<double>> results;
    for (int threads : {1, 2, 3, 8}) {
        constants.push_back(plotgeom::additiveConstant(d.data(), n, 1, threads));
        std::vector<double> r(d.size(), 5.0);
        plotgeom::prepareClassicalScaling(r.data(), d.data(), n, 1, threads);
        results.push_back(r);
    }
    EXPECT_TRUE(testsupport::sameBits(constants[0], literal::additiveConstant(d.data(), n, 1)));
    for (std::size_t t = 1; t < results.size(); ++t) {
        EXPECT_TRUE(testsupport::sameBits(constants[t], constants[0])) << "thread setting " << t;
        EXPECT_EQ(firstDifference(results[t], results[0]), -1) << "thread setting " << t;
    }
}

} // namespace
