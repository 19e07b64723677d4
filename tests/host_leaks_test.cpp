// SPDX-License-Identifier: BSD-3-Clause
// Refusals and out-of-memory failures leave nothing behind: every refused
// call of a built module releases all arrays it made (and, under the leak
// sanitizer, all of its C++ storage), and a failed allocation inside a module
// becomes a refusal instead of an exception that escapes to the host.
#include "support/failing_allocations.hpp"
#include "support/module_fixture.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <set>
#include <sstream>
#include <string>

using namespace testsupport;

namespace {

// Looks for the module's file under the directory and suffix the build passes in. It does not load
// the module, so true means no more than that the file is there.
bool built(const std::string& module)
{
    return std::filesystem::exists(std::string(MEXLIB_MODULE_DIR) + "/" + module + MEXLIB_MODULE_SUFFIX);
}

// The modules of the library, as the build lists them.
std::set<std::string> libraryModules()
{
    // The list is split at commas with nothing trimmed, so a blank next to a comma would become
    // part of a name. The set makes the order of the build's list irrelevant.
    std::set<std::string> names;
    std::istringstream list(MEXLIB_MODULE_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        names.insert(name);
    return names;
}

using Inputs = std::function<std::vector<Array>()>;

// Takes makers, not arrays, and captures them by value, because the temporaries in the tables
// below are gone by the time the factory runs.
template <class... A>
Inputs inputs(A... a)
{
    // Fresh arrays for every call: the factory runs the makers each time.
    return [=] {
        // The fold over the comma operator runs from left to right, so the arrays stand in the
        // order in which the module receives its inputs.
        std::vector<Array> v;
        (v.push_back(a()), ...);
        return v;
    };
}

// Returns a maker, as the helpers after it do. No host array exists until the factory is called,
// so building a table does not disturb the live array count the tests compare.
auto scalar(double x)
{
    return [x] { return makeScalar(x); };
}
// Gives n by 1, while row below gives 1 by n from the same values. Some rows of the refused table
// differ from a valid call in this shape alone, so the two are not interchangeable.
auto column(std::vector<double> v)
{
    return [v] { return makeColumn(v); };
}
auto row(std::vector<double> v)
{
    return [v] { return makeRow(v); };
}
// Values are listed column by column: matrix(2, 4, {1, 1, 0, 0, 1, 1, 0, 2}) has the columns (1,
// 1), (0, 0), (1, 1) and (0, 2).
auto matrix(std::size_t r, std::size_t c, std::vector<double> v)
{
    return [=] { return makeDouble(r, c, v); };
}
// Makes a column of the given class, so that a refusal for class is not mixed with one for shape.
auto numeric(mxClassID id, std::vector<double> v)
{
    return [=] { return makeNumeric(id, v.size(), 1, v); };
}
auto text(std::string s)
{
    return [s] { return makeChar(s); };
}
// The values stay zero, as the array is refused for having an imaginary part and not for its
// contents.
auto complexColumn(std::size_t n)
{
    return [n] { return mexhost::makeArray(mxDOUBLE_CLASS, {n, 1}, true); };
}
// Room for one stored element is enough, since the rows that use it are there for the storage
// kind.
auto sparse(std::size_t r, std::size_t c)
{
    return [=] { return mexhost::makeSparse(r, c, 1); };
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One call that must be refused. The label goes into the failure trace and is not compared with
// the refusal, so a label that does not fit its inputs would go unnoticed.
struct RefusedCall {
    const char* module;
    const char* what;
    // The number of outputs asked for. Rows about the output count use one more than the module
    // defines, such as 10 for medoidpart, which has 9.
    int nlhs;
    Inputs make;
};

// Calls refused after their inputs were read (and the count refusals).
std::vector<RefusedCall> refusedCalls()
{
    // Despite the name it holds seven values: a leading 0 and then one dissimilarity for each pair
    // of four objects, 4 * 3 / 2 = 6. For three objects the same layout has 1 + 3 = 4 values, as
    // in {0, 1, 4, 2}.
    const std::vector<double> four{0, 1, 1, 5, 2, 6, 6};
    // The sizes make the fault: a "short vector" row for medoidpart says n = 4, which needs 7
    // values, and gives 3. When adding a row, keep the other inputs valid, or an earlier check may
    // refuse the call and the intended one is not reached.
    return {
        {"medoidpart", "input count", 1, inputs(scalar(4), scalar(2))},
        {"medoidpart", "output count", 10, inputs(scalar(4), scalar(2), column(four))},
        {"medoidpart", "row vector", 9, inputs(scalar(4), scalar(2), row(four))},
        {"medoidpart", "char count", 9, inputs(text("a"), scalar(2), column(four))},
        {"medoidpart", "int32 vector", 9, inputs(scalar(4), scalar(2), numeric(mxINT32_CLASS, four))},
        {"medoidpart", "n of 0", 9, inputs(scalar(0), scalar(1), column({0}))},
        {"medoidpart", "k above n", 9, inputs(scalar(3), scalar(4), column({0, 3, 4, 3.5}))},
        {"medoidpart", "short vector", 9, inputs(scalar(4), scalar(2), column({0, 1, 1}))},
        {"medoidpart", "NaN dissimilarity", 9, inputs(scalar(3), scalar(2), column({0, kNaN, 4, 3.5}))},
        {"medoidswap", "output count", 10, inputs(scalar(4), scalar(2), column(four), row({1, 4}))},
        {"medoidswap", "start as text", 9, inputs(scalar(4), scalar(2), column(four), text("14"))},
        {"medoidswap", "one medoid for k = 2", 9, inputs(scalar(4), scalar(2), column(four), row({1}))},
        {"medoidswap", "repeated medoid", 9, inputs(scalar(4), scalar(2), column(four), row({4, 4}))},
        {"medoidswap", "medoid beyond n", 9, inputs(scalar(4), scalar(2), column(four), row({1, 5}))},
        {"medoiddata", "output count", 9,
         inputs(scalar(3), scalar(2), matrix(3, 1, {0, 1, 4}), column({9}), column({1}), column({4}),
                scalar(1))},
        {"medoiddata", "k above n", 8,
         inputs(scalar(3), scalar(4), matrix(3, 1, {0, 1, 4}), column({9}), column({1}), column({4}),
                scalar(1))},
        {"medoiddata", "no usable variable", 8,
         inputs(scalar(2), scalar(1), matrix(2, 1, {9, 1}), column({9}), column({0}), column({4}),
                scalar(1))},
        {"clustersums", "output count", 3,
         inputs(scalar(3), scalar(2), matrix(3, 1, {0, 1, 4}), column({9}), column({1}), column({4}),
                scalar(1), column({1, 2, 2}))},
        {"clustersums", "cluster number above k", 2,
         inputs(scalar(3), scalar(2), matrix(3, 1, {0, 1, 4}), column({9}), column({1}), column({4}),
                scalar(1), column({1, 3, 2}))},
        {"clustersums", "no usable variable", 2,
         inputs(scalar(2), scalar(1), matrix(2, 1, {9, 1}), column({9}), column({0}), column({4}), scalar(1),
                column({1, 1}))},
        {"hiertree", "input count", 1, inputs(scalar(3), column({0, 1, 4, 2}), scalar(1))},
        {"hiertree", "output count", 6, inputs(scalar(3), column({0, 1, 4, 2}), scalar(1), scalar(1))},
        {"hiertree", "row vector", 5, inputs(scalar(3), row({0, 1, 4, 2}), scalar(1), scalar(1))},
        {"hiertree", "char method", 5, inputs(scalar(3), column({0, 1, 4, 2}), text("x"), scalar(1))},
        {"hiertree", "complex vector", 5, inputs(scalar(3), complexColumn(4), scalar(1), scalar(1))},
        {"hiertree", "one object", 5, inputs(scalar(1), column({0}), scalar(1), scalar(1))},
        {"hiertree", "short vector", 5, inputs(scalar(4), column({0, 1, 4, 2}), scalar(1), scalar(2))},
        {"fuzzypart", "output count", 6, inputs(scalar(3), scalar(2), column({0, 1, 4, 2}))},
        {"fuzzypart", "row vector", 5, inputs(scalar(3), scalar(2), row({0, 1, 4, 2}))},
        {"fuzzypart", "sparse vector", 5, inputs(scalar(3), scalar(2), sparse(4, 1))},
        {"fuzzypart", "k of 0", 5, inputs(scalar(3), scalar(0), column({0, 1, 4, 2}))},
        {"fuzzypart", "one object", 5, inputs(scalar(1), scalar(1), column({0}))},
        {"fuzzypart", "short vector", 5, inputs(scalar(4), scalar(2), column({0, 1, 4, 2}))},
        {"fuzzypartexp", "output count", 6, inputs(scalar(3), scalar(2), column({0, 1, 4, 2}), scalar(1.5))},
        {"fuzzypartexp", "exponent as text", 5,
         inputs(scalar(3), scalar(2), column({0, 1, 4, 2}), text("2"))},
        {"fuzzypartexp", "k of 0", 5, inputs(scalar(3), scalar(0), column({0, 1, 4, 2}), scalar(1.5))},
        {"fuzzypartexp", "exponent of 1", 5, inputs(scalar(3), scalar(2), column({0, 1, 4, 2}), scalar(1))},
        {"fuzzypartexp", "short vector", 5, inputs(scalar(4), scalar(2), column({0, 1, 4, 2}), scalar(1.5))},
        {"binsplit", "output count", 4, inputs(scalar(2), scalar(1), matrix(1, 2, {0, 1}))},
        {"binsplit", "char count", 3, inputs(text("n"), scalar(1), matrix(1, 2, {0, 1}))},
        {"binsplit", "negative n", 3, inputs(scalar(-1), scalar(1), matrix(1, 2, {0, 1}))},
        {"binsplit", "complex data", 3, inputs(scalar(2), scalar(2), complexColumn(4))},
        {"binsplit", "short data", 3, inputs(scalar(3), scalar(2), matrix(2, 2, {0, 1, 1, 0}))},
        {"mixdiss", "input count", 1, inputs(scalar(2), scalar(1), column({0, 1}))},
        {"mixdiss", "output count", 2,
         inputs(scalar(2), scalar(1), column({0, 1}), column({9}), column({1}), column({4}), scalar(1))},
        {"mixdiss", "char count", 1,
         inputs(text("n"), scalar(1), column({0, 1}), column({9}), column({1}), column({4}), scalar(1))},
        {"mixdiss", "int32 data", 1,
         inputs(scalar(2), scalar(1), numeric(mxINT32_CLASS, {0, 1}), column({9}), column({1}), column({4}),
                scalar(1))},
        {"mixdiss", "n against rows", 1,
         inputs(scalar(3), scalar(1), column({0, 1}), column({9}), column({1}), column({4}), scalar(1))},
        {"mixdiss", "too few columns", 1,
         inputs(scalar(2), scalar(2), column({0, 1}), column({9, 9}), column({1, 1}), column({4, 4}),
                scalar(1))},
        {"singletree", "input count", 1, inputs(scalar(2), scalar(1), column({0, 1}))},
        {"singletree", "one object", 4,
         inputs(scalar(1), scalar(1), column({0}), column({9}), column({1}), column({4}), scalar(1))},
        {"singletree", "NaN dissimilarity", 4,
         inputs(scalar(2), scalar(1), column({0, NAN}), column({9}), column({1}), column({4}), scalar(1))},
        {"mixdiss", "short types", 1,
         inputs(scalar(2), scalar(2), matrix(2, 2, {0, 1, 2, 3}), column({9, 9}), column({1, 1}), column({4}),
                scalar(1))},
        {"nearestmedoid", "output count", 5,
         inputs(matrix(2, 1, {0, 1}), row({1}), row({9}), row({1}), row({4}), scalar(1))},
        {"nearestmedoid", "medoid out of range", 4,
         inputs(matrix(2, 1, {0, 1}), row({3}), row({9}), row({1}), row({4}), scalar(1))},
        {"nearestmedoid", "short types", 4,
         inputs(matrix(2, 2, {0, 1, 2, 3}), row({1}), row({9, 9}), row({1, 1}), row({4}), scalar(1))},
        {"robscale", "input count", 1, inputs(column({1, 2}), column({1, 2}))},
        {"robscale", "output count", 2, inputs(column({1, 2}))},
        {"robscale", "int32", 1, inputs(numeric(mxINT32_CLASS, {1, 2, 3}))},
        {"robscale", "complex", 1, inputs(complexColumn(3))},
        {"robscale", "sparse", 1, inputs(sparse(3, 1))},
        {"robscale", "row", 1, inputs(row({1, 2, 3}))},
        {"robskew", "output count", 2, inputs(column({1, 2, 3}))},
        {"robskew", "row", 1, inputs(row({1, 2, 3}))},
        {"robskew", "single", 1, inputs(numeric(mxSINGLE_CLASS, {1, 2, 3}))},
        {"robskew", "sparse", 1, inputs(sparse(3, 2))},
        {"ellipsehull", "output count", 4, inputs(matrix(2, 2, {1, 1, 1, 3}))},
        {"ellipsehull", "row", 3, inputs(row({1, 2, 3}))},
        {"ellipsehull", "logical", 3, inputs(numeric(mxLOGICAL_CLASS, {1, 0, 1}))},
        {"ellipsehull", "no columns", 3, inputs(matrix(3, 0, {}))},
        {"mdsprep", "output count", 2, inputs(matrix(2, 2, {0, 1, 1, 0}), scalar(2), scalar(0))},
        {"mdsprep", "sparse matrix", 1, inputs(sparse(2, 2), scalar(2), scalar(0))},
        {"mdsprep", "negative n", 1, inputs(matrix(2, 2, {0, 1, 1, 0}), scalar(-1), scalar(0))},
        {"mdsprep", "short matrix", 1, inputs(matrix(2, 2, {0, 1, 1, 0}), scalar(3), scalar(1))},
        {"pairdist", "output count", 2, inputs(matrix(2, 2, {0, 1, 0, 1}), scalar(1))},
        {"pairdist", "metric 13", 1, inputs(matrix(2, 2, {0, 1, 0, 1}), scalar(13))},
        {"pairdist", "singular covariance", 1, inputs(matrix(3, 2, {0, 1, 2, 0, 0, 0}), scalar(10))},
        {"pairdist", "short scales", 1, inputs(matrix(2, 2, {0, 1, 0, 1}), scalar(3), row({1}))},
        {"nearestdist", "output count", 6,
         inputs(matrix(2, 2, {0, 1, 0, 1}), matrix(1, 2, {0, 0}), scalar(1))},
        {"nearestdist", "columns", 1, inputs(matrix(2, 2, {0, 1, 0, 1}), matrix(1, 1, {0}), scalar(1))},
        {"nearestdist", "singular covariance", 1,
         inputs(matrix(3, 2, {0, 1, 2, 0, 0, 0}), matrix(1, 2, {0, 0}), scalar(10))},
    };
}

// Checks that a refusal happens, that it carries a text and that nothing stays allocated. Which
// text it is does not matter here.
TEST(RefusalLeaks, EveryRefusedCallReleasesWhatItMade)
{
    for (const RefusedCall& c : refusedCalls()) {
        // A module that is not there counts as a failure and not as a skip, and the loop goes on
        // so that the remaining modules are still checked.
        if (!built(c.module)) {
            ADD_FAILURE() << c.module << " was not built: its refusals cannot be checked";
            continue;
        }
        SCOPED_TRACE(std::string(c.module) + ": " + c.what);
        // Counted before the inputs are made. Inputs and result both die with the inner block, so
        // whatever is left over at the comparison was left by the call.
        const std::size_t before = mexhost::liveArrayCount();
        {
            const std::vector<Array> in = c.make();
            const mexhost::CallResult r = testsupport::callWith(c.module, c.nlhs, in);
            // An exception that escaped the module is told apart from a refusal, and its text is
            // shown since it is the best hint at the cause.
            EXPECT_FALSE(r.uncaught) << r.message;
            EXPECT_TRUE(r.refused);
            EXPECT_FALSE(r.message.empty());
            EXPECT_TRUE(r.outputs.empty());
        }
        EXPECT_EQ(mexhost::liveArrayCount(), before);
    }
}

// One call that must succeed when no allocation fails. It has no label, so a trace names the
// module but not which of its rows was running.
struct ValidCall {
    const char* module;
    int nlhs;
    Inputs make;
};

// Calls that succeed and allocate scratch inside the module.
std::vector<ValidCall> validCalls()
{
    // Laid out like the dissimilarity vector of the refused calls: a leading 0, then the pairs.
    // Six objects give 6 * 5 / 2 = 15 pairs, 16 values in all.
    std::vector<double> line{0};
    // Points on a line in two groups, 0 to 2 and 10 to 12, so a partition into two clusters is
    // clear.
    const double x[] = {0, 1, 2, 10, 11, 12};
    // The pairs come in the order (2,1), (3,1), (3,2), (4,1) and so on, so the vector starts 0, 1,
    // 2, 1, 10. Objects count from 1, hence the - 1 in the indices.
    for (int a = 2; a <= 6; ++a)
        for (int b = 1; b < a; ++b)
            line.push_back(std::fabs(x[a - 1] - x[b - 1]));
    // medoiddata, hiertree, pairdist and nearestdist each have two rows with different arguments.
    // Each row gets its own run of failed allocations, so scratch that one choice of arguments
    // allocates and the other does not can still be reached.
    return {
        {"medoidpart", 9, inputs(scalar(6), scalar(2), column(line))},
        {"medoidswap", 9, inputs(scalar(6), scalar(2), column(line), row({1, 2}))},
        {"medoiddata", 8,
         inputs(scalar(6), scalar(2), matrix(6, 1, {0, 1, 2, 10, 11, 12}), column({9}), column({1}),
                column({4}), scalar(2))},
        {"medoiddata", 8,
         inputs(scalar(4), scalar(2), matrix(4, 2, {0, 1, 9, 3, 1, 0, 0, 1}), column({9, 9}), column({1, 0}),
                column({4, 1}), scalar(1))},
        {"clustersums", 2,
         inputs(scalar(6), scalar(2), matrix(6, 1, {0, 1, 2, 10, 11, 12}), column({9}), column({1}),
                column({4}), scalar(2), column({1, 1, 2, 2, 1, 2}))},
        {"hiertree", 5, inputs(scalar(6), column(line), scalar(4), scalar(1))},
        {"hiertree", 5, inputs(scalar(6), column(line), scalar(1), scalar(2))},
        {"fuzzypart", 5, inputs(scalar(6), scalar(2), column(line))},
        {"fuzzypartexp", 5, inputs(scalar(6), scalar(2), column(line), scalar(1.5))},
        // Objects (1, 1), (0, 0), (1, 1), (0, 2): one missing value to fill.
        {"binsplit", 3, inputs(scalar(4), scalar(2), matrix(2, 4, {1, 1, 0, 0, 1, 1, 0, 2}))},
        {"mixdiss", 1,
         inputs(scalar(3), scalar(3), matrix(3, 3, {1, 0, 1, 5, 5, 3, 0.2, 0.7, 0.1}), column({9, 9, 9}),
                column({1, 1, 1}), column({1, 2, 4}), scalar(1))},
        {"singletree", 4,
         inputs(scalar(3), scalar(3), matrix(3, 3, {1, 0, 1, 5, 5, 3, 0.2, 0.7, 0.1}), column({9, 9, 9}),
                column({1, 1, 1}), column({1, 2, 4}), scalar(1))},
        {"nearestmedoid", 4,
         inputs(matrix(3, 3, {1, 0, 1, 5, 5, 3, 0.2, 0.7, 0.1}), row({2, 3}), row({-1, 9, 9}), row({1, 1, 1}),
                row({1, 2, 3}), scalar(1))},
        {"robscale", 1, inputs(matrix(5, 2, {1, 4, 10, 2, 7, 5, 5, 5, 9, 1}))},
        {"robskew", 1, inputs(column({1, 2, 2, 3, 4, 5}))},
        {"ellipsehull", 3, inputs(matrix(5, 3, {1, 1, 1, 1, 1, 0, 1, 0, 1, 0.5, 0, 0, 1, 1, 0.4}))},
        {"mdsprep", 1, inputs(matrix(3, 3, {0, 1, 3, 1, 0, 1, 3, 1, 0}), scalar(3), scalar(1))},
        {"pairdist", 1, inputs(matrix(4, 2, {0, 1, 3, 2, 1, 2, 1, 5}), scalar(9))},
        {"pairdist", 1, inputs(matrix(4, 2, {0, 1, 3, 2, 0, 2, 1, 5}), scalar(10))},
        {"nearestdist", 5,
         inputs(matrix(4, 2, {0, 1, 3, 2, 1, 2, 1, 5}), matrix(2, 2, {0, 3, 1, 2}), scalar(10))},
        {"nearestdist", 5,
         inputs(matrix(4, 2, {0, 1, 3, 2, 1, 2, 1, 5}), matrix(2, 2, {0, 3, 1, 2}), scalar(9))},
    };
}

// Every module of the library is built and has calls in both tables above,
// and the tables name no other: a module left out of either, or not built,
// would go without its leak and out-of-memory checks.
TEST(RefusalLeaks, EveryModuleIsBuiltAndInBothTables)
{
    const std::set<std::string> library = libraryModules();
    // With an empty list the loop at the end would have nothing to check, so the test stops here.
    ASSERT_FALSE(library.empty());
    // Sets, because a module may have several rows in a table and counts once.
    std::set<std::string> refused, valid;
    for (const RefusedCall& c : refusedCalls())
        refused.insert(c.module);
    for (const ValidCall& c : validCalls())
        valid.insert(c.module);
    // Equality works both ways: it fails for a library module without a row and for a row whose
    // module is not in the library.
    EXPECT_EQ(refused, library) << "the refused calls";
    EXPECT_EQ(valid, library) << "the valid calls";
    for (const std::string& m : library)
        EXPECT_TRUE(built(m)) << m << " was not built into " << MEXLIB_MODULE_DIR;
}

// Fails each allocation the module makes in turn, until a call runs with no
// failure left to inject.
TEST(OutOfMemory, EveryFailedModuleAllocationIsARefusal)
{
    // Totals the failures that took effect over all modules. If the hook never fired, each call
    // would simply succeed and the loop would end at once, so the check at the end is what tells
    // such a run from a real pass.
    long failuresInjected = 0;
    for (const ValidCall& c : validCalls()) {
        if (!built(c.module)) {
            ADD_FAILURE() << c.module << " was not built: its allocations cannot be failed";
            continue;
        }
        SCOPED_TRACE(c.module);
        // An undisturbed run comes first. It shows that the row is valid and supplies the results
        // a call must match when it gets by without a failed allocation.
        mexhost::CallResult clean = testsupport::callWith(c.module, c.nlhs, c.make());
        ASSERT_FALSE(clean.refused || clean.uncaught) << clean.message;
        // n is the position of the allocation to fail, starting at 0. A call that makes five
        // allocations is run six times: n from 0 to 4 hits one each, n = 5 hits none and ends the
        // loop. The upper limit bounds the loop.
        for (long n = 0; n < 100000; ++n) {
            // Taken anew in each round, with the outputs of the clean call included, as those stay
            // alive throughout the loop.
            const std::size_t before = mexhost::liveArrayCount();
            // Declared outside the block because it is still needed after the inputs and the
            // result have been destroyed.
            bool hit;
            {
                // The inputs are made before failing is switched on, and it is switched off
                // straight after the call. The checks below, which allocate too, therefore run
                // undisturbed.
                const std::vector<Array> in = c.make();
                testsupport::failModuleAllocation(n);
                mexhost::CallResult r = testsupport::callWith(c.module, c.nlhs, in);
                testsupport::stopFailingAllocations();
                // Asked after failing has been switched off, so the answer must outlast
                // stopFailingAllocations and be reset by the next round.
                hit = testsupport::moduleAllocationFailed();
                if (hit) {
                    ++failuresInjected;
                    // A std::bad_alloc that crossed the module's entry function would show up
                    // here, with the position of the allocation that caused it.
                    EXPECT_FALSE(r.uncaught) << "allocation " << n << " escaped: " << r.message;
                    if (r.refused) {
                        EXPECT_FALSE(r.message.empty());
                    } else {
                        // A module may do without optional scratch (a cache);
                        // then its results must be those of the clean call.
                        ASSERT_EQ(r.outputs.size(), clean.outputs.size());
                        // Values are compared exactly. NaN does not equal itself, so a row whose
                        // valid outputs contain NaN would fail here even if nothing had changed.
                        for (std::size_t i = 0; i < r.outputs.size(); ++i)
                            EXPECT_EQ(mexhost::toDoubles(r.outputs[i].get()),
                                      mexhost::toDoubles(clean.outputs[i].get()))
                                << "allocation " << n << " failed and output " << i + 1 << " changed";
                    }
                } else {
                    // No allocation was left to fail, so the call must succeed as the clean one
                    // did. This also shows that the failed calls before it did not leave the
                    // module in a broken state.
                    EXPECT_FALSE(r.refused || r.uncaught) << r.message;
                }
            }
            // Stands after the block, so that inputs and outputs are released and a difference can
            // be put down to the call with this n.
            EXPECT_EQ(mexhost::liveArrayCount(), before) << "allocation " << n;
            // One failure is enough, as further positions would mostly repeat it. HasFailure
            // speaks for the whole test, so once something has failed, each later row runs a
            // single round.
            if (!hit || ::testing::Test::HasFailure())
                break;
        }
    }
    EXPECT_GT(failuresInjected, 0) << "no allocation made by a module was seen";
}

} // namespace
