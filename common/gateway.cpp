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
    // A text that reasonOf gives no reason for still gets a well-formed identifier,
    // MODULE:unlistedRefusal.
    std::snprintf(identifier, sizeof identifier, "%s:%s", module,
                  reason != nullptr ? reason : "unlistedRefusal");
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    mexErrMsgIdAndTxt(identifier, "%s", text);
    std::abort(); // a host's error call never returns
}

std::int32_t truncateToInt32(double x)
{
    return checks::truncateToInt32(x);
}

std::int32_t readInt(const mxArray* a)
{
    // An empty array has no first element for mxGetScalar to read, so it is answered before that
    // call.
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
    // A 1 x 1 input passes as a column of one value, while 1 x 5 and 1 x 0 both count as rows.
    return mxGetM(a) == 1 && mxGetN(a) != 1;
}

ObjectAndClusterCounts readObjectAndClusterCounts(const char* module, const mxArray* objects,
                                                  const mxArray* clusters, const mxArray* dissimilarities)
{
    return checks::readObjectAndClusterCounts<HostAccess>(module, objects, clusters, dissimilarities);
}

std::int64_t elementCount(const mxArray* a)
{
    return checks::elementProduct(static_cast<std::int64_t>(mxGetM(a)), static_cast<std::int64_t>(mxGetN(a)));
}

bool fitsDimension(std::int64_t count)
{
    // A count that passes therefore keeps its value when the create calls cast it to mwSize.
    static_assert(static_cast<std::uint64_t>(std::numeric_limits<mwSize>::max()) >=
                      static_cast<std::uint64_t>(kMaxOutputElements),
                  "the host's dimension type holds the output limit");
    return checks::fitsDimension(count);
}

void refuseUnlessMemory(const char* module, std::int64_t bytes, const char* oomMessage)
{
    if (!checks::memoryAvailable(bytes))
        refuse(module, oomMessage);
}

int threadsFromEnvironment()
{
    static std::atomic<bool> warned{false};
    const char* text = parallel::threadVariable();
    const parallel::ThreadSetting setting = parallel::readThreadSetting(text, parallel::availableCores());
    char message[400];
    const char* identifier = parallel::threadSettingWarning(text, setting, message, sizeof message);
    // The exchange runs only when there is something to report, so a good setting does not use up
    // the single warning; of several threads arriving together, one sees false and warns.
    if (identifier != nullptr && !warned.exchange(true))
        mexWarnMsgIdAndTxt(identifier, "%s", message);
    return setting.threads;
}

mxArray*& OutputSlots::slot(int index)
{
    if (!countFits_ || index < 0 || index >= count_ || arrays_[index] != nullptr) {
        // Released first, because refuse does not come back to this function.
        destroyAll();
        refuse(module_, messages::kInternalError);
    }
    return arrays_[index];
}

double* OutputSlots::createDouble(int index, std::int64_t rows, std::int64_t cols)
{
    mxArray*& a = slot(index);
    // Stored through the reference, the new array belongs to the slots at once, and a later
    // refusal destroys it with the others.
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
    // With nlhs 0 the host still has room for one array. For three slots and nlhs 1, plhs[0] takes
    // slot 0, and slots 1 and 2 are destroyed.
    const int given = nlhs < 1 ? 1 : nlhs;
    for (int i = 0; i < count_; ++i) {
        if (i < given)
            plhs[i] = arrays_[i];
        else if (arrays_[i] != nullptr)
            mxDestroyArray(arrays_[i]);
        // Forgetting the pointer keeps the destructor's destroyAll from destroying an array the
        // host now owns.
        arrays_[i] = nullptr;
    }
}

void OutputSlots::destroyAll()
{
    for (int i = 0; i < count_; ++i) {
        mxArray*& a = arrays_[i];
        if (a != nullptr)
            mxDestroyArray(a);
        // Emptied slots make a second call do nothing, as when the destructor follows an explicit
        // destroyAll.
        a = nullptr;
    }
}

} // namespace gateway
