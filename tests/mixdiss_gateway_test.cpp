// SPDX-License-Identifier: BSD-3-Clause
#include "support/module_fixture.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Two objects (0, 0) and (3, 4) on two numeric variables without missing values.
std::vector<Array> twoObjects(double metric = 1)
{
    std::vector<Array> in;
    in.push_back(makeScalar(2));
    in.push_back(makeScalar(2));
    in.push_back(makeDouble(2, 2, {0, 3, 0, 4}));
    in.push_back(makeRow({-9, -9}));
    in.push_back(makeRow({1, 1}));
    in.push_back(makeRow({4, 4}));
    in.push_back(makeScalar(metric));
    return in;
}

TEST(MixdissGateway, ComputesBothMetricsAsADoubleRow)
{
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
        in[2] = makeDouble(1, 2, {0, 0});
        auto r = callWith("mixdiss", 1, in);
        expectSucceeded(r, 1);
        EXPECT_EQ(testsupport::shape(r, 0), (std::pair<std::size_t, std::size_t>{1, 0}));
    }
    {
        std::vector<Array> in = twoObjects();
        in[0] = makeScalar(0);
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
        in.push_back(makeDouble(2, 3, {0, 0, 0.25, 0.75, 5, 6}));
        in.push_back(makeColumn({-9, -9, -9}));
        in.push_back(makeColumn({1, 1, 1}));
        in.push_back(makeColumn({1, 4, 4}));
        in.push_back(makeScalar(1));
        auto r = callWith("mixdiss", 1, in);
        expectSucceeded(r, 1);
        EXPECT_EQ(testsupport::values(r, 0), std::vector<double>{0.5});
    }
}

struct Refusal {
    std::string name;
    int index; // input replaced
    Array (*make)();
    std::string message;
};

TEST(MixdissGateway, RefusesBadInputs)
{
    const std::string counts = "Object count, variable count and metric must be numbers.";
    const std::string vectors = "Missing codes, missing flags and variable types must be real doubles.";
    const std::vector<Refusal> cases = {
        {"char n", 0, [] { return mexhost::makeChar("2"); }, counts},
        {"char p", 1, [] { return mexhost::makeChar("2"); }, counts},
        {"char metric", 6, [] { return mexhost::makeChar("1"); }, counts},
        {"int32 data", 2,
         [] {
             return makeNumeric(mxINT32_CLASS, 2, 2, {0, 3, 0, 4});
         },
         "Data must be a real double matrix."},
        {"single data", 2,
         [] {
             return makeNumeric(mxSINGLE_CLASS, 2, 2, {0, 3, 0, 4});
         },
         "Data must be a real double matrix."},
        {"complex data", 2,
         [] {
             return makeArray(mxDOUBLE_CLASS, {2, 2}, true);
         },
         "Data must be a real double matrix."},
        {"sparse data", 2, [] { return mexhost::makeSparse(2, 2, 4); }, "Data must be a real double matrix."},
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
        {"p < 0", 1, [] { return makeScalar(-1); }, "Variable count must not be negative."},
        {"n above rows", 0, [] { return makeScalar(3); },
         "Object count must equal the number of rows of the data."},
        {"n below rows", 0, [] { return makeScalar(1); },
         "Object count must equal the number of rows of the data."},
        {"n = 0", 0, [] { return makeScalar(0); }, "Object count must equal the number of rows of the data."},
        {"n < 0", 0, [] { return makeScalar(-2); },
         "Object count must equal the number of rows of the data."},
        {"NaN n", 0, [] { return makeScalar(NAN); },
         "Object count must equal the number of rows of the data."},
        {"p above columns", 1, [] { return makeScalar(3); },
         "Data must have at least as many columns as variables."},
        {"short codes", 3, [] { return makeRow({-9}); }, "Missing codes must hold one value per variable."},
        {"short flags", 4, [] { return makeDouble(0, 0, {}); },
         "Missing flags must hold one value per variable."},
        {"short types", 5, [] { return makeColumn({4}); },
         "Variable types must hold one value per variable."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Array> in = twoObjects();
        in[c.index] = c.make();
        expectRefused(callWith("mixdiss", 1, in), c.message);
    }
}

TEST(MixdissGateway, RefusesInputAndOutputCounts)
{
    for (int count : {0, 1, 6, 8}) {
        std::vector<Array> in = twoObjects();
        if (count < 7)
            in.resize(count);
        else
            in.push_back(makeScalar(0));
        // The input count is tested before the output count.
        expectRefused(callWith("mixdiss", 3, in), "Seven input arguments required.");
    }
    expectRefused(callWith("mixdiss", 2, twoObjects()), "Too many output arguments.");
}

// m(m - 1)/2 is worked out in 64 bits: 65 537 rows give 2 147 516 416 pairs,
// more than one array here can hold, refused rather than wrapped around.
TEST(MixdissGateway, RefusesAPairCountBeyondTheHost)
{
    std::vector<Array> in = twoObjects();
    in[0] = makeScalar(65537);
    in[1] = makeScalar(0);
    in[2] = makeDouble(65537, 0, {});
    expectRefused(callWith("mixdiss", 1, in),
                  "Too many objects: the dissimilarities do not fit in one array.");
}

} // namespace
