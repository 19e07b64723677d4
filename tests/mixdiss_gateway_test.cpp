// SPDX-License-Identifier: BSD-3-Clause
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Two objects (0, 0) and (3, 4) on two numeric variables without missing values.
std::vector<Array> twoObjects(double metric = 1)
{
    // The order of the pushes is the routine's input order: object count, variable count, data,
    // missing codes, missing flags, variable types, metric. Other tests overwrite entries by these
    // positions, so inserting or moving one shifts every index they use.
    std::vector<Array> in;
    in.push_back(makeScalar(2));
    in.push_back(makeScalar(2));
    // Values are listed column by column, so 0, 3 is the first variable and 0, 4 the second; the
    // rows then read (0, 0) and (3, 4).
    in.push_back(makeDouble(2, 2, {0, 3, 0, 4}));
    in.push_back(makeRow({-9, -9}));
    in.push_back(makeRow({1, 1}));
    in.push_back(makeRow({4, 4}));
    in.push_back(makeScalar(metric));
    return in;
}

TEST(MixdissGateway, ComputesBothMetricsAsADoubleRow)
{
    // Metric 1 gives the root of 9 + 16 = 5, metric 2 gives 3 + 4 = 7. The fractional metrics pin
    // truncation: 2.9 acts as 2 and 1.7 as 1, where rounding would turn 1.7 into 2 and give 7.
    for (auto [metric, want] : {std::pair{1.0, 5.0}, {2.0, 7.0}, {2.9, 7.0}, {1.7, 5.0}}) {
        auto r = callWith("mixdiss", 1, twoObjects(metric));
        expectSucceeded(r, 1);
        EXPECT_EQ(testsupport::classOf(r, 0), mxDOUBLE_CLASS);
        EXPECT_EQ(testsupport::shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 1}));
        EXPECT_EQ(testsupport::values(r, 0), std::vector<double>{want}) << "metric " << metric;
    }
}

TEST(MixdissGateway, EveryOutputCount)
{
    testsupport::checkEveryOutputCount("mixdiss", 1, [] {
        std::vector<Array> in;
        in.push_back(makeScalar(4));
        in.push_back(makeScalar(3));
        // The third variable has flag -1 and code 7, so the last object's 7 counts as missing. The
        // first variable also holds its code, 9, but its flag is 1, so that 9 stays an ordinary
        // value.
        in.push_back(makeDouble(4, 3, {1, 0, 1, 9, 2, 2, 3, 2, 0.5, 1.5, -1, 7}));
        in.push_back(makeRow({9, 9, 7}));
        in.push_back(makeRow({1, 1, -1}));
        in.push_back(makeRow({1, 2, 4}));
        in.push_back(makeScalar(1));
        return in;
    });
}

// Shapes of the result at the small ends, and the mixed mode through the
// gateway (per-variable inputs given as columns, data with spare columns).
TEST(MixdissGateway, ShapesAndInputForms)
{
    {
        std::vector<Array> in = twoObjects();
        in[0] = makeScalar(1);
        // The data must shrink along with n, since a row count that differs from n is refused. One
        // object makes 1 * 0 / 2 = 0 pairs, hence a row of length zero.
        in[2] = makeDouble(1, 2, {0, 0});
        auto r = callWith("mixdiss", 1, in);
        expectSucceeded(r, 1);
        EXPECT_EQ(testsupport::shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 0}));
    }
    {
        std::vector<Array> in = twoObjects();
        in[0] = makeScalar(0);
        // n = 0 is accepted here only because the data has no rows either; with two rows of data
        // the same count is refused.
        in[2] = makeDouble(0, 2, {});
        auto r = callWith("mixdiss", 1, in);
        expectSucceeded(r, 1);
        EXPECT_EQ(testsupport::shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 0}));
    }
    {
        // p = 0: empty per-variable inputs, every pair -1.
        std::vector<Array> in = twoObjects();
        in[0] = makeScalar(3);
        in[1] = makeScalar(0);
        in[2] = makeDouble(3, 0, {});
        for (int k = 3; k <= 5; ++k)
            in[k] = makeDouble(0, 0, {});
        // No output is requested, yet the first result is still filled, as MATLAB does for a call
        // without an assignment.
        auto r = callWith("mixdiss", 0, in);
        expectSucceeded(r, 0);
        EXPECT_EQ(testsupport::values(r, 0), (std::vector<double>{-1, -1, -1}));
    }
    {
        // Mixed mode; p = 2 of three data columns, vectors longer than p,
        // counts given as int32 and truncated.
        std::vector<Array> in;
        in.push_back(makeNumeric(mxINT32_CLASS, 1, 1, {2}));
        in.push_back(makeScalar(2.9));
        // With p cut from 2.9 to 2, the third column (5, 6) must stay out of the result.
        in.push_back(makeDouble(2, 3, {0, 0, 0.25, 0.75, 5, 6}));
        in.push_back(makeColumn({-9, -9, -9}));
        in.push_back(makeColumn({1, 1, 1}));
        // The two types in use add up to 5, not 4p = 8, which is what selects mixed mode.
        in.push_back(makeColumn({1, 4, 4}));
        in.push_back(makeScalar(1));
        auto r = callWith("mixdiss", 1, in);
        expectSucceeded(r, 1);
        // The second variable differs by 0.5 and the first is 0 in both objects. The expected 0.5
        // shows that this pair of zeros on a type 1 variable is left out of the divisor; averaging
        // over both variables would give 0.25.
        EXPECT_EQ(testsupport::values(r, 0), std::vector<double>{0.5});
    }
}

struct Refusal {
    std::string name;
    int index; // input replaced
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    Array (*make)();
    std::string message;
};

TEST(MixdissGateway, RefusesBadInputs)
{
    const std::string counts = messages::kMixCountsNotNumbers;
    const std::string vectors = messages::kMixCodesNotRealDouble;
    // Each case spoils a single input of a call that otherwise succeeds, so the message can be
    // traced to that one check.
    const std::vector<Refusal> cases = {
        {"char n", 0, [] { return mexhost::makeChar("2"); }, counts},
        {"char p", 1, [] { return mexhost::makeChar("2"); }, counts},
        {"char metric", 6, [] { return mexhost::makeChar("1"); }, counts},
        {"int32 data", 2,
         [] {
             return makeNumeric(mxINT32_CLASS, 2, 2, {0, 3, 0, 4});
         },
         messages::kDataNotRealDouble},
        {"single data", 2,
         [] {
             return makeNumeric(mxSINGLE_CLASS, 2, 2, {0, 3, 0, 4});
         },
         messages::kDataNotRealDouble},
        {"complex data", 2,
         [] {
             return makeArray(mxDOUBLE_CLASS, {2, 2}, true);
         },
         messages::kDataNotRealDouble},
        {"sparse data", 2, [] { return mexhost::makeSparse(2, 2, 4); }, messages::kDataNotRealDouble},
        {"logical codes", 3,
         [] {
             return makeNumeric(mxLOGICAL_CLASS, 1, 2, {0, 0});
         },
         vectors},
        {"int32 flags", 4,
         [] {
             return makeNumeric(mxINT32_CLASS, 1, 2, {1, 1});
         },
         vectors},
        {"complex types", 5,
         [] {
             return makeArray(mxDOUBLE_CLASS, {1, 2}, true);
         },
         vectors},
        {"sparse types", 5, [] { return mexhost::makeSparse(1, 2, 2); }, vectors},
        {"p < 0", 1, [] { return makeScalar(-1); }, messages::kMixVariableCount},
        {"n above rows", 0, [] { return makeScalar(3); }, messages::kMixObjectCount},
        {"n below rows", 0, [] { return makeScalar(1); }, messages::kMixObjectCount},
        {"n = 0", 0, [] { return makeScalar(0); }, messages::kMixObjectCount},
        {"n < 0", 0, [] { return makeScalar(-2); }, messages::kMixObjectCount},
        {"NaN n", 0, [] { return makeScalar(NAN); }, messages::kMixObjectCount},
        {"p above columns", 1, [] { return makeScalar(3); }, messages::kMixTooFewColumns},
        {"short codes", 3, [] { return makeRow({-9}); }, messages::kMixMissingCodes},
        {"short flags", 4, [] { return makeDouble(0, 0, {}); }, messages::kMixMissingFlags},
        {"short types", 5, [] { return makeColumn({4}); }, messages::kMixVariableTypes},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, so that one replacement never carries over into the next.
        std::vector<Array> in = twoObjects();
        in[c.index] = c.make();
        expectRefused(callWith("mixdiss", 1, in), c.message);
    }
}

TEST(MixdissGateway, RefusesInputAndOutputCounts)
{
    // Seven inputs are required: 0, 1 and 6 fall short, and 8 is one too many.
    for (int count : {0, 1, 6, 8}) {
        std::vector<Array> in = twoObjects();
        if (count < 7)
            in.resize(count);
        else
            in.push_back(makeScalar(0));
        // The input count is tested before the output count.
        expectRefused(callWith("mixdiss", 3, in), messages::kSevenInputsRequired);
    }
    // The inputs are valid here, so the refusal can come only from asking for a second output.
    expectRefused(callWith("mixdiss", 2, twoObjects()), messages::kTooManyOutputs);
}

// m(m - 1)/2 is worked out in 64 bits: 65 537 rows give 2 147 516 416 pairs,
// more than one array here can hold, refused rather than wrapped around.
TEST(MixdissGateway, RefusesAPairCountBeyondTheHost)
{
    std::vector<Array> in = twoObjects();
    in[0] = makeScalar(65537);
    // With p = 0 the data needs 65 537 rows but holds no elements, so the test stays cheap. The
    // per-variable inputs keep their length of 2, which is allowed because they may be longer than
    // p.
    in[1] = makeScalar(0);
    in[2] = makeDouble(65537, 0, {});
    expectRefused(callWith("mixdiss", 1, in), messages::kMixTooManyObjects);
}

} // namespace
