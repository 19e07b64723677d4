// SPDX-License-Identifier: BSD-3-Clause
// Slot arithmetic of packed dissimilarity vectors.
#include "common/packed_dissimilarities.hpp"

#include <gtest/gtest.h>

#include <vector>

// Pins the numbering of object pairs in a packed vector: slots count from 1, slot 1 stands for
// equal indices, and the pairs follow grouped by their larger index. The tests go from a
// hand-written table, through sizes that need 64-bit arithmetic, to a view that reads values by
// these slots.
TEST(PairSlot, TableAndSymmetry)
{
    struct Case {
        std::int64_t i, j, slot;
    } cases[] = {{1, 1, 1}, {3, 3, 1}, {2, 1, 2}, {1, 2, 2}, {3, 1, 3}, {3, 2, 4},
                 {4, 1, 5}, {4, 2, 6}, {4, 3, 7}, {5, 1, 8}, {2, 4, 6}, {1, 5, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(pairSlot(c.i, c.j), c.slot) << c.i << "," << c.j;
    for (std::int64_t n = 1; n <= 12; ++n) {
        std::vector<int> seen(packedSlotCount(n) + 1, 0);
        for (std::int64_t i = 1; i <= n; ++i)
            for (std::int64_t j = 1; j <= n; ++j) {
                EXPECT_EQ(pairSlot(i, j), pairSlot(j, i));
                if (i > j) {
                    ++seen[pairSlot(i, j)];
                }
            }
        // Every slot from 2 on holds exactly one pair; the last one is (n, n-1).
        for (std::int64_t s = 2; s <= packedSlotCount(n); ++s)
            EXPECT_EQ(seen[s], 1) << "n=" << n << " slot " << s;
        if (n >= 2) {
            EXPECT_EQ(pairSlot(n, n - 1), packedSlotCount(n));
        }
    }
}

TEST(PairSlot, StaysExactWhereThirtyTwoBitsOverflow)
{
    // From n = 46 343 the 32-bit product (n-2)(n-1) overflows.
    const std::int64_t n = 46343;
    EXPECT_EQ(pairSlot(n, n - 1), packedSlotCount(n));
    EXPECT_EQ(packedSlotCount(n), 1 + n * (n - 1) / 2);
    EXPECT_GT(pairSlot(n, 1), 2147483647LL / 2);
    // Here the index itself exceeds 32 bits, while big * (big - 1), about 9.0e18, still fits below
    // the 64-bit limit of about 9.2e18.
    const std::int64_t big = 3000000000LL;
    EXPECT_EQ(pairSlot(big, big - 1), 1 + big * (big - 1) / 2);
}

TEST(PackedView, ReadsThroughPairSlot)
{
    // Slot s sits at v[s - 1]: d(3, 2) has slot 4 and reads v[3] = 5, and slot 1 of the diagonal
    // reads the leading 0.
    const std::vector<double> v = {0, 1, 1, 5, 2, 6, 6};
    PackedDissimilarities d{v.data(), 4};
    EXPECT_EQ(d(3, 2), 5);
    EXPECT_EQ(d(2, 3), 5);
    EXPECT_EQ(d(4, 1), 2);
    EXPECT_EQ(d(4, 4), 0);
}
