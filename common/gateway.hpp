// SPDX-License-Identifier: BSD-3-Clause
// Pieces every gateway uses: reading scalar inputs, the shape and class
// tests, and the output slots a host really gives.
#pragma once

#include "mex.h"

#include "common/argument_checks.hpp"
#include "common/messages.hpp"

#include <cstdint>
#include <new>
#include <vector>

namespace gateway {

// Refuses the call through the host's error call, which ends it: `text` is
// a text of the message table (common/messages.hpp), `module` the name of
// the module refusing, and the identifier is MODULE:reason with the
// table's reason for that text.
[[noreturn]] void refuse(const char* module, const char* text);

// A scalar input truncated toward zero to 32 bits. An empty array counts as
// 0, NaN as 0, and values beyond the 32-bit range saturate at its ends.
std::int32_t readInt(const mxArray* a);
std::int32_t truncateToInt32(double x);

// Numeric or logical: the arrays mxGetScalar reads a value from. A cell,
// struct, text, function handle or object has none. Only the class is asked
// for: a real host aborts when the data of a handle or object are taken.
bool isNumberLike(const mxArray* a);

// Counts are read from their first element, but a host's mxGetScalar reads
// a sparse array's first stored nonzero instead (Octave), or element 1 (the
// embedded host): the hosts would disagree, so every module refuses sparse
// counts.
bool isSparseCount(const mxArray* a);

// Real, dense double storage: what the routines can read as doubles.
bool isRealDouble(const mxArray* a);

// The shape test of packed dissimilarity inputs (and of the column inputs
// of the estimators): exactly one row and a column count other than one.
bool isRowOfOtherThanOne(const mxArray* a);

// The opening tests of a module called as (n, k, dissimilarities), as
// common/argument_checks.hpp makes them.
using ObjectAndClusterCounts = checks::ObjectAndClusterCounts;
ObjectAndClusterCounts readObjectAndClusterCounts(const char* module, const mxArray* objects,
                                                  const mxArray* clusters, const mxArray* dissimilarities);

// Element count M*N in 64 bits.
std::int64_t elementCount(const mxArray* a);

// The most elements one output may hold: 2^31 - 1, the dimension limit of
// the embedded host and of MATLAB's compatibility mode. Hosts with 64-bit
// sizes (Octave) get the same limit, so that every host gives the same
// refusal for the same call.
constexpr std::int64_t kMaxOutputElements = checks::kMaxOutputElements;

// True when an output of count elements is within kMaxOutputElements.
bool fitsDimension(std::int64_t count);

// Refuses with oomMessage unless `bytes` of outputs can be had just now.
// Asking the host for more than it has would end the call with the host's
// own error ("failed to allocate ...") instead of the module's refusal, so
// large outputs are first tried with the system allocator (twice their
// size, for the copy a host may make) and released. With memory
// overcommitted the system may grant more than it can give; nothing before
// the call can tell.
void refuseUnlessMemory(const char* module, std::int64_t bytes, const char* oomMessage);

// The checks of common/argument_checks.hpp over the host's arrays.
struct HostAccess {
    static bool isNumberLike(const mxArray* a) { return gateway::isNumberLike(a); }
    static bool isSparseCount(const mxArray* a) { return gateway::isSparseCount(a); }
    static bool isRealDouble(const mxArray* a) { return gateway::isRealDouble(a); }
    static bool isRowOfOtherThanOne(const mxArray* a) { return gateway::isRowOfOtherThanOne(a); }
    static std::int64_t rows(const mxArray* a) { return static_cast<std::int64_t>(mxGetM(a)); }
    static std::int64_t cols(const mxArray* a) { return static_cast<std::int64_t>(mxGetN(a)); }
    static std::int64_t elementCount(const mxArray* a) { return gateway::elementCount(a); }
    static std::int32_t readInt(const mxArray* a) { return gateway::readInt(a); }
    static const double* doubles(const mxArray* a) { return mxGetPr(a); }
    [[noreturn]] static void refuse(const char* module, const char* text) { gateway::refuse(module, text); }
    static void refuseUnlessMemory(const char* module, std::int64_t bytes, const char* text)
    {
        gateway::refuseUnlessMemory(module, bytes, text);
    }
};

// The thread count for this call's routine, from MEXCLUSTER_THREADS by the
// rule of common/thread_setting.hpp. A value that is not used as given is
// reported once per module and process through the host's warning call
// (identifier mexcluster:badThreadCount when ignored,
// mexcluster:threadCountTooLarge when cut to the most), naming the value
// and the count used; the call goes on with that count.
int threadsFromEnvironment();

// The outputs a module defines. A host gives plhs room for max(nlhs, 1)
// arrays only, so every output is created here, the first max(nlhs, 1) are
// handed to the host and the rest are destroyed after the routine ran.
class OutputSlots {
public:
    // No heap storage of its own: a failed allocation here would escape the
    // gateway as an exception instead of an out-of-memory refusal.
    static constexpr int kMaxOutputs = 9;
    // A count outside 0..kMaxOutputs is a fault of the gateway: the first
    // create call refuses with the internal-error text.
    OutputSlots(const char* module, int count)
        : module_(module), count_(count < 0             ? 0
                                  : count > kMaxOutputs ? kMaxOutputs
                                                        : count),
          countFits_(count >= 0 && count <= kMaxOutputs)
    {
    }
    ~OutputSlots() { destroyAll(); }
    OutputSlots(const OutputSlots&) = delete;
    OutputSlots& operator=(const OutputSlots&) = delete;

    // rows x cols real doubles, zero-filled, in slot index (0-based). An
    // index outside the slots (or one already filled) destroys what was
    // created and refuses with the internal-error text.
    double* createDouble(int index, std::int64_t rows, std::int64_t cols);
    // 1 x length int32 row, zero-filled.
    std::int32_t* createInt32Row(int index, std::int64_t length);

    // Gives the first max(nlhs, 1) outputs to the host and destroys the rest.
    void handOver(int nlhs, mxArray* plhs[]);
    void destroyAll();

    const char* module() const { return module_; }

private:
    // The empty slot of index, or a refusal when there is no such slot or
    // it was filled before.
    mxArray*& slot(int index);

    mxArray* arrays_[kMaxOutputs] = {};
    const char* module_;
    int count_;
    bool countFits_;
};

// Thrown by a gateway's routine call when the routine found that the input
// has no answer (a value it cannot order, say): runRoutine releases the
// outputs and refuses with the message.
struct RoutineRefusal {
    const char* message;
};

// Runs the routine. If its scratch storage cannot be had, the outputs are
// released and the call is refused with oomMessage; any other exception
// (none is expected: routines throw nothing else) is refused with the
// internal-error text, so that nothing but the host's own error call leaves
// mexFunction. Otherwise the outputs go to the host.
template <class Routine>
void runRoutine(OutputSlots& outputs, int nlhs, mxArray* plhs[], const char* oomMessage, Routine&& routine)
{
    const char* failure = nullptr;
    try {
        routine();
    } catch (const std::bad_alloc&) {
        failure = oomMessage;
    } catch (const RoutineRefusal& refusal) {
        failure = refusal.message;
    } catch (...) {
        failure = messages::kInternalError;
    }
    if (failure != nullptr) {
        outputs.destroyAll();
        refuse(outputs.module(), failure);
    }
    outputs.handOver(nlhs, plhs);
}

} // namespace gateway
