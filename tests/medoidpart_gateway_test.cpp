// SPDX-License-Identifier: BSD-3-Clause
// The medoidpart module through the embedded host: refusals and their
// order, output classes and shapes, the copy of longer inputs, and every
// output count.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Packed dissimilarities of four objects. Slot 1 is the self slot, then each object's row lists
// its pairs with the smaller numbers: (2,1) = 1, (3,1) = 1, (3,2) = 5, (4,1) = 2, (4,2) = 6, (4,3)
// = 6. That makes 1 + 4 * 3 / 2 = 7 slots, the least a call with n = 4 accepts.
const std::vector<double> example{0, 1, 1, 5, 2, 6, 6};
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(MedoidpartGateway, ExampleGivesNineOutputs)
{
    CallResult r = callModule("medoidpart", 9, makeScalar(4), makeScalar(2), makeColumn(example));
    expectSucceeded(r, 9);
    // One row per output, in the order the module returns them; values holds a matrix column by
    // column.
    struct Expect {
        mxClassID classId;
        std::size_t rows, cols;
        std::vector<double> values;
    };
    // Objects 1, 2 and 3 gather around medoid 1 at distances 0, 1 and 1, so the mean is 2 / 3,
    // while object 4 is alone. The total of 2 over four objects gives the objective 0.5. Object 2
    // has mean distance (1 + 5) / 2 = 3 within its cluster and 6 to object 4, so its silhouette
    // width is (6 - 3) / 6 = 0.5. Objects 1 and 3 also get 0.5 and the lone object 0, hence the
    // average 1.5 / 4. The first cluster's diameter is 5 and its separation 2.
    const std::vector<Expect> expected{
        {mxDOUBLE_CLASS, 1, 7, example},
        {mxDOUBLE_CLASS, 1, 2, {2.0 / 3, 0}},
        {mxDOUBLE_CLASS, 1, 1, {1.5 / 4}},
        {mxINT32_CLASS, 1, 2, {1, 4}},
        {mxDOUBLE_CLASS, 1, 2, {0.5, 0.5}},
        {mxINT32_CLASS, 1, 4, {1, 1, 1, 2}},
        {mxDOUBLE_CLASS, 2, 5, {3, 1, 1, 0, 2.0 / 3, 0, 5, 0, 2, 2}},
        {mxDOUBLE_CLASS, 4, 4, {1, 1, 1, 2, 2, 2, 2, 1, 0.5, 0.5, 0.5, 0, 1, 2, 3, 4}},
        {mxINT32_CLASS, 1, 2, {1, 0}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(classOf(r, i), expected[i].classId) << "output " << i + 1;
        EXPECT_EQ(shape(r, i), std::make_pair(expected[i].rows, expected[i].cols)) << "output " << i + 1;
        // The comparison is exact, so the expected fractions are written as quotients that round
        // to the same double as the module's results.
        EXPECT_EQ(values(r, i), expected[i].values) << "output " << i + 1;
    }
}

TEST(MedoidpartGateway, EveryOutputCount)
{
    // The lambda builds new input arrays at each call and needs no capture, because example has
    // namespace scope.
    checkEveryOutputCount("medoidpart", 9, [] {
        std::vector<Array> in;
        in.push_back(makeScalar(4));
        in.push_back(makeScalar(2));
        in.push_back(makeColumn(example));
        return in;
    });
}

TEST(MedoidpartGateway, CopyKeepsTheInputLengthWithZerosBehind)
{
    // A longer column: 1 x M, the slots first.
    CallResult r =
        callModule("medoidpart", 1, makeScalar(3), makeScalar(2), makeColumn({0, 3, 4, 3.5, 9, 9}));
    expectSucceeded(r, 1);
    EXPECT_EQ(shape(r, 0), std::make_pair(std::size_t{1}, std::size_t{6}));
    // Three objects use 1 + 3 = 4 slots, so the two nines behind them come back as zeros although
    // the length stays 6.
    EXPECT_EQ(values(r, 0), (std::vector<double>{0, 3, 4, 3.5, 0, 0}));
    // A matrix with enough rows is read column-major; its copy has M elements.
    r = callModule("medoidpart", 6, makeScalar(3), makeScalar(2),
                   makeDouble(4, 2, {0, 3, 4, 3.5, 7, 7, 7, 7}));
    expectSucceeded(r, 6);
    EXPECT_EQ(values(r, 0), (std::vector<double>{0, 3, 4, 3.5}));
    // The sixth output is the clustering: objects 1 and 2 are the closest pair at 3, which leaves
    // object 3 alone.
    EXPECT_EQ(values(r, 5), (std::vector<double>{1, 1, 2}));
    // n and k are truncated toward zero; a 1 x 1 vector passes the shape test.
    r = callModule("medoidpart", 4, makeScalar(3.9), makeScalar(2.7), makeColumn({0, 3, 4, 3.5}));
    expectSucceeded(r, 4);
    // With n = 3 and k = 2, object 2 comes first with the smallest sum, 3 + 3.5 = 6.5. Object 3
    // then saves 3.5 against 3 for object 1, and no exchange lowers the total of 3.
    EXPECT_EQ(values(r, 3), (std::vector<double>{2, 3}));
    // Counts of other numeric classes and logicals are numbers too.
    r = callModule("medoidpart", 4, makeNumeric(mxINT32_CLASS, 1, 1, {3}),
                   makeNumeric(mxLOGICAL_CLASS, 1, 1, {1}), makeColumn({0, 3, 4, 3.5}));
    expectSucceeded(r, 4);
    // The logical counts as k = 1, and object 2 has the smallest sum of distances, 6.5 against 7
    // and 7.5.
    EXPECT_EQ(values(r, 3), (std::vector<double>{2}));
    // The smallest problem: one object needs the self slot alone.
    r = callModule("medoidpart", 6, makeScalar(1), makeScalar(1), makeScalar(0));
    expectSucceeded(r, 6);
    EXPECT_EQ(values(r, 5), (std::vector<double>{1}));
}

TEST(MedoidpartGateway, ValuesBehindTheSlotsAreNotChecked)
{
    CallResult r =
        callModule("medoidpart", 5, makeScalar(3), makeScalar(2), makeColumn({0, 3, 4, 3.5, nan, inf}));
    expectSucceeded(r, 5);
    // The objective is 3 / 3 = 1 both times, so neither the NaN nor the infinity in elements 5 and
    // 6 entered a sum.
    EXPECT_EQ(values(r, 4), (std::vector<double>{1, 1}));
}

TEST(MedoidpartGateway, RefusalsInTheirOrder)
{
    struct Case {
        const char* what;
        int nlhs;
        std::function<std::vector<Array>()> inputs;
        const char* message;
    };
    // Takes the arrays by value and moves them into the vector, which then owns them.
    auto three = [](Array n, Array k, Array d) {
        std::vector<Array> in;
        in.push_back(std::move(n));
        in.push_back(std::move(k));
        in.push_back(std::move(d));
        return in;
    };
    // Each case also breaks every later rule, so the first failing test wins.
    const std::vector<Case> cases{
        {"two inputs", 10,
         [] {
             // Ten outputs are asked for as well, so this shows that the input count is tested
             // before the output count.
             std::vector<Array> in;
             in.push_back(makeScalar(0));
             in.push_back(makeRow({0, 1}));
             return in;
         },
         messages::kThreeInputsRequired},
        {"four inputs", 1,
         [&] {
             auto in = three(makeScalar(4), makeScalar(2), makeColumn(example));
             in.push_back(makeScalar(1));
             return in;
         },
         messages::kThreeInputsRequired},
        {"ten outputs", 10,
         [&] {
             return three(makeScalar(0), makeScalar(0), makeRow({0, 1}));
         },
         messages::kTooManyOutputs},
        {"1 x 7 row", 9,
         [&] { return three(makeScalar(0), makeScalar(0), makeNumeric(mxINT32_CLASS, 1, 7, example)); },
         messages::kDissimilaritiesNotAColumn},
        {"1 x 0 row", 1,
         [&] {
             // An empty row is still a row: the shape is refused before the number of values is
             // looked at.
             return three(makeScalar(4), makeScalar(2), makeArray(mxDOUBLE_CLASS, {1, 0}));
         },
         messages::kDissimilaritiesNotAColumn},
        {"text n", 1,
         [&] {
             // Here k = 0 and the int32 column are wrong too, so the class of the counts is tested
             // before their range and before the column's class.
             return three(mexhost::makeChar("4"), makeScalar(0), makeNumeric(mxINT32_CLASS, 7, 1, example));
         },
         messages::kCountAndClustersNotNumbers},
        {"text k", 1,
         [&] {
             return three(makeScalar(4), mexhost::makeChar("2"), makeNumeric(mxINT32_CLASS, 7, 1, example));
         },
         messages::kCountAndClustersNotNumbers},
        {"int32 column", 1,
         [&] { return three(makeScalar(0), makeScalar(0), makeNumeric(mxINT32_CLASS, 7, 1, example)); },
         messages::kDissimilaritiesNotRealDouble},
        {"single column", 1,
         [&] { return three(makeScalar(4), makeScalar(2), makeNumeric(mxSINGLE_CLASS, 7, 1, example)); },
         messages::kDissimilaritiesNotRealDouble},
        {"complex column", 1,
         [&] {
             return three(makeScalar(4), makeScalar(2), makeArray(mxDOUBLE_CLASS, {7, 1}, true));
         },
         messages::kDissimilaritiesNotRealDouble},
        {"sparse column", 1, [&] { return three(makeScalar(4), makeScalar(2), makeSparse(7, 1, 7)); },
         messages::kDissimilaritiesNotRealDouble},
        {"n = 0", 1, [&] { return three(makeScalar(0), makeScalar(0), makeColumn({})); },
         messages::kMedoidObjectCount},
        {"n = 0.9", 1, [&] { return three(makeScalar(0.9), makeScalar(1), makeColumn({0})); },
         messages::kMedoidObjectCount},
        {"n = NaN", 1, [&] { return three(makeScalar(nan), makeScalar(1), makeColumn({0})); },
         messages::kMedoidObjectCount},
        {"n = -3", 1, [&] { return three(makeScalar(-3), makeScalar(1), makeColumn({0})); },
         messages::kMedoidObjectCount},
        {"n empty", 1,
         [&] {
             // An empty double array is not refused as a non-number but as an object count.
             return three(makeArray(mxDOUBLE_CLASS, {0, 0}), makeScalar(1), makeColumn({0}));
         },
         messages::kMedoidObjectCount},
        {"k = 0", 1, [&] { return three(makeScalar(4), makeScalar(0), makeColumn({0})); },
         messages::kMedoidClusterCount},
        {"k = -1", 1, [&] { return three(makeScalar(4), makeScalar(-1), makeColumn(example)); },
         messages::kMedoidClusterCount},
        {"k > n", 1, [&] { return three(makeScalar(4), makeScalar(5), makeColumn({0})); },
         messages::kMedoidClusterCount},
        {"6 values for n = 4", 1,
         [&] {
             // Four objects need 7 values. The sixth is NaN, so the length is tested before the
             // values are.
             return three(makeScalar(4), makeScalar(2), makeColumn({0, 1, 1, 5, 2, nan}));
         },
         messages::kMedoidTooFewValues},
        {"0 x 1 for n = 1", 1,
         [&] {
             return three(makeScalar(1), makeScalar(1), makeArray(mxDOUBLE_CLASS, {0, 1}));
         },
         messages::kMedoidTooFewValues},
        {"n saturated at 2^31 - 1", 1,
         [&] { return three(makeScalar(1e12), makeScalar(1), makeColumn(example)); },
         messages::kMedoidTooFewValues},
        {"3 x 3 for n = 4", 1,
         [&] {
             // Nine elements would cover the 7 slots, but the rows must reach 7 too, and there are
             // only 3.
             return three(makeScalar(4), makeScalar(2), makeDouble(3, 3, {0, 1, 1, 5, 2, 6, 6, 0, nan}));
         },
         messages::kMedoidTooFewRows},
        {"NaN slot", 1,
         [&] {
             return three(makeScalar(4), makeScalar(2), makeColumn({0, 1, 1, 5, 2, 6, nan}));
         },
         messages::kMedoidNotFinite},
        {"Inf slot", 1,
         [&] {
             return three(makeScalar(4), makeScalar(2), makeColumn({0, inf, 1, 5, 2, 6, 6}));
         },
         messages::kMedoidNotFinite},
        {"-Inf in slot 1", 1,
         [&] {
             // The self slot must be finite as well, although it belongs to no pair.
             return three(makeScalar(4), makeScalar(2), makeColumn({-inf, 1, 1, 5, 2, 6, 6}));
         },
         messages::kMedoidNotFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the inputs exist; the inner block destroys them again, so an equal count
        // afterwards means the refused call left no array behind.
        const std::size_t before = mexhost::liveArrayCount();
        {
            std::vector<Array> in = c.inputs();
            expectRefused(callWith("medoidpart", c.nlhs, in), c.message);
        }
        EXPECT_EQ(mexhost::liveArrayCount(), before);
    }
}

TEST(MedoidpartGateway, NegativeAndHugeFiniteValuesComputeOn)
{
    // Values near the largest double overflow the sums of SWAP; the call
    // still ends (the medoid sets would otherwise repeat for ever).
    const std::vector<double> huge{0, 1.5e308, 1.5e308, 1.7e308, 9e307, 9e307, 9e307};
    // Even the smallest pair overflows: 9e307 + 9e307 = 1.8e308 exceeds the largest double, about
    // 1.797e308. Success alone is asserted here, not the values.
    CallResult r = callModule("medoidpart", 9, makeScalar(4), makeScalar(2), makeColumn(huge));
    expectSucceeded(r, 9);
    r = callModule("medoidpart", 9, makeScalar(4), makeScalar(2), makeColumn({0, -1, 1, 5, -2, 6, 6}));
    expectSucceeded(r, 9);
    // The eighth output is 4 x 4 by columns, so elements 8 to 11 are its third column, the
    // silhouette widths. A NaN would fail both comparisons and so the test.
    std::vector<double> widths = values(r, 7);
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(widths[8 + row] >= -1.0 && widths[8 + row] <= 1.0);
}

} // namespace
