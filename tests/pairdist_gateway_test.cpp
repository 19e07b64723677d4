// SPDX-License-Identifier: BSD-3-Clause
// pairdist through the embedded host: the row of distances, the parameter
// forms, and every refusal in its order.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>

namespace {

using namespace testsupport;

// Rows (0, 0), (3, 4), (3, 0).
mexhost::Array triangle()
{
    // The values are given column by column: first coordinates 0, 3, 3, then second coordinates 0,
    // 4, 0. The sides are 5, 3 and 4, so most expected distances are exact.
    return makeDouble(3, 2, {0, 3, 3, 0, 4, 0});
}

TEST(PairdistGateway, ReturnsARowInPdistOrder)
{
    auto r = callModule("pairdist", 1, triangle(), makeScalar(1));
    expectSucceeded(r, 1);
    // The pairs run (1,2), (1,3), (2,3): the first object against all later ones, then the second.
    EXPECT_EQ(values(r, 0), (std::vector<double>{5, 3, 4}));
    EXPECT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(classOf(r, 0), mxDOUBLE_CLASS);
    // The metric code is truncated as every count is; a logical true is 1.
    auto truncated = callModule("pairdist", 0, triangle(), makeScalar(4.9));
    expectSucceeded(truncated, 0);
    // City block gives 3 + 4 = 7 for the first pair. Rounding 4.9 to 5 would select the default
    // Minkowski distance and give 5 instead. A call with no requested output still delivers its
    // value.
    EXPECT_EQ(values(truncated, 0), (std::vector<double>{7, 3, 4}));
    // An empty parameter is the default; parameters of the three metrics.
    struct Case {
        double metric;
        mexhost::Array parameter;
        std::vector<double> expected;
    };
    // Infinity takes the larger of 3 and 4. Scales 1 and 2 give sqrt(9 + 16/4) = sqrt(13) for the
    // first pair and 4/2 = 2 for the last. The covariance diag(1, 4) holds the squares of those
    // scales, hence the same row.
    Case cases[] = {
        {1, makeDouble(0, 0, {}), {5, 3, 4}},
        {5, makeScalar(1), {7, 3, 4}},
        {5, makeScalar(INFINITY), {4, 3, 4}},
        {3, makeDouble(1, 2, {1, 2}), {std::sqrt(13.0), 3, 2}},
        {10, makeDouble(2, 2, {1, 0, 0, 4}), {std::sqrt(13.0), 3, 2}},
    };
    // The reference is not const because each parameter is moved into its call, so a case can be
    // used only once.
    for (Case& c : cases) {
        auto p = callModule("pairdist", 1, triangle(), makeScalar(c.metric), std::move(c.parameter));
        expectSucceeded(p, 1);
        EXPECT_EQ(values(p, 0), c.expected) << c.metric;
    }
    // One object or none: an empty row.
    for (std::size_t n : {0u, 1u}) {
        // Fewer than two objects yield no covariance, yet metric 10 succeeds here: with no pairs
        // there is nothing to refuse.
        auto e = callModule("pairdist", 1, makeDouble(n, 2, std::vector<double>(2 * n, 1.0)), makeScalar(10));
        expectSucceeded(e, 1);
        EXPECT_EQ(shape(e, 0), (std::pair<std::size_t, std::size_t>{1, 0})) << n;
    }
}

TEST(PairdistGateway, Refusals)
{
    using namespace messages;
    expectRefused(callModule("pairdist", 1, triangle()), kPairdistInputs);
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(1), makeScalar(2), makeScalar(3)),
                  kPairdistInputs);
    expectRefused(callModule("pairdist", 2, triangle(), makeScalar(1)), kTooManyOutputs);
    // Both counts are wrong here, and the message shows that the inputs are checked before the
    // outputs.
    expectRefused(callModule("pairdist", 2), kPairdistInputs);
    // Class, sparsity and a third dimension of the data all share one message, unlike the metric
    // argument below, where a sparse value has its own.
    expectRefused(callModule("pairdist", 1, makeNumeric(mxSINGLE_CLASS, 2, 2, {0, 0, 1, 3}), makeScalar(1)),
                  kDataNotRealDouble);
    expectRefused(callModule("pairdist", 1, makeArray(mxDOUBLE_CLASS, {2, 2}, true), makeScalar(1)),
                  kDataNotRealDouble);
    expectRefused(callModule("pairdist", 1, makeSparse(2, 2, 1), makeScalar(1)), kDataNotRealDouble);
    expectRefused(callModule("pairdist", 1, makeArray(mxDOUBLE_CLASS, {2, 2, 2}), makeScalar(1)),
                  kDataNotRealDouble);
    expectRefused(callModule("pairdist", 1, triangle(), makeArray(mxCHAR_CLASS, {1, 3})),
                  kNearestMetricNotNumber);
    expectRefused(callModule("pairdist", 1, triangle(), makeSparse(1, 1, 1)), kNearestMetricSparse);
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(1), makeNumeric(mxINT32_CLASS, 1, 1, {2})),
                  kPairdistParameterNotRealDouble);
    // NaN has no defined conversion to an integer in C++, so it must be refused along with the
    // codes out of range.
    for (double code : {0.0, 13.0, -1.0, std::nan("")})
        expectRefused(callModule("pairdist", 1, triangle(), makeScalar(code)), kPairdistMetricRange);
    // Metric 1 accepts an empty third argument, as shown above, but not a value.
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(1), makeScalar(2)), kPairdistNoParameter);
    // NaN needs its own case, since a test such as r <= 0 is false for it.
    for (double r : {0.0, -1.0, std::nan("")})
        expectRefused(callModule("pairdist", 1, triangle(), makeScalar(5), makeScalar(r)), kPairdistExponent);
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(5), makeDouble(1, 2, {1, 2})),
                  kPairdistExponent);
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(3), makeDouble(1, 3, {1, 2, 3})),
                  kPairdistScales);
    // Four elements would fill a 2 x 2 matrix, so this checks the shape and not just the count.
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(10), makeDouble(1, 4, {1, 0, 0, 1})),
                  kPairdistCovarianceSize);
    // Only the symmetry fails here: the lower triangle alone, mirrored, would have determinant 1 -
    // 0.25 = 0.75 and be positive definite.
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(10), makeDouble(2, 2, {1, 0.5, 0, 1})),
                  kPairdistNotPositiveDefinite);
    // This one is symmetric, but its determinant is 1 - 4 = -3.
    expectRefused(callModule("pairdist", 1, triangle(), makeScalar(10), makeDouble(2, 2, {1, 2, 2, 1})),
                  kPairdistNotPositiveDefinite);
    // The default covariance of data with a constant column is singular.
    expectRefused(callModule("pairdist", 1, makeDouble(2, 2, {0, 1, 0, 0}), makeScalar(10)),
                  kPairdistNotPositiveDefinite);
    // More pairs than one output holds.
    expectRefused(callModule("pairdist", 1, makeDouble(70000, 0, {}), makeScalar(1)), kTooManyObjectsForHost);
}

TEST(PairdistGateway, EveryOutputCount)
{
    testsupport::checkEveryOutputCount("pairdist", 1, [] {
        // The arrays are moved in one by one, as a braced list would have to copy them. Each call
        // of the lambda builds new inputs.
        std::vector<mexhost::Array> in;
        in.push_back(makeDouble(4, 2, {0, 2, 1, 3, 1, 1, 0, 2}));
        in.push_back(makeScalar(8));
        return in;
    });
}

} // namespace
