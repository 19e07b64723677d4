// SPDX-License-Identifier: BSD-3-Clause
// What the fuzz targets of the two fuzzy clustering modules (fuzzypart,
// fuzzypartexp) share: n, k and a dissimilarity column in row-pair order,
// five outputs, and the calls too costly for a fuzz run. Each target adds
// its own trailing inputs and its input-count refusal.
#pragma once

#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <utility>
#include <vector>

namespace fuzzy_target {

// Every sweep costs n²k and the outputs n·k: k in the millions for a few
// objects is valid, but takes gigabytes and minutes.
inline bool tooCostly(const std::vector<const mxArray*>& prhs)
{
    if (!mxIsNumeric(prhs[0]) || !mxIsNumeric(prhs[1]) || mxIsEmpty(prhs[0]) || mxIsEmpty(prhs[1]))
        return false;
    const double n = mxGetScalar(prhs[0]), k = mxGetScalar(prhs[1]);
    return n >= 2 && k >= 1 && n * n * k > 1e6;
}

// The module's description: (n, k, dissimilarities) followed by the inputs
// of trailing, refused under inputCountMessage when the count is wrong.
inline fuzzharness::ModuleInfo module(const char* name, const char* inputCountMessage,
                                      std::vector<fuzzharness::InputDescription> trailing)
{
    using fuzzharness::Role;
    using fuzzharness::Values;
    std::vector<fuzzharness::InputDescription> args{
        {Role::Count, 0},
        // k in the tens of thousands is valid and costs n²k a sweep.
        {Role::Count, 1, -1, Values::General, {}, 64, 8, false},
        {Role::Packed, 0, -1, Values::Dissimilarity},
    };
    for (fuzzharness::InputDescription& input : trailing)
        args.push_back(std::move(input));
    const int inputs = static_cast<int>(args.size());
    return fuzzharness::ModuleInfo{
        name,
        inputs,
        5,
        {{40}, {0, 0}},
        std::move(args),
        inputCountMessage,
        messages::kTooManyOutputs,
        {mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS},
        72,
        tooCostly,
    };
}

} // namespace fuzzy_target
