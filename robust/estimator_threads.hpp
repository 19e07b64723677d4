// SPDX-License-Identifier: BSD-3-Clause
// How the robust estimators share threads: columns first, then the rows of
// one column's count passes.
#pragma once

#include "common/parallel.hpp"

#include <algorithm>
#include <cstdint>

namespace robust {

// Threads one estimate may use, and the fewest rows of a count pass (or
// candidates of a median pass) a block must hold to get a thread of its
// own. Whatever the two, every result is that of one thread.
struct Threading {
    // Fewer rows than this a block do not repay starting a thread.
    static constexpr std::int64_t kRowsPerThread = 32768;
    int threads = 1;
    std::int64_t minimumRowsPerBlock = kRowsPerThread;
};

// A block of columns holding fewer values than this stays with the block
// before it: a short column is done before a thread would have started.
constexpr std::int64_t kValuesPerThread = 8192;

// Calls perBlock(begin, end, inner) for contiguous blocks of the columns
// 0..cols-1, the blocks over up to threading.threads threads; the threads
// left over when there are fewer columns than threads go to the columns'
// own passes (inner.threads). Each column is computed by one thread, so its
// result does not depend on the split.
template <class PerBlock>
void forEachColumnBlock(std::int64_t rows, std::int64_t cols, const Threading& threading, PerBlock&& perBlock)
{
    const std::int64_t columnsPerBlock =
        std::max<std::int64_t>(1, kValuesPerThread / std::max<std::int64_t>(rows, 1));
    const int blocks = parallel::blockCount(cols, columnsPerBlock, threading.threads);
    Threading inner = threading;
    inner.threads = std::max(1, threading.threads / blocks);
    parallel::forBlocks(0, cols, blocks,
                        [&](int, std::int64_t begin, std::int64_t end) { perBlock(begin, end, inner); });
}

// forEachColumnBlock calling perColumn(j, inner) for each column.
template <class PerColumn>
void forEachColumn(std::int64_t rows, std::int64_t cols, const Threading& threading, PerColumn&& perColumn)
{
    forEachColumnBlock(rows, cols, threading,
                       [&](std::int64_t begin, std::int64_t end, const Threading& inner) {
                           for (std::int64_t j = begin; j < end; ++j)
                               perColumn(j, inner);
                       });
}

} // namespace robust
