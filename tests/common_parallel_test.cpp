// SPDX-License-Identifier: BSD-3-Clause
// The block split and the error path of the thread helper.
#include "common/parallel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

TEST(Parallel, BlocksCoverTheRangeOnceInOrder)
{
    for (std::int64_t count : {0, 1, 2, 7, 64, 1001})
        for (int blocks : {1, 2, 3, 8, 13}) {
            std::vector<int> hits(static_cast<std::size_t>(count), 0);
            std::vector<std::int64_t> begins(static_cast<std::size_t>(blocks) + 1, -1);
            parallel::forBlocks(0, count, blocks, [&](int b, std::int64_t lo, std::int64_t hi) {
                begins[static_cast<std::size_t>(b)] = lo;
                for (std::int64_t i = lo; i < hi; ++i)
                    ++hits[static_cast<std::size_t>(i)];
            });
            for (int h : hits)
                EXPECT_EQ(h, 1) << count << " in " << blocks;
            for (int b = 1; b < blocks && count > 1; ++b)
                EXPECT_LE(begins[static_cast<std::size_t>(b - 1)], begins[static_cast<std::size_t>(b)]);
        }
}

TEST(Parallel, WorkerExceptionReachesTheCallerAfterEveryBlockRan)
{
    std::atomic<int> finished{0};
    EXPECT_THROW(parallel::forBlocks(0, 100, 4,
                                     [&](int b, std::int64_t, std::int64_t) {
                                         ++finished;
                                         if (b == 2)
                                             throw std::bad_alloc();
                                     }),
                 std::bad_alloc);
    EXPECT_EQ(finished.load(), 4);
}

// One team over many passes, as a routine uses it: every pass covers its
// range once whatever its block count, an exception reaches the caller
// after every block of its pass ran, and the team serves the next pass.
TEST(Parallel, TeamServesPassAfterPass)
{
    parallel::Team team(4);
    ASSERT_GE(team.size(), 1);
    for (int pass = 0; pass < 200; ++pass) {
        const std::int64_t count = pass % 37;
        const int blocks = 1 + pass % 6; // more blocks than threads too
        std::vector<int> hits(static_cast<std::size_t>(count), 0);
        team.forBlocks(0, count, blocks, [&](int, std::int64_t lo, std::int64_t hi) {
            for (std::int64_t i = lo; i < hi; ++i)
                ++hits[static_cast<std::size_t>(i)];
        });
        for (int h : hits)
            ASSERT_EQ(h, 1) << "pass " << pass;
    }
    std::atomic<int> finished{0};
    EXPECT_THROW(team.forBlocks(0, 100, 4,
                                [&](int b, std::int64_t, std::int64_t) {
                                    ++finished;
                                    if (b == team.size() - 1)
                                        throw std::bad_alloc();
                                }),
                 std::bad_alloc);
    EXPECT_EQ(finished.load(), std::min(4, team.size()));
    std::atomic<std::int64_t> sum{0};
    team.forBlocks(0, 10, 4, [&](int, std::int64_t lo, std::int64_t hi) {
        for (std::int64_t i = lo; i < hi; ++i)
            sum += i;
    });
    EXPECT_EQ(sum.load(), 45);
}

TEST(Parallel, ThreadCountFromTheEnvironment)
{
    struct Case {
        const char* text;
        int expected; // 0: the available cores
    } cases[] = {{"1", 1}, {"3", 3}, {"8", 8}, {"0", 0}, {"-2", 0}, {"x", 0}, {"4x", 0}, {"", 0}};
    for (const Case& c : cases) {
        setenv("MEXCLUSTER_THREADS", c.text, 1);
        EXPECT_EQ(parallel::threadCount(), c.expected ? c.expected : parallel::availableCores()) << c.text;
    }
    unsetenv("MEXCLUSTER_THREADS");
    EXPECT_GE(parallel::threadCount(), 1);
    EXPECT_EQ(parallel::blockCount(10, 100, 8), 1);
    EXPECT_EQ(parallel::blockCount(1000, 100, 8), 8);
    EXPECT_EQ(parallel::blockCount(1000, 300, 8), 3);
}
