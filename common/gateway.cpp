// SPDX-License-Identifier: BSD-3-Clause
#include "gateway.hpp"

#include <cmath>
#include <limits>

namespace gateway {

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

bool isRealDouble(const mxArray* a)
{
    return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

bool isRowOfOtherThanOne(const mxArray* a)
{
    return mxGetM(a) == 1 && mxGetN(a) != 1;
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
    return count >= 0 && static_cast<std::uint64_t>(count) <=
                             static_cast<std::uint64_t>(std::numeric_limits<mwSize>::max());
}

double* OutputSlots::createDouble(int index, std::int64_t rows, std::int64_t cols)
{
    arrays_[index] = mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(cols), mxREAL);
    return mxGetPr(arrays_[index]);
}

std::int32_t* OutputSlots::createInt32Row(int index, std::int64_t length)
{
    mwSize dims[2] = {1, static_cast<mwSize>(length)};
    arrays_[index] = mxCreateNumericArray(2, dims, mxINT32_CLASS, mxREAL);
    return static_cast<std::int32_t*>(mxGetData(arrays_[index]));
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
