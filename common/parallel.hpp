// SPDX-License-Identifier: BSD-3-Clause
// Splitting a routine's independent work over threads, so that no result
// depends on the thread count.
//
// The rules every caller keeps:
// - Each index of the range is handled by exactly one thread, and what it
//   computes depends on that index alone: a sum is accumulated by one
//   thread in its defined order, never split into partial sums (an exact
//   sum, common/exact_sum.hpp, is the exception: its parts merge exactly).
// - A reduction over candidates (the best gain, the smallest distance)
//   gives each thread a contiguous block of the scan; the caller combines
//   the per-block winners in block order with the same tie rule the plain
//   scan uses (first or last in scan order), which yields the plain scan's
//   winner whatever the split.
// - Workers never call the host. An exception in a worker (std::bad_alloc
//   above all) is kept, every thread is joined, and the first one is
//   rethrown in the calling thread, so the gateway refuses as it does for
//   one thread and nothing is left running.
//
// The thread count is an input of every routine, given by its caller
// (common/thread_setting.hpp reads it from the environment for the
// gateways); nothing here reads the environment.
#pragma once

#include "common/compiler.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace parallel {

// Cores this process may run on; at least 1.
inline int availableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
#endif
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

// How many blocks a range of `count` items is split into when each block
// should hold at least `minimumPerBlock` items: 1 for small ranges, never
// more than `threads`.
inline int blockCount(std::int64_t count, std::int64_t minimumPerBlock, int threads)
{
    if (threads <= 1 || count <= 0)
        return 1;
    const std::int64_t bySize = count / std::max<std::int64_t>(minimumPerBlock, 1);
    return static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(bySize, threads)));
}

// Half-open bounds of block b of `blocks` over [first, last): contiguous,
// in order, sizes differing by at most one.
inline std::int64_t blockBegin(std::int64_t first, std::int64_t last, int blocks, int b)
{
    const std::int64_t count = last - first;
    return first + count / blocks * b + std::min<std::int64_t>(b, count % blocks);
}

// Runs work(block, begin, end) for each of `blocks` contiguous blocks of
// [first, last), block 0 on the calling thread and the others on threads of
// their own; returns when all are done. A block whose thread cannot be
// started runs on the calling thread instead (same result: the blocks are
// independent). The first exception thrown by any block is rethrown after
// every thread has been joined.
template <class Work>
void forBlocks(std::int64_t first, std::int64_t last, int blocks, Work&& work)
{
    if (blocks <= 1 || last - first <= 1) {
        work(0, first, last);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&](int b) {
        try {
            work(b, blockBegin(first, last, blocks, b), blockBegin(first, last, blocks, b + 1));
        } catch (...) {
            std::lock_guard<std::mutex> hold(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    try {
        workers.reserve(static_cast<std::size_t>(blocks - 1));
    } catch (...) {
        // No room for the thread handles: every block runs here.
    }
    for (int b = 1; b < blocks; ++b) {
        try {
            if (workers.size() < workers.capacity())
                workers.emplace_back(run, b);
            else
                run(b);
        } catch (...) {
            // The thread could not be started.
            run(b);
        }
    }
    run(0);
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Threads kept for the length of one routine, for work split again and
// again (pass after pass of one method, or the thousands of short steps of
// a greedy method), where starting threads for every pass would cost more
// than the pass. forBlocks has the meaning of the free function of that
// name, with at most size() blocks: block 0 runs on the calling thread,
// block b on worker b. A worker that cannot be started leaves the team
// smaller, so the split may hold fewer blocks than asked: forBlocks returns
// the number of blocks it used (their indices 0 to that count minus one),
// and a caller that keeps a result per block reads only those. The same
// rules hold: no worker calls the host, and the first exception is
// rethrown once every block has finished. The destructor stops and joins
// every worker.
//
// A pass is handed out and collected through atomic counters, and a worker
// between passes (or the caller waiting for the last block) first spins
// for a few tens of microseconds, yielding its core now and then, before it
// sleeps on a condition variable: steps of a few microseconds then cost
// about a microsecond each to hand out, while long passes and a loaded
// machine lose no more than that spin.
class Team {
public:
    explicit Team(int threads)
    {
        try {
            // The pass word holds the block count in kBlockBits bits.
            threads = std::min(threads, (1 << kBlockBits) - 1);
            workers_.reserve(static_cast<std::size_t>(std::max(threads - 1, 0)));
            for (int b = 1; b < threads; ++b)
                workers_.emplace_back([this, b] { serve(b); });
        } catch (...) {
            // Fewer workers: the blocks are independent, so the results stay.
        }
    }
    ~Team()
    {
        stopping_.store(true);
        publish(0);
        for (std::thread& worker : workers_)
            worker.join();
    }
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    int size() const { return static_cast<int>(workers_.size()) + 1; }

    template <class Work>
    int forBlocks(std::int64_t first, std::int64_t last, int blocks, Work&& work)
    {
        blocks = std::min(blocks, size());
        if (blocks <= 1 || last - first <= 1) {
            work(0, first, last);
            return 1;
        }
        auto call = [](void* context, int b, std::int64_t begin, std::int64_t end) {
            (*static_cast<std::remove_reference_t<Work>*>(context))(b, begin, end);
        };
        // No worker reads the job now: the last pass has been collected.
        job_ = Job{call, &work, first, last, blocks};
        failure_ = nullptr;
        pending_.store(blocks - 1);
        publish(blocks);
        runBlock(0);
        awaitCollection();
        if (failure_)
            std::rethrow_exception(failure_);
        return blocks;
    }

private:
    struct Job {
        void (*call)(void*, int, std::int64_t, std::int64_t);
        void* context;
        std::int64_t first, last;
        int blocks;
    };

    // Spin rounds before a waiting thread sleeps (about 30 microseconds of
    // pauses on a 2.6 GHz core, longer than a step of 10^5 objects over 15
    // threads takes; a thread kept from its core by a loaded machine makes
    // the others spin that long a step), and how often a round yields the
    // core instead of pausing.
    static constexpr int kSpinRounds = 1024;
    static constexpr int kYieldEvery = 64;

    // The pass word: the pass number above, its block count in the low 16
    // bits, so that a worker learns both from one read and never touches
    // a job it has no block of.
    static constexpr int kBlockBits = 16;

    static void pauseRound(int round)
    {
        if (round % kYieldEvery == kYieldEvery - 1)
            std::this_thread::yield();
        else
            MEXCLUSTER_SPIN_HINT();
    }

    void publish(int blocks)
    {
        const std::uint64_t next = ((pass_.load() >> kBlockBits) + 1) << kBlockBits;
        pass_.store(next | static_cast<std::uint64_t>(blocks));
        // Taking the lock between the store and the notice orders them with
        // a sleeper's check of its predicate, which it makes under the lock:
        // either it saw the new pass or it waits already and is woken. (A
        // count of sleepers read without the lock needs the store and that
        // read in one total order, which not every platform's emulation
        // keeps: the team slept for ever under qemu.) A notice without
        // waiters costs no system call.
        {
            std::lock_guard<std::mutex> hold(lock_);
        }
        wake_.notify_all();
    }

    // The next pass word after `seen`, spinning first, then sleeping.
    std::uint64_t awaitPass(std::uint64_t seen)
    {
        for (int round = 0; round < kSpinRounds; ++round) {
            const std::uint64_t word = pass_.load();
            if (word != seen)
                return word;
            pauseRound(round);
        }
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [&] { return pass_.load() != seen; });
        return pass_.load();
    }

    void awaitCollection()
    {
        for (int round = 0; round < kSpinRounds; ++round) {
            if (pending_.load() == 0)
                return;
            pauseRound(round);
        }
        std::unique_lock<std::mutex> hold(lock_);
        done_.wait(hold, [this] { return pending_.load() == 0; });
    }

    void runBlock(int b)
    {
        try {
            job_.call(job_.context, b, blockBegin(job_.first, job_.last, job_.blocks, b),
                      blockBegin(job_.first, job_.last, job_.blocks, b + 1));
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock_);
            if (!failure_)
                failure_ = std::current_exception();
        }
    }

    void serve(int b)
    {
        std::uint64_t seen = 0;
        for (;;) {
            seen = awaitPass(seen);
            if (stopping_.load())
                return;
            const int blocks = static_cast<int>(seen & ((std::uint64_t{1} << kBlockBits) - 1));
            if (b >= blocks)
                continue;
            runBlock(b);
            if (pending_.fetch_sub(1) == 1) {
                {
                    std::lock_guard<std::mutex> hold(lock_);
                } // as in publish
                done_.notify_one();
            }
        }
    }

    std::vector<std::thread> workers_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    Job job_{};
    std::exception_ptr failure_;
    std::atomic<std::uint64_t> pass_{0};
    std::atomic<int> pending_{0};

    std::atomic<bool> stopping_{false};
};

} // namespace parallel
