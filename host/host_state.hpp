// SPDX-License-Identifier: BSD-3-Clause
// Internal state of the embedded host, shared by its source files.
#pragma once

#include "mexhost.hpp"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace mexhost {

struct HostState {
    std::unordered_set<mxArray*> live;            // every array the host holds
    std::vector<mxArray*>* callScope = nullptr;   // arrays created during the running call
    std::vector<Warning>* callWarnings = nullptr; // warnings given during the running call
};

HostState& hostState();
// The text of a printf format and its arguments.
std::string formatText(const char* format, va_list args);
std::size_t elementSize(mxClassID classId);
mxArray* createArray(mxClassID classId, std::vector<std::size_t> dims, bool complex, bool sparse,
                     std::size_t nzmax);
void destroyArray(mxArray* a);
std::size_t storedElements(const mxArray* a);
// Row index of each stored value and the start of each column's values
// (columns + 1 entries) of a sparse array.
std::size_t* sparseRowIndices(mxArray* a);
std::size_t* sparseColumnStarts(mxArray* a);

} // namespace mexhost
