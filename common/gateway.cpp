// SPDX-License-Identifier: BSD-3-Clause
#include "gateway.hpp"

#include "messages.hpp"
#include "thread_setting.hpp"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace gateway {

void refuse(const char* module, const char* text)
{
    const char* reason = messages::reasonOf(text);
    // Module names and reasons are short; a longer pair is cut, never overrun.
    char identifier[96];
    std::snprintf(identifier, sizeof identifier, "%s:%s", module,
                  reason != nullptr ? reason : "unlistedRefusal");
    mexErrMsgIdAndTxt(identifier, "%s", text);
    std::abort(); // a host's error call never returns
}

std::int32_t truncateToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x); // truncates toward zero
}

std::int32_t readInt(const mxArray* a)
{
    if (mxGetNumberOfElements(a) == 0)
        return 0;
    return truncateToInt32(mxGetScalar(a));
}

bool isNumberLike(const mxArray* a)
{
    return mxIsNumeric(a) || mxIsLogical(a);
}

bool isSparseCount(const mxArray* a)
{
    return mxIsSparse(a);
}

bool isRealDouble(const mxArray* a)
{
    return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

bool isRowOfOtherThanOne(const mxArray* a)
{
    return mxGetM(a) == 1 && mxGetN(a) != 1;
}

ObjectAndClusterCounts readObjectAndClusterCounts(const char* module, const mxArray* objects,
                                                  const mxArray* clusters, const mxArray* dissimilarities)
{
    if (isRowOfOtherThanOne(dissimilarities))
        refuse(module, messages::kDissimilaritiesNotAColumn);
    if (!isNumberLike(objects) || !isNumberLike(clusters))
        refuse(module, messages::kCountAndClustersNotNumbers);
    if (isSparseCount(objects) || isSparseCount(clusters))
        refuse(module, messages::kCountAndClustersSparse);
    const ObjectAndClusterCounts counts{readInt(objects), readInt(clusters)};
    if (!isRealDouble(dissimilarities))
        refuse(module, messages::kDissimilaritiesNotRealDouble);
    return counts;
}

std::int64_t elementCount(const mxArray* a)
{
    const double all = static_cast<double>(mxGetM(a)) * static_cast<double>(mxGetN(a));
    if (all > 9.0e18)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(mxGetM(a)) * static_cast<std::int64_t>(mxGetN(a));
}

bool fitsDimension(std::int64_t count)
{
    static_assert(static_cast<std::uint64_t>(std::numeric_limits<mwSize>::max()) >=
                      static_cast<std::uint64_t>(kMaxOutputElements),
                  "the host's dimension type holds the output limit");
    return count >= 0 && count <= kMaxOutputElements;
}

void refuseUnlessMemory(const char* module, std::int64_t bytes, const char* oomMessage)
{
    // Below this the host's own allocation is not worth a trial.
    constexpr std::int64_t kTrialFrom = std::int64_t{1} << 26;
    // Beyond any machine's memory (128 TiB): refused without a trial, which
    // a checking allocator would report as a fault of its own.
    constexpr std::int64_t kBeyondAnyMemory = std::int64_t{1} << 47;
    if (bytes < kTrialFrom)
        return;
    if (bytes > kBeyondAnyMemory)
        refuse(module, oomMessage);
    // A host may copy each output once more when the call returns (Octave
    // turns the arrays into values of its own), so twice the bytes are
    // tried; bytes is at most 2^47 here, so the double does not overflow.
    void* trial = std::malloc(static_cast<std::size_t>(2 * bytes));
    if (trial == nullptr)
        refuse(module, oomMessage);
    std::free(trial);
}

namespace {

// The value as a warning shows it: at most 40 characters, anything but
// printable ASCII as \xHH, so that the text stays one readable line.
void quoteSetting(const char* text, char* out, std::size_t room)
{
    std::size_t used = 0;
    for (const char* c = text; *c != '\0' && used + 5 < room; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (c - text == 40) {
            used += static_cast<std::size_t>(std::snprintf(out + used, room - used, "..."));
            break;
        }
        if (u >= 0x20 && u < 0x7f && u != '"')
            out[used++] = static_cast<char>(u);
        else
            used += static_cast<std::size_t>(std::snprintf(out + used, room - used, "\\x%02X", u));
    }
    out[used] = '\0';
}

} // namespace

int threadsFromEnvironment()
{
    using Reading = parallel::ThreadSetting::Reading;
    static std::atomic<bool> warned{false};
    const char* text = parallel::threadVariable();
    const parallel::ThreadSetting setting = parallel::readThreadSetting(text, parallel::availableCores());
    if (setting.reading == Reading::unset || setting.reading == Reading::used || warned.exchange(true))
        return setting.threads;
    char shown[200];
    quoteSetting(text, shown, sizeof shown);
    if (setting.reading == Reading::clamped)
        mexWarnMsgIdAndTxt("mexcluster:threadCountTooLarge",
                           "%s=\"%s\" is above %d, the most threads a module uses: %d threads used.",
                           parallel::kThreadVariable, shown, parallel::kMostThreads, setting.threads);
    else
        mexWarnMsgIdAndTxt("mexcluster:badThreadCount",
                           "%s=\"%s\" is not a positive whole number and is ignored: %d threads used, one "
                           "a core this process may use.",
                           parallel::kThreadVariable, shown, setting.threads);
    return setting.threads;
}

mxArray*& OutputSlots::slot(int index)
{
    if (!countFits_ || index < 0 || index >= count_ || arrays_[index] != nullptr) {
        destroyAll();
        refuse(module_, messages::kInternalError);
    }
    return arrays_[index];
}

double* OutputSlots::createDouble(int index, std::int64_t rows, std::int64_t cols)
{
    mxArray*& a = slot(index);
    a = mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
    return mxGetPr(a);
}

std::int32_t* OutputSlots::createInt32Row(int index, std::int64_t length)
{
    mxArray*& a = slot(index);
    mwSize dims[2] = {1, static_cast<mwSize>(length)};
    a = mxCreateNumericArray(2, dims, mxINT32_CLASS, mxREAL);
    return static_cast<std::int32_t*>(mxGetData(a));
}

void OutputSlots::handOver(int nlhs, mxArray* plhs[])
{
    const int given = nlhs < 1 ? 1 : nlhs;
    for (int i = 0; i < count_; ++i) {
        if (i < given)
            plhs[i] = arrays_[i];
        else if (arrays_[i] != nullptr)
            mxDestroyArray(arrays_[i]);
        arrays_[i] = nullptr;
    }
}

void OutputSlots::destroyAll()
{
    for (int i = 0; i < count_; ++i) {
        mxArray*& a = arrays_[i];
        if (a != nullptr)
            mxDestroyArray(a);
        a = nullptr;
    }
}

} // namespace gateway
