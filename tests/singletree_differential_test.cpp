// SPDX-License-Identifier: BSD-3-Clause
// Single linkage from data against the packed path (mixdiss's vector fed to
// hiertree) and against its literal twin, bit for bit, on random data full
// of ties: small whole numbers, missing codes, mixed types, infinities,
// both metrics, every thread count.
#include "dissim/compute_dissimilarities.hpp"
#include "hier/build_hierarchy.hpp"
#include "hier/single_linkage_from_data.hpp"
#include "reference/singletree_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Tree {
    std::vector<std::int32_t> order;
    std::vector<double> banner;
    double coefficient = 0.0;
    std::vector<std::int32_t> merge;

    explicit Tree(std::int32_t n) : order(n, 0), banner(n, 0.0), merge(2 * n - 2, 0) {}
};

struct DataCase {
    std::int32_t n = 0;
    std::int32_t p = 0;
    std::vector<double> x; // n x p, column-major
    std::vector<double> code, flag, type;
    std::int32_t metric = 1;
};

// How a random case is drawn.
enum class Kind { complete, missingCodes, mixed };

DataCase drawCase(std::mt19937_64& rng, std::int32_t n, std::int32_t p, Kind kind, int levels)
{
    DataCase c;
    c.n = n;
    c.p = p;
    c.metric = static_cast<std::int32_t>(rng() % 2) + 1;
    std::uniform_int_distribution<int> level(0, levels - 1);
    c.x.resize(static_cast<std::size_t>(n) * p);
    for (double& value : c.x)
        value = level(rng);
    c.code.assign(p, -9.0);
    c.flag.assign(p, 1.0);
    c.type.assign(p, 4.0);
    if (kind == Kind::complete)
        return c;
    for (std::int32_t v = 0; v < p; ++v) {
        if (rng() % 2 == 0) {
            c.flag[v] = kind == Kind::mixed ? -1.0 : 0.0;
            for (std::int32_t i = 0; i < n; ++i)
                if (rng() % 4 == 0)
                    c.x[i + static_cast<std::size_t>(v) * n] = -9.0;
        }
        if (kind == Kind::mixed)
            c.type[v] = static_cast<double>(rng() % 3 + 1); // binary, nominal, numeric
    }
    return c;
}

// Steps split over threads from objectsPerThread objects outside the tree
// on (64 unless given), so that small cases take the threaded path too.
Tree fromData(const DataCase& c, int threads, hier::DataLinkageStatus& status,
              std::int64_t objectsPerThread = 64)
{
    Tree t(c.n);
    hier::DataLinkageTuning tuning;
    tuning.objectsPerThread = objectsPerThread;
    status = hier::singleLinkageFromData({t.order.data(), t.banner.data(), &t.coefficient, t.merge.data()},
                                         c.n, c.p, c.x.data(), c.code.data(), c.flag.data(), c.type.data(),
                                         c.metric, threads, tuning);
    return t;
}

Tree packedPath(const DataCase& c)
{
    std::vector<double> slots(static_cast<std::size_t>(dissim::dissimilarityCount(c.n)) + 1, 0.0);
    dissim::computeDissimilarities(slots.data() + 1, c.n, c.p, c.x.data(), c.code.data(), c.flag.data(),
                                   c.type.data(), c.metric, 1);
    Tree t(c.n);
    hier::buildHierarchy({t.order.data(), t.banner.data(), &t.coefficient, t.merge.data(), nullptr}, c.n,
                         slots.data(), hier::kSingleLinkage, hier::kAgglomerativeMode, 1);
    return t;
}

void expectSameTree(const Tree& a, const Tree& b)
{
    EXPECT_EQ(a.merge, b.merge);
    EXPECT_EQ(a.order, b.order);
    EXPECT_TRUE(testsupport::sameBitsOrBothNaN(a.banner, b.banner));
    EXPECT_TRUE(testsupport::sameBitsOrBothNaN(a.coefficient, b.coefficient));
}

void expectMatchesPackedPath(const DataCase& c, std::initializer_list<int> threadCounts)
{
    const Tree packed = packedPath(c);
    for (int threads : threadCounts) {
        SCOPED_TRACE(testing::Message()
                     << "n " << c.n << " p " << c.p << " metric " << c.metric << " threads " << threads);
        hier::DataLinkageStatus status;
        const Tree data = fromData(c, threads, status);
        ASSERT_EQ(status, hier::DataLinkageStatus::built);
        expectSameTree(data, packed);
    }
}

TEST(SingleLinkageFromData, MatchesLiteralTwinOnSmallTiedData)
{
    std::mt19937_64 rng(2701);
    for (int trial = 0; trial < 600; ++trial) {
        const Kind kind = static_cast<Kind>(trial % 3);
        const auto n = static_cast<std::int32_t>(2 + rng() % 40);
        const auto p = static_cast<std::int32_t>(rng() % 6);
        const DataCase c = drawCase(rng, n, p, kind, 2 + static_cast<int>(rng() % 4));
        SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << " p " << p);
        Tree slow(n);
        const bool answered = literal::singleLinkageFromData(
            slow.order.data(), slow.banner.data(), &slow.coefficient, slow.merge.data(), n, p, c.x.data(),
            c.code.data(), c.flag.data(), c.type.data(), c.metric);
        ASSERT_TRUE(answered);
        hier::DataLinkageStatus status;
        const Tree fast = fromData(c, 1 + trial % 4, status);
        ASSERT_EQ(status, hier::DataLinkageStatus::built);
        expectSameTree(fast, slow);
    }
}

// Every step split down to one object a block: more threads than objects,
// blocks of one or two entries, and the tied least values of a step spread
// over many blocks, where only the block order keeps the first one.
TEST(SingleLinkageFromData, BlocksOfSingleObjectsGiveTheTwinsTree)
{
    std::mt19937_64 rng(2705);
    for (int trial = 0; trial < 300; ++trial) {
        const Kind kind = static_cast<Kind>(trial % 3);
        const auto n = static_cast<std::int32_t>(2 + rng() % 40);
        const auto p = static_cast<std::int32_t>(1 + rng() % 4);
        const DataCase c = drawCase(rng, n, p, kind, 2 + static_cast<int>(rng() % 2));
        Tree slow(n);
        ASSERT_TRUE(literal::singleLinkageFromData(slow.order.data(), slow.banner.data(), &slow.coefficient,
                                                   slow.merge.data(), n, p, c.x.data(), c.code.data(),
                                                   c.flag.data(), c.type.data(), c.metric));
        for (int threads : {2, 15, 64}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << " threads " << threads);
            hier::DataLinkageStatus status;
            const Tree fast = fromData(c, threads, status, 1);
            ASSERT_EQ(status, hier::DataLinkageStatus::built);
            expectSameTree(fast, slow);
        }
    }
}

TEST(SingleLinkageFromData, MatchesPackedPathOnLargeTiedDataAtEveryThreadCount)
{
    std::mt19937_64 rng(2702);
    // Few levels: long tied levels of many clusters; more: ties here and there.
    for (int levels : {3, 12, 1000}) {
        for (Kind kind : {Kind::complete, Kind::missingCodes, Kind::mixed}) {
            const DataCase c = drawCase(rng, 1500 + static_cast<std::int32_t>(rng() % 300),
                                        static_cast<std::int32_t>(1 + rng() % 10), kind, levels);
            expectMatchesPackedPath(c, {1, 3, 8, 15});
        }
    }
}

TEST(SingleLinkageFromData, MatchesPackedPathOnInfinitiesAndPairsWithNoUsableVariable)
{
    std::mt19937_64 rng(2703);
    DataCase c = drawCase(rng, 300, 3, Kind::missingCodes, 3);
    const double inf = std::numeric_limits<double>::infinity();
    c.flag = {0.0, 0.0, 1.0};
    for (std::int32_t i = 0; i < c.n; ++i) {
        if (i % 7 == 0)
            c.x[i] = c.x[i + c.n] = -9.0; // with variable 3 missing too: no usable variable (-1)
        if (i % 11 == 0)
            c.x[i + 2 * c.n] = i % 2 == 0 ? inf : -9.0;
    }
    // Inf - Inf would be NaN: one object only holds +Inf.
    for (std::int32_t i = 11; i < c.n; ++i)
        if (c.x[i + 2 * c.n] == inf)
            c.x[i + 2 * c.n] = 1.0;
    c.code = {-9.0, -9.0, -9.0};
    c.flag[2] = 0.0;
    expectMatchesPackedPath(c, {1, 4});
}

TEST(SingleLinkageFromData, NaNDissimilarityIsReportedNotGuessed)
{
    std::mt19937_64 rng(2704);
    DataCase c = drawCase(rng, 2000, 2, Kind::complete, 5);
    c.x[1234] = std::numeric_limits<double>::quiet_NaN();
    for (int threads : {1, 6}) {
        hier::DataLinkageStatus status;
        fromData(c, threads, status);
        EXPECT_EQ(status, hier::DataLinkageStatus::unsettledValue);
    }
    // Two +Inf values of one variable: their difference is NaN.
    DataCase d = drawCase(rng, 50, 2, Kind::complete, 5);
    d.x[3] = d.x[40] = std::numeric_limits<double>::infinity();
    hier::DataLinkageStatus status;
    fromData(d, 2, status);
    EXPECT_EQ(status, hier::DataLinkageStatus::unsettledValue);
}

} // namespace
