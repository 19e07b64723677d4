// SPDX-License-Identifier: BSD-3-Clause
#include "counting_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t kHeader = 16; // keeps the block 16-byte aligned

void raisePeak(std::size_t live)
{
    std::size_t peak = peakBytes.load();
    // A failed exchange loads the current peak into `peak`, so the loop also ends once another
    // thread has stored a value at least as high.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

void* allocate(std::size_t size)
{
    void* p = std::malloc(size + kHeader);
    if (p == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    // fetch_add returns the count before the addition, so `size` is added again: 100 live bytes
    // and a block of 40 give a level of 140.
    raisePeak(liveBytes.fetch_add(size) + size);
    return static_cast<char*>(p) + kHeader;
}

void release(void* q) noexcept
{
    if (q == nullptr)
        return;
    // `q` must come from allocate(), because the size is read from the 16 bytes in front of it,
    // and that has to happen before the block is freed.
    void* p = static_cast<char*>(q) - kHeader;
    liveBytes.fetch_sub(*static_cast<std::size_t*>(p));
    std::free(p);
}

} // namespace

namespace counting_allocator {

std::size_t startPeak()
{
    const std::size_t live = liveBytes.load();
    peakBytes.store(live);
    return live;
}

std::size_t peakAbove(std::size_t before)
{
    const std::size_t peak = peakBytes.load();
    // The counts are unsigned, so a `before` above the peak gives 0 instead of a wrapped
    // difference.
    return peak > before ? peak - before : 0;
}

} // namespace counting_allocator

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // An exception leaving this noexcept function would end the program, so a failed allocation
    // becomes a null pointer.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept
{
    return operator new(size, t);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
