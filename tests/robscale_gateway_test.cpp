// SPDX-License-Identifier: BSD-3-Clause
// robscale through the embedded host: refusals, shapes and output slots.
#include "robust/pair_diff_scale.hpp"
#include "common/messages.hpp"
#include "support/column_estimator_suites.hpp"
#include "support/module_fixture.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

using namespace testsupport;

// Where a call breaks two rules at once, the expected message shows which test runs first. The
// order held here is input count, output count, class, real and full, then shape.
TEST(RobscaleGateway, Refusals)
{
    expectRefused(callModule("robscale", 1), messages::kOneInputRequiredRobscale);
    // The input count is tested before the output count.
    expectRefused(callModule("robscale", 3, makeColumn({1, 2}), makeColumn({1, 2})),
                  messages::kOneInputRequiredRobscale);
    // The single input is a valid column, so only the two requested outputs can cause this
    // refusal.
    expectRefused(callModule("robscale", 2, makeColumn({1, 2, 3})), messages::kTooManyOutputsRobscale);
    // The class test comes before the shape test.
    expectRefused(callModule("robscale", 1, makeNumeric(mxINT32_CLASS, 1, 5, {1, 2, 3, 4, 5})),
                  messages::kScaleNotDouble);
    // The same integers as a proper 5 x 1 column get the same message, so the class alone decides.
    expectRefused(callModule("robscale", 1, makeNumeric(mxINT32_CLASS, 5, 1, {1, 2, 3, 4, 5})),
                  messages::kScaleNotDouble);
    expectRefused(callModule("robscale", 1, mexhost::makeChar("abc")), messages::kScaleNotDouble);
    expectRefused(callModule("robscale", 1, makeArray(mxDOUBLE_CLASS, {4, 1}, true)),
                  messages::kScaleNotRealFull);
    expectRefused(callModule("robscale", 1, makeSparse(4, 1, 1)), messages::kScaleNotRealFull);
    // A row of doubles passes the tests above and fails on shape alone. The 1 x 0 input below is
    // refused too, although 0 x 0 and 0 x 3 are accepted in EmptyAndSingleValueShapes.
    expectRefused(callModule("robscale", 1, makeRow({1, 2, 3, 4, 5})), messages::kScaleNotAColumn);
    expectRefused(callModule("robscale", 1, makeDouble(1, 0, {})), messages::kScaleNotAColumn);
}

TEST(RobscaleGateway, OneEstimatePerColumn)
{
    const std::vector<double> data = {1,  4, 10,  2, 7,  // column 1
                                      5,  5, 5,   9, 5,  // column 2
                                      -3, 8, 0.5, 2, 2}; // column 3
    CallResult r = callModule("robscale", 1, makeDouble(5, 3, data));
    expectSucceeded(r, 1);
    // This has to stop the test on failure, because the loop below reads got[0] to got[2].
    ASSERT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(classOf(r, 0), mxDOUBLE_CLASS);
    const std::vector<double> got = values(r, 0);
    for (int j = 0; j < 3; ++j) {
        double expected;
        // The direct call gets the same five values, since storage runs column by column: column 3
        // starts at offset 10. The same arithmetic on the same input allows an exact comparison.
        robust::pairDiffScale(&expected, data.data() + 5 * j, 5);
        EXPECT_EQ(got[j], expected) << "column " << j + 1;
    }
    // Of the ten pairs in column 2, six differ by 0 and four by 4; the estimate must be exactly 0.
    EXPECT_EQ(got[1], 0.0);
}

TEST(RobscaleGateway, EmptyAndSingleValueShapes)
{
    CallResult none = callModule("robscale", 1, makeDouble(0, 0, {}));
    expectSucceeded(none, 1);
    EXPECT_EQ(shape(none, 0), (std::pair<std::size_t, std::size_t>{1, 0}));

    // Zero rows: one NaN per column, the search never runs.
    CallResult zeroRows = callModule("robscale", 1, makeDouble(0, 3, {}));
    expectSucceeded(zeroRows, 1);
    ASSERT_EQ(shape(zeroRows, 0), (std::pair<std::size_t, std::size_t>{1, 3}));
    for (double v : values(zeroRows, 0))
        EXPECT_TRUE(std::isnan(v));

    // With no output requested the result must still be in slot 0. One value forms no pair, hence
    // NaN.
    CallResult single = callModule("robscale", 0, makeScalar(4));
    expectSucceeded(single, 0);
    ASSERT_EQ(values(single, 0).size(), 1u);
    EXPECT_TRUE(std::isnan(values(single, 0)[0]));

    // A NaN is not skipped: one among good values makes the column's estimate NaN.
    CallResult withNaN = callModule("robscale", 1, makeColumn({1, NAN, 3, 4}));
    expectSucceeded(withNaN, 1);
    EXPECT_TRUE(std::isnan(values(withNaN, 0)[0]));
}

namespace {

// robscale's module for the cases it shares with robskew.
struct ScaleModule {
    static constexpr const char* kModule = "robscale";
    static void estimate(double* result, const double* x, std::int64_t n)
    {
        robust::pairDiffScale(result, x, n);
    }
    static std::vector<Array> outputCountInputs()
    {
        std::vector<Array> in;
        // Two columns, {1, 4, 10, 2} and {3, 3, 8, 1}, the second with a tie.
        in.push_back(makeDouble(4, 2, {1, 4, 10, 2, 3, 3, 8, 1}));
        return in;
    }
};

} // namespace

namespace testsupport {
// The macro uses names that the suite's registration declared in testsupport, so it must be
// expanded inside that namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(Robscale, ColumnEstimatorGateway, ScaleModule);
} // namespace testsupport
