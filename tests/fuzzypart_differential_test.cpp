// SPDX-License-Identifier: BSD-3-Clause
// The optimised fuzzyPartition against its literal twin, bit for bit, on
// random inputs full of ties: small integer dissimilarities with zeros,
// cluster counts on both sides of the groups of four, k > n, and the
// degenerate inputs (all zero, NaN, infinite) that end the run early.
#include "fuzzy/fuzzy_partition.hpp"
#include "reference/fuzzypart_literal.hpp"
#include "support/fuzzy_outputs.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::degenerateDissimilarities;
using testsupport::expectSameFuzzyOutputs;
using testsupport::FuzzyOutputs;
using testsupport::sameBits;

void expectSame(int n, int k, const std::vector<double>& d, const char* what)
{
    FuzzyOutputs fast(n, k), slow(n, k);
    fuzzy::fuzzyPartition(fast.pointers(), n, k, d.data(), 8);
    literal::fuzzyPartition(slow.pointers(), n, k, d.data());
    expectSameFuzzyOutputs(fast, slow,
                           std::string(what) + " n=" + std::to_string(n) + " k=" + std::to_string(k));
}

TEST(FuzzyDifferential, RandomTiedDissimilarities)
{
    std::mt19937 rng(20261230);
    for (int round = 0; round < 120; ++round) {
        const int n = round < 60 ? 2 + round % 12 : 10 + static_cast<int>(rng() % 110);
        const int k = 1 + static_cast<int>(rng() % 7);
        const std::vector<double> d = testsupport::tiedDissimilarities(rng, n);
        expectSame(n, k, d, "random");
    }
}

TEST(FuzzyDifferential, LargerRunsAndDegenerateValues)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> normal;
    const int n = 240;
    std::vector<double> d(1 + n * (n - 1) / 2, 0.0);
    for (std::size_t s = 1; s < d.size(); ++s)
        d[s] = static_cast<double>(static_cast<int>(4.0 + 2.0 * normal(rng)) & 7);
    for (int k : {3, 4, 5, 9})
        expectSame(n, k, d, "larger");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double value;
        std::size_t every;
    };
    for (const Case& c :
         {Case{"all zero", 0.0, 1}, Case{"some NaN", nan, 17}, Case{"some infinite", inf, 23}}) {
        const std::vector<double> e = degenerateDissimilarities(c.value, c.every);
        for (int k : {1, 2, 3, 6})
            expectSame(30, k, e, c.what);
    }
}

TEST(FuzzyDifferential, CrispClusteringOfTiedMemberships)
{
    // Memberships from a few levels, so that rows tie for their largest
    // value, with NaN among them; more columns than crisp clusters as well.
    std::mt19937 rng(4242);
    const double levels[] = {0.0, 0.25, 0.5, 0.5, 1.0, std::numeric_limits<double>::quiet_NaN()};
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + static_cast<int>(rng() % 40);
        const int k = 1 + static_cast<int>(rng() % 7);
        const int used = 1 + static_cast<int>(rng() % 6); // how many levels occur
        std::vector<double> fast(static_cast<std::size_t>(n) * k);
        for (double& u : fast)
            u = levels[rng() % used];
        std::vector<double> slow = fast;
        std::vector<std::int32_t> fastCrisp(n, -5), slowCrisp(n, -6);
        const std::int32_t K = fuzzy::crispClustering(fast.data(), fastCrisp.data(), n, k);
        ASSERT_EQ(K, literal::crispClustering(slow.data(), slowCrisp.data(), n, k)) << "round " << round;
        ASSERT_EQ(fastCrisp, slowCrisp) << "round " << round;
        ASSERT_TRUE(sameBits(fast, slow)) << "round " << round;
    }
}

TEST(FuzzyDifferential, SilhouettesOfRandomClusterings)
{
    // Crisp clusterings with one-member clusters, tied dissimilarities with
    // zeros, and NaN and infinite values in some of them; the widths over
    // one block and over several.
    std::mt19937 rng(5151);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 300; ++round) {
        const int n = 3 + static_cast<int>(rng() % 45);
        const int K = 2 + static_cast<int>(rng() % std::min(n - 2, 6));
        std::vector<std::int32_t> crisp(n);
        for (int i = 0; i < n; ++i)
            crisp[i] = i < K ? i + 1 : 1 + static_cast<std::int32_t>(rng() % K);
        std::shuffle(crisp.begin(), crisp.end(), rng);
        const int levels = 1 + static_cast<int>(rng() % 4);
        const int special = static_cast<int>(rng() % 3); // 0: none, 1: NaN, 2: infinite
        std::vector<double> d(1 + static_cast<std::size_t>(n) * (n - 1) / 2, 0.0);
        double largest = 0.0;
        for (std::size_t s = 1; s < d.size(); ++s) {
            d[s] = static_cast<double>(rng() % (levels + 1)) / 3.0;
            if (special != 0 && rng() % 40 == 0)
                d[s] = special == 1 ? nan : inf;
            if (d[s] > largest)
                largest = d[s];
        }
        std::vector<double> slow(static_cast<std::size_t>(n) * 4, 0.0);
        literal::fuzzySilhouettes(slow.data(), crisp.data(), K, n, d.data(), largest);
        for (int blocks : {1, 3, 8}) {
            std::vector<double> fast(static_cast<std::size_t>(n) * 4, 0.0);
            fuzzy::fuzzySilhouettes(fast.data(), crisp.data(), K, n, d.data(), largest, blocks);
            ASSERT_TRUE(sameBits(fast, slow)) << "round " << round << ", " << blocks << " blocks";
        }
    }
}

} // namespace
