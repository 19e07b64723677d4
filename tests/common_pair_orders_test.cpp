// SPDX-License-Identifier: BSD-3-Clause
// Slot arithmetic of the two pair orders of packed dissimilarity vectors.
#include "common/pair_orders.hpp"

#include <gtest/gtest.h>

#include <vector>

// Checks two ways of numbering object pairs in slots 2 to 1 + n(n-1)/2. One groups the pairs by
// their larger index and needs no n; the other groups them by the smaller index, so its slots
// depend on n. Both are tested on small tables, for coverage without gaps and at sizes beyond 32
// bits, and the last test shows where they part.
TEST(LargerFirstSlot, TableAndSymmetry)
{
    struct Case {
        std::int64_t i, j, slot;
    } cases[] = {{1, 1, 1}, {3, 3, 1}, {2, 1, 2}, {1, 2, 2}, {3, 1, 3}, {3, 2, 4},
                 {4, 1, 5}, {4, 2, 6}, {4, 3, 7}, {5, 1, 8}, {2, 4, 6}, {1, 5, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(packed::largerFirstSlot(c.i, c.j), c.slot) << c.i << "," << c.j;
    for (std::int64_t n = 1; n <= 12; ++n) {
        std::vector<int> seen(packed::slotCount(n) + 1, 0);
        for (std::int64_t i = 1; i <= n; ++i)
            for (std::int64_t j = 1; j <= n; ++j) {
                EXPECT_EQ(packed::largerFirstSlot(i, j), packed::largerFirstSlot(j, i));
                if (i > j) {
                    ++seen[packed::largerFirstSlot(i, j)];
                }
            }
        // Every slot from 2 on holds exactly one pair; the last one is (n, n-1).
        for (std::int64_t s = 2; s <= packed::slotCount(n); ++s)
            EXPECT_EQ(seen[s], 1) << "n=" << n << " slot " << s;
        if (n >= 2) {
            EXPECT_EQ(packed::largerFirstSlot(n, n - 1), packed::slotCount(n));
        }
    }
}

TEST(LargerFirstSlot, StaysExactWhereThirtyTwoBitsOverflow)
{
    // From n = 46 343 the 32-bit product (n-2)(n-1) overflows.
    const std::int64_t n = 46343;
    // 46341 * 46342 = 2 147 534 622 is just above the 32-bit maximum, although the slot itself, 1
    // 073 813 654, would still fit.
    EXPECT_EQ(packed::largerFirstSlot(n, n - 1), packed::slotCount(n));
    EXPECT_EQ(packed::slotCount(n), 1 + n * (n - 1) / 2);
    EXPECT_GT(packed::largerFirstSlot(n, 1), 2147483647LL / 2);
    const std::int64_t big = 3000000000LL;
    EXPECT_EQ(packed::largerFirstSlot(big, big - 1), 1 + big * (big - 1) / 2);
}

TEST(LargerFirstView, ReadsThroughTheSlot)
{
    const std::vector<double> v = {0, 1, 1, 5, 2, 6, 6};
    packed::LargerFirstView d{v.data(), 4};
    EXPECT_EQ(d(3, 2), 5);
    EXPECT_EQ(d(2, 3), 5);
    EXPECT_EQ(d(4, 1), 2);
    EXPECT_EQ(d(4, 4), 0);
}

TEST(SmallerFirstSlot, FollowsTheSmallerObjectFirst)
{
    // n = 4: (1,2) (1,3) (1,4) (2,3) (2,4) (3,4) in slots 2..7.
    const int pairs[6][3] = {{1, 2, 2}, {1, 3, 3}, {1, 4, 4}, {2, 3, 5}, {2, 4, 6}, {3, 4, 7}};
    for (const auto& p : pairs) {
        EXPECT_EQ(packed::smallerFirstSlot(p[0], p[1], 4), p[2]);
        EXPECT_EQ(packed::smallerFirstSlot(p[1], p[0], 4), p[2]);
    }
    // Every pair once, consecutively, up to the last slot.
    const std::int64_t n = 9;
    // Advances once per pair, so a gap or a repeated slot fails at that pair; for n = 9 the 36
    // pairs take slots 2 to 37 and expected ends at 38.
    std::int64_t expected = 2;
    for (std::int64_t a = 1; a <= n; ++a)
        for (std::int64_t b = a + 1; b <= n; ++b)
            EXPECT_EQ(packed::smallerFirstSlot(a, b, n), expected++);
    EXPECT_EQ(expected - 1, 1 + n * (n - 1) / 2);
}

TEST(SmallerFirstSlot, StaysExactBeyondThirtyTwoBits)
{
    const std::int64_t n = 100000;
    EXPECT_EQ(packed::smallerFirstSlot(n - 1, n, n), 1 + n * (n - 1) / 2); // 4 999 950 001
    // Object 1 fills slots 2 to n with its n - 1 pairs, so (2, 3) opens the run of object 2 at n +
    // 1 and (2, n) closes it at 2n - 2.
    EXPECT_EQ(packed::smallerFirstSlot(3, 2, n), n + 1);
    EXPECT_EQ(packed::smallerFirstSlot(n, 2, n), 2 * n - 2);
    // The LL suffix keeps 50000 * 50001, about 2.5e9, out of 32-bit arithmetic.
    EXPECT_EQ(packed::smallerFirstSlot(50000, 50001, n), 1 + 49999 * n - 50000LL * 50001 / 2 + 50001);
}

TEST(PairOrders, AgreeOnlyUpToThreeObjects)
{
    for (std::int64_t n = 2; n <= 3; ++n)
        for (std::int64_t i = 1; i <= n; ++i)
            for (std::int64_t j = i + 1; j <= n; ++j)
                EXPECT_EQ(packed::smallerFirstSlot(i, j, n), packed::largerFirstSlot(i, j));
    // With four objects (1, 4) directly follows (1, 3) in one order, slot 4, but comes after (2,
    // 3) in the other, slot 5.
    EXPECT_NE(packed::smallerFirstSlot(1, 4, 4), packed::largerFirstSlot(1, 4));
}
