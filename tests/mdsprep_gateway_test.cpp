// SPDX-License-Identifier: BSD-3-Clause
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>

namespace {

using namespace testsupport;

// D(1,4) = D(4,1) = 5, other off-diagonal elements 1 (column-major).
const std::vector<double> kFour{0, 1, 1, 5, 1, 0, 1, 1, 1, 1, 0, 1, 5, 1, 1, 0};

// The constant follows from the triple (1, 2, 4): D(1,4) - D(1,2) - D(2,4) = 5 - 1 - 1 = 3. Off
// the diagonal, P holds the squares of the shifted values, 16 and 64, so column 1 sums to 0 + 16 +
// 16 + 64 = 96.
TEST(MdsprepGateway, ReturnsTheCentredMatrix)
{
    // With c = 3 the shifted values are 4 and 8; every mean is exact.
    auto r = callModule("mdsprep", 1, makeDouble(4, 4, kFour), makeScalar(4), makeScalar(1));
    expectSucceeded(r, 1);
    EXPECT_EQ(classOf(r, 0), mxDOUBLE_CLASS);
    EXPECT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{4, 4}));
    // Column sums of P 96, 48, 48, 96: m = (24, 12, 12, 24), their mean 18.
    const std::vector<double> want{15, 1, 1, -17, 1, 3, -5, 1, 1, -5, 3, 1, -17, 1, 1, 15};
    // Exact equality holds because the means divide by 4 and the last step halves, both exact in
    // binary here. For example, element (1,4) is -0.5 (64 - 24 - 24 + 18) = -17 and element (2,2)
    // is -0.5 (0 - 12 - 12 + 18) = 3.
    EXPECT_EQ(values(r, 0), want);
}

// Results are compared with each other, so the count 4.7 must act as 4 and only a switch that
// truncates to exactly 1 may turn the constant on.
TEST(MdsprepGateway, SwitchAndCountAreTruncated)
{
    // 1.9 truncates to 1 (constant on); 0.9, NaN and 2 leave it off.
    auto on = callModule("mdsprep", 1, makeDouble(4, 4, kFour), makeScalar(4.7), makeScalar(1.9));
    auto off = callModule("mdsprep", 1, makeDouble(4, 4, kFour), makeScalar(4), makeScalar(0));
    expectSucceeded(on, 1);
    expectSucceeded(off, 1);
    // With c = 3 the first element is 15. Without the constant the column means are 6.75, 0.75,
    // 0.75, 6.75, and it would be 4.875.
    EXPECT_EQ(values(on, 0)[0], 15.0);
    for (double s : {0.9, static_cast<double>(NAN), 2.0, -1.0}) {
        auto r = callModule("mdsprep", 1, makeDouble(4, 4, kFour), makeScalar(4), makeScalar(s));
        expectSucceeded(r, 1);
        EXPECT_EQ(values(r, 0), values(off, 0)) << "switch " << s;
    }
    // Without this check the loop above would also pass if the switch had no effect at all.
    EXPECT_NE(values(on, 0), values(off, 0));
    // The count and the switch may also come as another numeric class or logical.
    auto asInt = callModule("mdsprep", 1, makeDouble(4, 4, kFour), makeNumeric(mxINT32_CLASS, 1, 1, {4}),
                            makeNumeric(mxLOGICAL_CLASS, 1, 1, {1}));
    expectSucceeded(asInt, 1);
    EXPECT_EQ(values(asInt, 0), values(on, 0));
}

TEST(MdsprepGateway, DimensionsOfTheMatrixAreNotConsulted)
{
    // Sixteen values as a row, or with extra values behind them, are read as 4 x 4.
    auto square = callModule("mdsprep", 1, makeDouble(4, 4, kFour), makeScalar(4), makeScalar(1));
    auto row = callModule("mdsprep", 1, makeDouble(1, 16, kFour), makeScalar(4), makeScalar(1));
    std::vector<double> longer = kFour;
    longer.insert(longer.end(), {99, 99, 99, 99});
    // The 99s sit behind the first sixteen stored values. Indexing by the real five rows would
    // take element (1,2) from offset 5, a 0, instead of offset 4, a 1, and change the result.
    auto bigger = callModule("mdsprep", 1, makeDouble(5, 4, longer), makeScalar(4), makeScalar(1));
    expectSucceeded(row, 1);
    expectSucceeded(bigger, 1);
    EXPECT_EQ(values(row, 0), values(square, 0));
    EXPECT_EQ(values(bigger, 0), values(square, 0));
    EXPECT_EQ(shape(bigger, 0), (std::pair<std::size_t, std::size_t>{4, 4}));
}

TEST(MdsprepGateway, SmallCounts)
{
    auto one = callModule("mdsprep", 1, makeScalar(3.0), makeScalar(1), makeScalar(1));
    expectSucceeded(one, 1);
    // The input value 3 lies on the diagonal, which does not enter P, so the single mean is zero
    // too. Vector equality accepts a zero of either sign.
    EXPECT_EQ(values(one, 0), (std::vector<double>{0.0}));
    // n = 0 (also from NaN or an empty count): an empty 0 x 0 result.
    for (double n : {0.0, 0.5, static_cast<double>(NAN)}) {
        auto r = callModule("mdsprep", 1, makeDouble(0, 0, {}), makeScalar(n), makeScalar(1));
        expectSucceeded(r, 1);
        EXPECT_EQ(shape(r, 0), (std::pair<std::size_t, std::size_t>{0, 0}));
    }
    // The result is read even though no output was requested: the first output has to be set in
    // that case as well. The four matrix values are more than a count of zero needs, which is no
    // error.
    auto empty =
        callModule("mdsprep", 0, makeDouble(2, 2, {0, 1, 1, 0}), makeDouble(0, 0, {}), makeScalar(0));
    expectSucceeded(empty, 0);
    EXPECT_EQ(shape(empty, 0), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(MdsprepGateway, Refusals)
{
    const char* classMessage = messages::kMdsNotRealDouble;
    const char* sizeMessage = messages::kMdsTooFewValues;
    expectRefused(callModule("mdsprep", 1, makeDouble(1, 1, {0}), makeScalar(1)),
                  messages::kThreeInputsRequired);
    expectRefused(callModule("mdsprep", 1, makeScalar(0), makeScalar(1), makeScalar(0), makeScalar(0)),
                  messages::kThreeInputsRequired);
    expectRefused(callModule("mdsprep", 2, makeScalar(0), makeScalar(1), makeScalar(0)),
                  messages::kTooManyOutputs);
    // Both counts are wrong here, and the expected message fixes the order: inputs are checked
    // before outputs.
    expectRefused(callModule("mdsprep", 2), messages::kThreeInputsRequired);
    expectRefused(callModule("mdsprep", 1, makeScalar(0), makeScalar(-1), makeScalar(0)),
                  messages::kMdsObjectCount);
    // This value is far outside the integer range, where a C++ conversion is undefined, so it has
    // to be refused as a negative count without relying on a cast.
    expectRefused(callModule("mdsprep", 1, makeScalar(0), makeScalar(-1e300), makeScalar(0)),
                  messages::kMdsObjectCount);
    // Fewer than n*n values, including counts whose square leaves 32 bits.
    expectRefused(
        callModule("mdsprep", 1, makeDouble(3, 3, std::vector<double>(9, 1.0)), makeScalar(4), makeScalar(1)),
        sizeMessage);
    expectRefused(
        callModule("mdsprep", 1, makeDouble(1, 8, std::vector<double>(8, 1.0)), makeScalar(3), makeScalar(0)),
        sizeMessage);
    expectRefused(callModule("mdsprep", 1, makeDouble(0, 0, {}), makeScalar(1), makeScalar(0)), sizeMessage);
    // 46341 squared is 2147488281, just above the 32-bit maximum of 2147483647; wrapped to a
    // negative number it would let four values pass as enough. 3e9 does not fit in 32 bits even
    // before squaring, and infinity has no integer value.
    for (double n : {46341.0, 3e9, static_cast<double>(INFINITY)})
        expectRefused(callModule("mdsprep", 1, makeDouble(2, 2, {0, 1, 1, 0}), makeScalar(n), makeScalar(1)),
                      sizeMessage);
    // An integer class is accepted for the count and the switch, but not for the matrix.
    expectRefused(callModule("mdsprep", 1, makeNumeric(mxINT32_CLASS, 2, 2, {0, 1, 1, 0}), makeScalar(2),
                             makeScalar(0)),
                  classMessage);
    expectRefused(
        callModule("mdsprep", 1, makeDouble(2, 2, {0, 1, 1, 0}), mexhost::makeChar("2"), makeScalar(0)),
        messages::kMdsCountsNotNumbers);
    expectRefused(
        callModule("mdsprep", 1, makeDouble(2, 2, {0, 1, 1, 0}), makeScalar(2), mexhost::makeChar("1")),
        messages::kMdsCountsNotNumbers);
    expectRefused(
        callModule("mdsprep", 1, makeArray(mxDOUBLE_CLASS, {2, 2}, true), makeScalar(2), makeScalar(0)),
        classMessage);
    // Sparse storage need not hold n*n consecutive values, so it cannot be read like a full
    // matrix.
    expectRefused(callModule("mdsprep", 1, makeSparse(2, 2, 4), makeScalar(2), makeScalar(0)), classMessage);
}

// The inputs come from a function rather than a fixed list, so a new set can be built for a
// further call. The matrix needs a constant of 3 - 1 - 1 = 1.
TEST(MdsprepGateway, EveryOutputCount)
{
    testsupport::checkEveryOutputCount("mdsprep", 1, [] {
        std::vector<mexhost::Array> in;
        in.push_back(makeDouble(3, 3, {0, 1, 3, 1, 0, 1, 3, 1, 0}));
        in.push_back(makeScalar(3));
        in.push_back(makeScalar(1));
        return in;
    });
}

} // namespace
