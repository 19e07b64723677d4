// SPDX-License-Identifier: BSD-3-Clause
// Decodes fuzzer bytes into module inputs, calls the gateway in-process and
// checks what a host relies on: outputs or a refusal, nothing left behind,
// inputs untouched.
#include "fuzz/harness.hpp"

#include "common/messages.hpp"
#include "common/pair_orders.hpp"
#include "mexhost.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace fuzzharness {
namespace {

using mexhost::Array;

// Element cap of one generated array: the modules allocate n- and n²-sized
// scratch, so inputs stay small enough for thousands of calls a second.
constexpr std::int64_t kMaxElements = 8192;
// Column cap of the module being fuzzed (work grows with its cube in some).
std::int64_t maxColumns = 64;

// Holds a pointer and copies nothing, so the buffer must outlive the reader. One instance is
// passed by reference through runOne, makeInput and Palette, so the order of reads is the input
// format: a read added or dropped shifts the meaning of every byte after it in a saved input.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16()
    {
        // The low byte is read in a statement of its own to fix the order of the two reads: bytes
        // 0x34, 0x12 give 0x1234.
        const std::uint16_t lo = byte();
        return static_cast<std::uint16_t>(lo | (byte() << 8));
    }
    double rawDouble()
    {
        // Shifts build the pattern the same way on either byte order, and memcpy reinterprets it
        // without breaking aliasing rules. Any 64-bit pattern can come out, NaNs and subnormals
        // included.
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Values that break arithmetic and conversions.
const double kInteresting[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    2.0,
    3.0,
    0.5,
    -0.5,
    1e-15,
    1e-300,
    5e-324,
    2.2250738585072014e-308,
    1e300,
    -1e300,
    1.7976931348623157e308,
    -1.7976931348623157e308,
    kNaN,
    kInf,
    -kInf,
    2147483647.0,
    2147483648.0,
    -2147483649.0,
    9007199254740993.0,
    0.1,
    10.0,
    100.0,
};
// Bytes pick an entry modulo this count (26 now), so adding, removing or moving an entry changes
// what saved inputs decode to.
constexpr int kInterestingCount = sizeof kInteresting / sizeof kInteresting[0];

// A count or code scalar near its boundaries; v is the well-formed value.
// Without `wide`, the counts where n² and n(n - 1)/2 pass 32 bits become
// small ones: a module may accept them and then take long, legitimately.
double boundaryVariant(double v, std::uint8_t b, bool wide)
{
    // Built anew on each call because many entries depend on v. The entry 4294967296 + v is there
    // because it looks like v again once cut to 32 bits.
    const double table[] = {
        0.0,
        1.0,
        2.0,
        v + 1.0,
        v - 1.0,
        -1.0,
        v + 0.5,
        v + 0.999,
        v - 0.5,
        -0.5,
        0.5,
        2147483647.0,
        2147483648.0,
        4294967296.0 + v,
        -2147483648.0,
        -2147483649.0,
        1e300,
        -1e300,
        kNaN,
        kInf,
        -kInf,
        5e-324,
        wide ? 46341.0 : v + 2.0,
        wide ? 46343.0 : 2.0 * v,
        wide ? 65536.0 : 3.0 * v,
        -v,
    };
    // With v = 5 and b = 128 the index is 128 % 26 = 24, which gives 65536 if wide and 3 * 5 = 15
    // if not.
    return table[b % (sizeof table / sizeof table[0])];
}

// One value of the palette chosen for an array.
class Palette {
public:
    // Takes two bytes whatever the mode, so the constant's byte is consumed even where it goes
    // unused and the element bytes start at a fixed distance.
    Palette(Reader& in, Values natural) : in_(in), natural_(natural)
    {
        const std::uint8_t b = in.byte();
        // Half of the byte values keep the natural palette. The rest spread over modes 1 to 5: 130
        // gives 1 + 0 = 1 and 128 gives 1 + 3 = 4. Mode 5 is the default branch of next().
        mode_ = b < 128 ? 0 : 1 + b % 5;
        constant_ = kInteresting[in.byte() % kInterestingCount];
    }
    double next()
    {
        switch (mode_) {
        case 0:
            return naturalValue(in_.byte());
        case 1:
            return in_.byte() % 4; // ties everywhere
        case 2:
            return kInteresting[in_.byte() % kInterestingCount];
        case 3:
            // Takes eight bytes an element where the other reading modes take one; once the input
            // runs out the elements are 0.0.
            return in_.rawDouble();
        case 4:
            // Reads nothing, so a whole array costs no input beyond the two constructor bytes.
            return constant_;
        default: {
            const std::uint8_t b = in_.byte();
            // Mostly natural values with one byte value in eight swapped for a special one: b =
            // 135 has remainder 7 and index 135 / 8 = 16, which is NaN.
            return b % 8 == 7 ? kInteresting[(b / 8) % kInterestingCount] : naturalValue(b);
        }
        }
    }

private:
    double naturalValue(std::uint8_t b) const
    {
        switch (natural_) {
        case Values::Dissimilarity:
            // Sixteen values from 0 to 7.5 in steps of a half, all exact in binary, so equal
            // dissimilarities are frequent.
            return (b % 16) / 2.0;
        case Values::Binary:
            // Remainders 0 to 5 give 0 or 1; 6 gives 2.0, which is not binary, and 7 gives NaN.
            return b % 8 < 6 ? b % 2 : (b % 8 == 6 ? 2.0 : kNaN);
        case Values::TypeCode:
            // Mostly codes 1 to 5. Remainder 7 gives the neighbours just outside that range: b = 7
            // gives 0 and b = 15 gives 6.
            return b % 8 < 7 ? 1 + b % 5 : (b % 16 < 8 ? 0.0 : 6.0);
        case Values::Flag:
            return static_cast<double>(b % 3) - 1.0;
        case Values::General:
            // Quarter steps from -4 to 11.75, so both signs, zero and fractions occur.
            return (b % 64) / 4.0 - 4.0;
        }
        return 0.0;
    }

    // A reference, so drawing values advances the caller's position and the next input starts
    // where this array stopped.
    Reader& in_;
    Values natural_;
    int mode_;
    double constant_;
};

// A double converted to an integer class without undefined behaviour.
template <class T>
T toInteger(double x)
{
    // Must come first: NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(x))
        return 0;
    // The limits of types up to 32 bits are exact in a double. Values at or beyond them saturate,
    // so for int8 300 becomes 127, and only values strictly between reach the cast, which cuts
    // toward zero.
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (x <= lo)
        return std::numeric_limits<T>::min();
    if (x >= hi)
        return std::numeric_limits<T>::max();
    return static_cast<T>(x);
}

// The index e counts elements, not bytes, and data must really hold class c. A class without a
// case here stores nothing, so one added to kClasses needs a case too.
void store(mxClassID c, void* data, std::size_t e, double x)
{
    switch (c) {
    case mxDOUBLE_CLASS:
        static_cast<double*>(data)[e] = x;
        break;
    case mxSINGLE_CLASS: {
        float f;
        // Narrowing a finite double outside the float range is undefined, so magnitudes above
        // 3.4e38, just under the largest float, are turned into infinities by hand. NaN and
        // infinities convert as they are.
        if (std::isnan(x) || std::isinf(x) || std::fabs(x) <= 3.4e38)
            f = static_cast<float>(x);
        else
            f = x > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        static_cast<float*>(data)[e] = f;
        break;
    }
    case mxINT8_CLASS:
        static_cast<std::int8_t*>(data)[e] = toInteger<std::int8_t>(x);
        break;
    case mxUINT8_CLASS:
        static_cast<std::uint8_t*>(data)[e] = toInteger<std::uint8_t>(x);
        break;
    case mxINT32_CLASS:
        static_cast<std::int32_t*>(data)[e] = toInteger<std::int32_t>(x);
        break;
    case mxUINT64_CLASS:
        // Goes through a 32-bit conversion, so stored values run from 0 to 4294967295 and larger
        // ones stop there.
        static_cast<std::uint64_t*>(data)[e] = toInteger<std::uint32_t>(x);
        break;
    case mxLOGICAL_CLASS:
        // NaN compares unequal to zero and is therefore stored as true.
        static_cast<mxLogical*>(data)[e] = x != 0.0;
        break;
    case mxCHAR_CLASS:
        static_cast<mxChar*>(data)[e] = toInteger<std::uint16_t>(x);
        break;
    default:
        break;
    }
}

// How an array is stored, so that it can be made and its bytes compared.
struct Layout {
    mxClassID classId = mxDOUBLE_CLASS;
    std::vector<std::size_t> dims;
    bool complex = false;
    bool sparse = false;
    // Read only when sparse is set; it is then the number of values written, in place of the
    // product of the dimensions.
    std::size_t nzmax = 0;
};

std::size_t elementsOf(const Layout& l)
{
    std::size_t n = 1;
    for (std::size_t d : l.dims)
        n *= d;
    return n;
}

// Draws the whole real block before the imaginary one. For a sparse array only the value block is
// filled; the index arrays stay as makeSparse left them.
Array makeFilled(const Layout& l, Palette& values)
{
    // Relies on a layout being complex or sparse but not both, which twistClass keeps by choosing
    // one case: makeSparse is given no complex flag, while the loop below writes through mxGetPi.
    Array a = l.sparse ? mexhost::makeSparse(l.dims[0], l.dims[1], l.nzmax, l.classId == mxLOGICAL_CLASS)
                       : mexhost::makeArray(l.classId, l.dims, l.complex);
    const std::size_t stored = l.sparse ? l.nzmax : elementsOf(l);
    for (std::size_t e = 0; e < stored; ++e)
        store(l.classId, mxGetData(a.get()), e, values.next());
    if (l.complex)
        for (std::size_t e = 0; e < stored; ++e)
            mxGetPi(a.get())[e] = values.next();
    return a;
}

// Dimensions under the element cap.
std::vector<std::size_t> cappedDims(std::int64_t rows, std::int64_t cols)
{
    // Negative counts become 0 before anything is multiplied.
    rows = std::max<std::int64_t>(rows, 0);
    cols = std::min(std::max<std::int64_t>(cols, 0), maxColumns);
    // Rows are kept as far as possible and columns give way: 200 x 64 is 12800 elements, so the
    // columns drop to 8192 / 200 = 40. With no columns the product is 0 and the rows stay as
    // asked.
    if (rows * cols > kMaxElements) {
        if (rows > kMaxElements)
            rows = kMaxElements;
        cols = cols == 0 ? 0 : std::max<std::int64_t>(1, kMaxElements / std::max<std::int64_t>(rows, 1));
    }
    return {static_cast<std::size_t>(rows), static_cast<std::size_t>(cols)};
}

// Indexed by an input byte modulo its length, so the order is part of the input format.
const mxClassID kClasses[] = {mxDOUBLE_CLASS, mxSINGLE_CLASS, mxINT32_CLASS, mxLOGICAL_CLASS,
                              mxCHAR_CLASS,   mxINT8_CLASS,   mxUINT8_CLASS, mxUINT64_CLASS};

// Class twist: another class, complex or sparse storage.
void twistClass(Layout& l, std::uint8_t b, std::uint8_t nz)
{
    switch (b % 12) {
    case 0:
    case 1:
    case 2:
        break; // stays real double
    case 3:
        l.classId = mxSINGLE_CLASS;
        break;
    case 4:
        l.classId = mxINT32_CLASS;
        break;
    case 5:
        l.classId = mxLOGICAL_CLASS;
        break;
    case 6:
        l.classId = mxCHAR_CLASS;
        break;
    case 7:
        l.classId = mxUINT8_CLASS;
        break;
    case 8:
        l.complex = true;
        break;
    case 9:
    case 10:
    case 11:
        // Needs the final shape, so twistShape runs before: makeSparse takes only rows and
        // columns, and an array with a third dimension stays dense.
        if (l.dims.size() == 2) {
            l.sparse = true;
            l.classId = b % 12 == 11 ? mxLOGICAL_CLASS : mxDOUBLE_CLASS;
            // Like a real host, the data block holds nzmax values only.
            const std::size_t all = elementsOf(l);
            // One byte value in four fills every element; the others give a count up to that. With
            // 6 elements, nz = 8 gives 6 and nz = 9 gives 9 % 7 = 2.
            l.nzmax = nz % 4 == 0 ? all : (all == 0 ? 0 : nz % (all + 1));
        }
        break;
    }
}

// Shape twist: the rows and columns a careless caller passes instead.
void twistShape(Layout& l, std::uint8_t b)
{
    std::size_t& r = l.dims[0];
    std::size_t& c = l.dims[1];
    switch (b % 12) {
    case 0:
        break;
    case 1:
        std::swap(r, c);
        break;
    case 2:
        r = 0;
        c = 0;
        break;
    case 3:
        r = 1;
        c = 0;
        break;
    case 4:
        r = 0;
        c = 1;
        break;
    case 5:
        r = 1;
        c = 1;
        break;
    case 6:
        // The counts are unsigned, so taking one from zero would wrap to a huge size.
        if (r > 0)
            --r;
        break;
    case 7:
        ++r;
        break;
    case 8:
        if (c > 0)
            --c;
        break;
    case 9:
        ++c;
        break;
    case 10:
        // Keeps the element count and changes only the shape, 10 x 1 to 5 x 2, which a check of
        // the element count alone would not notice.
        if (r % 2 == 0 && c == 1) {
            r /= 2;
            c = 2;
        }
        break;
    case 11:
        l.dims.push_back(2);
        break; // a third dimension
    }
    if (static_cast<std::int64_t>(elementsOf(l)) > kMaxElements)
        l.dims = cappedDims(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c));
}

// The well-formed layout and scalar value of one input.
Layout wellFormed(const InputDescription& a, const std::vector<std::int64_t>& sizes)
{
    auto size = [&](int i) -> std::int64_t {
        // A reference left at -1 or past the list counts as size 0, giving an empty array instead
        // of a read outside sizes.
        return i >= 0 && i < static_cast<int>(sizes.size()) ? sizes[i] : 0;
    };
    Layout l;
    switch (a.role) {
    case Role::Count:
    case Role::Code:
        l.dims = {1, 1};
        break;
    case Role::Packed:
        // Size 5 asks for 1 + 5 * 4 / 2 = 11 rows. The element cap holds here too, so from size
        // 129 on (8257 slots) the column would come out shorter than its size demands.
        l.dims = cappedDims(packed::slotCount(size(a.ref)), 1);
        break;
    case Role::Matrix:
        l.dims = cappedDims(size(a.ref), size(a.ref2));
        break;
    case Role::Vector:
        l.dims = cappedDims(size(a.ref), 1);
        break;
    case Role::Free:
        // A placeholder: makeInput draws the real shape from two more bytes.
        l.dims = {0, 0};
        break;
    }
    return l;
}

Array makeInput(Reader& in, const InputDescription& a, const std::vector<std::int64_t>& sizes)
{
    const std::uint8_t kind = in.byte();
    if (kind == 250) {
        const double x = in.rawDouble();
        return mexhost::makeScalar(x);
    }
    if (kind >= 251) {
        Layout l;
        // Rows first, then columns: two reads in one argument list would be
        // made in an order that differs between compilers.
        const std::uint16_t rows = in.u16();
        const std::uint16_t cols = in.u16();
        // The capped shape decides how many doubles follow: a request of 100 x 100 with 64 columns
        // allowed reads 6400 of them, not 10000.
        l.dims = cappedDims(rows, cols);
        Array m = mexhost::makeArray(mxDOUBLE_CLASS, l.dims);
        double* p = mxGetPr(m.get());
        for (std::size_t e = 0; e < elementsOf(l); ++e)
            p[e] = in.rawDouble();
        return m;
    }
    Layout l;
    Values natural = a.values;
    if (kind >= 220) {
        // Any class and shape.
        const std::uint8_t rb = in.byte();
        const std::uint8_t cb = in.byte();
        // Rows run from 0 to 69. Half of the column bytes give only 0 to 2 columns, which keeps
        // near-vectors common; the rest give up to 69 before the cap.
        l.dims = cappedDims(rb % 70, cb < 128 ? cb % 3 : cb % 70);
        l.classId = kClasses[in.byte() % (sizeof kClasses / sizeof kClasses[0])];
        natural = Values::General;
    } else {
        l = wellFormed(a, sizes);
        if (a.role == Role::Free) {
            const std::uint8_t rows = in.byte();
            const std::uint8_t cols = in.byte();
            // The + 1 makes the maximum itself reachable: with maxRows 64 the rows run from 0 to
            // 64.
            l.dims = cappedDims(rows % (a.maxRows + 1), cols % (a.maxCols + 1));
        }
        if (kind >= 160) {
            const std::uint8_t cb = in.byte();
            const std::uint8_t sb = in.byte();
            // The class byte is read first but the shape is applied first, since the sparse case
            // sizes nzmax from the final dimensions.
            twistShape(l, sb);
            twistClass(l, cb, in.byte());
        }
    }
    // A scalar role whose twist changed the element count, or made it sparse or complex, falls
    // through to the palette, as there is no single plain value left to set.
    if (kind < 220 && (a.role == Role::Count || a.role == Role::Code) && elementsOf(l) == 1 && !l.sparse &&
        !l.complex) {
        // A scalar: the well-formed value or one near the boundaries.
        const std::uint8_t vb = in.byte();
        double v;
        if (a.role == Role::Count) {
            const int ref = a.ref;
            v = ref >= 0 && ref < static_cast<int>(sizes.size()) ? static_cast<double>(sizes[ref]) : 0.0;
        } else {
            // An empty code list takes no byte and gives 0.0, which also avoids a modulo by zero.
            v = a.codes.empty() ? 0.0 : a.codes[in.byte() % a.codes.size()];
        }
        // Applies to untwisted kinds as well, so half of the vb values move a count or code of an
        // otherwise well-formed call to a boundary.
        if (vb >= 128)
            v = boundaryVariant(v, vb, a.wideVariants);
        Array s = mexhost::makeArray(l.classId, l.dims);
        store(l.classId, mxGetData(s.get()), 0, v);
        return s;
    }
    Palette values(in, natural);
    Array arr = makeFilled(l, values);
    // Overwritten after the fill, so the slot has already consumed its palette draw and later
    // reads are unaffected. Twisted columns keep whatever value was drawn.
    if (kind < 160 && a.role == Role::Packed && !l.sparse && elementsOf(l) > 0 && l.classId == mxDOUBLE_CLASS)
        mxGetPr(arr.get())[0] = 0.0; // the self slot
    return arr;
}

// Bytes of an input's stored data, to see that the call leaves it alone.
std::vector<unsigned char> snapshot(const mxArray* a, std::size_t storedCount)
{
    // Bytes are compared, not values: an untouched NaN equals itself, and a change from 0.0 to
    // -0.0 shows.
    const std::size_t bytes = storedCount * mxGetElementSize(a);
    std::vector<unsigned char> out(bytes);
    if (bytes > 0)
        std::memcpy(out.data(), mxGetData(a), bytes);
    if (mxIsComplex(a)) {
        const auto* im = static_cast<const unsigned char*>(static_cast<const void*>(mxGetPi(a)));
        out.insert(out.end(), im, im + bytes);
    }
    return out;
}

// With MEXLIB_FUZZ_DESCRIBE set, prints the decoded call: what a reproducer is.
void describe(int nrhs, int nlhs, const std::vector<Array>& inputs)
{
    // Called before the module runs, so the description is already out if the call crashes or
    // hangs.
    if (std::getenv("MEXLIB_FUZZ_DESCRIBE") == nullptr)
        return;
    std::fprintf(stderr, "call with %d inputs, nlhs %d\n", nrhs, nlhs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const mxArray* a = inputs[i].get();
        std::fprintf(stderr, "  input %zu: %zu x %zu %s%s%s", i + 1, mxGetM(a), mxGetN(a),
                     mexhost::className(mxGetClassID(a)), mxIsComplex(a) ? " complex" : "",
                     mxIsSparse(a) ? " sparse" : "");
        if (!mxIsSparse(a)) {
            const std::vector<double> v = mexhost::toDoubles(a);
            std::fprintf(stderr, ":");
            // Seventeen significant digits are enough to recover each finite double exactly; the
            // cap of 64 values keeps large inputs readable.
            for (std::size_t e = 0; e < v.size() && e < 64; ++e)
                std::fprintf(stderr, " %.17g", v[e]);
            if (v.size() > 64)
                std::fprintf(stderr, " ...");
        }
        std::fprintf(stderr, "\n");
    }
}

// Never returns, so callers need no branch after it and may use what they just checked.
[[noreturn]] void finding(const ModuleInfo& module, const std::string& what)
{
    std::fprintf(stderr, "\n*** %s: %s\n", module.name, what.c_str());
    std::fflush(stderr);
    std::abort();
}

// A module's refusal carries MODULE:reason with its table text's reason;
// the internal-error refusal means a routine threw what it should not. The
// host's own errors (an array it cannot create) are its own: mexhost:reason.
void checkRefusal(const ModuleInfo& module, const mexhost::CallResult& r)
{
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (r.identifier.rfind("mexhost:", 0) == 0)
        return;
    if (r.message == messages::kInternalError)
        finding(module, "internal error: a routine failed otherwise than for memory");
    const char* reason = messages::reasonOf(r.message.c_str());
    if (reason == nullptr)
        finding(module, "refusal outside the message table: " + r.message);
    // Module and reason must both agree, so a known text under another module's name or another
    // reason is still a finding.
    if (r.identifier != std::string(module.name) + ":" + reason)
        finding(module, "refusal \"" + r.message + "\" with identifier '" + r.identifier + "'");
}

} // namespace

namespace {
// Shared by the whole process and kept between calls until set again; runOne reads them without
// locking, so set them before calls begin.
OutcomeObserver outcomeObserver = nullptr;
InputObserver inputObserver = nullptr;
} // namespace

void setOutcomeObserver(OutcomeObserver observer)
{
    outcomeObserver = observer;
}

void setInputObserver(InputObserver observer)
{
    inputObserver = observer;
}

int runOne(Entry entry, const ModuleInfo& module, const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    // File-level state that cappedDims reads, so it must be set before the first input is built,
    // and calls on several threads would share it.
    maxColumns = module.maxColumns;
    const std::uint8_t inSel = in.byte();
    const std::uint8_t outSel = in.byte();
    // Covers 0 to one more than the module takes: with 7 inputs, byte 1 gives 0 and byte 9 gives 8
    // % 9 = 8.
    const int nrhs = inSel == 0 ? module.inputs : (inSel - 1) % (module.inputs + 2);
    const int nlhs = outSel == 0 ? module.maxOutputs : (outSel - 1) % (module.maxOutputs + 2);

    std::vector<std::int64_t> sizes;
    for (const SizeDescription& s : module.sizes) {
        // Only sizes already drawn can be referred to, so a description must list n before a k
        // that depends on it.
        const std::int64_t bound = s.relativeTo >= 0 && s.relativeTo < static_cast<int>(sizes.size())
                                       ? sizes[s.relativeTo]
                                       : s.bound;
        // Reaches one past the bound on purpose: with n = 5 as the bound, byte 13 gives 13 % 7 =
        // 6, a k larger than n.
        sizes.push_back(in.byte() % (bound + 2));
    }

    // Taken before any input exists, so arrays that were live earlier do not count against this
    // call.
    const std::size_t baseline = mexhost::liveArrayCount();
    {
        // The inputs and the call's result live in this inner block, so they are released before
        // the live count is compared below.
        std::vector<Array> inputs;
        std::vector<std::vector<unsigned char>> before;
        const InputDescription extra{Role::Free};
        for (int i = 0; i < nrhs; ++i) {
            // Positions beyond the described ones, as when one input too many is passed, get a
            // general array of free shape.
            const InputDescription& a = i < static_cast<int>(module.args.size()) ? module.args[i] : extra;
            inputs.push_back(makeInput(in, a, sizes));
        }
        std::vector<const mxArray*> prhs;
        for (const Array& a : inputs) {
            prhs.push_back(a.get());
            // A sparse block holds nzmax values rather than rows times columns, so the full
            // element count would read past it; sparse inputs get an empty snapshot.
            const std::size_t stored =
                mxIsSparse(a.get()) ? 0 : static_cast<std::size_t>(mxGetNumberOfElements(a.get()));
            before.push_back(snapshot(a.get(), stored));
        }

        describe(nrhs, nlhs, inputs);
        // With inputs 7 and fewestInputs 5, counts 5, 6 and 7 are taken; with fewestInputs 0, only
        // 7 is.
        const bool countTaken =
            nrhs == module.inputs ||
            (module.fewestInputs > 0 && nrhs >= module.fewestInputs && nrhs <= module.inputs);
        // Asked only when the count is one the module takes, so the callback is not handed a list
        // of the wrong length. A skipped call reaches neither observer.
        if (module.tooCostly != nullptr && countTaken && module.tooCostly(prhs))
            return 0;
        if (inputObserver != nullptr)
            inputObserver(nlhs, prhs);
        mexhost::CallResult r = mexhost::callEntry(entry, nlhs, prhs);

        if (r.uncaught)
            finding(module, "exception left mexFunction: " + r.message);
        // The input count takes precedence: when both counts are wrong, the refusal is held to the
        // input-count text.
        if (!countTaken) {
            if (!r.refused)
                finding(module, "wrong input count " + std::to_string(nrhs) + " was not refused");
            if (module.inputCountMessage != nullptr && r.message != module.inputCountMessage)
                finding(module, "input-count refusal with text: " + r.message);
        } else if (nlhs > module.maxOutputs) {
            if (!r.refused)
                finding(module, "output count " + std::to_string(nlhs) + " was not refused");
            if (r.message != module.outputCountMessage)
                finding(module, "output-count refusal with text: " + r.message);
        }
        if (r.refused) {
            if (r.message.empty())
                finding(module, "refusal without a message");
            checkRefusal(module, r);
        } else {
            // Even with nlhs 0 a MEX function may set its first output, so one slot is expected
            // and must be filled.
            const std::size_t slots = static_cast<std::size_t>(std::max(nlhs, 1));
            if (r.outputs.size() != slots)
                finding(module, "host slots not returned");
            if (r.strayArrays != 0)
                finding(module,
                        std::to_string(r.strayArrays) + " arrays created and neither returned nor destroyed");
            for (std::size_t i = 0; i < slots; ++i) {
                if (!r.outputs[i])
                    finding(module, "output slot " + std::to_string(i + 1) + " left empty");
                // A list shorter than the outputs leaves the class of the remaining ones
                // unchecked.
                if (i < module.outputClasses.size() &&
                    mxGetClassID(r.outputs[i].get()) != module.outputClasses[i])
                    finding(module, "output " + std::to_string(i + 1) + " has class " +
                                        mexhost::className(mxGetClassID(r.outputs[i].get())));
                if (mxIsComplex(r.outputs[i].get()) || mxIsSparse(r.outputs[i].get()))
                    finding(module, "output " + std::to_string(i + 1) + " is not real dense");
            }
        }
        // Runs while inputs and outputs are still alive, ahead of the input comparison and the
        // live count, so any array an observer makes must be gone when it returns.
        if (outcomeObserver != nullptr)
            outcomeObserver(r);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::size_t stored = mxIsSparse(inputs[i].get())
                                           ? 0
                                           : static_cast<std::size_t>(mxGetNumberOfElements(inputs[i].get()));
            if (snapshot(inputs[i].get(), stored) != before[i])
                finding(module, "input " + std::to_string(i + 1) + " was written");
        }
    }
    // Any difference counts, so an array destroyed that predates the call is reported as well as
    // one left behind.
    if (mexhost::liveArrayCount() != baseline)
        finding(module,
                "arrays still live after the call: " + std::to_string(mexhost::liveArrayCount() - baseline));
    return 0;
}

} // namespace fuzzharness
