// SPDX-License-Identifier: BSD-3-Clause
// The hiertree module called through the embedded host.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace testsupport;

// Calls the hiertree module through the host with four inputs (object count, packed
// dissimilarities, method, mode) and checks either the refusal message or the five outputs. The
// first tests fix which message is given and in what order the checks run, and the later ones
// cover results, truncation, the working copy and odd values. Most tests share one three-object
// input whose last height tells the branch and linkage apart. Expected numbers are small enough to
// work out by hand.
const char* const kInputCount = messages::kFourInputsRequired;
const char* const kOutputCount = messages::kTooManyOutputs;
const char* const kNotColumn = messages::kDissimilaritiesNotAColumn;
const char* const kNotNumbers = messages::kHierCodesNotNumbers;
const char* const kNotDouble = messages::kDissimilaritiesNotRealDouble;
const char* const kTooFewObjects = messages::kAtLeastTwoObjects;
const char* const kTooFewValues = messages::kHierTooFewValues;

// d(2,1) = 3, d(3,1) = 1, d(3,2) = 2: the branches give different banners.
Array threeObjects()
{
    // Slot 0 is a filler ahead of the pairs, so n objects need 1 + n(n-1)/2 slots, here 4. Objects
    // 1 and 3 join at 1 on both branches. The last height is then 2.5 for agglomerative average
    // and 3 for divisive.
    return makeColumn({0, 3, 1, 2});
}

TEST(HiertreeGateway, RefusalsInOrder)
{
    // Each call also fails every later test, so only the first one speaks.
    expectRefused(callModule("hiertree", 6, makeScalar(1), makeRow({0, 1}), makeScalar(1)), kInputCount);
    // Five inputs are refused as well, so the rule is exactly four, not at least four.
    expectRefused(
        callModule("hiertree", 1, makeScalar(3), threeObjects(), makeScalar(1), makeScalar(1), makeScalar(1)),
        kInputCount);
    expectRefused(callModule("hiertree", 0), kInputCount);
    // The input count is now right, so the sixth output is reported ahead of the row shape.
    expectRefused(callModule("hiertree", 6, makeScalar(1), makeRow({0, 1}), makeScalar(1), makeScalar(1)),
                  kOutputCount);
    // The shape of d is tested before its class and before the size of n.
    expectRefused(callModule("hiertree", 1, makeScalar(1), makeNumeric(mxINT32_CLASS, 1, 3, {0, 1, 2}),
                             makeScalar(1), makeScalar(1)),
                  kNotColumn);
    // A char n is reported before the single class of d.
    expectRefused(callModule("hiertree", 1, mexhost::makeChar("3"),
                             makeNumeric(mxSINGLE_CLASS, 4, 1, {0, 3, 1, 2}), makeScalar(1), makeScalar(1)),
                  kNotNumbers);
    // The class of d comes before the range of n, so n = 0 is not what gets reported.
    expectRefused(callModule("hiertree", 1, makeScalar(0), makeNumeric(mxSINGLE_CLASS, 4, 1, {0, 3, 1, 2}),
                             makeScalar(1), makeScalar(1)),
                  kNotDouble);
    expectRefused(callModule("hiertree", 1, makeScalar(1), makeColumn({0}), makeScalar(1), makeScalar(1)),
                  kTooFewObjects);
}

TEST(HiertreeGateway, RefusedArguments)
{
    struct Case {
        const char* what;
        Array n;
        Array d;
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> cases;
    // Four values would be enough for n = 3, so only the orientation can cause this refusal.
    cases.push_back({"row", makeScalar(3), makeRow({0, 3, 1, 2}), kNotColumn});
    cases.push_back({"empty row", makeScalar(3), makeArray(mxDOUBLE_CLASS, {1, 0}), kNotColumn});
    cases.push_back({"n char", mexhost::makeChar("3"), threeObjects(), kNotNumbers});
    cases.push_back({"int32", makeScalar(3), makeNumeric(mxINT32_CLASS, 4, 1, {0, 3, 1, 2}), kNotDouble});
    cases.push_back({"complex", makeScalar(3), makeArray(mxDOUBLE_CLASS, {4, 1}, true), kNotDouble});
    cases.push_back({"sparse", makeScalar(3), makeSparse(4, 1, 4), kNotDouble});
    cases.push_back({"n = 1", makeScalar(1), makeColumn({0}), kTooFewObjects});
    // n is truncated before the range test: 1.9 becomes 1, while rounding would give 2 and another
    // message.
    cases.push_back({"n = 1.9", makeScalar(1.9), threeObjects(), kTooFewObjects});
    cases.push_back({"n = 0", makeScalar(0), threeObjects(), kTooFewObjects});
    cases.push_back({"n < 0", makeScalar(-4), threeObjects(), kTooFewObjects});
    cases.push_back({"n NaN", makeScalar(nan), threeObjects(), kTooFewObjects});
    cases.push_back({"n empty", makeArray(mxDOUBLE_CLASS, {0, 0}), threeObjects(), kTooFewObjects});
    // Four objects need 1 + 6 = 7 slots and six are given.
    cases.push_back({"one short", makeScalar(4), makeColumn({0, 1, 2, 3, 4, 5}), kTooFewValues});
    // Rows are what count: six elements exceed the four needed, but each column holds only three.
    cases.push_back(
        {"enough values, too few rows", makeScalar(3), makeDouble(3, 2, {0, 3, 1, 2, 0, 0}), kTooFewValues});
    // The opposite case: ten rows pass a test on rows alone, yet there is no element to read.
    cases.push_back({"rows, no values", makeScalar(3), makeArray(mxDOUBLE_CLASS, {10, 0}), kTooFewValues});
    // n(n-1)/2 is about 5e23 here, beyond 64-bit integers, so the size test must not depend on a
    // wrapped product.
    cases.push_back({"huge n", makeScalar(1e12), threeObjects(), kTooFewValues});
    // The largest 32-bit signed n needs about 2.3e18 slots, which fits 64 bits but not 32.
    cases.push_back({"largest n", makeScalar(2147483647.0), threeObjects(), kTooFewValues});
    // The reference is not const because the arrays are moved out into the call; each case can be
    // used once.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(callModule("hiertree", 5, std::move(c.n), std::move(c.d), makeScalar(1), makeScalar(1)),
                      c.message);
    }
    // Method and mode fall under the same class rule as n and give the same message.
    expectRefused(
        callModule("hiertree", 1, makeScalar(3), threeObjects(), mexhost::makeChar("a"), makeScalar(1)),
        kNotNumbers);
    expectRefused(
        callModule("hiertree", 1, makeScalar(3), threeObjects(), makeScalar(1), mexhost::makeChar("")),
        kNotNumbers);
}

TEST(HiertreeGateway, ScalarsOfOtherNumericClassesAreNumbers)
{
    // n int32, method int8 (single linkage), mode logical true (agglomerative)
    auto r = callModule("hiertree", 2, makeNumeric(mxINT32_CLASS, 1, 1, {3}), threeObjects(),
                        makeNumeric(mxINT8_CLASS, 1, 1, {2}), makeNumeric(mxLOGICAL_CLASS, 1, 1, {1}));
    expectSucceeded(r, 2);
    // The final 2 is min(3, 2), so both codes were read: average would give 2.5 and divisive 3.
    EXPECT_EQ(values(r, 1), (std::vector<double>{0, 1, 2}));
}

TEST(HiertreeGateway, OutputsClassesAndShapes)
{
    for (double mode : {1.0, 2.0}) {
        SCOPED_TRACE(mode);
        auto r = callModule("hiertree", 5, makeScalar(3), threeObjects(), makeScalar(1), makeScalar(mode));
        expectSucceeded(r, 5);
        const std::vector<mxClassID> classes{mxINT32_CLASS, mxDOUBLE_CLASS, mxDOUBLE_CLASS, mxINT32_CLASS,
                                             mxDOUBLE_CLASS};
        // For n = 3 the merge list has 2n - 2 = 4 elements, and the working copy has one per input
        // row. Both come back as rows although d is a column.
        const std::vector<std::pair<std::size_t, std::size_t>> shapes{{1, 3}, {1, 3}, {1, 1}, {1, 4}, {1, 4}};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(classOf(r, i), classes[i]) << "output " << i + 1;
            EXPECT_EQ(shape(r, i), shapes[i]) << "output " << i + 1;
        }
        EXPECT_EQ(values(r, 0), (std::vector<double>{1, 3, 2}));
        // Negative labels are objects and positive ones earlier steps: step 1 joins 1 and 3, step
        // 2 joins that cluster with 2.
        EXPECT_EQ(values(r, 3), (std::vector<double>{-1, -3, 1, -2}));
    }
}

TEST(HiertreeGateway, ModeAndMethodAreTruncated)
{
    // Agglomerative average: d({1,3}, 2) = (3 + 2)/2; divisive: level of the
    // first split is the largest value, 3.
    struct Case {
        double method;
        double mode;
        double lastHeight;
    };
    // Truncation is toward zero: method 1.9 stays average, and modes 0.9 and -0.5 both become 0.
    // Any mode other than 1 here takes the divisive branch.
    const std::vector<Case> cases{{1, 1, 2.5}, {1, 1.9, 2.5}, {1.9, 1, 2.5}, {2.7, 1, 2},  {3, 1, 3},
                                  {1, 2, 3},   {1, 0, 3},     {1, -1, 3},    {1, -0.5, 3}, {1, 0.9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " mode " << c.mode);
        auto r = callModule("hiertree", 2, makeScalar(3), threeObjects(), makeScalar(c.method),
                            makeScalar(c.mode));
        expectSucceeded(r, 2);
        EXPECT_EQ(values(r, 1), (std::vector<double>{0, 1, c.lastHeight}));
    }
}

TEST(HiertreeGateway, WorkingCopyHasOneElementPerRow)
{
    // Six rows for n = 3: four slots copied (agglomerative: updated), the
    // rest left 0; a 4 x 2 matrix gives its first column.
    auto agglomerative = callModule("hiertree", 5, makeScalar(3), makeColumn({0, 3, 1, 2, 7, 7}),
                                    makeScalar(1), makeScalar(1));
    expectSucceeded(agglomerative, 5);
    // The merged cluster {1,3} keeps the slots of object 1, so d(2,1) turns from 3 into 2.5. The
    // 7s never reach the output.
    EXPECT_EQ(values(agglomerative, 4), (std::vector<double>{0, 2.5, 1, 2, 0, 0}));
    // Storage is column by column, so the first four elements are the first column and a 9 in the
    // result would mean reading past it.
    auto divisive = callModule("hiertree", 5, makeScalar(3), makeDouble(4, 2, {0, 3, 1, 2, 9, 9, 9, 9}),
                               makeScalar(1), makeScalar(2));
    expectSucceeded(divisive, 5);
    EXPECT_EQ(shape(divisive, 4), (std::pair<std::size_t, std::size_t>{1, 4}));
    EXPECT_EQ(values(divisive, 4), (std::vector<double>{0, 3, 1, 2}));
    EXPECT_EQ(values(divisive, 1), (std::vector<double>{0, 1, 3}));
}

TEST(HiertreeGateway, InputIsOnlyRead)
{
    // The arrays are held here so that d can still be inspected after the call. Agglomerative
    // average is used because it updates its slots, which would show if it worked on the input
    // itself.
    std::vector<Array> inputs;
    inputs.push_back(makeScalar(3));
    inputs.push_back(makeColumn({0, 3, 1, 2}));
    inputs.push_back(makeScalar(1));
    inputs.push_back(makeScalar(1));
    auto r = testsupport::callWith("hiertree", 5, inputs);
    expectSucceeded(r, 5);
    EXPECT_EQ(mexhost::toDoubles(inputs[1].get()), (std::vector<double>{0, 3, 1, 2}));
}

TEST(HiertreeGateway, OddValuesNeverFail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Method 9 lies outside the linkage codes 1 to 5 and must still run through.
    for (double mode : {1.0, 2.0})
        for (double method : {1.0, 4.0, 9.0}) {
            auto r =
                callModule("hiertree", 5, makeScalar(4), makeColumn({nan, -30, inf, nan, -inf, -1e308, 5}),
                           makeScalar(method), makeScalar(mode));
            expectSucceeded(r, 5);
            // Which order results is left open; sorting checks only that each object appears
            // exactly once.
            std::vector<double> order = values(r, 0);
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, (std::vector<double>{1, 2, 3, 4}));
        }
}

TEST(HiertreeGateway, EveryOutputCount)
{
    // The inputs are built by a callable, so a fresh set can be made for a call. Five objects need
    // 1 + 10 = 11 slots.
    for (double mode : {1.0, 2.0})
        testsupport::checkEveryOutputCount("hiertree", 5, [mode] {
            std::vector<Array> inputs;
            inputs.push_back(makeScalar(5));
            inputs.push_back(makeColumn({0, 2, 6, 3, 7, 1, 4, 5, 8, 2, 9}));
            inputs.push_back(makeScalar(4));
            inputs.push_back(makeScalar(mode));
            return inputs;
        });
}

} // namespace
