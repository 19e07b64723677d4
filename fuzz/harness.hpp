// SPDX-License-Identifier: BSD-3-Clause
// Turns fuzzer bytes into a call of one module's mexFunction through the
// embedded host, and aborts on anything but outputs or a refusal.
//
// Byte layout (a read past the end gives 0, so a short input still makes a
// well-formed call):
//   byte 0      input count: 0 = the module's count, v = (v - 1) mod (count + 2)
//   byte 1      output count: 0 = the module's maximum, v = (v - 1) mod (max + 2)
//   next bytes  one per size (n, k, p, ...), each 0..bound + 1
//   per input   a kind byte, then what that kind reads:
//     0..159    the input as the module expects it, built from the sizes
//     160..219  the same, then a class and a shape twist
//     220..249  an array of any class and shape under the bounds
//     250       literal 1 x 1 double (8 bytes, little endian)
//     251       literal double matrix: rows, cols (u16 each), rows*cols doubles
#pragma once

#include "mex.h"
#include "mexhost.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzharness {

// What a well-formed input at one position looks like.
enum class Role {
    Count,  // scalar equal to size `ref`
    Code,   // scalar from `codes`
    Packed, // column of 1 + s(s - 1)/2 dissimilarities, s = size `ref`
    Matrix, // size `ref` rows by size `ref2` columns
    Vector, // column of size `ref` values
    Free,   // any rows x cols up to maxRows x maxCols
};

// The values a well-formed input holds.
enum class Values { Dissimilarity, Binary, TypeCode, Flag, General };

struct InputDescription {
    Role role;
    int ref = -1;
    int ref2 = -1;
    Values values = Values::General;
    std::vector<double> codes = {};
    int maxRows = 64;
    int maxCols = 8;
    bool wideVariants = true; // scalar may be 46341, 46343 or 65536
};

// A size is drawn from 0..bound + 1, or from 0..s + 1 where s is an earlier
// size (k against n).
struct SizeDescription {
    int bound;
    int relativeTo = -1;
};

struct ModuleInfo {
    const char* name;
    int inputs;
    int maxOutputs;
    std::vector<SizeDescription> sizes;
    std::vector<InputDescription> args;
    const char* inputCountMessage; // nullptr: any refusal text
    const char* outputCountMessage;
    std::vector<mxClassID> outputClasses;
    int maxColumns = 72; // of every array made
    // Calls whose cost is legitimately beyond a fuzz run (valid input that
    // asks for a huge amount of work) are skipped when this says so.
    bool (*tooCostly)(const std::vector<const mxArray*>& prhs) = nullptr;
    // A module whose last inputs may be left out takes from fewestInputs to
    // inputs of them (0: exactly inputs).
    int fewestInputs = 0;
};

using Entry = void (*)(int, mxArray*[], int, const mxArray*[]);

// One call; returns 0 or aborts with a description of the finding.
int runOne(Entry entry, const ModuleInfo& module, const std::uint8_t* data, std::size_t size);

// Called with each call's outcome after the checks passed (nullptr: none).
// The case-set runner uses it to record every output for comparison across
// machines and compilers.
using OutcomeObserver = void (*)(const mexhost::CallResult& outcome);
void setOutcomeObserver(OutcomeObserver observer);

// Called with each call's output count and inputs just before the module
// runs (nullptr: none). The case-set runner uses it to write the inputs
// out, so that another host (Octave, the Python bindings) can make the same
// calls.
using InputObserver = void (*)(int nlhs, const std::vector<const mxArray*>& prhs);
void setInputObserver(InputObserver observer);

} // namespace fuzzharness
