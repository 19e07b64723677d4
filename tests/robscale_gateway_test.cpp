// SPDX-License-Identifier: BSD-3-Clause
// robscale through the embedded host: refusals, shapes and output slots.
#include "robust/pair_diff_scale.hpp"
#include "common/messages.hpp"
#include "support/module_fixture.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <cstdint>
#include <string>
#include <vector>

using namespace testsupport;

TEST(RobscaleGateway, Refusals)
{
    expectRefused(callModule("robscale", 1), messages::kOneInputRequiredRobscale);
    // The input count is tested before the output count.
    expectRefused(callModule("robscale", 3, makeColumn({1, 2}), makeColumn({1, 2})),
                  messages::kOneInputRequiredRobscale);
    expectRefused(callModule("robscale", 2, makeColumn({1, 2, 3})), messages::kTooManyOutputsRobscale);
    // The class test comes before the shape test.
    expectRefused(callModule("robscale", 1, makeNumeric(mxINT32_CLASS, 1, 5, {1, 2, 3, 4, 5})),
                  messages::kScaleNotDouble);
    expectRefused(callModule("robscale", 1, makeNumeric(mxINT32_CLASS, 5, 1, {1, 2, 3, 4, 5})),
                  messages::kScaleNotDouble);
    expectRefused(callModule("robscale", 1, mexhost::makeChar("abc")), messages::kScaleNotDouble);
    expectRefused(callModule("robscale", 1, makeArray(mxDOUBLE_CLASS, {4, 1}, true)),
                  messages::kScaleNotRealFull);
    expectRefused(callModule("robscale", 1, makeSparse(4, 1, 1)), messages::kScaleNotRealFull);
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
    ASSERT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 3}));
    EXPECT_EQ(classOf(r, 0), mxDOUBLE_CLASS);
    const std::vector<double> got = values(r, 0);
    for (int j = 0; j < 3; ++j) {
        double expected;
        robust::pairDiffScale(&expected, data.data() + 5 * j, 5);
        EXPECT_EQ(got[j], expected) << "column " << j + 1;
    }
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

    CallResult single = callModule("robscale", 0, makeScalar(4));
    expectSucceeded(single, 0);
    ASSERT_EQ(values(single, 0).size(), 1u);
    EXPECT_TRUE(std::isnan(values(single, 0)[0]));

    CallResult withNaN = callModule("robscale", 1, makeColumn({1, NAN, 3, 4}));
    expectSucceeded(withNaN, 1);
    EXPECT_TRUE(std::isnan(values(withNaN, 0)[0]));
}

TEST(RobscaleGateway, EveryOutputCount)
{
    checkEveryOutputCount("robscale", 1, [] {
        std::vector<mexhost::Array> in;
        in.push_back(makeDouble(4, 2, {1, 4, 10, 2, 3, 3, 8, 1}));
        return in;
    });
}

TEST(RobscaleGateway, ThreadCountFromTheEnvironmentChangesNoBit)
{
    // Three long columns (a thread each) and one of 100000 values (its
    // passes over threads), tied values and continuous ones.
    std::mt19937_64 rng(77);
    std::normal_distribution<double> normal(0.0, 1.0);
    auto matrix = [&](std::int64_t rows, std::int64_t cols) {
        std::vector<double> x(static_cast<std::size_t>(rows * cols));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = i % 2 == 0 ? normal(rng) : std::round(normal(rng) * 4.0);
        return x;
    };
    for (const auto& [rows, cols] : {std::pair<std::int64_t, std::int64_t>{40000, 3}, {100000, 1}}) {
        const std::vector<double> x = matrix(rows, cols);
        std::vector<double> expected(static_cast<std::size_t>(cols));
        for (std::int64_t j = 0; j < cols; ++j)
            robust::pairDiffScale(&expected[static_cast<std::size_t>(j)], x.data() + j * rows, rows);
        for (const char* threads : {"1", "2", "3", "8"}) {
            setenv("MEXCLUSTER_THREADS", threads, 1);
            CallResult r = callModule("robscale", 1, makeDouble(rows, cols, x));
            unsetenv("MEXCLUSTER_THREADS");
            expectSucceeded(r, 1);
            EXPECT_TRUE(sameBits(values(r, 0), expected))
                << rows << " x " << cols << ", " << threads << " threads";
        }
    }
}
