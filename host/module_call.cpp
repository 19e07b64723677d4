// SPDX-License-Identifier: BSD-3-Clause
// Calling a module the way a host does, and the helpers tests use to make
// and read arrays.
#include "host_state.hpp"

#if defined(_WIN32)
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mexhost {

// Array builders allocate through createArray and copy plain doubles into the storage, so tests
// can state inputs as vectors in column-major order. A Module loads a shared library, looks up its
// entry point and passes calls on to callEntry. That function points the shared host state at a
// per-call scope and warning list, runs the entry and turns exceptions into result fields. Arrays
// found in the scope afterwards are either handed out as outputs or destroyed.
Array makeArray(mxClassID classId, const std::vector<std::size_t>& dims, bool complex)
{
    return Array(createArray(classId, dims, complex, false, 0));
}

Array makeSparse(std::size_t rows, std::size_t cols, std::size_t nzmax, bool logical)
{
    return Array(createArray(logical ? mxLOGICAL_CLASS : mxDOUBLE_CLASS, {rows, cols}, false, true, nzmax));
}

Array makeSparseFrom(std::size_t rows, std::size_t cols, const std::vector<double>& values)
{
    // The loops below index values by i + rows * j, so a shorter vector would be read past its
    // end.
    if (values.size() != rows * cols)
        throw std::invalid_argument("makeSparseFrom: value count does not match the dimensions");
    std::size_t nnz = 0;
    // Must be the same test as in the filling loop, since the count sizes the storage. NaN differs
    // from 0.0 and is stored; -0.0 equals it and is dropped.
    for (double v : values)
        nnz += v != 0.0;
    Array a = makeSparse(rows, cols, nnz);
    double* pr = mxGetPr(a.get());
    std::size_t* ir = sparseRowIndices(a.get());
    std::size_t* jc = sparseColumnStarts(a.get());
    std::size_t k = 0;
    // Walking column by column leaves the row indices ascending within each column. For 2 x 2
    // values {5, 0, 0, 7}, pr becomes {5, 7}, ir {0, 1} and jc {0, 1, 2}.
    for (std::size_t j = 0; j < cols; ++j) {
        jc[j] = k;
        for (std::size_t i = 0; i < rows; ++i) {
            const double v = values[i + rows * j];
            if (v != 0.0) {
                pr[k] = v;
                ir[k++] = i;
            }
        }
    }
    // The extra entry closes the last column: column j occupies jc[j] up to but excluding jc[j +
    // 1], and an empty column has both equal.
    jc[cols] = k;
    return a;
}

Array makeScalar(double value)
{
    return makeDouble(1, 1, {value});
}

Array makeDouble(std::size_t rows, std::size_t cols, const std::vector<double>& values)
{
    return makeNumeric(mxDOUBLE_CLASS, rows, cols, values);
}

Array makeColumn(const std::vector<double>& values)
{
    return makeDouble(values.size(), 1, values);
}
Array makeRow(const std::vector<double>& values)
{
    return makeDouble(1, values.size(), values);
}

namespace {
// Conversion is a plain cast: 2.7 becomes 2 in an integer class, with no rounding or saturation.
// Values must fit T after truncation, because the cast is undefined otherwise.
template <class T>
void fill(void* data, const std::vector<double>& values)
{
    T* p = static_cast<T*>(data);
    for (std::size_t e = 0; e < values.size(); ++e)
        p[e] = static_cast<T>(values[e]);
}
} // namespace

Array makeNumeric(mxClassID classId, std::size_t rows, std::size_t cols, const std::vector<double>& values)
{
    if (values.size() != rows * cols)
        throw std::invalid_argument("makeNumeric: value count does not match the dimensions");
    Array a = makeArray(classId, {rows, cols});
    void* d = mxGetData(a.get());
    switch (classId) {
    case mxDOUBLE_CLASS:
        fill<double>(d, values);
        break;
    case mxSINGLE_CLASS:
        fill<float>(d, values);
        break;
    case mxINT8_CLASS:
        fill<std::int8_t>(d, values);
        break;
    case mxUINT8_CLASS:
        fill<std::uint8_t>(d, values);
        break;
    case mxINT16_CLASS:
        fill<std::int16_t>(d, values);
        break;
    case mxUINT16_CLASS:
        fill<std::uint16_t>(d, values);
        break;
    case mxINT32_CLASS:
        fill<std::int32_t>(d, values);
        break;
    case mxUINT32_CLASS:
        fill<std::uint32_t>(d, values);
        break;
    case mxINT64_CLASS:
        fill<std::int64_t>(d, values);
        break;
    case mxUINT64_CLASS:
        fill<std::uint64_t>(d, values);
        break;
    case mxLOGICAL_CLASS:
        // Compared with zero instead of cast, so 0.5, 256 and NaN all become true.
        for (std::size_t e = 0; e < values.size(); ++e)
            static_cast<mxLogical*>(d)[e] = values[e] != 0.0;
        break;
    case mxCHAR_CLASS:
        fill<mxChar>(d, values);
        break;
    default:
        throw std::invalid_argument("makeNumeric: unsupported class");
    }
    return a;
}

// Gives one element per byte of text, without a terminator; an empty text gives a 1 x 0 array.
Array makeChar(const std::string& text)
{
    std::vector<double> codes(text.begin(), text.end());
    return makeNumeric(mxCHAR_CLASS, 1, text.size(), codes);
}

// Elements come out in storage order. Sparse input is refused because its data holds only the
// stored entries, not one value per element.
std::vector<double> toDoubles(const mxArray* a)
{
    if (mxIsSparse(a))
        throw std::invalid_argument("toDoubles: sparse array");
    std::vector<double> out(mxGetNumberOfElements(a));
    for (std::size_t e = 0; e < out.size(); ++e)
        out[e] = elementAsDouble(a, e);
    return out;
}

const char* className(mxClassID classId)
{
    switch (classId) {
    case mxDOUBLE_CLASS:
        return "double";
    case mxSINGLE_CLASS:
        return "single";
    case mxINT8_CLASS:
        return "int8";
    case mxUINT8_CLASS:
        return "uint8";
    case mxINT16_CLASS:
        return "int16";
    case mxUINT16_CLASS:
        return "uint16";
    case mxINT32_CLASS:
        return "int32";
    case mxUINT32_CLASS:
        return "uint32";
    case mxINT64_CLASS:
        return "int64";
    case mxUINT64_CLASS:
        return "uint64";
    case mxLOGICAL_CLASS:
        return "logical";
    case mxCHAR_CLASS:
        return "char";
    default:
        return "unknown";
    }
}

std::size_t liveArrayCount()
{
    return hostState().live.size();
}

CallResult callEntry(MexEntry entry, int nlhs, const std::vector<const mxArray*>& inputs)
{
    CallResult result;
    HostState& s = hostState();
    // A call with nlhs 0 still gets one slot, so the module may set plhs[0]; the entry itself sees
    // the unmodified nlhs, and the result then has one output.
    const int slots = std::max(nlhs, 1);
    // Exactly as many slots as a host gives, on the heap so that a write past
    // them is caught by the address sanitizer.
    std::unique_ptr<mxArray*[]> plhs(new mxArray*[slots]());
    std::unique_ptr<const mxArray*[]> prhs(new const mxArray*[inputs.size()]);
    std::copy(inputs.begin(), inputs.end(), prhs.get());

    std::vector<mxArray*> scope;
    // Saved and put back afterwards, so a call made while another is running leaves the outer
    // call's scope and warnings in place.
    std::vector<mxArray*>* outer = s.callScope;
    std::vector<Warning>* outerWarnings = s.callWarnings;
    s.callScope = &scope;
    s.callWarnings = &result.warnings;
    try {
        entry(nlhs, plhs.get(), static_cast<int>(inputs.size()), prhs.get());
    } catch (const MexError& e) {
        result.refused = true;
        result.message = e.what();
        result.identifier = e.identifier();
    } catch (const std::exception& e) {
        result.uncaught = true;
        result.message = e.what();
    } catch (...) {
        result.uncaught = true;
        result.message = "unknown exception";
    }
    // The handlers above swallow every C++ exception, so this point is reached on failure too.
    // Without it the host state would keep pointers to locals of a finished call.
    s.callScope = outer;
    s.callWarnings = outerWarnings;

    if (!result.refused && !result.uncaught) {
        for (int i = 0; i < slots; ++i) {
            // Only an array registered in this call's scope is accepted, so an input placed in a
            // slot comes back as null. Erasing the match prevents double ownership: slots {a, a}
            // yield outputs {a, null}.
            auto it = std::find(scope.begin(), scope.end(), plhs[i]);
            if (plhs[i] != nullptr && it != scope.end()) {
                scope.erase(it);
                result.outputs.emplace_back(plhs[i]);
            } else {
                // A null placeholder keeps outputs[i] aligned with plhs[i].
                result.outputs.emplace_back(nullptr);
            }
        }
        result.strayArrays = scope.size();
    }
    // On refusal everything created in the call goes; on success the leftovers do.
    for (mxArray* a : scope)
        destroyArray(a);
    return result;
}

// Loading a module file and finding its entry point: the loader of the
// platform, dlopen or LoadLibrary.
namespace {

#if defined(_WIN32)
void* openLibrary(const std::string& path, std::string& error)
{
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr)
        error = "error " + std::to_string(GetLastError()) + " loading " + path;
    return reinterpret_cast<void*>(h);
}
void* findSymbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}
#else
void* openLibrary(const std::string& path, std::string& error)
{
    // RTLD_NOW makes an unresolved symbol fail here, with a message, instead of in the middle of a
    // call. RTLD_LOCAL keeps one module's symbols from serving libraries loaded later.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr)
        error = dlerror();
    return h;
}
void* findSymbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}
void closeLibrary(void* handle)
{
    dlclose(handle);
}
#endif

} // namespace

Module::Module(const std::string& path)
{
    // Checked before openLibrary, which already runs the library's initialisers.
    const std::string problem = moduleFileProblem(path);
    if (!problem.empty())
        throw std::runtime_error("cannot load module: " + problem);
    std::error_code ec;
    // Given a bare file name, the loader would search its own directories and might pick another
    // file than the one just inspected.
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec)
        throw std::runtime_error("cannot load module: " + path + ": " + ec.message());
    std::string error;
    handle_ = openLibrary(absolute, error);
    if (handle_ == nullptr)
        throw std::runtime_error("cannot load module: " + error);
    entry_ = reinterpret_cast<MexEntry>(findSymbol(handle_, "mexFunction"));
    if (entry_ == nullptr) {
        // The destructor does not run when a constructor throws, so the handle is released here.
        closeLibrary(handle_);
        throw std::runtime_error("module has no mexFunction: " + path);
    }
}

// Unloading invalidates entry_ and any other pointer into the library's code or data.
Module::~Module()
{
    closeLibrary(handle_);
}

CallResult Module::call(int nlhs, const std::vector<const mxArray*>& inputs) const
{
    return callEntry(entry_, nlhs, inputs);
}

} // namespace mexhost
