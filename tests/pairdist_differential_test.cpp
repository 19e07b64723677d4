// SPDX-License-Identifier: BSD-3-Clause
// The routine against its literal twin, bit for bit, on random data rich in
// ties, zeros, NaN and infinities, for every metric and parameter form, and
// split over several block counts.
#include "dissim/pairwise_distances.hpp"
#include "reference/pairdist_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The values lie column by column, so object i of variable j is at i + n * j, counted from 0.
// Either size may be 0, and x is then empty.
struct Draw {
    std::int64_t n, p;
    std::vector<double> x;
};

// Values from a few levels (ties in every column and row), sometimes
// continuous, with rare NaN and infinities.
Draw drawData(std::mt19937_64& rng, std::int64_t n, std::int64_t p, bool special)
{
    Draw d{n, p, std::vector<double>(static_cast<std::size_t>(n * p))};
    std::uniform_int_distribution<int> level(-2, 3);
    std::uniform_real_distribution<double> real(-5.0, 5.0);
    std::uniform_int_distribution<int> kind(0, 99);
    for (double& v : d.x) {
        const int k = kind(rng);
        // Half the values are whole levels from -2 to 3, a tenth are plain zeros, and the rest are
        // continuous up to 5000 in size. Kinds 98 and 99 belong to that last group, so a special
        // value replaces a real already drawn.
        v = k < 50 ? level(rng) : k < 60 ? 0.0 : real(rng) * 1e3;
        if (special && k == 99)
            v = NaN;
        if (special && k == 98)
            v = kind(rng) < 50 ? Inf : -Inf;
    }
    return d;
}

// The parameter forms of a metric: none, and a given one.
std::vector<std::vector<double>> parametersOf(int metric, std::mt19937_64& rng, const Draw& d)
{
    std::uniform_real_distribution<double> u(0.25, 3.0);
    // The empty vector asks for the default exponent. The given ones include 0.5, below the range
    // where this is a true metric, and infinity, where the sum becomes a maximum.
    if (metric == 5)
        return {{}, {1.0}, {3.0}, {u(rng)}, {0.5}, {Inf}};
    if (metric == 3) {
        std::vector<double> s(static_cast<std::size_t>(d.p));
        for (double& v : s)
            v = u(rng);
        return {{}, s};
    }
    if (metric == 10) {
        // A diagonally dominant covariance: positive definite.
        std::vector<double> c(static_cast<std::size_t>(d.p * d.p));
        for (std::int64_t k = 0; k < d.p; ++k)
            for (std::int64_t l = 0; l <= k; ++l) {
                // Dominance holds for any p: with p = 3 a diagonal entry is at least 3.25, while
                // the two others in its row stay below 0.75 each. Writing one v to both places
                // makes the symmetry exact.
                const double v = k == l ? static_cast<double>(d.p) + u(rng) : u(rng) / 4.0;
                c[static_cast<std::size_t>(k + d.p * l)] = v;
                c[static_cast<std::size_t>(l + d.p * k)] = v;
            }
        return {{}, c};
    }
    return {{}};
}

// A failed ASSERT leaves only this helper, so the calling loops go on to the next metric or
// parameter.
void expectSameAsLiteral(const Draw& d, int metric, const std::vector<double>& parameter)
{
    std::vector<double> slow;
    const bool slowReady = literal::pairwiseDistances(slow, d.x, d.n, d.p, metric, parameter);
    dissim::PreparedDistances prepared;
    const bool fastReady =
        dissim::prepareDistances(prepared, static_cast<dissim::DistanceMetric>(metric), d.x.data(), d.n, d.p,
                                 parameter.data(),
                                 static_cast<std::int64_t>(parameter.size())) == dissim::PrepareStatus::ready;
    // A refusal is a valid outcome, for instance when the default covariance is singular, but both
    // sides must refuse the same input. No distances are compared then.
    ASSERT_EQ(fastReady, slowReady) << "metric " << metric << " n " << d.n << " p " << d.p;
    if (!fastReady)
        return;
    // One preparation serves all four splits. Small draws have fewer pairs than blocks, so blocks
    // without work are covered too.
    for (int blocks : {1, 2, 3, 7}) {
        // The filler makes a slot that no block wrote differ from the expected distance.
        std::vector<double> fast(slow.size(), 777.0);
        dissim::pairwiseDistancesInBlocks(fast.data(), prepared, blocks);
        // Plain == would reject NaN against NaN and accept 0.0 for -0.0, so the comparison goes by
        // bits.
        for (std::size_t s = 0; s < slow.size(); ++s)
            ASSERT_TRUE(testsupport::sameBitsOrBothNaN(fast[s], slow[s]))
                << "metric " << metric << " n " << d.n << " p " << d.p << " blocks " << blocks << " slot "
                << s << ": " << fast[s] << " vs " << slow[s];
    }
}

TEST(PairdistDifferential, EveryMetricOnTiedData)
{
    std::mt19937_64 rng(20270102);
    // Both bounds are inclusive, so empty data, single objects and rows without columns occur
    // among the draws.
    std::uniform_int_distribution<std::int64_t> objects(0, 40), columns(0, 12);
    for (int draw = 0; draw < 120; ++draw) {
        // Every third draw may hold NaN and infinities. Data and parameters come from the same
        // generator, so adding a metric or a parameter form changes all later draws.
        const Draw d = drawData(rng, objects(rng), columns(rng), draw % 3 == 0);
        for (int metric = 1; metric <= dissim::kDistanceMetricCount; ++metric)
            for (const std::vector<double>& parameter : parametersOf(metric, rng, d))
                expectSameAsLiteral(d, metric, parameter);
    }
}

TEST(PairdistDifferential, LongRowsAndRunsOfPartners)
{
    // Rows beyond 8 and 128 columns take every branch of the blocked sum;
    // more than 256 partners a row take several runs.
    std::mt19937_64 rng(7);
    // Each shape is objects, then columns. In the first three the default covariance has lower
    // rank than its size (9 objects give at most 8 against 140 columns), so the given covariance
    // is what exercises that metric on long rows.
    const std::int64_t shapes[][2] = {{9, 140}, {12, 129}, {5, 270}, {600, 3}, {300, 17}};
    for (const auto& shape : shapes) {
        const Draw d = drawData(rng, shape[0], shape[1], false);
        for (int metric = 1; metric <= dissim::kDistanceMetricCount; ++metric)
            for (const std::vector<double>& parameter : parametersOf(metric, rng, d))
                expectSameAsLiteral(d, metric, parameter);
    }
}

TEST(PairdistDifferential, ThreadCountLeavesTheBits)
{
    std::mt19937_64 rng(11);
    // NaN but no infinity, which would leave no covariance to factor.
    Draw d = drawData(rng, 700, 9, false);
    // Counted from 0 with 700 objects, these are row 5 of column 0, row 100 of column 1 and row
    // 533 of column 4. Three different rows are incomplete and 697 stay complete.
    for (std::size_t at : {5u, 800u, 3333u})
        d.x[at] = NaN;
    for (int metric = 1; metric <= dissim::kDistanceMetricCount; ++metric) {
        dissim::PreparedDistances prepared;
        ASSERT_EQ(dissim::prepareDistances(prepared, static_cast<dissim::DistanceMetric>(metric), d.x.data(),
                                           d.n, d.p, nullptr, 0),
                  dissim::PrepareStatus::ready);
        // 700 objects give 700 * 699 / 2 = 244650 pairs.
        const std::size_t pairs = static_cast<std::size_t>(d.n * (d.n - 1) / 2);
        std::vector<double> one(pairs), many(pairs);
        dissim::pairwiseDistances(one.data(), prepared, 1);
        for (int threads : {2, 5, 16}) {
            dissim::pairwiseDistances(many.data(), prepared, threads);
            // Both vectors come from the same routine, the single-threaded run being the
            // reference.
            EXPECT_TRUE(testsupport::sameBits(one, many)) << "metric " << metric << " threads " << threads;
        }
    }
}

} // namespace
