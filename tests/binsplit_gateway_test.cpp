// SPDX-License-Identifier: BSD-3-Clause
// The binsplit module called through the embedded host.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Calls the binsplit module with an object count, a variable count and a matrix that holds one
// object per column, then checks either the refusal message or the output rows. In the refusal
// tests a call usually carries a single fault, so the expected message shows which check caught
// it. Accepted calls are compared with rows worked out by hand from the small constant matrix
// below, from which the arrays are built anew for each call.
const double NaN = std::nan("");

// Five objects on two variables (2 x 5), two values missing.
const std::vector<double> kData = {1, 1, 0, 0, 1, 2, 0, 0, 1, NaN};

TEST(BinsplitGateway, InputAndOutputCounts)
{
    expectRefused(callModule("binsplit", 1), messages::kThreeInputsRequired);
    expectRefused(callModule("binsplit", 1, makeScalar(1), makeScalar(1)), messages::kThreeInputsRequired);
    expectRefused(callModule("binsplit", 1, makeScalar(1), makeScalar(1), makeScalar(1), makeScalar(1)),
                  messages::kThreeInputsRequired);
    // The input count is tested first.
    expectRefused(callModule("binsplit", 4, makeScalar(1)), messages::kThreeInputsRequired);
    // The three inputs are valid here, so the fourth output is the only fault.
    expectRefused(callModule("binsplit", 4, makeScalar(5), makeScalar(2), makeDouble(2, 5, kData)),
                  messages::kTooManyOutputs);
}

TEST(BinsplitGateway, RefusedArguments)
{
    auto call = [](Array n, Array p, Array data) {
        return callModule("binsplit", 3, std::move(n), std::move(p), std::move(data));
    };
    const std::string negative = messages::kBinCountsNegative;
    expectRefused(call(makeScalar(-1), makeScalar(2), makeDouble(0, 0, {})), negative);
    expectRefused(call(makeScalar(3), makeScalar(-2), makeDouble(0, 0, {})), negative);
    // Truncation toward zero: -0.5 is 0 and passes.
    expectSucceeded(call(makeScalar(-0.5), makeScalar(2), makeDouble(0, 0, {})), 3);

    const std::string numeric = messages::kBinCountsNotNumbers;
    // The data would fit five objects, so the refusal comes from the count being text, whatever
    // its characters say.
    expectRefused(call(mexhost::makeChar("5"), makeScalar(2), makeDouble(2, 5, kData)), numeric);

    const std::string real = messages::kDataNotRealDouble;
    // Ten values in the right shape: only the int32 class is at fault.
    expectRefused(
        call(makeScalar(5), makeScalar(2), makeNumeric(mxINT32_CLASS, 2, 5, {1, 1, 0, 0, 1, 0, 0, 0, 1, 1})),
        real);
    expectRefused(call(makeScalar(5), makeScalar(2), makeArray(mxDOUBLE_CLASS, {2, 5}, true)), real);
    expectRefused(call(makeScalar(5), makeScalar(2), mexhost::makeSparse(2, 5, 10)), real);
    // Zero objects and variables need no values, yet the class of the empty array still counts.
    expectRefused(call(makeScalar(0), makeScalar(0), makeNumeric(mxSINGLE_CLASS, 0, 0, {})), real);

    const std::string shortData = messages::kBinTooFewValues;
    // Nine values where 5 * 2 = 10 are needed, one too few.
    expectRefused(call(makeScalar(5), makeScalar(2), makeDouble(3, 3, std::vector<double>(9, 1.0))),
                  shortData);
    expectRefused(call(makeScalar(1), makeScalar(1), makeDouble(0, 0, {})), shortData);
    // p * n beyond 32 bits: 2^31 - 1 objects (saturated) on 4 variables.
    expectRefused(call(makeScalar(1e12), makeScalar(4), makeDouble(2, 5, kData)), shortData);
}

TEST(BinsplitGateway, OutputsAreDoubleRows)
{
    auto r = callModule("binsplit", 3, makeScalar(5), makeScalar(2), makeDouble(2, 5, kData));
    expectSucceeded(r, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(testsupport::classOf(r, i), mxDOUBLE_CLASS);
        EXPECT_EQ(testsupport::shape(r, i), (std::pair<std::size_t, std::size_t>{1, 5}));
    }
    // Variable 2 against variable 1: t = 2*1 - 2*0 = 2, so objects 3 and 5 get
    // 1 and equal object 1; variable 1 then splits off objects 2 and 4.
    EXPECT_EQ(values(r, 0), (std::vector<double>{1, 3, 5, 2, 4}));
    // Both rows are zero except at position 4, where the group 2, 4 starts after 1, 3, 5; the 1 in
    // this row is the variable that made the split.
    EXPECT_EQ(values(r, 1), (std::vector<double>{0, 0, 0, 1, 0}));
    EXPECT_EQ(values(r, 2), (std::vector<double>{0, 0, 0, 1, 0}));
}

TEST(BinsplitGateway, DataShapeIsNotConsulted)
{
    // The same values as a row, and as a longer column whose tail is never read.
    std::vector<double> longer = kData;
    // Three more values make the 13 of the column below. None is 0 or 1, so they would count as
    // missing if they were read.
    longer.insert(longer.end(), {NaN, 7, -1});
    auto orderFor = [](Array data) {
        auto r = callModule("binsplit", 1, makeScalar(5), makeScalar(2), std::move(data));
        expectSucceeded(r, 1);
        return values(r, 0);
    };
    const std::vector<double> expected = {1, 3, 5, 2, 4};
    EXPECT_EQ(orderFor(makeDouble(1, 10, kData)), expected);
    EXPECT_EQ(orderFor(makeDouble(13, 1, longer)), expected);
}

TEST(BinsplitGateway, RefusedDataGiveZeroRows)
{
    // Variable 2 misses 2 of 4 values: half = 2 refuses it.
    auto r =
        callModule("binsplit", 3, makeScalar(4), makeScalar(2), makeDouble(2, 4, {1, 1, 0, 0, 1, NaN, 0, 2}));
    // Data refused for missing values are no error: the call succeeds, and the zeros tell the
    // caller, since objects are numbered from 1.
    expectSucceeded(r, 3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(values(r, i), (std::vector<double>(4, 0.0)));

    // p = 0: every object has all of its values missing.
    auto none = callModule("binsplit", 1, makeScalar(3), makeScalar(0), makeDouble(0, 0, {}));
    expectSucceeded(none, 1);
    EXPECT_EQ(values(none, 0), (std::vector<double>(3, 0.0)));
}

TEST(BinsplitGateway, NoObjectsGiveEmptyRows)
{
    // 0 * 3 = 0 values are needed, so the empty matrix is long enough; the rows keep their one-row
    // shape, 1 x 0.
    auto r = callModule("binsplit", 3, makeScalar(0), makeScalar(3), makeDouble(0, 0, {}));
    expectSucceeded(r, 3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(testsupport::shape(r, i), (std::pair<std::size_t, std::size_t>{1, 0}));
}

TEST(BinsplitGateway, CallersMatrixUnchanged)
{
    Array data = makeDouble(2, 5, kData);
    // Taken before the owner is moved into inputs, which lives to the end of the test, so the
    // array can still be read after the call.
    const mxArray* raw = data.get();
    std::vector<Array> inputs;
    inputs.push_back(makeScalar(5));
    inputs.push_back(makeScalar(2));
    inputs.push_back(std::move(data));
    auto r = testsupport::callWith("binsplit", 1, inputs);
    expectSucceeded(r, 1);
    std::vector<double> after = mexhost::toDoubles(raw);
    // Stops the test on a wrong length, before the loop indexes the values.
    ASSERT_EQ(after.size(), kData.size());
    // Element 5 (from 0) is the missing code 2, which filling in place would turn into 1. Element
    // 9 is NaN, which compares unequal even to itself, so it is tested apart.
    for (std::size_t e = 0; e < 9; ++e)
        EXPECT_EQ(after[e], kData[e]);
    EXPECT_TRUE(std::isnan(after[9]));
}

TEST(BinsplitGateway, EveryOutputCount)
{
    // The inputs come from a function, so each time it is called it yields fresh arrays that the
    // caller owns.
    testsupport::checkEveryOutputCount("binsplit", 3, [] {
        std::vector<Array> v;
        v.push_back(makeScalar(5));
        v.push_back(makeScalar(2));
        v.push_back(makeDouble(2, 5, kData));
        return v;
    });
}

} // namespace
