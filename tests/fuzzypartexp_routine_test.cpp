// SPDX-License-Identifier: BSD-3-Clause
// fuzzyPartitionWithExponent called directly: the memberships it reaches
// satisfy the stationarity condition of the objective for their exponent,
// the objective it reports is the one the memberships give, r = 2 is
// fuzzyPartition bit for bit, and a smaller exponent gives crisper
// memberships.
#include "fuzzy/fuzzy_partition.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Owns the storage behind the raw pointers of fuzzy::Outputs, so results of several runs can be
// kept and compared.
struct Result {
    std::vector<double> memberships, coefficients, record, silhouettes;
    std::vector<std::int32_t> crisp;
};

// Runs on one thread. With withExponent false the fixed-exponent routine is called and r is
// ignored.
Result run(int n, int k, double r, const std::vector<double>& d, bool withExponent = true)
{
    Result out;
    out.memberships.assign(static_cast<std::size_t>(n) * k, 0.0);
    out.coefficients.assign(2, 0.0);
    out.record.assign(2, 0.0);
    out.silhouettes.assign(static_cast<std::size_t>(n) * 4, 0.0);
    out.crisp.assign(n, 0);
    // The order here is not that of Result: crisp comes third. Coefficients and record are both
    // double pointers, so swapping them would still compile. The vectors must not be resized once
    // their addresses are taken.
    const fuzzy::Outputs p{out.memberships.data(), out.coefficients.data(), out.crisp.data(),
                           out.record.data(), out.silhouettes.data()};
    if (withExponent)
        fuzzy::fuzzyPartitionWithExponent(p, n, k, r, d.data(), 1);
    else
        fuzzy::fuzzyPartition(p, n, k, d.data(), 1);
    return out;
}

// Three groups of points on a line, with jitter: row-wise packed distances.
std::vector<double> threeGroups(int n, std::vector<double>& x)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    x.assign(n, 0.0);
    // Centres are 0, 10 and 20 with jitter below 1, so objects of one group are less than 1 apart
    // and those of different groups more than 9.
    for (int i = 0; i < n; ++i)
        x[i] = 10.0 * (i % 3) + jitter(rng);
    // One leading slot, then the pairs with a < b row by row; 24 objects give 1 + 276 values. The
    // points go back through x so that a test can recompute distances without the packed layout.
    std::vector<double> d{0.0};
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            d.push_back(std::fabs(x[a] - x[b]));
    return d;
}

TEST(FuzzyExponent, StationaryPointOfTheObjective)
{
    std::vector<double> x;
    const int n = 24, k = 3;
    const std::vector<double> d = threeGroups(n, x);
    for (double r : {1.3, 1.7, 2.6}) {
        const Result f = run(n, k, r, d);
        ASSERT_LT(f.record[0], 500) << r;
        auto u = [&](int i, int c) { return f.memberships[i + n * c]; };
        // The objective and the derivative a(i, c) = dZ/dw(i, c) from the
        // memberships, w = u^r.
        std::vector<double> S(k, 0.0), E(k, 0.0), D(static_cast<std::size_t>(n) * k, 0.0);
        // S sums the weights of a cluster, D the weighted distances from one object to the others,
        // and E the weighted distances over ordered pairs. E therefore counts each pair twice,
        // which the factor 2 in E / (2 S) allows for.
        for (int c = 0; c < k; ++c)
            for (int i = 0; i < n; ++i) {
                S[c] += std::pow(u(i, c), r);
                for (int j = 0; j < n; ++j)
                    if (j != i) {
                        const double dij = std::fabs(x[i] - x[j]);
                        D[i + n * c] += std::pow(u(j, c), r) * dij;
                        E[c] += std::pow(u(i, c), r) * std::pow(u(j, c), r) * dij;
                    }
            }
        double z = 0.0;
        for (int c = 0; c < k; ++c)
            z += E[c] / (2.0 * S[c]);
        EXPECT_NEAR(f.record[1], z, 1e-9 * z) << r;
        // Lagrange condition: r u^(r-1) dZ/dw is the same for every cluster
        // of an object with a positive membership.
        for (int i = 0; i < n; ++i) {
            double first = 0.0;
            for (int c = 0; c < k; ++c) {
                // Quotient rule on E / (2 S): changing one weight changes S by 1 and E by 2 D,
                // since the object appears on both sides of its pairs.
                const double a = (2.0 * S[c] * D[i + n * c] - E[c]) / (2.0 * S[c] * S[c]);
                // The chain rule from w = u^r to u supplies the factor r u^(r-1).
                const double lambda = r * std::pow(u(i, c), r - 1.0) * a;
                if (c == 0)
                    first = lambda;
                else
                    EXPECT_NEAR(lambda, first, 1e-6 * std::fabs(first)) << "r=" << r << " object " << i;
            }
        }
        // The partition coefficient uses plain squares whatever r is: it is 1 for crisp
        // memberships and 1/3 when all three clusters share equally.
        double sumOfSquares = 0.0;
        for (double v : f.memberships)
            sumOfSquares += v * v;
        EXPECT_NEAR(f.coefficients[0], sumOfSquares / n, 1e-14) << r;
    }
}

TEST(FuzzyExponent, TwoIsFuzzyPartitionBitForBit)
{
    std::mt19937 rng(8);
    for (int round = 0; round < 40; ++round) {
        // n can be as low as 2 and k as high as 6, so k > n occurs as well.
        const int n = 2 + static_cast<int>(rng() % 40), k = 1 + static_cast<int>(rng() % 6);
        std::vector<double> d(1 + static_cast<std::size_t>(n) * (n - 1) / 2, 0.0);
        // Even rounds use whole numbers 0 to 3. Odd rounds add multiples of 0.1, which are inexact
        // in binary, so a different order of summation could show up in the last bits.
        for (std::size_t s = 1; s < d.size(); ++s)
            d[s] = static_cast<double>(rng() % 4) + (round % 2 ? 0.1 * static_cast<double>(rng() % 7) : 0.0);
        const Result a = run(n, k, 2.0, d), b = run(n, k, 2.0, d, false);
        EXPECT_TRUE(testsupport::sameBits(a.memberships, b.memberships)) << round;
        EXPECT_TRUE(testsupport::sameBits(a.coefficients, b.coefficients)) << round;
        EXPECT_TRUE(testsupport::sameBits(a.record, b.record)) << round;
        EXPECT_TRUE(testsupport::sameBits(a.silhouettes, b.silhouettes)) << round;
        EXPECT_TRUE(testsupport::sameBits(a.crisp, b.crisp)) << round;
    }
}

TEST(FuzzyExponent, SmallerExponentGivesCrisperMemberships)
{
    std::vector<double> x;
    const int n = 30, k = 3;
    const std::vector<double> d = threeGroups(n, x);
    // The coefficient cannot exceed 1 apart from rounding, so this start lets the first exponent
    // pass the strict comparison.
    double previous = 1.0 + 1e-12;
    // The exponents must stay in ascending order, as each coefficient is compared with the one
    // before.
    for (double r : {1.2, 1.5, 2.0, 3.0, 5.0}) {
        const Result f = run(n, k, r, d);
        EXPECT_LT(f.coefficients[0], previous) << r; // partition coefficient falls as r grows
        previous = f.coefficients[0];
        // Labels follow the first appearance of each group: objects 0, 1 and 2 get 1, 2 and 3, and
        // object 4 gets 2 again.
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(f.crisp[i], 1 + i % 3) << "r=" << r << " object " << i;
    }
}

} // namespace
