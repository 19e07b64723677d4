// SPDX-License-Identifier: BSD-3-Clause
// robskew through the embedded host: refusals, shapes and output slots.
#include "robust/medcouple.hpp"
#include "common/messages.hpp"
#include "support/column_estimator_suites.hpp"
#include "support/module_fixture.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using namespace testsupport;

// The order held here is input count, output count, shape, then class. robscale tests the last two
// the other way round, so the same 1 x 5 int32 row gets a different message from each module.
TEST(RobskewGateway, Refusals)
{
    expectRefused(callModule("robskew", 1), messages::kOneInputRequired);
    // Two inputs and two outputs break both count rules, and the message for the inputs wins.
    expectRefused(callModule("robskew", 2, makeColumn({1, 2}), makeColumn({3, 4})),
                  messages::kOneInputRequired);
    expectRefused(callModule("robskew", 2, makeColumn({1, 2, 3})), messages::kTooManyOutputs);
    // The shape test comes before the class test.
    expectRefused(callModule("robskew", 1, makeNumeric(mxINT32_CLASS, 1, 5, {1, 2, 3, 4, 5})),
                  messages::kSkewNotAColumn);
    expectRefused(callModule("robskew", 1, makeRow({1, 2, 3, 4, 5})), messages::kSkewNotAColumn);
    // No columns but one row is still a refusal, while 0 x 0 is accepted in ShortColumnsGiveZero.
    expectRefused(callModule("robskew", 1, makeDouble(1, 0, {})), messages::kSkewNotAColumn);
    // The inputs below all pass the shape test, so this one message covers other numeric classes,
    // logical, complex and sparse input alike.
    const char* notReal = messages::kSkewNotRealDouble;
    expectRefused(callModule("robskew", 1, makeNumeric(mxINT32_CLASS, 5, 1, {1, 2, 3, 4, 5})), notReal);
    expectRefused(callModule("robskew", 1, makeNumeric(mxSINGLE_CLASS, 3, 2, {1, 2, 3, 4, 5, 6})), notReal);
    expectRefused(callModule("robskew", 1, makeArray(mxLOGICAL_CLASS, {4, 1})), notReal);
    expectRefused(callModule("robskew", 1, makeArray(mxDOUBLE_CLASS, {4, 1}, true)), notReal);
    expectRefused(callModule("robskew", 1, makeSparse(6, 2, 1)), notReal);
}

TEST(RobskewGateway, OneMedcouplePerColumn)
{
    // Read in fours: {1, 2, 10, 1}, {5, 5, 5, 1} and {1, 1, 5, 1}, with medians 1.5, 5 and 1. Only
    // the first lies strictly between its extremes, so only that column needs a direct call for
    // its expected value.
    const std::vector<double> data = {1, 2, 10, 1, 5, 5, 5, 1, 1, 1, 5, 1};
    CallResult r = callModule("robskew", 1, makeDouble(4, 3, data));
    expectSucceeded(r, 1);
    ASSERT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(classOf(r, 0), mxDOUBLE_CLASS);
    const std::vector<double> got = values(r, 0);
    double first;
    robust::medcouple(&first, data.data(), 4);
    EXPECT_EQ(got[0], first);
    EXPECT_EQ(got[1], -1.0); // median equals the maximum
    EXPECT_EQ(got[2], 1.0);  // median equals the minimum
}

TEST(RobskewGateway, ShortColumnsGiveZero)
{
    // Columns of fewer than three values give 0, even with no rows at all, where robscale gives
    // NaN.
    CallResult zeroRows = callModule("robskew", 1, makeDouble(0, 3, {}));
    expectSucceeded(zeroRows, 1);
    EXPECT_EQ(values(zeroRows, 0), (std::vector<double>{0, 0, 0}));
    // No output is requested, yet slot 0 must hold the result.
    CallResult single = callModule("robskew", 0, makeScalar(2.5));
    expectSucceeded(single, 0);
    EXPECT_EQ(values(single, 0), (std::vector<double>{0}));
    CallResult none = callModule("robskew", 1, makeDouble(0, 0, {}));
    expectSucceeded(none, 1);
    EXPECT_EQ(shape(none, 0), (std::pair<std::size_t, std::size_t>{1, 0}));
    // Four values are enough to get past the rule for short columns. The median, 3, is finite, but
    // the infinity still makes the result NaN.
    CallResult withInf = callModule("robskew", 1, makeColumn({1, 2, INFINITY, 4}));
    expectSucceeded(withInf, 1);
    EXPECT_TRUE(std::isnan(values(withInf, 0)[0]));
}

namespace {

// robskew's module for the cases it shares with robscale.
struct SkewModule {
    static constexpr const char* kModule = "robskew";
    static constexpr EstimateColumn estimate = robust::medcouple;
    static std::vector<Array> outputCountInputs()
    {
        std::vector<Array> in;
        // The columns {1, 2, 2, 3, 10} and {4, 4, 1, 0, 9} have medians 2 and 4, each tied and
        // neither at an extreme, so neither result is the fixed -1 or 1.
        in.push_back(makeDouble(5, 2, {1, 2, 2, 3, 10, 4, 4, 1, 0, 9}));
        return in;
    }
};

} // namespace

namespace testsupport {
// Expanded in testsupport because the typed suite is registered there.
INSTANTIATE_TYPED_TEST_SUITE_P(Robskew, ColumnEstimatorGateway, SkewModule);
} // namespace testsupport
