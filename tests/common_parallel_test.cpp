// SPDX-License-Identifier: BSD-3-Clause
// The block split and the error path of the thread helper.
#include "common/parallel.hpp"

#include <gtest/gtest.h>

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
