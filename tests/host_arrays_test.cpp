// SPDX-License-Identifier: BSD-3-Clause
// The embedded host: storage, classes, shapes, the error call and the output
// slots it gives a module.
#include "common/gateway.hpp"
#include "common/messages.hpp"
#include "common/parallel.hpp"
#include "mexhost.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace mexhost;

namespace {

// Carries the slot count out of threeOutputs, whose entry signature returns nothing. It is written
// after runRoutine has returned and read by OutputSlotsHandOverOnlyWhatTheHostGave straight after
// each call, so a call in between would change what that test sees.
int lastSlots = 0;

// Creates two outputs, then refuses when its first input is negative.
void createThenRefuse(int nlhs, mxArray* plhs[], int, const mxArray* prhs[])
{
    // Both arrays exist before the input is looked at, so the refusing path leaves one in plhs and
    // one known just to a local pointer. The live count must still come back to its start, which
    // puts the release on the host.
    plhs[0] = mxCreateDoubleMatrix(2, 3, mxREAL);
    mwSize dims[2] = {1, 4};
    mxArray* extra = mxCreateNumericArray(2, dims, mxINT32_CLASS, mxREAL);
    (void)extra;
    (void)nlhs;
    if (mxGetScalar(prhs[0]) < 0)
        mexErrMsgTxt("negative input.");
    // Reached on the accepting path alone. Without it the 1 by 4 array would be reported in
    // strayArrays, which the test expects to be 0.
    mxDestroyArray(extra);
}

// Defines three outputs and hands them over through OutputSlots.
void threeOutputs(int nlhs, mxArray* plhs[], int, const mxArray*[])
{
    gateway::OutputSlots out("slots", 3);
    // The arguments are slot, rows and columns, so slot 0 is 1 by 2, slot 1 a row of three and
    // slot 2 is 2 by 2. The pointers are written later inside the routine, so they must stay valid
    // until runRoutine has run it.
    double* a = out.createDouble(0, 1, 2);
    std::int32_t* b = out.createInt32Row(1, 3);
    double* c = out.createDouble(2, 2, 2);
    gateway::runRoutine(out, nlhs, plhs, messages::kOutOfMemory, [&] {
        a[0] = 1;
        b[2] = 7;
        c[3] = 9;
    });
    // A call that asks for no output still has room for one, so nlhs of 0 counts as 1 while 1, 2
    // and 3 stand for themselves.
    lastSlots = nlhs < 1 ? 1 : nlhs;
}

void leaksAnArray(int, mxArray* plhs[], int, const mxArray*[])
{
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    // The returned pointer is dropped, so no output slot holds this array and the host has to find
    // it by its own bookkeeping.
    mxCreateDoubleMatrix(5, 5, mxREAL);
}

void runsOutOfMemory(int nlhs, mxArray* plhs[], int, const mxArray*[])
{
    gateway::OutputSlots out("slots", 1);
    out.createDouble(0, 3, 3);
    // The exception is thrown after slot 0 was created, so the refusal has an output to release.
    // The text passed here is the one the test expects back for std::bad_alloc.
    gateway::runRoutine(out, nlhs, plhs, messages::kHullOutOfMemory, [] { throw std::bad_alloc(); });
}

// A routine that fails otherwise than for memory, in the way the first
// input says: a standard exception, an exception of no standard type, or
// one thrown from a worker thread.
void failsOtherwise(int nlhs, mxArray* plhs[], int, const mxArray* prhs[])
{
    const double how = mxGetScalar(prhs[0]);
    gateway::OutputSlots out("slots", 2);
    out.createDouble(0, 2, 2);
    out.createInt32Row(1, 5);
    // An input of 0 throws a standard exception, 1 throws an int, and other values go on to the
    // parallel loop; the test uses 2 for that.
    gateway::runRoutine(out, nlhs, plhs, messages::kOutOfMemory, [how] {
        if (how == 0)
            throw std::runtime_error("a routine's fault");
        if (how == 1)
            throw 42;
        // The block numbered 1 throws and the other does not. The type is std::length_error and
        // not std::bad_alloc, so the expected refusal is the internal error and not the
        // out-of-memory text.
        parallel::forBlocks(0, 4, 2, [](int b, std::int64_t, std::int64_t) {
            if (b == 1)
                throw std::length_error("vector too long");
        });
    });
}

// Creates output slots as the inputs say: the slot count, then the index
// of each creation in turn.
void createsSlots(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    // Neither the count nor the indices are checked here, so 10 or -1 reaches OutputSlots as
    // given. The routine below is empty, which leaves the slots as the source of a refusal.
    gateway::OutputSlots out("slots", static_cast<int>(mxGetScalar(prhs[0])));
    // Starts at 1 because prhs[0] is the count: inputs 2, 0, 1 ask for two slots and then fill
    // slot 0 and slot 1.
    for (int i = 1; i < nrhs; ++i)
        out.createDouble(static_cast<int>(mxGetScalar(prhs[i])), 1, 1);
    gateway::runRoutine(out, nlhs, plhs, messages::kOutOfMemory, [] {});
}

// Asks for outputs of as many bytes as its first input says.
void asksForBytes(int, mxArray* plhs[], int, const mxArray* prhs[])
{
    // The check stands before the creation, so a refusal leaves plhs empty. The output is 1 by 1
    // whatever number is given, so the test can pass 256 MiB without that much being allocated.
    gateway::refuseUnlessMemory("bytes", static_cast<std::int64_t>(mxGetScalar(prhs[0])),
                                messages::kMdsOutOfMemory);
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
}

// Refuses with an identifier and a formatted text after a warning.
void warnsThenRefuses(int, mxArray*[], int, const mxArray*[])
{
    mexWarnMsgIdAndTxt("demo:first", "value %d of %s", 7, "ten");
    // The percent sign arrives as an argument and not in the format, so it must come out
    // unchanged. A host that formatted the finished text a second time would spoil it.
    mexWarnMsgIdAndTxt("demo:second", "%s", "100% sure");
    mexErrMsgIdAndTxt("demo:refused", "%d inputs, %s", 3, "too few");
}

} // namespace

TEST(HostArrays, CreatedArraysAreZeroFilledWithClassAndShape)
{
    // Array owns what mxCreateDoubleMatrix returns and releases it at the end of the scope, so the
    // tests need no mxDestroyArray.
    Array d(mxCreateDoubleMatrix(3, 4, mxREAL));
    EXPECT_EQ(mxGetM(d.get()), 3u);
    EXPECT_EQ(mxGetN(d.get()), 4u);
    EXPECT_TRUE(mxIsDouble(d.get()));
    EXPECT_FALSE(mxIsComplex(d.get()));
    for (double v : toDoubles(d.get()))
        EXPECT_EQ(v, 0.0);

    mwSize dims[2] = {1, 5};
    Array i(mxCreateNumericArray(2, dims, mxINT32_CLASS, mxREAL));
    EXPECT_EQ(mxGetClassID(i.get()), mxINT32_CLASS);
    // Checks the number besides the name: a renumbered enum would still pass the line above but
    // fail here.
    EXPECT_EQ(mxGetClassID(i.get()), 12);
    EXPECT_EQ(mxGetElementSize(i.get()), 4u);
    EXPECT_EQ(mxGetNumberOfElements(i.get()), 5u);
    for (double v : toDoubles(i.get()))
        EXPECT_EQ(v, 0.0);

    // One zero dimension is enough to make an array empty, 1 * 0 = 0 elements. The host answers
    // mxGetScalar with 0 there instead of reading an element that does not exist.
    Array empty(mxCreateDoubleMatrix(1, 0, mxREAL));
    EXPECT_TRUE(mxIsEmpty(empty.get()));
    EXPECT_EQ(mxGetScalar(empty.get()), 0.0);
}

TEST(HostArrays, LargeArraysAreZeroFilledAndWritable)
{
    // Large blocks take another allocation path than small ones.
    const std::size_t before = liveArrayCount();
    {
        // 1000 * 1000 doubles of 8 bytes are 8,000,000 bytes for the real part alone.
        Array big(mxCreateDoubleMatrix(1000, 1000, mxREAL));
        double* p = mxGetPr(big.get());
        double sum = 0;
        // Samples each 997th element, 1004 in all from 0 to 999991, which reaches across the whole
        // block without reading a million values.
        for (std::size_t e = 0; e < 1000000; e += 997)
            sum += p[e];
        EXPECT_EQ(sum, 0.0);
        p[999999] = 3;
        EXPECT_EQ(mexhost::elementAsDouble(big.get(), 999999), 3.0);
        Array z = makeArray(mxDOUBLE_CLASS, {1000, 1000}, true);
        // The imaginary part is storage of its own, so its last element is checked as well.
        EXPECT_EQ(mxGetPi(z.get())[999999], 0.0);
    }
    // The inner block has ended, so both large arrays are already destroyed when the count is
    // compared.
    EXPECT_EQ(liveArrayCount(), before);
}

TEST(HostArrays, ClassesConvertAndQueriesAnswer)
{
    // Pairs a class with the bytes one element takes; a char is two bytes wide, not one.
    struct Case {
        mxClassID id;
        std::size_t size;
    } cases[] = {{mxDOUBLE_CLASS, 8}, {mxSINGLE_CLASS, 4},  {mxINT32_CLASS, 4},
                 {mxUINT8_CLASS, 1},  {mxLOGICAL_CLASS, 1}, {mxCHAR_CLASS, 2}};
    for (const Case& c : cases) {
        Array a = makeNumeric(c.id, 2, 1, {3, 1});
        EXPECT_EQ(mxGetClassID(a.get()), c.id);
        EXPECT_EQ(mxGetElementSize(a.get()), c.size);
        EXPECT_EQ(mxIsDouble(a.get()) != 0, c.id == mxDOUBLE_CLASS);
        // The first value given is 3. A logical array stores it as 1, while the other classes,
        // char included, give 3 back.
        EXPECT_EQ(mxGetScalar(a.get()), c.id == mxLOGICAL_CLASS ? 1.0 : 3.0) << className(c.id);
    }
    Array z = makeArray(mxDOUBLE_CLASS, {2, 2}, true);
    EXPECT_TRUE(mxIsComplex(z.get()));
    EXPECT_NE(mxGetPi(z.get()), nullptr);
    Array s = makeSparse(4, 4, 2);
    EXPECT_TRUE(mxIsSparse(s.get()));
    // The element count of a sparse matrix is rows times columns, 4 * 4 = 16, and does not follow
    // the room asked for with the third argument.
    EXPECT_EQ(mxGetNumberOfElements(s.get()), 16u);
    EXPECT_EQ(mxGetScalar(s.get()), 0.0);
    Array nd = makeArray(mxDOUBLE_CLASS, {2, 3, 4});
    // With more than two dimensions mxGetN folds all but the first together: 2 by 3 by 4 gives 3 *
    // 4 = 12 columns.
    EXPECT_EQ(mxGetN(nd.get()), 12u);
    EXPECT_EQ(mxGetNumberOfDimensions(nd.get()), 3);
}

TEST(HostCalls, ErrorEndsTheCallAndReleasesWhatItCreated)
{
    // Taken before the input is made, so the input has to be gone too when the count is compared.
    const std::size_t before = liveArrayCount();
    Array negative = makeScalar(-1);
    CallResult r = callEntry(createThenRefuse, 1, {negative.get()});
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.message, "negative input.");
    EXPECT_TRUE(r.outputs.empty());
    // The input belongs to the test and survives the refused call, so it is released by hand
    // before counting.
    negative.reset();
    EXPECT_EQ(liveArrayCount(), before);

    Array positive = makeScalar(1);
    CallResult ok = callEntry(createThenRefuse, 1, {positive.get()});
    EXPECT_FALSE(ok.refused);
    ASSERT_EQ(ok.outputs.size(), 1u);
    EXPECT_EQ(mxGetM(ok.outputs[0].get()), 2u);
    EXPECT_EQ(ok.strayArrays, 0u);
}

TEST(HostCalls, OutputSlotsHandOverOnlyWhatTheHostGave)
{
    const std::size_t before = liveArrayCount();
    // Runs from no output asked for to all three. The routine writes into all its slots each time,
    // whatever nlhs is.
    for (int nlhs = 0; nlhs <= 3; ++nlhs) {
        CallResult r = callEntry(threeOutputs, nlhs, {});
        ASSERT_FALSE(r.refused) << r.message;
        EXPECT_EQ(lastSlots, nlhs < 1 ? 1 : nlhs);
        // An assertion and not an expectation, because the lines below index into outputs.
        ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(lastSlots));
        // With nlhs of 1, slots 1 and 2 were created but have nowhere to go. A stray count of 0
        // means they were released before the entry function returned, not swept up by the host.
        EXPECT_EQ(r.strayArrays, 0u);
        EXPECT_EQ(toDoubles(r.outputs[0].get())[0], 1.0);
        if (nlhs >= 2) {
            EXPECT_EQ(toDoubles(r.outputs[1].get())[2], 7.0);
        }
        if (nlhs >= 3) {
            EXPECT_EQ(toDoubles(r.outputs[2].get())[3], 9.0);
        }
    }
    EXPECT_EQ(liveArrayCount(), before);
}

TEST(HostCalls, StrayArraysAreCountedAndReleased)
{
    const std::size_t before = liveArrayCount();
    CallResult r = callEntry(leaksAnArray, 1, {});
    EXPECT_EQ(r.strayArrays, 1u);
    // The result still owns the 1 by 1 output. Once that is cleared, an equal count shows that the
    // 5 by 5 array was released when the call ended.
    r.outputs.clear();
    EXPECT_EQ(liveArrayCount(), before);
}

TEST(HostCalls, OutOfMemoryInTheRoutineRefusesAndFreesTheOutputs)
{
    const std::size_t before = liveArrayCount();
    CallResult r = callEntry(runsOutOfMemory, 1, {});
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.message, messages::kHullOutOfMemory);
    // The identifier joins the name given to OutputSlots, "slots", with the reason that belongs to
    // the message text.
    EXPECT_EQ(r.identifier, "slots:outOfMemory");
    EXPECT_EQ(liveArrayCount(), before);
}

// No exception of a routine leaves the gateway: whatever it is, the call is
// refused with the fixed internal-error text and the outputs are released.
TEST(HostCalls, AnyOtherFailureOfTheRoutineIsRefusedAsInternal)
{
    const std::size_t before = liveArrayCount();
    for (double how : {0.0, 1.0, 2.0}) {
        Array in = makeScalar(how);
        CallResult r = callEntry(failsOtherwise, 2, {in.get()});
        EXPECT_FALSE(r.uncaught) << how << ": " << r.message;
        EXPECT_TRUE(r.refused) << how;
        EXPECT_EQ(r.message, messages::kInternalError) << how;
        EXPECT_EQ(r.identifier, "slots:internalError") << how;
        EXPECT_TRUE(r.outputs.empty());
    }
    EXPECT_EQ(liveArrayCount(), before);
}

// A slot outside the count, a slot filled twice and a count beyond the
// slots there are room for are the gateway's own faults: refused, with
// everything created before released.
TEST(HostCalls, OutputSlotsRefuseAnIndexTheyDoNotHave)
{
    const std::size_t before = liveArrayCount();
    // The first number is the slot count, the rest are indices to create. {2, 0, 2} and {2, 0, -1}
    // fill slot 0 and then miss, {1, 0, 0} fills slot 0 twice, and the last three have a count of
    // 0, 10 or -1.
    const std::vector<std::vector<double>> faults = {{2, 0, 2}, {2, 0, -1}, {1, 0, 0},
                                                     {0, 0},    {10, 0},    {-1, 0}};
    for (const std::vector<double>& fault : faults) {
        // The first vector owns the inputs and the second lends their pointers to the call, so the
        // owners must live until it returns.
        std::vector<Array> in;
        std::vector<const mxArray*> raw;
        for (double v : fault) {
            in.push_back(makeScalar(v));
            raw.push_back(in.back().get());
        }
        CallResult r = callEntry(createsSlots, 1, raw);
        EXPECT_TRUE(r.refused) << ::testing::PrintToString(fault);
        EXPECT_EQ(r.message, messages::kInternalError);
        EXPECT_EQ(r.identifier, "slots:internalError");
    }
    EXPECT_EQ(liveArrayCount(), before);
    // The same entry function with a valid count and valid indices succeeds, so the refusals above
    // come from the faults and not from the function.
    Array two = makeScalar(2), zero = makeScalar(0), one = makeScalar(1);
    CallResult ok = callEntry(createsSlots, 2, {two.get(), zero.get(), one.get()});
    EXPECT_FALSE(ok.refused) << ok.message;
    EXPECT_EQ(ok.outputs.size(), 2u);
}

// The identifier and the formatted text of an error call, and the warnings
// before it, in order, reach the caller of the module.
TEST(HostCalls, IdentifiersAndWarningsAreRecorded)
{
    CallResult r = callEntry(warnsThenRefuses, 1, {});
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.identifier, "demo:refused");
    EXPECT_EQ(r.message, "3 inputs, too few");
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0].identifier, "demo:first");
    EXPECT_EQ(r.warnings[0].message, "value 7 of ten");
    EXPECT_EQ(r.warnings[1].identifier, "demo:second");
    EXPECT_EQ(r.warnings[1].message, "100% sure");
    // A later call starts with no warnings left over from the one before, and mexErrMsgTxt, which
    // takes no identifier, leaves it empty.
    Array negative = makeScalar(-1);
    CallResult plain = callEntry(createThenRefuse, 1, {negative.get()});
    EXPECT_EQ(plain.identifier, "");
    EXPECT_TRUE(plain.warnings.empty());
}

// Every row of the message table finds its own reason, a lowerCamelCase
// word; a text outside the table has none.
TEST(GatewayPieces, EveryTableTextHasItsReason)
{
    for (const messages::Message& m : messages::kAll) {
        ASSERT_NE(messages::reasonOf(m.text), nullptr) << m.text;
        // Compared as text. A lookup gives one reason for a text, so two rows that share a text
        // but differ in reason would fail here.
        EXPECT_STREQ(messages::reasonOf(m.text), m.reason) << m.text;
        // The cast keeps a negative char away from std::islower, whose behaviour is undefined for
        // such values.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(m.reason[0]))) << m.reason;
        for (const char* c = m.reason; *c != '\0'; ++c)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*c))) << m.reason;
    }
    EXPECT_EQ(messages::reasonOf("Not a refusal of the table."), nullptr);
    EXPECT_EQ(messages::reasonOf("Out of memory"), messages::reasonOf(messages::kScaleOutOfMemory));
}

// Outputs beyond any memory are refused with the module's message before
// the host is asked for them; ordinary sizes, large ones included, pass.
TEST(HostCalls, OutputsBeyondMemoryAreRefusedFirst)
{
    for (double bytes : {0.0, 800.0, 256.0 * 1024 * 1024}) {
        std::vector<Array> in;
        in.push_back(makeScalar(bytes));
        CallResult r = callEntry(asksForBytes, 1, {in[0].get()});
        EXPECT_FALSE(r.refused) << bytes << ": " << r.message;
    }
    std::vector<Array> in;
    // 2 to the power 62 is exact as a double and still fits std::int64_t, so the cast in
    // asksForBytes is well defined.
    in.push_back(makeScalar(std::ldexp(1.0, 62)));
    CallResult r = callEntry(asksForBytes, 1, {in[0].get()});
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.message, messages::kMdsOutOfMemory);
    EXPECT_EQ(r.identifier, "bytes:outOfMemory");
    EXPECT_TRUE(r.outputs.empty());
}

// The host's own errors, with identifiers of the host's: a module's
// refusals are told from them by identifier.
TEST(HostCalls, ImpossibleCreationIsReportedAsAnError)
{
    // Turns the outcome into a string: the identifier of the error, or "created" when nothing was
    // thrown, so a missing error shows up as a plain mismatch.
    auto identifierOf = [](mwSize m, mwSize n) {
        try {
            Array a(mxCreateDoubleMatrix(m, n, mxREAL));
        } catch (const MexError& e) {
            return e.identifier();
        }
        return std::string("created");
    };
    const mwSize most = std::numeric_limits<mwSize>::max();
    // The product of the two dimensions does not fit mwSize, so the host must notice this before
    // it multiplies its way to a smaller size.
    EXPECT_EQ(identifierOf(most, most), "mexhost:outOfMemory");
    EXPECT_EQ(identifierOf(-1, 2), "mexhost:negativeDimension");
}

TEST(GatewayPieces, ScalarInputsTruncateTowardZeroAndSaturate)
{
    // 2147483648.0 is one above the largest int32 and is pulled down to it, while -2147483648.0 is
    // the smallest int32 itself. That value is written as -2147483647 - 1 because 2147483648 does
    // not fit an int.
    struct Case {
        double in;
        std::int32_t out;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {1.9, 1},
                 {0.0, 0},
                 {std::nan(""), 0},
                 {1e300, 2147483647},
                 {-1e300, -2147483647 - 1},
                 {std::numeric_limits<double>::infinity(), 2147483647},
                 {2147483648.0, 2147483647},
                 {-2147483648.0, -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(gateway::truncateToInt32(c.in), c.out) << c.in;
        Array a = makeScalar(c.in);
        EXPECT_EQ(gateway::readInt(a.get()), c.out) << c.in;
    }
    // An array without elements reads as 0, and an int32 input is read by value like a double.
    Array empty = makeDouble(0, 0, {});
    EXPECT_EQ(gateway::readInt(empty.get()), 0);
    Array i32 = makeNumeric(mxINT32_CLASS, 1, 1, {-7});
    EXPECT_EQ(gateway::readInt(i32.get()), -7);
}

TEST(GatewayPieces, ShapeAndClassTests)
{
    // The last member is the expected answer: one row with a column count other than 1 gives true,
    // so 1 by 6 and 1 by 0 do, but 1 by 1, 6 by 1 and 0 by 0 do not.
    struct Case {
        std::size_t rows, cols;
        bool refused;
    } cases[] = {{1, 1, false}, {1, 6, true}, {1, 0, true}, {6, 1, false}, {3, 2, false}, {0, 0, false}};
    for (const Case& c : cases) {
        Array a = makeDouble(c.rows, c.cols, std::vector<double>(c.rows * c.cols, 0.0));
        EXPECT_EQ(gateway::isRowOfOtherThanOne(a.get()), c.refused) << c.rows << "x" << c.cols;
        EXPECT_EQ(gateway::elementCount(a.get()), static_cast<std::int64_t>(c.rows * c.cols));
    }
    // The temporary array lives until the end of the full expression, so the pointer from get() is
    // valid during the call.
    EXPECT_TRUE(gateway::isRealDouble(makeScalar(1).get()));
    EXPECT_FALSE(gateway::isRealDouble(makeNumeric(mxSINGLE_CLASS, 1, 1, {1}).get()));
    EXPECT_FALSE(gateway::isRealDouble(makeArray(mxDOUBLE_CLASS, {1, 1}, true).get()));
    EXPECT_FALSE(gateway::isRealDouble(makeSparse(2, 2, 1).get()));
    // Counts are read with mxGetScalar: numeric and logical arrays only.
    for (mxClassID id : {mxDOUBLE_CLASS, mxINT32_CLASS, mxUINT8_CLASS, mxLOGICAL_CLASS})
        EXPECT_TRUE(gateway::isNumberLike(makeArray(id, {1, 1}).get())) << id;
    EXPECT_FALSE(gateway::isNumberLike(makeChar("4").get()));
    EXPECT_TRUE(gateway::fitsDimension(0));
    EXPECT_TRUE(gateway::fitsDimension(2147483647));
    // 2147483648 is the first value past the int32 range; the LL suffix keeps it positive where
    // long has 32 bits.
    EXPECT_FALSE(gateway::fitsDimension(2147483648LL));
    EXPECT_FALSE(gateway::fitsDimension(-1));
}
