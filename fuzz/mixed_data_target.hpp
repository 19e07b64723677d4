// SPDX-License-Identifier: BSD-3-Clause
// What the fuzz targets of the modules taking mixdiss's seven inputs share:
// their description (n, p, an n x p data matrix, missing codes, missing
// flags, variable types and the metric) and its sizes. Each target gives its
// name and outputs.
#pragma once

#include "common/messages.hpp"
#include "fuzz/harness.hpp"

#include <utility>
#include <vector>

namespace mixed_data_target {

// The module's description: mixdiss's inputs, outputs of outputClasses.
inline fuzzharness::ModuleInfo module(const char* name, std::vector<mxClassID> outputClasses)
{
    using fuzzharness::Role;
    using fuzzharness::Values;
    const int outputs = static_cast<int>(outputClasses.size());
    return fuzzharness::ModuleInfo{
        name,
        7,
        outputs,
        {{32}, {10}},
        {
            {Role::Count, 0},
            {Role::Count, 1},
            {Role::Matrix, 0, 1, Values::General},
            {Role::Vector, 1, -1, Values::General},
            {Role::Vector, 1, -1, Values::Flag},
            {Role::Vector, 1, -1, Values::TypeCode},
            {Role::Code, -1, -1, Values::General, {1, 2, 0, 3}},
        },
        nullptr,
        messages::kTooManyOutputs,
        std::move(outputClasses),
    };
}

} // namespace mixed_data_target
