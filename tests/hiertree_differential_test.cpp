// SPDX-License-Identifier: BSD-3-Clause
// The optimised hierarchy routines against their literal twins, bit for bit,
// on random inputs full of ties, zeros and odd values (NaN, infinities,
// negative numbers, negative zero).
#include "common/pair_orders.hpp"
#include "hier/build_hierarchy.hpp"
#include "reference/hiertree_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Result {
    std::vector<std::int32_t> order;
    std::vector<double> banner;
    double coefficient = 0.0;
    std::vector<std::int32_t> merge;
    std::vector<double> work;
};

Result emptyResult(std::int64_t n, std::size_t slotCount)
{
    Result r;
    r.order.assign(n, 0);
    r.banner.assign(n, 0.0);
    r.merge.assign(2 * n - 2, 0);
    r.work.assign(slotCount, 0.0);
    return r;
}

// NaN results may differ in sign and payload: which operand the compiler
// puts first decides them, and it may choose freely.
using testsupport::sameBitsOrBothNaN;

void expectSame(std::int64_t n, const std::vector<double>& slots, std::int32_t method, std::int32_t mode)
{
    SCOPED_TRACE(testing::Message() << "n " << n << " method " << method << " mode " << mode);
    Result fast = emptyResult(n, slots.size());
    hier::buildHierarchy(
        {fast.order.data(), fast.banner.data(), &fast.coefficient, fast.merge.data(), fast.work.data()}, n,
        slots.data(), method, mode, 8);
    Result slow = emptyResult(n, slots.size());
    literal::buildHierarchy(slow.order.data(), slow.banner.data(), &slow.coefficient, slow.merge.data(),
                            slow.work.data(), n, slots.data(), method, mode);
    EXPECT_EQ(fast.merge, slow.merge);
    EXPECT_EQ(fast.order, slow.order);
    EXPECT_TRUE(sameBitsOrBothNaN(fast.banner, slow.banner));
    EXPECT_TRUE(sameBitsOrBothNaN(fast.coefficient, slow.coefficient))
        << fast.coefficient << " vs " << slow.coefficient;
    EXPECT_TRUE(sameBitsOrBothNaN(fast.work, slow.work));

    // Without the working copy asked for: scratch of the routine's own, the
    // input itself for the divisive branch, a spanning tree for single
    // linkage.
    Result bare = emptyResult(n, 0);
    hier::buildHierarchy(
        {bare.order.data(), bare.banner.data(), &bare.coefficient, bare.merge.data(), nullptr}, n,
        slots.data(), method, mode, 8);
    EXPECT_EQ(bare.merge, slow.merge) << "without the working copy";
    EXPECT_EQ(bare.order, slow.order) << "without the working copy";
    EXPECT_TRUE(sameBitsOrBothNaN(bare.banner, slow.banner)) << "without the working copy";
    EXPECT_TRUE(sameBitsOrBothNaN(bare.coefficient, slow.coefficient)) << "without the working copy";
}

// Kinds of random dissimilarities: few distinct values (many ties), zeros
// among them, values with odd members, and continuous values.
enum class Kind { Ties, TiesAndZeros, Odd, Continuous };

std::vector<double> randomSlots(std::mt19937_64& rng, std::int64_t n, Kind kind)
{
    static const std::vector<double> ties{1, 2, 2, 3, 4};
    static const std::vector<double> zeros{0, 0, 1, 2, 3};
    static const std::vector<double> odd{0, -0.0, 1, 2, 2, -1, -15, kInf, -kInf, kNaN};
    std::vector<double> slots(packed::slotCount(n), 0.0);
    for (std::size_t s = 1; s < slots.size(); ++s) {
        switch (kind) {
        case Kind::Ties:
            slots[s] = ties[rng() % ties.size()];
            break;
        case Kind::TiesAndZeros:
            slots[s] = zeros[rng() % zeros.size()];
            break;
        case Kind::Odd:
            // Mostly ordinary, so that the odd values meet real merges.
            slots[s] = rng() % 4 == 0 ? odd[rng() % odd.size()] : static_cast<double>(rng() % 6);
            break;
        case Kind::Continuous:
            slots[s] = static_cast<double>(rng() % 100000) / 997.0;
            break;
        }
    }
    return slots;
}

// Euclidean distances of random points in 3 dimensions on a coarse grid,
// so that equal distances come up between different pairs.
std::vector<double> gridPoints(std::mt19937_64& rng, std::int64_t n)
{
    std::vector<double> x(3 * n);
    for (double& v : x)
        v = static_cast<double>(rng() % 5);
    std::vector<double> slots(packed::slotCount(n), 0.0);
    for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t j = 1; j < i; ++j) {
            double s = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double d = x[3 * (i - 1) + c] - x[3 * (j - 1) + c];
                s = s + d * d;
            }
            slots[packed::largerFirstSlot(i, j) - 1] = std::sqrt(s);
        }
    return slots;
}

const std::vector<std::int32_t> kMethods{1, 2, 3, 4, 5, 0, 6, -1};

TEST(HiertreeDifferential, SmallInputsOfEveryKind)
{
    std::mt19937_64 rng(20240610);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::int64_t n = 2 + static_cast<std::int64_t>(rng() % 14);
        const Kind kind = static_cast<Kind>(trial % 4);
        std::vector<double> slots = randomSlots(rng, n, kind);
        if (trial % 16 == 5)
            slots[0] = 1.5; // a self-dissimilarity that is not 0: read by the divisive sums
        const std::int32_t method = kMethods[rng() % kMethods.size()];
        expectSame(n, slots, method, trial % 3 == 0 ? 2 : 1);
        if (HasFailure())
            return;
    }
}

TEST(HiertreeDifferential, LargerInputsEveryMethod)
{
    std::mt19937_64 rng(77);
    const std::vector<std::int64_t> sizes{40, 97, 160, 300};
    for (std::int64_t n : sizes) {
        for (int kind = 0; kind < 5; ++kind) {
            const std::vector<double> slots =
                kind < 4 ? randomSlots(rng, n, static_cast<Kind>(kind)) : gridPoints(rng, n);
            for (std::int32_t method : kMethods)
                expectSame(n, slots, method, 1);
            expectSame(n, slots, 1, 0);
            if (HasFailure())
                return;
        }
    }
}

// Fixed inputs where the bookkeeping has the most to get wrong: all values
// equal, all NaN, all +Inf, one NaN row, values falling and rising.
TEST(HiertreeDifferential, PinnedCases)
{
    const std::int64_t n = 23;
    const std::int64_t slots = packed::slotCount(n);
    std::vector<std::vector<double>> cases{
        std::vector<double>(slots, 1.0),   std::vector<double>(slots, 0.0),
        std::vector<double>(slots, kNaN),  std::vector<double>(slots, kInf),
        std::vector<double>(slots, -kInf), std::vector<double>(slots, -1.0)};
    for (auto& c : cases)
        c[0] = 0.0;
    // Object 7 NaN to everything, the rest on a line.
    std::vector<double> line(slots, 0.0);
    for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t j = 1; j < i; ++j)
            line[packed::largerFirstSlot(i, j) - 1] = (i == 7 || j == 7) ? kNaN : static_cast<double>(i - j);
    cases.push_back(line);
    // Decreasing with the larger number: the last rows hold the least values.
    std::vector<double> falling(slots, 0.0);
    for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t j = 1; j < i; ++j)
            falling[packed::largerFirstSlot(i, j) - 1] = static_cast<double>(2 * n - i - j);
    cases.push_back(falling);
    // Alternating signed zeros.
    std::vector<double> zeros(slots, 0.0);
    for (std::int64_t s = 1; s < slots; ++s)
        zeros[s] = s % 2 == 0 ? -0.0 : 0.0;
    cases.push_back(zeros);
    for (const auto& c : cases) {
        for (std::int32_t method : kMethods)
            expectSame(n, c, method, 1);
        expectSame(n, c, 1, 2);
    }
    for (std::int64_t m = 2; m <= 4; ++m)
        for (std::int32_t method : kMethods)
            expectSame(m, std::vector<double>(packed::slotCount(m), 2.0), method, 1);
}

// Blocks too large for the block matrix gather their rows as they go; a
// small limit sends every split (or only the large ones) down that path.
TEST(HiertreeDifferential, DivisiveWithRowsGathered)
{
    std::mt19937_64 rng(5);
    for (int trial = 0; trial < 300; ++trial) {
        const std::int64_t n = 3 + static_cast<std::int64_t>(rng() % 40);
        const std::vector<double> slots =
            trial % 5 == 4 ? gridPoints(rng, n) : randomSlots(rng, n, static_cast<Kind>(trial % 4));
        const std::int64_t limit = trial % 2 == 0 ? 0 : 4;
        SCOPED_TRACE(testing::Message() << "n " << n << " limit " << limit << " trial " << trial);
        Result fast = emptyResult(n, 0);
        hier::DivisiveTuning tuning;
        tuning.blockMatrixLimit = limit;
        hier::divisiveAnalysis(fast.order.data(), fast.banner.data(), fast.merge.data(), slots.data(), n, 8,
                               tuning);
        Result slow = emptyResult(n, 0);
        literal::divisiveAnalysis(slow.order.data(), slow.banner.data(), slow.merge.data(), slots.data(), n);
        EXPECT_EQ(fast.merge, slow.merge);
        EXPECT_EQ(fast.order, slow.order);
        EXPECT_TRUE(sameBitsOrBothNaN(fast.banner, slow.banner));
        if (HasFailure())
            return;
    }
}

// Single linkage from the spanning tree, even where ties would send
// buildHierarchy to the step-by-step search, meets levels of many equal
// values, several parts at one level, and infinite values; -0 and NaN send
// it back to the step-by-step search.
TEST(HiertreeDifferential, SingleLinkageLevels)
{
    std::mt19937_64 rng(31);
    for (int trial = 0; trial < 600; ++trial) {
        const std::int64_t n = 2 + static_cast<std::int64_t>(rng() % 60);
        std::vector<double> slots(packed::slotCount(n), 0.0);
        const std::uint64_t distinct = 1 + rng() % 4;
        for (std::size_t s = 1; s < slots.size(); ++s) {
            const std::uint64_t pick = rng() % (distinct + 2);
            slots[s] = pick == distinct ? kInf : pick == distinct + 1 ? -kInf : static_cast<double>(pick);
        }
        if (trial % 10 == 3)
            slots[1 + rng() % (slots.size() - 1)] = -0.0;
        if (trial % 10 == 7)
            slots[1 + rng() % (slots.size() - 1)] = kNaN;
        SCOPED_TRACE(testing::Message() << "n " << n << " trial " << trial);
        expectSame(n, slots, hier::kSingleLinkage, 1);
        Result slow = emptyResult(n, slots.size());
        literal::buildHierarchy(slow.order.data(), slow.banner.data(), &slow.coefficient, slow.merge.data(),
                                slow.work.data(), n, slots.data(), hier::kSingleLinkage, 1);
        // The tree is refused exactly when -0 or NaN is among the values.
        Result tree = emptyResult(n, 0);
        const bool built = hier::singleLinkageFromSpanningTree(tree.order.data(), tree.banner.data(),
                                                               tree.merge.data(), slots.data(), n, n);
        EXPECT_EQ(built, trial % 10 != 3 && trial % 10 != 7);
        if (built) {
            EXPECT_EQ(tree.merge, slow.merge);
            EXPECT_EQ(tree.order, slow.order);
            EXPECT_TRUE(testsupport::sameBits(tree.banner, slow.banner));
        }
        if (HasFailure())
            return;
    }
}

struct Threaded {
    std::vector<std::int32_t> order, merge;
    std::vector<double> banner, work;
};

// The thread count changes no bit: the divisive sums split by columns (a
// small share a thread, so that every pass of a block of some size is
// split), the first row minima of the agglomerative search by rows, on
// inputs full of ties.
TEST(HiertreeDifferential, EveryThreadCountGivesTheSameBits)
{
    std::mt19937_64 rng(8);
    const std::int64_t n = 2100;
    const std::vector<double> ties = randomSlots(rng, n, Kind::Ties);
    const std::vector<double> grid = gridPoints(rng, 300);
    auto divisive = [&](int threads) {
        Threaded t{
            std::vector<std::int32_t>(300), std::vector<std::int32_t>(598), std::vector<double>(300), {}};
        hier::DivisiveTuning tuning;
        tuning.termsPerThread = 256;
        hier::divisiveAnalysis(t.order.data(), t.banner.data(), t.merge.data(), grid.data(), 300, threads,
                               tuning);
        return t;
    };
    auto agglomerative = [&](int threads) {
        Threaded t{std::vector<std::int32_t>(n), std::vector<std::int32_t>(2 * n - 2), std::vector<double>(n),
                   ties};
        hier::agglomerativeNesting(t.order.data(), t.banner.data(), t.merge.data(), t.work.data(), n,
                                   hier::kAverageLinkage, threads);
        return t;
    };
    const Threaded oneDivisive = divisive(1);
    const Threaded oneAgglomerative = agglomerative(1);
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << "threads " << threads);
        const Threaded split = divisive(threads);
        EXPECT_EQ(split.order, oneDivisive.order);
        EXPECT_EQ(split.merge, oneDivisive.merge);
        EXPECT_TRUE(testsupport::sameBits(split.banner, oneDivisive.banner));
        const Threaded merged = agglomerative(threads);
        EXPECT_EQ(merged.order, oneAgglomerative.order);
        EXPECT_EQ(merged.merge, oneAgglomerative.merge);
        EXPECT_TRUE(testsupport::sameBits(merged.banner, oneAgglomerative.banner));
        EXPECT_TRUE(testsupport::sameBits(merged.work, oneAgglomerative.work));
    }
}

// The thread count buildHierarchy is given reaches every part: the
// divisive sums with the default tuning and the working copy made in
// blocks over threads.
TEST(HiertreeDifferential, BuildHierarchyPassesItsThreadCountOn)
{
    std::mt19937_64 rng(9);
    const std::int64_t n = 1100;
    const std::vector<double> slots = randomSlots(rng, n, Kind::TiesAndZeros);
    auto run = [&](int threads, std::int32_t method, std::int32_t mode) {
        Result r = emptyResult(n, 0);
        hier::buildHierarchy({r.order.data(), r.banner.data(), &r.coefficient, r.merge.data(), nullptr}, n,
                             slots.data(), method, mode, threads);
        return r;
    };
    for (const std::int32_t mode : {2, 1}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const Result one = run(1, hier::kAverageLinkage, mode);
        const Result eight = run(8, hier::kAverageLinkage, mode);
        EXPECT_EQ(eight.order, one.order);
        EXPECT_EQ(eight.merge, one.merge);
        EXPECT_TRUE(testsupport::sameBits(eight.banner, one.banner));
        EXPECT_TRUE(testsupport::sameBits(eight.coefficient, one.coefficient));
    }
}

} // namespace
