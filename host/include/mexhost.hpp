// SPDX-License-Identifier: BSD-3-Clause
// C++ side of the embedded host: what tests, tools and fuzz targets use to
// make input arrays, load a built module with dlopen, call it and read the
// outputs or the refusal text. Modules never include this header.
#pragma once

#include "mex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mexhost {

// What mexErrMsgTxt and mexErrMsgIdAndTxt throw; the host's caller of
// mexFunction catches it. The identifier is empty for mexErrMsgTxt; the
// host's own errors (an array it cannot create) have identifiers
// mexhost:reason.
class MexError : public std::runtime_error {
public:
    explicit MexError(const std::string& message, std::string identifier = "")
        : std::runtime_error(message), identifier_(std::move(identifier))
    {
    }
    const std::string& identifier() const { return identifier_; }

private:
    std::string identifier_;
};

// A warning a module gave with mexWarnMsgIdAndTxt.
struct Warning {
    std::string identifier;
    std::string message;
};

struct ArrayDeleter {
    void operator()(mxArray* a) const { mxDestroyArray(a); }
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

// Dense array of any supported class with the given dimensions, zero-filled.
Array makeArray(mxClassID classId, const std::vector<std::size_t>& dims, bool complex = false);
// Sparse double (or logical) array with room for nzmax stored values and
// nothing stored yet; like a real host, its data block holds nzmax values only.
Array makeSparse(std::size_t rows, std::size_t cols, std::size_t nzmax, bool logical = false);
// Sparse double array holding the nonzeros of rows x cols column-major values.
Array makeSparseFrom(std::size_t rows, std::size_t cols, const std::vector<double>& values);

Array makeScalar(double value);
// rows x cols doubles from column-major values (values.size() must be rows*cols).
Array makeDouble(std::size_t rows, std::size_t cols, const std::vector<double>& values);
Array makeColumn(const std::vector<double>& values);
Array makeRow(const std::vector<double>& values);
// rows x cols array of the given numeric class, converted from column-major values.
Array makeNumeric(mxClassID classId, std::size_t rows, std::size_t cols, const std::vector<double>& values);
Array makeChar(const std::string& text);

// Element e (column-major) of any dense numeric, logical or char array as a double.
double elementAsDouble(const mxArray* a, std::size_t e);
// All elements of a dense array as doubles, column-major.
std::vector<double> toDoubles(const mxArray* a);
const char* className(mxClassID classId);

// Number of arrays the host currently holds (created and not destroyed).
std::size_t liveArrayCount();

struct CallResult {
    bool refused = false;          // the module called mexErrMsgTxt or mexErrMsgIdAndTxt
    std::string message;           // its text
    std::string identifier;        // the refusal's identifier (empty from mexErrMsgTxt)
    std::vector<Warning> warnings; // the warnings of the call, in order
    bool uncaught = false;         // any other exception left mexFunction
    std::vector<Array> outputs;    // the slots the host gave, in order (some may be empty)
    std::size_t strayArrays = 0;   // arrays created in the call, neither returned nor destroyed
};

using MexEntry = void (*)(int, mxArray*[], int, const mxArray*[]);

// Calls a mexFunction as a host does: plhs has room for exactly max(nlhs, 1)
// arrays; on refusal every array created during the call is released.
CallResult callEntry(MexEntry entry, int nlhs, const std::vector<const mxArray*>& inputs);

// Why a file cannot be loaded as a module, found without running any of its
// code (empty when it can): it is not a regular file, or (on ELF platforms,
// from the file's dynamic symbol table; on Windows, from the export table of
// the DLL mapped without its entry point) not a shared library of this
// machine that exports mexFunction.
std::string moduleFileProblem(const std::string& path);

// A module file loaded with dlopen (LoadLibrary on Windows). The file is
// checked with moduleFileProblem first, and the loader is given its
// absolute path, never a bare name for its search path.
class Module {
public:
    explicit Module(const std::string& path); // throws std::runtime_error when it cannot load
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    CallResult call(int nlhs, const std::vector<const mxArray*>& inputs) const;
    MexEntry entry() const { return entry_; }

private:
    void* handle_ = nullptr;
    MexEntry entry_ = nullptr;
};

} // namespace mexhost
