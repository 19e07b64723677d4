// SPDX-License-Identifier: BSD-3-Clause
// fuzzyPartitionWithExponent against its literal twin, bit for bit, for
// exponents other than 2: random inputs full of ties (small integer
// dissimilarities with zeros), cluster counts on both sides of the groups
// of four, k > n, degenerate inputs, and a table large enough for the
// silhouettes to run on several threads.
#include "fuzzy/fuzzy_partition.hpp"
#include "reference/fuzzypartexp_literal.hpp"
#include "support/fuzzy_outputs.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::degenerateDissimilarities;
using testsupport::expectSameFuzzyOutputs;
using testsupport::FuzzyOutputs;
using testsupport::sameBits;

const double kExponents[] = {1.1, 1.25, 1.5, 1.8, 2.5, 3.0};

void expectSame(int n, int k, double r, const std::vector<double>& d, const std::string& what,
                int threads = 8)
{
    FuzzyOutputs fast(n, k), slow(n, k);
    fuzzy::fuzzyPartitionWithExponent(fast.pointers(), n, k, r, d.data(), threads);
    literal::fuzzyPartitionWithExponent(slow.pointers(), n, k, r, d.data());
    const std::string where =
        what + " n=" + std::to_string(n) + " k=" + std::to_string(k) + " r=" + std::to_string(r);
    expectSameFuzzyOutputs(fast, slow, where);
}

TEST(FuzzyExponentDifferential, RandomTiedDissimilarities)
{
    std::mt19937 rng(20270102);
    for (int round = 0; round < 96; ++round) {
        const int n = round < 48 ? 2 + round % 12 : 10 + static_cast<int>(rng() % 90);
        const int k = 1 + static_cast<int>(rng() % 7);
        const std::vector<double> d = testsupport::tiedDissimilarities(rng, n);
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
        const std::vector<double> e = degenerateDissimilarities(c.value, c.every);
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
