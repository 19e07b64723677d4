// SPDX-License-Identifier: BSD-3-Clause
// fuzzyPartitionWithExponent against its literal twin, bit for bit, for
// exponents other than 2: random inputs full of ties (small integer
// dissimilarities with zeros), cluster counts on both sides of the groups
// of four, k > n, degenerate inputs, and a table large enough for the
// silhouettes to run on several threads.
#include "fuzzy/fuzzy_partition.hpp"
#include "reference/fuzzypartexp_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Outputs {
    std::vector<double> memberships, coefficients, record, silhouettes;
    std::vector<std::int32_t> crisp;
    explicit Outputs(int n, int k)
        : memberships(static_cast<std::size_t>(n) * k), coefficients(2), record(2),
          silhouettes(static_cast<std::size_t>(n) * 4), crisp(n)
    {
    }

    fuzzy::Outputs pointers()
    {
        return {memberships.data(), coefficients.data(), crisp.data(), record.data(), silhouettes.data()};
    }
};

using testsupport::sameBits;

const double kExponents[] = {1.1, 1.25, 1.5, 1.8, 2.5, 3.0};

void expectSame(int n, int k, double r, const std::vector<double>& d, const std::string& what,
                int threads = 8)
{
    Outputs fast(n, k), slow(n, k);
    fuzzy::fuzzyPartitionWithExponent(fast.pointers(), n, k, r, d.data(), threads);
    literal::fuzzyPartitionWithExponent(slow.pointers(), n, k, r, d.data());
    const std::string where =
        what + " n=" + std::to_string(n) + " k=" + std::to_string(k) + " r=" + std::to_string(r);
    EXPECT_TRUE(sameBits(fast.memberships, slow.memberships)) << where;
    EXPECT_TRUE(sameBits(fast.coefficients, slow.coefficients)) << where;
    EXPECT_TRUE(sameBits(fast.record, slow.record)) << where;
    EXPECT_TRUE(sameBits(fast.silhouettes, slow.silhouettes)) << where;
    EXPECT_TRUE(sameBits(fast.crisp, slow.crisp)) << where;
}

TEST(FuzzyExponentDifferential, RandomTiedDissimilarities)
{
    std::mt19937 rng(20270102);
    std::uniform_int_distribution<int> value(0, 5);
    for (int round = 0; round < 96; ++round) {
        const int n = round < 48 ? 2 + round % 12 : 10 + static_cast<int>(rng() % 90);
        const int k = 1 + static_cast<int>(rng() % 7);
        const int levels = 1 + static_cast<int>(rng() % 5); // few levels: many ties
        std::vector<double> d(1 + static_cast<std::size_t>(n) * (n - 1) / 2, 0.0);
        for (std::size_t s = 1; s < d.size(); ++s)
            d[s] = value(rng) % (levels + 1);
        expectSame(n, k, kExponents[round % 6], d, "random");
    }
}

TEST(FuzzyExponentDifferential, DegenerateValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double value;
        std::size_t every;
    };
    for (const Case& c : {Case{"all zero", 0.0, 1}, Case{"some NaN", nan, 17}, Case{"some infinite", inf, 23},
                          Case{"some negative", -3.0, 5}}) {
        std::vector<double> e(1 + 30 * 29 / 2, 0.0);
        for (std::size_t s = 1; s < e.size(); ++s)
            e[s] = s % c.every == 0 ? c.value : static_cast<double>(s % 4);
        for (int k : {1, 2, 3, 6})
            for (double r : {1.5, 3.0})
                expectSame(30, k, r, e, c.what);
    }
}

TEST(FuzzyExponentDifferential, ThreadCountsOfTheSilhouettes)
{
    std::mt19937 rng(11);
    const int n = 1700; // enough dissimilarities for the table to be split
    std::vector<double> d(1 + static_cast<std::size_t>(n) * (n - 1) / 2, 0.0);
    for (std::size_t s = 1; s < d.size(); ++s)
        d[s] = static_cast<double>(rng() % 6);
    for (int threads : {1, 3, 8})
        expectSame(n, 3, 1.4, d, "threads " + std::to_string(threads), threads);
}

} // namespace
