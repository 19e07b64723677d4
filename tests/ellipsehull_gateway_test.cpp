// SPDX-License-Identifier: BSD-3-Clause
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>

namespace {

using namespace testsupport;

// Values are given column by column, so NAN and 9 fill column 1 and the points are the rows'
// second entries; a NAN leaking into the arithmetic would show in the exact comparisons.
TEST(EllipsehullGateway, ReturnsDistancesWeightsAndStatusRows)
{
    // Points 1 and 3 on a line; column 1 holds anything.
    auto r = callModule("ellipsehull", 3, makeDouble(2, 2, {NAN, 9.0, 1.0, 3.0}));
    expectSucceeded(r, 3);
    // Under equal weights the mean is 2 and the variance 0.5 * 1 + 0.5 * 1 = 1, so both squared
    // distances are 1, the number of coordinates, and the starting weights stand.
    EXPECT_EQ(values(r, 0), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(values(r, 1), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(values(r, 2), (std::vector<double>{0.0}));
    // One column per point: the outputs are rows although the points are rows of the input.
    EXPECT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 2}));
    EXPECT_EQ(shape(r, 1), (std::pair<std::size_t, std::size_t>{1, 2}));
    EXPECT_EQ(shape(r, 2), (std::pair<std::size_t, std::size_t>{1, 1}));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(classOf(r, i), mxDOUBLE_CLASS);
}

TEST(EllipsehullGateway, SinglePointAndColumnWithoutCoordinates)
{
    // A scalar is a 1 by 1 matrix: one point whose only column is the ignored one, so 42 has no
    // effect.
    auto one = callModule("ellipsehull", 3, makeScalar(42.0));
    expectSucceeded(one, 3);
    EXPECT_EQ(values(one, 0), (std::vector<double>{0.0}));
    EXPECT_EQ(values(one, 1), (std::vector<double>{1.0}));

    auto column = callModule("ellipsehull", 2, makeDouble(4, 1, {1, 2, 3, 4}));
    expectSucceeded(column, 2);
    EXPECT_EQ(values(column, 1), (std::vector<double>(4, 0.25)));
    // The weights stay at exactly 1/4, but the distances are computed and may carry rounding.
    for (double d : values(column, 0))
        EXPECT_NEAR(d, 0.0, 1e-12);
}

TEST(EllipsehullGateway, EmptyInputsWithoutRowsGiveEmptyRows)
{
    // Both 0 by 0 and 0 by 3 are accepted, unlike the 1 by 0 and 3 by 0 inputs refused below.
    for (std::size_t p : {0u, 3u}) {
        auto r = callModule("ellipsehull", 3, makeDouble(0, p, {}));
        expectSucceeded(r, 3);
        EXPECT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 0})) << "p " << p;
        EXPECT_EQ(shape(r, 1), (std::pair<std::size_t, std::size_t>{1, 0})) << "p " << p;
        EXPECT_EQ(values(r, 2), (std::vector<double>{0.0}));
    }
}

TEST(EllipsehullGateway, Refusals)
{
    const char* shapeMessage = messages::kDissimilaritiesNotAColumn;
    const char* classMessage = messages::kHullNotRealDouble;
    expectRefused(callModule("ellipsehull", 1), messages::kOneInputRequired);
    expectRefused(callModule("ellipsehull", 1, makeScalar(1), makeScalar(2)), messages::kOneInputRequired);
    expectRefused(callModule("ellipsehull", 4, makeDouble(2, 2, {0, 0, 1, 3})), messages::kTooManyOutputs);
    // The input count is tested before the output count.
    expectRefused(callModule("ellipsehull", 4), messages::kOneInputRequired);
    expectRefused(callModule("ellipsehull", 1, makeDouble(1, 3, {0, 1, 2})), shapeMessage);
    expectRefused(callModule("ellipsehull", 1, makeDouble(1, 0, {})), shapeMessage);
    // Wrong in both shape and class: the shape message shows that shape is tested first.
    expectRefused(callModule("ellipsehull", 1, makeNumeric(mxINT32_CLASS, 1, 3, {0, 1, 2})), shapeMessage);
    expectRefused(callModule("ellipsehull", 1, makeDouble(3, 0, {})), messages::kHullNoColumn);
    // From here the shape is a valid 2 by 2, so only the element type or storage can cause the
    // refusal.
    expectRefused(callModule("ellipsehull", 1, makeNumeric(mxINT32_CLASS, 2, 2, {0, 0, 1, 3})), classMessage);
    expectRefused(callModule("ellipsehull", 1, makeNumeric(mxSINGLE_CLASS, 2, 2, {0, 0, 1, 3})),
                  classMessage);
    expectRefused(callModule("ellipsehull", 1, makeArray(mxDOUBLE_CLASS, {2, 2}, true)), classMessage);
    expectRefused(callModule("ellipsehull", 1, makeArray(mxLOGICAL_CLASS, {2, 2})), classMessage);
    expectRefused(callModule("ellipsehull", 1, makeSparse(2, 2, 1)), classMessage);
}

TEST(EllipsehullGateway, EveryOutputCount)
{
    // The callback builds a new input list each time it is called; the five points are (0,1),
    // (2,0), (1,3), (3,2) and (1.5,1.5), after a column of zeros.
    testsupport::checkEveryOutputCount("ellipsehull", 3, [] {
        std::vector<mexhost::Array> in;
        in.push_back(makeDouble(5, 3, {0, 0, 0, 0, 0, 0, 2, 1, 3, 1.5, 1, 0, 3, 2, 1.5}));
        return in;
    });
}

} // namespace
