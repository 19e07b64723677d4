// SPDX-License-Identifier: BSD-3-Clause
// The input checks that several modules make, written once for every
// caller of the routines: the MEX gateways (over mxArray) and the Python
// bindings (over their view of a Python object). Nothing here knows a host.
//
// Each check is a template over an Access type that tells what an argument
// is, with static functions over its argument handle `Arg`:
//   isNumberLike(a)         numeric or logical (what a count may be)
//   isSparseCount(a)        stored sparse
//   isRealDouble(a)         real, dense doubles
//   isRowOfOtherThanOne(a)  one row and a column count other than one
//   rows(a), elementCount(a)
//   readInt(a)              the first element truncated to 32 bits
//                           (an empty array 0), see truncateToInt32
//   doubles(a)              the values of a real double argument
//   refuse(module, text)    ends the call with the refusal (never returns)
//   refuseUnlessMemory(module, bytes, text)
// Refusal texts are the message table's (common/messages.hpp); the order
// of the checks is the order of the refusals, which callers rely on.
#pragma once

#include "common/messages.hpp"
#include "common/pair_orders.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace checks {

// x truncated toward zero to 32 bits: NaN is 0, values beyond the range
// saturate at its ends.
inline std::int32_t truncateToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x); // truncates toward zero
}

// rows * cols in 64 bits, saturating where the product would overflow.
inline std::int64_t elementProduct(std::int64_t rows, std::int64_t cols)
{
    if (static_cast<double>(rows) * static_cast<double>(cols) > 9.0e18)
        return std::numeric_limits<std::int64_t>::max();
    return rows * cols;
}

// The most elements one output may hold: 2^31 - 1, the dimension limit of
// the embedded host and of MATLAB's compatibility mode. Every caller keeps
// it, so that every host gives the same refusal for the same call.
constexpr std::int64_t kMaxOutputElements = 2147483647;

inline bool fitsDimension(std::int64_t count)
{
    return count >= 0 && count <= kMaxOutputElements;
}

// Whether `bytes` of outputs can be had just now. Asking a host for more
// than it has would end the call with the host's own error, or, where the
// system overcommits, leave it to be killed when the memory is touched; so
// large outputs are first tried with the system allocator (twice their
// size, for the copy a host may make) and released. With memory
// overcommitted the system may grant more than it can give; nothing before
// the call can tell.
inline bool memoryAvailable(std::int64_t bytes)
{
    // Below this the host's own allocation is not worth a trial.
    constexpr std::int64_t kTrialFrom = std::int64_t{1} << 26;
    // Beyond any machine's memory (128 TiB): refused without a trial, which
    // a checking allocator would report as a fault of its own.
    constexpr std::int64_t kBeyondAnyMemory = std::int64_t{1} << 47;
    if (bytes < kTrialFrom)
        return true;
    if (bytes > kBeyondAnyMemory)
        return false;
    // bytes is at most 2^47 here, so twice it does not overflow.
    void* trial = std::malloc(static_cast<std::size_t>(2 * bytes));
    if (trial == nullptr)
        return false;
    std::free(trial);
    return true;
}

struct ObjectAndClusterCounts {
    std::int32_t objects;
    std::int32_t clusters;
};

// The opening tests of a module called as (n, k, dissimilarities), in the
// order its refusals come: the dissimilarities a column, n and k numbers
// and not sparse, then the dissimilarities real doubles. Only dimensions and
// classes are asked for until the class tests passed; the counts are read
// once they did.
template <class Access, class Arg>
ObjectAndClusterCounts readObjectAndClusterCounts(const char* module, Arg objects, Arg clusters,
                                                  Arg dissimilarities)
{
    if (Access::isRowOfOtherThanOne(dissimilarities))
        Access::refuse(module, messages::kDissimilaritiesNotAColumn);
    if (!Access::isNumberLike(objects) || !Access::isNumberLike(clusters))
        Access::refuse(module, messages::kCountAndClustersNotNumbers);
    if (Access::isSparseCount(objects) || Access::isSparseCount(clusters))
        Access::refuse(module, messages::kCountAndClustersSparse);
    const ObjectAndClusterCounts counts{Access::readInt(objects), Access::readInt(clusters)};
    if (!Access::isRealDouble(dissimilarities))
        Access::refuse(module, messages::kDissimilaritiesNotRealDouble);
    return counts;
}

// The class test of the three per-variable inputs (missing codes, missing
// flags, variable types) of mixdiss and the modules reading its inputs,
// made before any input's data is read.
template <class Access, class Arg>
void refuseUnlessVariableDescriptionIsRealDouble(const char* module, Arg missingCode, Arg missingFlag,
                                                 Arg variableType)
{
    if (!Access::isRealDouble(missingCode) || !Access::isRealDouble(missingFlag) ||
        !Access::isRealDouble(variableType))
        Access::refuse(module, messages::kMixCodesNotRealDouble);
}

// Each per-variable vector must hold a value for every one of the p
// variables.
template <class Access, class Arg>
void refuseShortVariableDescription(const char* module, Arg missingCode, Arg missingFlag, Arg variableType,
                                    std::int64_t p)
{
    if (Access::elementCount(missingCode) < p)
        Access::refuse(module, messages::kMixMissingCodes);
    if (Access::elementCount(missingFlag) < p)
        Access::refuse(module, messages::kMixMissingFlags);
    if (Access::elementCount(variableType) < p)
        Access::refuse(module, messages::kMixVariableTypes);
}

// mixdiss's seven inputs as read: the counts, the metric and the rows of x.
struct MixedDataCall {
    std::int32_t n;
    std::int32_t p;
    std::int32_t metric;
    std::int64_t rows;
};

// Reads (n, p, x, missingCode, missingFlag, variableType, metric) from
// args[0..6] in mixdiss's order: the classes of every input before any data
// is read, then the sizes, which the routines rely on (n rows, at least p
// columns, p values of each per-variable vector).
template <class Access, class Arg>
MixedDataCall readMixedDataCall(const char* module, const Arg* args)
{
    const Arg nIn = args[0];
    const Arg pIn = args[1];
    const Arg data = args[2];
    const Arg metricIn = args[6];
    if (!Access::isNumberLike(nIn) || !Access::isNumberLike(pIn) || !Access::isNumberLike(metricIn))
        Access::refuse(module, messages::kMixCountsNotNumbers);
    if (Access::isSparseCount(nIn) || Access::isSparseCount(pIn) || Access::isSparseCount(metricIn))
        Access::refuse(module, messages::kMixCountsSparse);
    if (!Access::isRealDouble(data))
        Access::refuse(module, messages::kDataNotRealDouble);
    refuseUnlessVariableDescriptionIsRealDouble<Access>(module, args[3], args[4], args[5]);

    const MixedDataCall call{Access::readInt(nIn), Access::readInt(pIn), Access::readInt(metricIn),
                             Access::rows(data)};
    if (call.p < 0)
        Access::refuse(module, messages::kMixVariableCount);
    if (call.n != call.rows)
        Access::refuse(module, messages::kMixObjectCount);
    if (Access::cols(data) < call.p)
        Access::refuse(module, messages::kMixTooFewColumns);
    refuseShortVariableDescription<Access>(module, args[3], args[4], args[5], call.p);
    return call;
}

// n and k of a fuzzy partition's (n, k, dissimilarities): at least one
// cluster, at least two objects, and a column holding every slot of the
// smaller-first order.
template <class Access, class Arg>
ObjectAndClusterCounts readFuzzyCounts(const char* module, Arg objects, Arg clusters, Arg dissimilarities)
{
    const ObjectAndClusterCounts counts =
        readObjectAndClusterCounts<Access>(module, objects, clusters, dissimilarities);
    if (counts.clusters < 1)
        Access::refuse(module, messages::kFuzzyClusterCount);
    if (counts.objects < 2)
        Access::refuse(module, messages::kAtLeastTwoObjects);
    if (Access::elementCount(dissimilarities) < packed::slotCount(counts.objects))
        Access::refuse(module, messages::kFuzzyTooFewValues);
    return counts;
}

// A fuzzy partition's n x k memberships (and the k x n scratch of the same
// size) and its n x 4 table must be addressable by the host and by the
// routine, and the memory for the outputs and the scratch must be there.
template <class Access>
void refuseUnlessFuzzyRoom(const char* module, std::int32_t n, std::int32_t k, const char* oomMessage)
{
    const std::int64_t cells = static_cast<std::int64_t>(n) * k;
    const auto maxScratch = static_cast<std::int64_t>(std::vector<double>().max_size() / 2);
    if (!fitsDimension(cells) || cells > maxScratch || !fitsDimension(4 * static_cast<std::int64_t>(n)))
        Access::refuse(module, messages::kFuzzyTooLarge);
    Access::refuseUnlessMemory(
        module, 8 * (cells + 2 + 2 + 4 * static_cast<std::int64_t>(n)) + 4 * static_cast<std::int64_t>(n),
        oomMessage);
}

} // namespace checks
