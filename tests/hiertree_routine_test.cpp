// SPDX-License-Identifier: BSD-3-Clause
// buildHierarchy and its parts, called directly.
#include "common/pair_orders.hpp"
#include "hier/build_hierarchy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace hier;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Hierarchy {
    std::vector<std::int32_t> order;
    std::vector<double> banner;
    double coefficient = 0.0;
    std::vector<std::int32_t> merge;
    std::vector<double> work;
};

Hierarchy run(std::int64_t n, const std::vector<double>& slots, std::int32_t method, std::int32_t mode)
{
    Hierarchy h;
    h.order.assign(n, 0);
    h.banner.assign(n, 0.0);
    h.merge.assign(2 * n - 2, 0);
    h.work.assign(slots.size(), 0.0);
    buildHierarchy({h.order.data(), h.banner.data(), &h.coefficient, h.merge.data(), h.work.data()}, n,
                   slots.data(), method, mode, 1);
    return h;
}

// Packed slots from the pairs (a, b, d) with a > b; every pair must be given.
std::vector<double> packed(std::int64_t n, const std::vector<std::vector<double>>& pairs)
{
    std::vector<double> slots(packed::slotCount(n), kNaN);
    slots[0] = 0.0;
    for (const auto& p : pairs)
        slots[packed::largerFirstSlot(static_cast<std::int64_t>(p[0]), static_cast<std::int64_t>(p[1])) - 1] =
            p[2];
    return slots;
}

// The coefficient worked out step by step as the banner defines it.
double coefficientOf(const std::vector<double>& banner)
{
    const std::size_t n = banner.size();
    double sup = 0.0;
    for (std::size_t p = 1; p < n; ++p)
        sup = std::max(sup, banner[p]);
    double sum = 0.0;
    for (std::size_t p = 0; p < n; ++p) {
        const double left = banner[p == 0 ? 1 : p];
        const double right = banner[p == n - 1 ? n - 1 : p + 1];
        sum = (sum + 1.0) - std::min(left, right) / sup;
    }
    return sum / static_cast<double>(n);
}

void expectBits(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "element " << i;
        else
            EXPECT_EQ(actual[i], expected[i]) << "element " << i;
    }
}

using Ints = std::vector<std::int32_t>;

TEST(HiertreeBothBranches, TwoObjects)
{
    for (std::int32_t mode : {1, 2}) {
        Hierarchy h = run(2, {0.0, 3.5}, 1, mode);
        EXPECT_EQ(h.order, (Ints{1, 2})) << "mode " << mode;
        EXPECT_EQ(h.banner, (std::vector<double>{0.0, 3.5}));
        EXPECT_EQ(h.merge, (Ints{-1, -2}));
        EXPECT_EQ(h.coefficient, 0.0);
    }
}

TEST(HiertreeBothBranches, AllZeroGivesNaNCoefficient)
{
    for (std::int32_t mode : {1, 0}) {
        Hierarchy h = run(4, std::vector<double>(7, 0.0), 1, mode);
        EXPECT_EQ(h.banner, (std::vector<double>(4, 0.0)));
        EXPECT_TRUE(std::isnan(h.coefficient)) << "mode " << mode;
    }
}

TEST(HiertreeCoefficient, UsesLowerNeighbourAndEndsTwice)
{
    // Positions 1..5 see min(b2,b2), min(b2,b3), min(b3,b4), min(b4,b5), min(b5,b5).
    const std::vector<double> banner{7.0, 2.0, 4.0, 1.0, 8.0};
    const double expected =
        (((((0.0 + 1.0 - 2.0 / 8.0) + 1.0 - 2.0 / 8.0) + 1.0 - 1.0 / 8.0) + 1.0 - 1.0 / 8.0) + 1.0 -
         8.0 / 8.0) /
        5.0;
    EXPECT_EQ(bannerCoefficient(5, banner.data()), expected); // element 1 (7.0) is never the maximum
}

TEST(HiertreeMergeLabel, LatestEarlierStepHoldingTheObject)
{
    const Ints merge{-2, -3, -1, 1, -4, -5, 3, 2};
    EXPECT_EQ(resolveMergeLabel(merge.data(), 3, 1), -3); // no earlier step
    EXPECT_EQ(resolveMergeLabel(merge.data(), 3, 2), 1);
    EXPECT_EQ(resolveMergeLabel(merge.data(), 3, 4), 2); // step 2 took step 1 in
    EXPECT_EQ(resolveMergeLabel(merge.data(), 5, 4), 3);
    EXPECT_EQ(resolveMergeLabel(merge.data(), 6, 4), -6);
}

// ---- agglomerative ----

TEST(HiertreeAgglomerative, ThreeObjectsAverage)
{
    Hierarchy h = run(3, packed(3, {{2, 1, 1}, {3, 1, 4}, {3, 2, 2}}), kAverageLinkage, 1);
    EXPECT_EQ(h.merge, (Ints{-1, -2, 1, -3}));
    EXPECT_EQ(h.order, (Ints{1, 2, 3}));
    EXPECT_EQ(h.banner, (std::vector<double>{0.0, 1.0, 3.0}));
    EXPECT_EQ(h.coefficient, ((0.0 + 1.0 - 1.0 / 3.0) + 1.0 - 1.0 / 3.0 + 1.0 - 3.0 / 3.0) / 3.0);
    EXPECT_NEAR(h.coefficient, 4.0 / 9.0, 1e-15);
    // d({1,2}, 3) replaced slot (3,1); the slot of (3,2) is left as it was.
    EXPECT_EQ(h.work, (std::vector<double>{0.0, 1.0, 3.0, 2.0}));
}

TEST(HiertreeAgglomerative, EqualDissimilaritiesMergeFromTheEnd)
{
    Hierarchy h = run(5, std::vector<double>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, kAverageLinkage, 1);
    EXPECT_EQ(h.merge, (Ints{-4, -5, -3, 1, -2, 2, -1, 3}));
    EXPECT_EQ(h.order, (Ints{1, 2, 3, 4, 5}));
    EXPECT_EQ(h.coefficient, 0.0);
}

TEST(HiertreeAgglomerative, BlockOfTheCloserObjectMovesBehindItsPartner)
{
    // d(4,2) is smallest: 4 moves next to 2, its banner value with it.
    Hierarchy h = run(4, packed(4, {{2, 1, 5}, {3, 1, 6}, {3, 2, 7}, {4, 1, 8}, {4, 2, 1}, {4, 3, 9}}),
                      kSingleLinkage, 1);
    EXPECT_EQ(h.merge[0], -2);
    EXPECT_EQ(h.merge[1], -4);
    EXPECT_EQ(h.order, (Ints{1, 2, 4, 3}));
    EXPECT_EQ(h.banner[2], 1.0);
}

TEST(HiertreeAgglomerative, BlockMovesOverAnotherBlockKeepingBanners)
{
    // Single linkage, hand-worked: (4,5) at 1; (2,{4,5}) at 2 moves the
    // block {4,5} in front of 3; (1,{2,4,5}) at 10; ({1,2,4,5},3) at 11.
    const auto slots = packed(5, {{2, 1, 10},
                                  {3, 1, 11},
                                  {3, 2, 12},
                                  {4, 1, 13},
                                  {4, 2, 2},
                                  {4, 3, 14},
                                  {5, 1, 15},
                                  {5, 2, 16},
                                  {5, 3, 17},
                                  {5, 4, 1}});
    Hierarchy h = run(5, slots, kSingleLinkage, 1);
    EXPECT_EQ(h.merge, (Ints{-4, -5, -2, 1, -1, 2, 3, -3}));
    EXPECT_EQ(h.order, (Ints{1, 2, 4, 5, 3}));
    EXPECT_EQ(h.banner, (std::vector<double>{0, 10, 2, 1, 11}));
}

// One fixture, every method. Step 1 joins 1 and 2 at 2 for all of them;
// the updates that follow are worked out by hand in the comments.
TEST(HiertreeAgglomerative, EachLinkageOnOneFixture)
{
    const auto slots = packed(4, {{2, 1, 2}, {3, 1, 6}, {3, 2, 8}, {4, 1, 10}, {4, 2, 4}, {4, 3, 12}});
    // Ward, step 1 (sizes 1,1,1: t = 3): d(12,3)^2 = 2/3*36 + 2/3*64 - 1/3*4 = 65.33,
    // d(12,4)^2 = 2/3*100 + 2/3*16 - 1/3*4 = 76; step 2 joins 3 (sizes 2,1,1: t = 4):
    // d(123,4)^2 = 3/4*76 + 2/4*144 - 1/4*65.33 = 112.67.
    const double w13 = std::sqrt((2.0 / 3.0) * 6 * 6 + (2.0 / 3.0) * 8 * 8 + (-1.0 / 3.0) * 2 * 2);
    const double w14 = std::sqrt((2.0 / 3.0) * 10 * 10 + (2.0 / 3.0) * 4 * 4 + (-1.0 / 3.0) * 2 * 2);
    const double w1234 =
        std::sqrt((3.0 / 4.0) * w14 * w14 + (2.0 / 4.0) * 12 * 12 + (-1.0 / 4.0) * w13 * w13);
    EXPECT_NEAR(w13, std::sqrt(196.0 / 3.0), 1e-12);
    EXPECT_NEAR(w1234, std::sqrt(338.0 / 3.0), 1e-12);
    struct Case {
        std::int32_t method;
        Ints merge;
        Ints order;
        std::vector<double> banner;
    };
    const std::vector<Case> cases{
        // average: d(12,3) = 7, d(12,4) = 7, tie -> the later pair (1,4); then 2/3*7 + 1/3*12
        {kAverageLinkage,
         {-1, -2, 1, -4, 2, -3},
         {1, 2, 4, 3},
         {0, 2, 7, (2.0 / 3.0) * 7 + (1.0 / 3.0) * 12}},
        // single: d(12,3) = 6, d(12,4) = 4; then min(6, 12) = 6
        {kSingleLinkage, {-1, -2, 1, -4, 2, -3}, {1, 2, 4, 3}, {0, 2, 4, 6}},
        // complete: d(12,3) = 8, d(12,4) = 10; then max(10, 12) = 12
        {kCompleteLinkage, {-1, -2, 1, -3, 2, -4}, {1, 2, 3, 4}, {0, 2, 8, 12}},
        {kWardLinkage, {-1, -2, 1, -3, 2, -4}, {1, 2, 3, 4}, {0, 2, w13, w1234}},
        // weighted: 7 and 7 as average, then (7 + 12) / 2
        {kWeightedAverageLinkage, {-1, -2, 1, -4, 2, -3}, {1, 2, 4, 3}, {0, 2, 7, 9.5}},
        // no update: the merged cluster keeps the dissimilarities of 1
        {0, {-1, -2, 1, -3, 2, -4}, {1, 2, 3, 4}, {0, 2, 6, 10}},
        {6, {-1, -2, 1, -3, 2, -4}, {1, 2, 3, 4}, {0, 2, 6, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Hierarchy h = run(4, slots, c.method, 1);
        EXPECT_EQ(h.merge, c.merge);
        EXPECT_EQ(h.order, c.order);
        expectBits(h.banner, c.banner);
        EXPECT_EQ(h.coefficient, coefficientOf(c.banner));
        if (c.method == 0 || c.method == 6) {
            EXPECT_EQ(h.work, slots);
        }
    }
}

TEST(HiertreeAgglomerative, WardOfANegativeHeightGivesNaN)
{
    // Step 1 joins 1 and 2 at z = -10: 2/3*1 + 2/3*1 - 1/3*100 < 0, so
    // d({1,2}, 3) is NaN and step 2 still joins the only pair left.
    Hierarchy h = run(3, packed(3, {{2, 1, -10}, {3, 1, 1}, {3, 2, 1}}), kWardLinkage, 1);
    EXPECT_EQ(h.merge, (Ints{-1, -2, 1, -3}));
    expectBits(h.banner, {0, -10, kNaN});
    EXPECT_TRUE(std::isnan(h.coefficient));
}

// The closest-pair search always finds a pair, even where the classic start
// 1.1*d(1,j0) + 1 finds none (d(1,j0) < -10, or NaN).
TEST(HiertreeAgglomerative, SearchFindsAPairWhereTheClassicStartCannot)
{
    struct Case {
        const char* what;
        std::vector<double> slots;
        Ints merge;
        std::vector<double> banner;
    };
    const std::vector<Case> cases{
        // start -21 lies below every value: the least, d(3,2), is taken; then
        // d({2,3}, 1) = -20.25, again below -10
        {"below -10", {0, -20, -20.5, -20.9}, {-2, -3, -1, 1}, {0, -20.25, -20.9}},
        // start NaN: the least non-NaN value is taken, then the NaN pair
        {"NaN first", {0, kNaN, 2, 1}, {-2, -3, -1, 1}, {0, kNaN, 1}},
        {"all NaN", {0, kNaN, kNaN, kNaN}, {-1, -2, 1, -3}, {0, kNaN, kNaN}},
        {"minus infinity", {0, 1, -kInf, 3}, {-1, -3, 1, -2}, {0, -kInf, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hierarchy h = run(3, c.slots, kAverageLinkage, 1);
        EXPECT_EQ(h.merge, c.merge);
        expectBits(h.banner, c.banner);
    }
}

// The pair the classic start 1.1*d(1,j0) + 1 chooses, scanning as in the
// first step; {0, 0} when it finds none.
std::pair<std::int64_t, std::int64_t> classicFirstPair(std::int64_t n, const std::vector<double>& slots)
{
    double h = 1.1 * slots[packed::largerFirstSlot(1, 2) - 1] + 1.0;
    std::pair<std::int64_t, std::int64_t> chosen{0, 0};
    for (std::int64_t k = 1; k <= n - 1; ++k)
        for (std::int64_t l = k + 1; l <= n; ++l)
            if (h >= slots[packed::largerFirstSlot(k, l) - 1]) {
                h = slots[packed::largerFirstSlot(k, l) - 1];
                chosen = {k, l};
            }
    return chosen;
}

TEST(HiertreeAgglomerative, SearchKeepsTheClassicChoiceWheneverItHasOne)
{
    std::mt19937_64 rng(7);
    const std::vector<double> pool{0, 1, 2, 2, 3, -5, -12, -30, -30, kInf, kNaN};
    int compared = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const std::int64_t n = 2 + static_cast<std::int64_t>(rng() % 6);
        std::vector<double> slots(packed::slotCount(n), 0.0);
        for (std::size_t s = 1; s < slots.size(); ++s)
            slots[s] = pool[rng() % pool.size()];
        const auto classic = classicFirstPair(n, slots);
        if (classic.first == 0)
            continue;
        ++compared;
        Hierarchy h = run(n, slots, static_cast<std::int32_t>(rng() % 6), 1);
        ASSERT_EQ(h.merge[0], -classic.first) << "trial " << trial;
        ASSERT_EQ(h.merge[1], -classic.second) << "trial " << trial;
    }
    EXPECT_GT(compared, 1000);
}

// ---- divisive ----

TEST(HiertreeDivisive, HandWorkedHierarchies)
{
    struct Case {
        const char* what;
        std::int64_t n;
        std::vector<double> slots;
        Ints order;
        std::vector<double> banner;
        Ints merge;
    };
    const std::vector<Case> cases{
        {"splinter 2 alone",
         3,
         packed(3, {{2, 1, 3}, {3, 1, 1}, {3, 2, 2}}),
         {1, 3, 2},
         {0, 1, 3},
         {-1, -3, 1, -2}},
        {"two pairs",
         4,
         packed(4, {{2, 1, 1}, {3, 1, 5}, {4, 1, 6}, {3, 2, 4}, {4, 2, 5}, {4, 3, 2}}),
         {1, 2, 3, 4},
         {0, 1, 6, 2},
         {-1, -2, -3, -4, 1, 2}},
        {"splinter in front",
         4,
         packed(4, {{2, 1, 5}, {3, 1, 6}, {4, 1, 5}, {3, 2, 1}, {4, 2, 2}, {4, 3, 1}}),
         {1, 2, 3, 4},
         {0, 6, 1, 2},
         {-2, -3, 1, -4, -1, 2}},
        {"all equal",
         4,
         std::vector<double>{0, 1, 1, 1, 1, 1, 1},
         {1, 2, 3, 4},
         {0, 1, 1, 1},
         {-3, -4, -2, 1, -1, 2}},
        // seed 2 (sum 31); 4 joins it (difference 27/3 - 1 > 0), moving to
        // the end of the main group and sorting into the splinter group;
        // later blocks: {1,3,5} (diameter 1), {2,4}, {1,3}
        {"growth moves an object",
         5,
         packed(5, {{3, 1, 1},
                    {5, 1, 1},
                    {5, 3, 1},
                    {4, 2, 1},
                    {2, 1, 10},
                    {3, 2, 10},
                    {5, 2, 10},
                    {4, 1, 9},
                    {4, 3, 9},
                    {5, 4, 9}}),
         {1, 3, 5, 2, 4},
         {0, 1, 1, 10, 1},
         {-2, -4, -3, -5, -1, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hierarchy h = run(c.n, c.slots, kAverageLinkage, 2);
        EXPECT_EQ(h.order, c.order);
        EXPECT_EQ(h.banner, c.banner);
        EXPECT_EQ(h.merge, c.merge);
        EXPECT_EQ(h.coefficient, coefficientOf(c.banner));
        EXPECT_EQ(h.work, c.slots); // read only
    }
}

TEST(HiertreeDivisive, KnownCoefficients)
{
    EXPECT_NEAR(run(3, packed(3, {{2, 1, 3}, {3, 1, 1}, {3, 2, 2}}), 1, 2).coefficient, 4.0 / 9.0, 1e-15);
    EXPECT_EQ(run(4, packed(4, {{2, 1, 1}, {3, 1, 5}, {4, 1, 6}, {3, 2, 4}, {4, 2, 5}, {4, 3, 2}}), 1, 2)
                  .coefficient,
              0.75);
}

TEST(HiertreeDivisive, DifferenceOfExactlyZeroMovesNothing)
{
    // Seed 4 (the last of the largest sums, 4 + 4 + 4); for 3 the
    // difference is (2 + 2)/2 - 2 = 0, so it stays in the main group.
    Hierarchy h = run(4, packed(4, {{2, 1, 2}, {3, 1, 2}, {3, 2, 2}, {4, 1, 4}, {4, 2, 4}, {4, 3, 2}}), 1, 2);
    EXPECT_EQ(h.order, (Ints{1, 2, 3, 4}));
    EXPECT_EQ(h.banner[3], 4.0); // level of the first split: the largest value
}

TEST(HiertreeDivisive, NaNAndNegativeValuesStillGiveEveryStep)
{
    struct Case {
        const char* what;
        std::vector<double> slots;
        Ints order;
        Ints merge;
    };
    const std::vector<Case> cases{
        // every seed sum NaN: the last position is the seed; the level of
        // {1,2} is NaN, so the last step takes the only position left
        {"all NaN", {0, kNaN, kNaN, kNaN}, {1, 2, 3}, {-2, -3, -1, 1}},
        // every seed sum below -1: the last position is the seed; the first
        // level is cs = 0, the one of {1,2} is -5 and goes first
        {"all negative", {0, -5, -5, -5}, {1, 2, 3}, {-1, -2, 1, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hierarchy h = run(3, c.slots, 1, 2);
        EXPECT_EQ(h.order, c.order);
        EXPECT_EQ(h.merge, c.merge);
    }
}

// ---- structure on random inputs, both branches ----

// Checks that order is a permutation, that the merge list names each object
// once as -j and each step at most once, always an earlier one, and that
// every step joins two adjacent blocks of the order (left label first) at a
// banner position of its own. Returns the height of each step.
std::vector<double> checkStructure(std::int64_t n, const Hierarchy& h)
{
    std::vector<double> heights;
    std::vector<std::int32_t> sorted(h.order);
    std::sort(sorted.begin(), sorted.end());
    for (std::int64_t j = 1; j <= n; ++j)
        EXPECT_EQ(sorted[j - 1], j) << "order is no permutation";
    EXPECT_EQ(h.banner[0], 0.0);

    std::vector<std::int64_t> position(n + 1);
    for (std::int64_t p = 1; p <= n; ++p)
        position[h.order[p - 1]] = p;
    std::vector<std::pair<std::int64_t, std::int64_t>> span(n); // positions of step s's cluster
    std::vector<int> objectSeen(n + 1, 0), stepSeen(n, 0);
    std::set<std::int64_t> splitPositions;
    auto spanOf = [&](std::int32_t label, std::int64_t s) -> std::pair<std::int64_t, std::int64_t> {
        if (label < 0) {
            EXPECT_GE(-label, 1);
            EXPECT_LE(-label, n);
            ++objectSeen[-label];
            return {position[-label], position[-label]};
        }
        EXPECT_LT(label, s) << "label names a later step";
        EXPECT_GE(label, 1);
        ++stepSeen[label];
        return span[label];
    };
    for (std::int64_t s = 1; s <= n - 1; ++s) {
        const auto left = spanOf(h.merge[2 * s - 2], s);
        const auto right = spanOf(h.merge[2 * s - 1], s);
        EXPECT_EQ(left.second + 1, right.first) << "step " << s << " joins blocks that are not adjacent";
        splitPositions.insert(right.first);
        heights.push_back(h.banner[right.first - 1]);
        span[s] = {left.first, right.second};
    }
    for (std::int64_t j = 1; j <= n; ++j)
        EXPECT_EQ(objectSeen[j], 1) << "object " << j;
    for (std::int64_t t = 1; t <= n - 2; ++t)
        EXPECT_EQ(stepSeen[t], 1) << "step " << t;
    EXPECT_EQ(static_cast<std::int64_t>(splitPositions.size()), n - 1);
    return heights;
}

TEST(HiertreeStructure, RandomInputsOnBothBranches)
{
    std::mt19937_64 rng(11);
    const std::vector<double> tiesPool{0, 1, 1, 2, 3, 3, 5};
    const std::vector<double> oddPool{0, 1, 2, -1, -15, kInf, -kInf, kNaN};
    for (int trial = 0; trial < 3000; ++trial) {
        const std::int64_t n = 2 + static_cast<std::int64_t>(rng() % 11);
        const bool odd = trial % 4 == 3;
        const auto& pool = odd ? oddPool : tiesPool;
        std::vector<double> slots(packed::slotCount(n), 0.0);
        for (std::size_t s = 1; s < slots.size(); ++s)
            slots[s] = rng() % 3 == 0 ? static_cast<double>(rng() % 1000) / 8.0 : pool[rng() % pool.size()];
        const std::int32_t method = static_cast<std::int32_t>(rng() % 7);
        const std::int32_t mode = trial % 2 == 0 ? 1 : 2;
        SCOPED_TRACE(testing::Message()
                     << "trial " << trial << " n " << n << " method " << method << " mode " << mode);
        const Hierarchy h = run(n, slots, method, mode);
        const std::vector<double> heights = checkStructure(n, h);
        if (odd)
            continue;
        // Non-negative values: divisive steps come lowest first; the
        // reducible linkages never merge below an earlier height.
        const bool monotone = mode != 1 || (method >= 1 && method <= 5 && method != kWardLinkage);
        if (monotone) {
            for (std::size_t s = 1; s < heights.size(); ++s)
                EXPECT_LE(heights[s - 1], heights[s]) << "step " << s + 1;
        }
        if (mode != 1) {
            EXPECT_EQ(h.work, slots);
        }
    }
}

} // namespace
