// SPDX-License-Identifier: BSD-3-Clause
// The optimised partitionAroundMedoids against its plain twin, bit for bit,
// on random inputs full of ties: small integers with many repeats and zeros
// of both signs,
// coinciding objects, points on a line, Euclidean points, values near the
// largest double (sums overflow, changes become NaN), negative values, a
// nonzero self slot, every k from 1 to n for small n.
#include "medoid/partition_around_medoids.hpp"
#include "reference/medoidpart_literal.hpp"
#include "reference/medoidswap_literal.hpp"

#include "common/pair_orders.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<std::int32_t>;

struct Outputs {
    Doubles copy, meanToMedoid, averageSilhouette, objective, clusterInfo, silhouetteInfo;
    Ints medoids, clustering, isolation;

    Outputs(std::size_t length, int n, int k)
        : copy(length, 0.0), meanToMedoid(k, 0.0), averageSilhouette(1, 0.0), objective(2, 0.0),
          clusterInfo(5 * static_cast<std::size_t>(k), 0.0),
          silhouetteInfo(4 * static_cast<std::size_t>(n), 0.0), medoids(k, 0), clustering(n, 0),
          isolation(k, 0)
    {
    }

    medoid::Outputs pointers()
    {
        return {copy.data(),        meanToMedoid.data(),   averageSilhouette.data(),
                medoids.data(),     objective.data(),      clustering.data(),
                clusterInfo.data(), silhouetteInfo.data(), isolation.data()};
    }
};

using testsupport::sameBits; // equal bits: NaN matches NaN, -0 differs from +0

// The name of the first output that differs, or an empty string.
std::string firstDifference(const Outputs& fast, const Outputs& plain)
{
    if (!sameBits(fast.copy, plain.copy))
        return "copy";
    if (!sameBits(fast.meanToMedoid, plain.meanToMedoid))
        return "meanToMedoid";
    if (!sameBits(fast.averageSilhouette, plain.averageSilhouette))
        return "averageSilhouette";
    if (fast.medoids != plain.medoids)
        return "medoids";
    if (!sameBits(fast.objective, plain.objective))
        return "objective";
    if (fast.clustering != plain.clustering)
        return "clustering";
    if (!sameBits(fast.clusterInfo, plain.clusterInfo))
        return "clusterInfo";
    if (!sameBits(fast.silhouetteInfo, plain.silhouetteInfo))
        return "silhouetteInfo";
    if (fast.isolation != plain.isolation)
        return "isolation";
    return "";
}

// Runs the routine, split into `blocks` blocks of candidates, and its plain
// twin on one input; returns
// the name of the first output that differs, or an empty string.
std::string firstDifference(int n, int k, const Doubles& d, int blocks = 1)
{
    Outputs fast(d.size(), n, k), plain(d.size(), n, k);
    medoid::partitionAroundMedoidsInBlocks(fast.pointers(), n, k, d.data(), blocks);
    literal::partitionAroundMedoids(plain.pointers(), n, k, d.data());
    return firstDifference(fast, plain);
}

Doubles packedFrom(int n, std::mt19937& rng, double (*value)(std::mt19937&, int, int))
{
    Doubles d(packed::slotCount(n), 0.0);
    for (int a = 2; a <= n; ++a)
        for (int b = 1; b < a; ++b)
            d[packed::largerFirstSlot(a, b) - 1] = value(rng, a, b);
    return d;
}

// Kinds of input, each rich in ties.
enum class Kind { SmallIntegers, FewValues, Coinciding, Line, Euclidean, Huge, Negative, Fractions, Count };

const char* name(Kind kind)
{
    switch (kind) {
    case Kind::SmallIntegers:
        return "small integers, +0 and -0";
    case Kind::FewValues:
        return "0, 1, 2 only";
    case Kind::Coinciding:
        return "coinciding objects, +0 and -0 between them";
    case Kind::Line:
        return "integer points on a line";
    case Kind::Euclidean:
        return "Euclidean points";
    case Kind::Huge:
        return "values near the largest double";
    case Kind::Negative:
        return "negative values";
    case Kind::Fractions:
        return "tenths (inexact sums)";
    default:
        return "?";
    }
}

Doubles makeInput(Kind kind, int n, std::mt19937& rng)
{
    switch (kind) {
    case Kind::SmallIntegers:
        return packedFrom(n, rng, [](std::mt19937& g, int, int) {
            const unsigned u = g() % 12;
            return u == 0 ? -0.0 : (u == 1 ? 0.0 : static_cast<double>(u % 6));
        });
    case Kind::FewValues:
        return packedFrom(n, rng, [](std::mt19937& g, int, int) { return static_cast<double>(g() % 3); });
    case Kind::Coinciding: {
        // objects in a few groups at one place each: many zeros (of both
        // signs) and ties
        std::vector<int> place(n + 1);
        for (int i = 1; i <= n; ++i)
            place[i] = static_cast<int>(rng() % 4);
        Doubles d(packed::slotCount(n), 0.0);
        for (int a = 2; a <= n; ++a)
            for (int b = 1; b < a; ++b)
                d[packed::largerFirstSlot(a, b) - 1] =
                    place[a] == place[b] ? (rng() % 2 == 0 ? -0.0 : 0.0)
                                         : std::fabs(static_cast<double>(place[a] - place[b]));
        return d;
    }
    case Kind::Line: {
        std::vector<double> x(n + 1);
        for (int i = 1; i <= n; ++i)
            x[i] = static_cast<double>(rng() % (2 * n + 1));
        Doubles d(packed::slotCount(n), 0.0);
        for (int a = 2; a <= n; ++a)
            for (int b = 1; b < a; ++b)
                d[packed::largerFirstSlot(a, b) - 1] = std::fabs(x[a] - x[b]);
        return d;
    }
    case Kind::Euclidean: {
        std::normal_distribution<double> normal;
        std::vector<double> x(3 * (n + 1));
        for (double& v : x)
            v = std::round(normal(rng) * 4.0) / 4.0;
        Doubles d(packed::slotCount(n), 0.0);
        for (int a = 2; a <= n; ++a)
            for (int b = 1; b < a; ++b) {
                double s = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double t = x[3 * a + c] - x[3 * b + c];
                    s += t * t;
                }
                d[packed::largerFirstSlot(a, b) - 1] = std::sqrt(s);
            }
        return d;
    }
    case Kind::Huge:
        // sums overflow to infinity, differences of infinities are NaN
        return packedFrom(n, rng, [](std::mt19937& g, int, int) {
            const double big = std::numeric_limits<double>::max();
            const unsigned u = g() % 5;
            return u == 0 ? 0.0 : (u == 1 ? 1.0 : big / static_cast<double>(u - 1));
        });
    case Kind::Negative:
        return packedFrom(n, rng,
                          [](std::mt19937& g, int, int) { return static_cast<double>(g() % 7) - 3.0; });
    case Kind::Fractions: {
        Doubles d =
            packedFrom(n, rng, [](std::mt19937& g, int, int) { return static_cast<double>(g() % 9) / 10.0; });
        d[0] = (rng() % 4 == 0) ? 0.1 : 0.0; // now and then a nonzero self slot
        return d;
    }
    default:
        return {};
    }
}

TEST(MedoidpartDifferential, EveryKForSmallSizes)
{
    std::mt19937 rng(7);
    for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind) {
        for (int n = 1; n <= 12; ++n) {
            for (int k = 1; k <= n; ++k) {
                for (int rep = 0; rep < 3; ++rep) {
                    const Doubles d = makeInput(static_cast<Kind>(kind), n, rng);
                    ASSERT_EQ(firstDifference(n, k, d), "")
                        << name(static_cast<Kind>(kind)) << ", n = " << n << ", k = " << k << ", rep " << rep;
                }
            }
        }
    }
}

TEST(MedoidpartDifferential, RandomSizesUpToAFewHundred)
{
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 160; ++trial) {
        const Kind kind = static_cast<Kind>(trial % static_cast<int>(Kind::Count));
        // mostly small, some up to 300
        const int n =
            (trial % 8 == 0) ? 150 + static_cast<int>(rng() % 151) : 2 + static_cast<int>(rng() % 60);
        const int k = 1 + static_cast<int>(rng() % std::min(n, trial % 3 == 0 ? n : 12));
        const Doubles d = makeInput(kind, n, rng);
        ASSERT_EQ(firstDifference(n, k, d), "")
            << name(kind) << ", n = " << n << ", k = " << k << ", trial " << trial;
    }
}

TEST(MedoidpartDifferential, PinnedInputs)
{
    struct Case {
        int n, k;
        Doubles d;
    };
    const std::vector<Case> cases{
        {1, 1, {0}},
        {2, 1, {0, 3}},
        {2, 2, {0, 3}},
        {4, 2, {0, 1, 1, 5, 2, 6, 6}},
        {3, 2, {0, 3, 4, 3.5}},
        // longer than 1 + n(n-1)/2: the rest of the copy stays 0
        {3, 2, {0, 3, 4, 3.5, 9, 9}},
        // the rounding cycle that SWAP's visited-set guard ends
        {7, 3, {0,   0.7, 0.7, 0.2, 1e-17, 0.2, 0.7, 1e-17, 1e-17, 0.7, 0.7,
                0.2, 1.1, 0.6, 3.3, 0.2,   0.1, 0.7, 0.3,   0.2,   0.7, 1e-17}},
        // all equal: the rounded BUILD gains pick object 14 at n = 15
        {15, 1,
         [] {
             Doubles d(packed::slotCount(15), 1.0);
             d[0] = 0.0;
             return d;
         }()},
        {15, 3,
         [] {
             Doubles d(packed::slotCount(15), 1.0);
             d[0] = 0.0;
             return d;
         }()},
        // all zero
        {9, 4, Doubles(packed::slotCount(9), 0.0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstDifference(c.n, c.k, c.d), "") << "n = " << c.n << ", k = " << c.k;
}

// The candidates split into blocks of every width, narrower than the rows
// streamed together and empty ones (more blocks than objects) among them.
TEST(MedoidpartDifferential, EveryBlockSplitGivesThePlainResult)
{
    std::mt19937 rng(17);
    for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind) {
        for (int n : {1, 3, 8, 13, 37, 150}) {
            const int k = 1 + static_cast<int>(rng() % std::min(n, 9));
            const Doubles d = makeInput(static_cast<Kind>(kind), n, rng);
            Outputs plain(d.size(), n, k);
            literal::partitionAroundMedoids(plain.pointers(), n, k, d.data());
            for (int blocks : {2, 3, 8, n < 16 ? n + 2 : 1}) {
                Outputs split(d.size(), n, k);
                medoid::partitionAroundMedoidsInBlocks(split.pointers(), n, k, d.data(), blocks);
                ASSERT_EQ(firstDifference(split, plain), "") << name(static_cast<Kind>(kind)) << ", n = " << n
                                                             << ", k = " << k << ", blocks = " << blocks;
            }
        }
    }
}

// The split the routine chooses itself from the thread count it is given,
// at a size where it uses every thread.
TEST(MedoidpartDifferential, ThreadCountsGiveTheSameBits)
{
    std::mt19937 rng(3);
    const int n = 3000;
    const int k = 7;
    const Doubles d = makeInput(Kind::FewValues, n, rng);
    Outputs one(d.size(), n, k);
    medoid::partitionAroundMedoidsInBlocks(one.pointers(), n, k, d.data(), 1);
    for (int threads : {1, 2, 3, 8}) {
        Outputs split(d.size(), n, k);
        medoid::partitionAroundMedoids(split.pointers(), n, k, d.data(), threads);
        EXPECT_EQ(firstDifference(split, one), "") << threads << " threads";
    }
}

// k distinct object numbers of 1..n in a random order.
Ints randomStart(int n, int k, std::mt19937& rng)
{
    Ints all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(all.begin(), all.end(), rng);
    return Ints(all.begin(), all.begin() + k);
}

// The routine from given medoids against its plain twin, split into
// `blocks` blocks; the name of the first output that differs, or "".
std::string firstDifferenceFromStart(int n, int k, const Doubles& d, const Ints& start, int blocks)
{
    Outputs fast(d.size(), n, k), plain(d.size(), n, k);
    medoid::partitionAroundMedoidsFromStartInBlocks(fast.pointers(), n, k, d.data(), start.data(), blocks);
    literal::partitionAroundMedoidsFromStart(plain.pointers(), n, k, d.data(), start.data());
    return firstDifference(fast, plain);
}

TEST(MedoidpartDifferential, FromGivenMedoidsEveryKindAndSplit)
{
    std::mt19937 rng(41);
    for (int trial = 0; trial < 240; ++trial) {
        const Kind kind = static_cast<Kind>(trial % static_cast<int>(Kind::Count));
        const int n =
            (trial % 10 == 0) ? 100 + static_cast<int>(rng() % 101) : 1 + static_cast<int>(rng() % 40);
        const int k = 1 + static_cast<int>(rng() % std::min(n, trial % 3 == 0 ? n : 8));
        const Doubles d = makeInput(kind, n, rng);
        const Ints start = randomStart(n, k, rng);
        const int blocks = 1 + static_cast<int>(rng() % 9);
        ASSERT_EQ(firstDifferenceFromStart(n, k, d, start, blocks), "")
            << name(kind) << ", n = " << n << ", k = " << k << ", blocks = " << blocks << ", trial " << trial;
    }
}

TEST(MedoidpartDifferential, FromGivenMedoidsThreadCountsGiveTheSameBits)
{
    std::mt19937 rng(5);
    const int n = 2500;
    const int k = 6;
    const Doubles d = makeInput(Kind::FewValues, n, rng);
    const Ints start = randomStart(n, k, rng);
    Outputs one(d.size(), n, k);
    medoid::partitionAroundMedoidsFromStartInBlocks(one.pointers(), n, k, d.data(), start.data(), 1);
    for (int threads : {1, 2, 3, 8}) {
        Outputs split(d.size(), n, k);
        medoid::partitionAroundMedoidsFromStart(split.pointers(), n, k, d.data(), start.data(), threads);
        EXPECT_EQ(firstDifference(split, one), "") << threads << " threads";
    }
}

// Started from BUILD's medoids (in BUILD's order or any other) the routine
// gives BUILD-and-SWAP's results bit for bit for k >= 2; at k = 1 SWAP
// runs from the start too, which on integer dissimilarities (exact sums)
// finds no lower total than BUILD's.
TEST(MedoidpartDifferential, FromBuildsMedoidsIsTheBuildResult)
{
    std::mt19937 rng(99);
    for (int trial = 0; trial < 200; ++trial) {
        const Kind kind = static_cast<Kind>(trial % static_cast<int>(Kind::Count));
        const int n = 1 + static_cast<int>(rng() % 45);
        const int k = 1 + static_cast<int>(rng() % std::min(n, 7));
        if (k == 1 && kind != Kind::SmallIntegers && kind != Kind::FewValues && kind != Kind::Line)
            continue;
        const Doubles d = makeInput(kind, n, rng);
        Outputs built(d.size(), n, k);
        medoid::partitionAroundMedoidsInBlocks(built.pointers(), n, k, d.data(), 1);
        // BUILD's medoids, before SWAP moved them, from the plain BUILD.
        literal::detail::Medoids w(d.data(), n, k);
        Doubles copy(d.size(), 0.0);
        literal::detail::copyAndMaximum(w, d.data(), copy.data());
        literal::detail::build(w);
        Ints start;
        for (int j = 1; j <= n; ++j)
            if (w.isMedoid[static_cast<std::size_t>(j)] != 0.0)
                start.push_back(j);
        std::shuffle(start.begin(), start.end(), rng);
        Outputs started(d.size(), n, k);
        medoid::partitionAroundMedoidsFromStartInBlocks(started.pointers(), n, k, d.data(), start.data(), 1);
        ASSERT_EQ(firstDifference(started, built), "")
            << name(kind) << ", n = " << n << ", k = " << k << ", trial " << trial;
    }
}

} // namespace
