// SPDX-License-Identifier: BSD-3-Clause
#include "support/failing_allocations.hpp"

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Replaces the program's operator new and delete so that one chosen allocation can fail on demand.
// The forms of new all pass through one function, which either throws std::bad_alloc or takes
// memory from malloc. Two triggers decide: one counts across threads but only calls made from
// module code, the other counts everything on a single thread. The test helpers arm a trigger, run
// the module, disarm, then read whether the failure was reached, moving the failing position up by
// one each round.
std::atomic<long> failAt{-1};
std::atomic<long> moduleAllocations{0};
// Set by either trigger on whichever thread fails. Disarming leaves it alone, so it can still be
// read afterwards; only the next arming clears it.
std::atomic<bool> injected{false};
// The allocation, counted on one thread, that fails once (-1: none).
thread_local long threadFailAt = -1;
thread_local long threadAllocations = 0;

// dladdr names the loaded file that holds the calling code. Its last seven characters must be
// ".mexa64", with at least one character before them.
bool calledFromModule(void* returnAddress)
{
    Dl_info info;
    if (dladdr(returnAddress, &info) == 0 || info.dli_fname == nullptr)
        return false;
    const std::size_t len = std::strlen(info.dli_fname);
    return len > 7 && std::strcmp(info.dli_fname + len - 7, ".mexa64") == 0;
}

void* allocate(std::size_t size, void* returnAddress)
{
    // The count moves only while armed: with threadFailAt 2, allocations 0 and 1 pass and the
    // third throws. Disarming before the throw lets everything after it on this thread succeed.
    if (threadFailAt >= 0 && threadAllocations++ == threadFailAt) {
        threadFailAt = -1;
        injected = true;
        throw std::bad_alloc();
    }
    const long armed = failAt.load();
    // The order of the tests matters: the lookup is skipped while disarmed, and only module
    // allocations advance the count. fetch_add hands each allocation its own number, so exactly
    // one matches even when workers allocate at once.
    if (armed >= 0 && calledFromModule(returnAddress) && moduleAllocations.fetch_add(1) == armed) {
        injected = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
    // one byte.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace testsupport {

void failModuleAllocation(long at)
{
    moduleAllocations = 0;
    injected = false;
    // Armed last, so a thread that sees the new position also sees the count back at 0.
    failAt = at;
}

// Must be called on the thread whose allocations are to fail, since the position and count are
// thread-local.
void failThreadAllocation(long at)
{
    threadAllocations = 0;
    injected = false;
    threadFailAt = at;
}

void stopFailingAllocations()
{
    failAt = -1;
    threadFailAt = -1;
}

bool moduleAllocationFailed()
{
    return injected.load();
}

void expectEveryFailedAllocationRefused(const std::string& module, int nlhs,
                                        const std::function<std::vector<Array>()>& makeInputs,
                                        const std::string& message)
{
    // The reference results; this call also gets the module loaded before any failure is armed.
    const CallResult clean = callWith(module, nlhs, makeInputs());
    ASSERT_FALSE(clean.refused || clean.uncaught) << clean.message;
    long refusals = 0;
    // A module with three allocations fails at 0, 1 and 2; at 3 nothing is injected and the loop
    // ends.
    for (long at = 0;; ++at) {
        const std::size_t before = mexhost::liveArrayCount();
        bool failed = false;
        {
            // Built before arming and inside this block, so that inputs and results are released
            // before the live arrays are counted again.
            const std::vector<Array> inputs = makeInputs();
            failModuleAllocation(at);
            const CallResult r = callWith(module, nlhs, inputs);
            stopFailingAllocations();
            failed = moduleAllocationFailed();
            EXPECT_FALSE(r.uncaught) << "allocation " << at << " escaped: " << r.message;
            if (failed && r.refused) {
                EXPECT_EQ(r.message, message) << "allocation " << at;
                ++refusals;
            } else {
                // Not refused: no failure was left to inject, or the module
                // did without what it asked for (a thread it could not
                // start); its results must be those of the clean call.
                ASSERT_FALSE(r.refused) << "allocation " << at << ": " << r.message;
                ASSERT_EQ(r.outputs.size(), clean.outputs.size());
                for (std::size_t i = 0; i < r.outputs.size(); ++i)
                    EXPECT_EQ(values(r, i), values(clean, i)) << "allocation " << at << ", output " << i + 1;
            }
        }
        EXPECT_EQ(mexhost::liveArrayCount(), before) << "allocation " << at;
        if (!failed || ::testing::Test::HasFailure())
            break;
    }
    // Keeps the test from passing when no failure ever led to a refusal.
    EXPECT_GT(refusals, 0) << "the module allocated nothing";
}

void expectEveryFailedColumnEstimatorAllocationRefused(const std::string& module, const std::string& message)
{
    struct Shape {
        std::int64_t rows, cols;
    };
    // A fatal assertion in the helper below returns only from that helper, so the variable is
    // still unset at the end.
    setenv("MEXCLUSTER_THREADS", "8", 1);
    for (const Shape shape : {Shape{9000, 4}, Shape{70000, 1}}) {
        SCOPED_TRACE(std::to_string(shape.rows) + " x " + std::to_string(shape.cols));
        std::vector<double> x(static_cast<std::size_t>(shape.rows * shape.cols));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = std::sin(static_cast<double>(i) * 0.37) * static_cast<double>(i % 97 + 1);
        expectEveryFailedAllocationRefused(
            module, 1,
            [&] {
                std::vector<Array> in;
                in.push_back(makeDouble(shape.rows, shape.cols, x));
                return in;
            },
            message);
    }
    unsetenv("MEXCLUSTER_THREADS");
}

} // namespace testsupport

void* operator new(std::size_t size)
{
    // The return address is taken here because inside allocate it would point at this operator,
    // not at the code that asked for memory.
    return allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size)
{
    return allocate(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // This form promises null instead of an exception; one leaving a noexcept function would end
    // the program.
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    // Pairs with the malloc in allocate; free accepts null, as delete must.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
