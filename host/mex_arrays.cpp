// SPDX-License-Identifier: BSD-3-Clause
// Array storage of the embedded host and the mx/mex calls modules make.
#include "host_state.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

// Holds the host's arrays and gives modules the mx and mex entry points that work on them. Both
// creation calls end in createArray, which builds the record and its zero-filled blocks, then
// enters the array in the shared host state: the live set and, while a call is running, that
// call's list. destroyArray takes it out of both before freeing, so an array must come from
// createArray to be destroyed here. Refusals and failures travel as C++ exceptions, also out of
// the extern "C" functions.
struct mxArray_tag {
    mxClassID classId = mxDOUBLE_CLASS;
    bool complex = false;
    bool sparse = false;
    std::vector<std::size_t> dims;
    std::size_t stored = 0; // number of stored elements (M*N dense, nzmax sparse)
    void* real = nullptr;
    void* imag = nullptr;
    std::size_t realMapped = 0; // bytes mapped for real / imag, 0 when from calloc
    std::size_t imagMapped = 0;
    // Both stay null in a dense array. They come from calloc at any size, so no mapped length is
    // kept for them.
    std::size_t* ir = nullptr;
    std::size_t* jc = nullptr;
};

namespace mexhost {

std::string formatText(const char* format, va_list args)
{
    if (format == nullptr)
        return "";
    // vsnprintf uses up the list it is given, so the measuring pass runs on a copy and args is
    // still unread for the writing pass.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    // A negative length is a formatting error; it gives the same empty text as a length of zero.
    if (length <= 0)
        return "";
    // vsnprintf also writes a terminating null, so the buffer is one longer than the text: "n=12"
    // measures 4, takes 5 characters and is cut back to 4.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A size of 0 marks a class the host cannot store (cell, struct, function and the like); the
// creation functions test for it.
std::size_t elementSize(mxClassID classId)
{
    switch (classId) {
    case mxDOUBLE_CLASS:
    case mxINT64_CLASS:
    case mxUINT64_CLASS:
        return 8;
    case mxSINGLE_CLASS:
    case mxINT32_CLASS:
    case mxUINT32_CLASS:
        return 4;
    case mxINT16_CLASS:
    case mxUINT16_CLASS:
    case mxCHAR_CLASS:
        return 2;
    case mxINT8_CLASS:
    case mxUINT8_CLASS:
    case mxLOGICAL_CLASS:
        return 1;
    default:
        return 0;
    }
}

namespace {

// Built at the first call, so the state exists whenever it is first asked for, even during static
// initialization.
HostState& state()
{
    static HostState s;
    return s;
}

#if defined(_WIN32)
#define MEXLIB_HOST_CALLOC_ONLY 1 // no anonymous mappings there: calloc serves every block
#elif defined(__SANITIZE_ADDRESS__)
#define MEXLIB_HOST_CALLOC_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEXLIB_HOST_CALLOC_ONLY 1
#endif
#endif

// Blocks from this size on are mapped directly with transparent huge pages
// asked for, as numerical hosts do for their large arrays: a fresh 100 MB
// output then costs some 50 page faults instead of 25 000. Under the address
// sanitizer everything comes from calloc, so that overruns stay visible.
#if !defined(MEXLIB_HOST_CALLOC_ONLY)
constexpr std::size_t kMappedBlock = std::size_t(4) << 20;
#endif

// Dividing first keeps the test itself from overflowing. With a 64-bit size_t and size 8, a count
// of 2^61 would wrap to 0 bytes, but it exceeds max / 8 = 2^61 - 1 and throws.
std::size_t checkedBytes(std::size_t count, std::size_t size)
{
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size)
        throw std::bad_alloc();
    return count * size;
}

// Zero-filled block with an overflow-checked size; a zero count still gets a
// valid block. *mapped receives the mapped length, 0 for calloc.
void* zeroBlock(std::size_t count, std::size_t size, std::size_t* mapped = nullptr)
{
    [[maybe_unused]] const std::size_t bytes = checkedBytes(count, size); // overflow check on every path
#if !defined(MEXLIB_HOST_CALLOC_ONLY)
    // A caller that passes no place for the mapped length could not unmap the block later, so it
    // gets calloc whatever the size. Anonymous mappings start zeroed, as calloc's blocks do.
    if (mapped != nullptr && bytes >= kMappedBlock) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE); // a hint: without it the block still works
        *mapped = bytes;
        return p;
    }
#endif
    if (mapped != nullptr)
        *mapped = 0;
    // calloc may return null for a zero size, which the next test would take for lack of memory;
    // asking for at least one byte avoids that.
    void* p = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// The recorded length decides how the block is given back: munmap needs it, and a mapped block
// must not reach free.
void releaseBlock(void* p, [[maybe_unused]] std::size_t mapped)
{
#if !defined(MEXLIB_HOST_CALLOC_ONLY)
    if (mapped != 0) {
        munmap(p, mapped);
        return;
    }
#endif
    std::free(p);
}

// Also works on a half-built array: pointers start null and lengths 0, and free ignores null. The
// cleanup in createArray depends on this.
void freeStorage(mxArray* a)
{
    releaseBlock(a->real, a->realMapped);
    releaseBlock(a->imag, a->imagMapped);
    std::free(a->ir);
    std::free(a->jc);
}

// Multiplies the dimensions from index from on: {3, 4, 5} gives 60 from 0 and 20, the column
// count, from 1. An empty range gives 1. The zero test guards the division.
std::size_t product(const std::vector<std::size_t>& dims, std::size_t from)
{
    std::size_t n = 1;
    for (std::size_t i = from; i < dims.size(); ++i) {
        if (dims[i] != 0 && n > std::numeric_limits<std::size_t>::max() / dims[i])
            throw std::bad_alloc();
        n *= dims[i];
    }
    return n;
}

} // namespace

HostState& hostState()
{
    return state();
}

mxArray* createArray(mxClassID classId, std::vector<std::size_t> dims, bool complex, bool sparse,
                     std::size_t nzmax)
{
    if (elementSize(classId) == 0)
        throw std::invalid_argument("unsupported array class");
    // Every array ends up with at least two dimensions, which mxGetM needs to read dims[0]: {5}
    // becomes 5 x 1 and an empty list 0 x 1.
    while (dims.size() < 2)
        dims.push_back(dims.empty() ? 0 : 1);
    auto* a = new mxArray_tag;
    a->classId = classId;
    a->complex = complex;
    a->sparse = sparse;
    a->dims = dims;
    try {
        // Computed for sparse arrays too, so a shape whose element count overflows is refused even
        // though only nzmax values are stored.
        std::size_t all = product(dims, 0);
        a->stored = sparse ? nzmax : all;
        a->real = zeroBlock(a->stored, elementSize(classId), &a->realMapped);
        if (complex)
            a->imag = zeroBlock(a->stored, elementSize(classId), &a->imagMapped);
        if (sparse) {
            a->ir = static_cast<std::size_t*>(zeroBlock(nzmax, sizeof(std::size_t)));
            // One start per column plus a final end: a 3 x 4 array gets 5 entries. All zero means
            // that nothing is stored yet.
            a->jc = static_cast<std::size_t*>(zeroBlock(product(dims, 1) + 1, sizeof(std::size_t)));
        }
    } catch (...) {
        freeStorage(a);
        delete a;
        throw;
    }
    // Entered only when complete, so the live set never holds an array whose blocks failed to
    // allocate.
    state().live.insert(a);
    if (state().callScope != nullptr)
        state().callScope->push_back(a);
    return a;
}

void destroyArray(mxArray* a)
{
    if (a == nullptr)
        return;
    HostState& s = state();
    // The pointer is only looked up, not followed, until the set confirms it; a second destroy of
    // the same array therefore throws here instead of freeing twice.
    if (s.live.erase(a) == 0)
        throw std::logic_error("mxDestroyArray on an array the host does not hold");
    if (s.callScope != nullptr) {
        // The running call's list must not keep a pointer to freed memory. An array made before
        // the call is not in the list, and the loop then removes nothing.
        auto& scope = *s.callScope;
        for (auto it = scope.begin(); it != scope.end(); ++it) {
            if (*it == a) {
                scope.erase(it);
                break;
            }
        }
    }
    freeStorage(a);
    delete a;
}

std::size_t storedElements(const mxArray* a)
{
    return a->stored;
}
std::size_t* sparseRowIndices(mxArray* a)
{
    return a->ir;
}
std::size_t* sparseColumnStarts(mxArray* a)
{
    return a->jc;
}

} // namespace mexhost

using mexhost::createArray;

extern "C" {

double* mxGetPr(const mxArray* a)
{
    return static_cast<double*>(a->real);
}
// Null for a real array, since createArray makes this block only for complex ones.
double* mxGetPi(const mxArray* a)
{
    return static_cast<double*>(a->imag);
}
void* mxGetData(const mxArray* a)
{
    return a->real;
}
size_t mxGetM(const mxArray* a)
{
    return a->dims[0];
}
// Folds all dimensions after the first into the columns: 3 x 4 x 5 has M = 3 and N = 20, so M * N
// stays the element count.
size_t mxGetN(const mxArray* a)
{
    size_t n = 1;
    for (std::size_t i = 1; i < a->dims.size(); ++i)
        n *= a->dims[i];
    return n;
}
// Counts the positions of the full matrix for a sparse array too, not its stored values.
size_t mxGetNumberOfElements(const mxArray* a)
{
    return mxGetM(a) * mxGetN(a);
}
mwSize mxGetNumberOfDimensions(const mxArray* a)
{
    return static_cast<mwSize>(a->dims.size());
}
size_t mxGetElementSize(const mxArray* a)
{
    return mexhost::elementSize(a->classId);
}
mxClassID mxGetClassID(const mxArray* a)
{
    return a->classId;
}

double mxGetScalar(const mxArray* a)
{
    // The first stored element; an empty array (or a sparse one with nothing
    // stored) reads as 0.
    if (mxGetNumberOfElements(a) == 0 || a->stored == 0)
        return 0.0;
    // The first stored value is the matrix's first element only if column 0 holds something and
    // its first row index is 0. A 3 x 1 array with just a 7 at row index 2 reads as 0. The test
    // above ensures that jc[1] and ir[0] exist.
    if (a->sparse && (a->jc[1] == 0 || a->ir[0] != 0))
        return 0.0;
    return mexhost::elementAsDouble(a, 0);
}

int mxIsDouble(const mxArray* a)
{
    return a->classId == mxDOUBLE_CLASS;
}
int mxIsSingle(const mxArray* a)
{
    return a->classId == mxSINGLE_CLASS;
}
int mxIsInt32(const mxArray* a)
{
    return a->classId == mxINT32_CLASS;
}
int mxIsLogical(const mxArray* a)
{
    return a->classId == mxLOGICAL_CLASS;
}
int mxIsChar(const mxArray* a)
{
    return a->classId == mxCHAR_CLASS;
}
// Relies on the order of mxClassID: double to uint64 are consecutive, with logical and char before
// them and so not numeric.
int mxIsNumeric(const mxArray* a)
{
    return a->classId >= mxDOUBLE_CLASS && a->classId <= mxUINT64_CLASS;
}
int mxIsComplex(const mxArray* a)
{
    return a->complex;
}
int mxIsSparse(const mxArray* a)
{
    return a->sparse;
}
int mxIsEmpty(const mxArray* a)
{
    return mxGetNumberOfElements(a) == 0;
}

mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity)
{
    // Checked before the casts below, which would turn -1 into the largest size_t.
    if (m < 0 || n < 0)
        throw mexhost::MexError("mxCreateDoubleMatrix: negative dimension.", "mexhost:negativeDimension");
    try {
        return createArray(mxDOUBLE_CLASS, {static_cast<std::size_t>(m), static_cast<std::size_t>(n)},
                           complexity == mxCOMPLEX, false, 0);
    } catch (const std::bad_alloc&) {
        throw mexhost::MexError("Out of memory.", "mexhost:outOfMemory");
    }
}

mxArray* mxCreateNumericArray_700(mwSize ndim, const mwSize* dims, mxClassID classId, mxComplexity complexity)
{
    std::vector<std::size_t> d;
    for (mwSize i = 0; i < ndim; ++i) {
        if (dims[i] < 0)
            throw mexhost::MexError("mxCreateNumericArray: negative dimension.", "mexhost:negativeDimension");
        d.push_back(static_cast<std::size_t>(dims[i]));
    }
    // Char and logical have an element size but are not numeric, so they are named separately.
    // Testing here also keeps createArray's std::invalid_argument from reaching the module.
    if (mexhost::elementSize(classId) == 0 || classId == mxCHAR_CLASS || classId == mxLOGICAL_CLASS)
        throw mexhost::MexError("mxCreateNumericArray: not a numeric class.", "mexhost:notNumericClass");
    try {
        return createArray(classId, d, complexity == mxCOMPLEX, false, 0);
    } catch (const std::bad_alloc&) {
        throw mexhost::MexError("Out of memory.", "mexhost:outOfMemory");
    }
}

void mxDestroyArray(mxArray* a)
{
    mexhost::destroyArray(a);
}

// The throw is what keeps the promise not to return: it unwinds the module's frames up to the
// host's handler. A null msg gives an empty text.
void mexErrMsgTxt(const char* msg)
{
    throw mexhost::MexError(msg == nullptr ? "" : msg);
}

void mexErrMsgIdAndTxt(const char* errorId, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = mexhost::formatText(format, args);
    // Must come before the throw, as nothing after it runs.
    va_end(args);
    throw mexhost::MexError(message, errorId == nullptr ? "" : errorId);
}

void mexWarnMsgIdAndTxt(const char* warningId, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    mexhost::Warning warning{warningId == nullptr ? "" : warningId, mexhost::formatText(format, args)};
    va_end(args);
    // During a call the warning is collected for its result; with no list set, it goes to stderr
    // without its identifier.
    mexhost::HostState& s = mexhost::hostState();
    if (s.callWarnings != nullptr)
        s.callWarnings->push_back(std::move(warning));
    else
        std::fprintf(stderr, "Warning: %s\n", warning.message.c_str());
}

} // extern "C"

namespace mexhost {

double elementAsDouble(const mxArray* a, std::size_t e)
{
    // The limit is the stored count, so in a sparse array e numbers the stored values, not matrix
    // positions.
    if (e >= a->stored)
        throw std::out_of_range("element outside the array");
    const void* p = a->real;
    switch (a->classId) {
    case mxDOUBLE_CLASS:
        return static_cast<const double*>(p)[e];
    case mxSINGLE_CLASS:
        return static_cast<const float*>(p)[e];
    case mxINT8_CLASS:
        return static_cast<const std::int8_t*>(p)[e];
    case mxUINT8_CLASS:
        return static_cast<const std::uint8_t*>(p)[e];
    case mxINT16_CLASS:
        return static_cast<const std::int16_t*>(p)[e];
    case mxUINT16_CLASS:
        return static_cast<const std::uint16_t*>(p)[e];
    case mxINT32_CLASS:
        return static_cast<const std::int32_t*>(p)[e];
    case mxUINT32_CLASS:
        return static_cast<const std::uint32_t*>(p)[e];
    case mxINT64_CLASS:
        // A double holds integers exactly only up to 2^53, so larger 64-bit values may be rounded:
        // 9007199254740993 reads as 9007199254740992.
        return static_cast<double>(static_cast<const std::int64_t*>(p)[e]);
    case mxUINT64_CLASS:
        return static_cast<double>(static_cast<const std::uint64_t*>(p)[e]);
    case mxLOGICAL_CLASS:
        // Any nonzero byte counts as true and reads as exactly 1.
        return static_cast<const mxLogical*>(p)[e] ? 1.0 : 0.0;
    case mxCHAR_CLASS:
        return static_cast<const mxChar*>(p)[e];
    default:
        throw std::invalid_argument("unsupported array class");
    }
}

} // namespace mexhost
