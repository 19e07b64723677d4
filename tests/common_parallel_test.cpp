// SPDX-License-Identifier: BSD-3-Clause
// The block split and the error path of the thread helper.
#include "common/parallel.hpp"

#if !defined(_WIN32)
#include "support/failing_allocations.hpp"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// The sizes of the blocks a split ran, in block order, after checking that
// they tile [first, last) in order; each block index at most once.
struct Split {
    std::vector<std::int64_t> begins, ends;
    std::mutex lock;
    void record(int b, std::int64_t lo, std::int64_t hi)
    {
        std::lock_guard<std::mutex> hold(lock);
        if (begins.size() <= static_cast<std::size_t>(b)) {
            begins.resize(static_cast<std::size_t>(b) + 1, -1);
            ends.resize(static_cast<std::size_t>(b) + 1, -1);
        }
        EXPECT_EQ(begins[static_cast<std::size_t>(b)], -1) << "block " << b << " ran twice";
        begins[static_cast<std::size_t>(b)] = lo;
        ends[static_cast<std::size_t>(b)] = hi;
    }
    std::vector<std::int64_t> sizes(std::int64_t first, std::int64_t last) const
    {
        std::vector<std::int64_t> out;
        std::int64_t at = first;
        for (std::size_t b = 0; b < begins.size(); ++b) {
            EXPECT_EQ(begins[b], at) << "block " << b;
            out.push_back(ends[b] - begins[b]);
            at = ends[b];
        }
        EXPECT_EQ(at, last);
        return out;
    }
};

} // namespace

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

// Blocks are contiguous, in order, and their sizes differ by at most one
// (the larger ones first), for the free function and for a team alike; a
// range of one item is never split.
TEST(Parallel, BlockSizesDifferByAtMostOne)
{
    struct Case {
        std::int64_t first, count;
        int blocks;
        std::vector<std::int64_t> sizes;
    } cases[] = {
        {0, 10, 3, {4, 3, 3}},
        {1, 9, 3, {3, 3, 3}},
        {2, 2, 3, {1, 1, 0}},
        {1, 1, 4, {1}},
        {0, 0, 1, {0}},
        {1, 7, 8, {1, 1, 1, 1, 1, 1, 1, 0}},
        {1, 100, 7, {15, 15, 14, 14, 14, 14, 14}},
        {5, 1001, 8, {126, 125, 125, 125, 125, 125, 125, 125}},
    };
    parallel::Team team(8);
    ASSERT_EQ(team.size(), 8);
    for (const Case& c : cases) {
        const std::int64_t last = c.first + c.count;
        SCOPED_TRACE(std::to_string(c.count) + " items from " + std::to_string(c.first) + " in " +
                     std::to_string(c.blocks) + " blocks");
        Split free, teamed;
        parallel::forBlocks(c.first, last, c.blocks,
                            [&](int b, std::int64_t lo, std::int64_t hi) { free.record(b, lo, hi); });
        EXPECT_EQ(free.sizes(c.first, last), c.sizes);
        const int used =
            team.forBlocks(c.first, last, c.blocks,
                           [&](int b, std::int64_t lo, std::int64_t hi) { teamed.record(b, lo, hi); });
        EXPECT_EQ(teamed.sizes(c.first, last), c.sizes);
        EXPECT_EQ(used, static_cast<int>(c.sizes.size()));
    }
    for (std::int64_t count = 2; count <= 70; ++count)
        for (int blocks = 2; blocks <= 9; ++blocks) {
            std::vector<std::int64_t> sizes;
            for (int b = 0; b < blocks; ++b)
                sizes.push_back(parallel::blockBegin(3, 3 + count, blocks, b + 1) -
                                parallel::blockBegin(3, 3 + count, blocks, b));
            const auto [smallest, largest] = std::minmax_element(sizes.begin(), sizes.end());
            EXPECT_LE(*largest - *smallest, 1) << count << " in " << blocks;
            EXPECT_EQ(parallel::blockBegin(3, 3 + count, blocks, blocks), 3 + count);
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
    ASSERT_EQ(team.size(), 4);
    for (int pass = 0; pass < 200; ++pass) {
        const std::int64_t count = pass % 37;
        const int blocks = 1 + pass % 6; // more blocks than threads too
        std::vector<int> hits(static_cast<std::size_t>(count), 0);
        std::atomic<int> ran{0};
        const int used = team.forBlocks(0, count, blocks, [&](int, std::int64_t lo, std::int64_t hi) {
            ++ran;
            for (std::int64_t i = lo; i < hi; ++i)
                ++hits[static_cast<std::size_t>(i)];
        });
        for (int h : hits)
            ASSERT_EQ(h, 1) << "pass " << pass;
        ASSERT_EQ(used, count <= 1 ? 1 : std::min(blocks, 4)) << "pass " << pass;
        ASSERT_EQ(ran.load(), used) << "pass " << pass;
    }
    std::atomic<int> finished{0};
    EXPECT_THROW(team.forBlocks(0, 100, 4,
                                [&](int b, std::int64_t, std::int64_t) {
                                    ++finished;
                                    if (b == team.size() - 1)
                                        throw std::bad_alloc();
                                }),
                 std::bad_alloc);
    EXPECT_EQ(finished.load(), 4);
    std::atomic<std::int64_t> sum{0};
    team.forBlocks(0, 10, 4, [&](int, std::int64_t lo, std::int64_t hi) {
        for (std::int64_t i = lo; i < hi; ++i)
            sum += i;
    });
    EXPECT_EQ(sum.load(), 45);
}

// Passes far apart, so that the workers have stopped spinning and sleep
// when the next one is handed out, and blocks far longer than the caller's
// own, so that the caller sleeps until the last worker wakes it: every
// pass still runs each of its blocks once and returns only after all of
// them (a lost wake-up would hang here).
TEST(Parallel, TeamWakesSleepingWorkersAndASleepingCaller)
{
    parallel::Team team(4);
    ASSERT_EQ(team.size(), 4);
    for (int pass = 0; pass < 12; ++pass) {
        if (pass % 2 == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const bool slowWorker = pass % 3 == 0;
        std::vector<int> hits(40, 0);
        std::atomic<int> ran{0};
        const int used = team.forBlocks(0, 40, 4, [&](int b, std::int64_t lo, std::int64_t hi) {
            if (slowWorker && b == 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (std::int64_t i = lo; i < hi; ++i)
                ++hits[static_cast<std::size_t>(i)];
            ++ran;
        });
        EXPECT_EQ(used, 4) << "pass " << pass;
        EXPECT_EQ(ran.load(), 4) << "pass " << pass;
        EXPECT_EQ(hits, std::vector<int>(40, 1)) << "pass " << pass;
    }
}

// Many passes of a few items each, as the steps of a greedy method, the
// split changing from pass to pass so that items move between threads:
// each pass must see every item as the pass before left it.
TEST(Parallel, TeamShortPassesSeeThePassBefore)
{
    parallel::Team team(6);
    auto step = [](std::int64_t value, std::int64_t i, int pass) { return (2 * value + i + pass) % 1000003; };
    std::vector<std::int64_t> teamed(64, 0), alone(64, 0);
    for (int pass = 0; pass < 20000; ++pass) {
        team.forBlocks(0, 64, 1 + pass % 6, [&](int, std::int64_t lo, std::int64_t hi) {
            for (std::int64_t i = lo; i < hi; ++i)
                teamed[static_cast<std::size_t>(i)] = step(teamed[static_cast<std::size_t>(i)], i, pass);
        });
        for (std::int64_t i = 0; i < 64; ++i)
            alone[static_cast<std::size_t>(i)] = step(alone[static_cast<std::size_t>(i)], i, pass);
    }
    EXPECT_EQ(teamed, alone);
}

TEST(Parallel, BlockCountsFollowTheSizeAndTheThreads)
{
    EXPECT_EQ(parallel::blockCount(10, 100, 8), 1);
    EXPECT_EQ(parallel::blockCount(1000, 100, 8), 8);
    EXPECT_EQ(parallel::blockCount(1000, 300, 8), 3);
}

#if !defined(_WIN32)
// A team whose workers could not all be started (the allocation of each
// thread's start failing in turn) splits over the threads it has: it says
// how many blocks it used, runs only those, and they cover the range.
TEST(Parallel, TeamWithFewerWorkersThanAskedSaysHowManyBlocksItUsed)
{
    std::set<int> smaller;
    for (long at = 0;; ++at) {
        testsupport::failThreadAllocation(at);
        parallel::Team team(4);
        testsupport::stopFailingAllocations();
        if (!testsupport::moduleAllocationFailed()) {
            EXPECT_EQ(team.size(), 4);
            break;
        }
        ASSERT_LT(team.size(), 4) << "allocation " << at;
        smaller.insert(team.size());
        for (int pass = 0; pass < 3; ++pass) {
            Split split;
            const int used = team.forBlocks(
                1, 101, 4, [&](int b, std::int64_t lo, std::int64_t hi) { split.record(b, lo, hi); });
            EXPECT_EQ(used, team.size()) << "allocation " << at;
            EXPECT_EQ(split.sizes(1, 101).size(), static_cast<std::size_t>(used)) << "allocation " << at;
        }
    }
    EXPECT_EQ(smaller, (std::set<int>{1, 2, 3}));
}
#endif

#if defined(__linux__)
// The available cores are those of the affinity mask (taskset), not the
// machine's.
TEST(Parallel, AvailableCoresFollowTheAffinityMask)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "one core only: no smaller mask to set";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    const int seen = parallel::availableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(parallel::availableCores(), CPU_COUNT(&all));
}
#endif
