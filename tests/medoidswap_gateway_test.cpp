// SPDX-License-Identifier: BSD-3-Clause
// medoidswap through the embedded host: refusals in their order, every
// output count, BUILD's medoids as the start giving medoidpart's outputs
// bit for bit, and SWAP's work from a poor start.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"
#include "support/same_bits.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Objects at 0, 1, 2, 10, 11, 12 on a line, d the absolute difference:
// BUILD picks objects 4 and 2, SWAP then replaces 4 by 5.
std::vector<double> line()
{
    const double x[] = {0, 1, 2, 10, 11, 12};
    std::vector<double> d{0};
    for (int a = 1; a < 6; ++a)
        for (int b = 0; b < a; ++b)
            d.push_back(std::fabs(x[a] - x[b]));
    return d;
}

std::vector<Array> inputs(double n, double k, Array d, Array start)
{
    std::vector<Array> v;
    v.push_back(makeScalar(n));
    v.push_back(makeScalar(k));
    v.push_back(std::move(d));
    v.push_back(std::move(start));
    return v;
}

std::vector<Array> onLine(Array start)
{
    return inputs(6, 2, makeColumn(line()), std::move(start));
}

TEST(MedoidswapGateway, RefusalsInTheirOrder)
{
    struct Case {
        const char* what;
        int nlhs;
        std::function<std::vector<Array>()> make;
        const char* message;
    };
    // Each case also breaks every later rule, so the first failing test wins.
    const std::vector<Case> cases{
        {"three inputs", 10,
         [] {
             auto v = onLine(makeRow({1, 1}));
             v.pop_back();
             return v;
         },
         messages::kFuzzyExpFourInputs},
        {"five inputs", 1,
         [] {
             auto v = onLine(makeRow({2, 5}));
             v.push_back(makeScalar(1));
             return v;
         },
         messages::kFuzzyExpFourInputs},
        {"ten outputs", 10,
         [] {
             return inputs(0, 0, makeRow({0, 1}), makeChar("a"));
         },
         messages::kTooManyOutputs},
        {"start as text before a row D", 1,
         [] {
             return inputs(0, 0, makeRow({0, 1}), makeChar("ab"));
         },
         messages::kMedoidStartNotRealDouble},
        {"start int32", 1,
         [] {
             return onLine(makeNumeric(mxINT32_CLASS, 1, 2, {2, 5}));
         },
         messages::kMedoidStartNotRealDouble},
        {"start complex", 1,
         [] {
             return onLine(makeArray(mxDOUBLE_CLASS, {1, 2}, true));
         },
         messages::kMedoidStartNotRealDouble},
        {"start sparse", 1, [] { return onLine(makeSparse(1, 2, 2)); }, messages::kMedoidStartNotRealDouble},
        {"row D", 1,
         [] {
             return inputs(6, 2, makeRow(line()), makeRow({1, 1}));
         },
         messages::kDissimilaritiesNotAColumn},
        {"n = 0", 1,
         [] {
             return inputs(0, 1, makeColumn({0}), makeRow({1, 1}));
         },
         messages::kMedoidObjectCount},
        {"k > n", 1, [] { return inputs(6, 7, makeColumn(line()), makeRow({1})); },
         messages::kMedoidClusterCount},
        {"one medoid for k = 2", 1, [] { return onLine(makeRow({2})); }, messages::kMedoidStartCount},
        {"three medoids for k = 2", 1,
         [] {
             return onLine(makeRow({2, 5, 6}));
         },
         messages::kMedoidStartCount},
        {"no medoids", 1, [] { return onLine(makeDouble(0, 0, {})); }, messages::kMedoidStartCount},
        {"short D before bad start values", 1,
         [] {
             return inputs(6, 2, makeColumn({0, 1, 2}), makeRow({kNaN, 0}));
         },
         messages::kMedoidTooFewValues},
        {"start 2.5", 1,
         [] {
             return onLine(makeRow({2.5, 9}));
         },
         messages::kMedoidStartNotWhole},
        {"start NaN", 1,
         [] {
             return onLine(makeRow({2, kNaN}));
         },
         messages::kMedoidStartNotWhole},
        {"start Inf", 1,
         [] {
             return onLine(makeRow({kInf, 2}));
         },
         messages::kMedoidStartNotWhole},
        {"start 0", 1,
         [] {
             return onLine(makeRow({0, 2}));
         },
         messages::kMedoidStartOutOfRange},
        {"start -1", 1,
         [] {
             return onLine(makeRow({-1, 2}));
         },
         messages::kMedoidStartOutOfRange},
        {"start n + 1", 1,
         [] {
             return onLine(makeRow({2, 7}));
         },
         messages::kMedoidStartOutOfRange},
        {"start 2^31", 1,
         [] {
             return onLine(makeRow({2, 2147483648.0}));
         },
         messages::kMedoidStartOutOfRange},
        {"start repeated", 1,
         [] {
             return onLine(makeRow({5, 5}));
         },
         messages::kMedoidStartRepeated},
        {"repeated start before NaN D", 1,
         [] {
             std::vector<double> d = line();
             d[3] = kNaN;
             return inputs(6, 2, makeColumn(d), makeRow({3, 3}));
         },
         messages::kMedoidStartRepeated},
        {"NaN D", 1,
         [] {
             std::vector<double> d = line();
             d[3] = kNaN;
             return inputs(6, 2, makeColumn(d), makeRow({3, 4}));
         },
         messages::kMedoidNotFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(callWith("medoidswap", c.nlhs, c.make()), c.message);
    }
}

TEST(MedoidswapGateway, EveryOutputCount)
{
    checkEveryOutputCount("medoidswap", 9, [] { return onLine(makeRow({2, 4})); });
}

// BUILD's medoids of the worked inputs, in BUILD's order and reversed, as a
// row and as a column: medoidpart's nine outputs bit for bit.
TEST(MedoidswapGateway, BuildsMedoidsGiveMedoidpartsOutputs)
{
    struct Input {
        const char* what;
        double n, k;
        std::vector<double> d, start;
    };
    const std::vector<Input> cases{
        {"line", 6, 2, line(), {4, 2}},
        {"line reversed", 6, 2, line(), {2, 4}},
        {"four objects", 4, 2, {0, 1, 1, 5, 2, 6, 6}, {1, 4}},
        {"k = n", 3, 3, {0, 3, 4, 3.5}, {3, 1, 2}},
        {"n = 1", 1, 1, {0}, {1}},
        {"k = 1, all equal: the last object", 4, 1, {0, 1, 1, 1, 1, 1, 1}, {4}},
    };
    for (const Input& c : cases) {
        SCOPED_TRACE(c.what);
        CallResult plain = callModule("medoidpart", 9, makeScalar(c.n), makeScalar(c.k), makeColumn(c.d));
        CallResult row = callWith("medoidswap", 9, inputs(c.n, c.k, makeColumn(c.d), makeRow(c.start)));
        CallResult column = callWith("medoidswap", 9, inputs(c.n, c.k, makeColumn(c.d), makeColumn(c.start)));
        expectSucceeded(plain, 9);
        expectSucceeded(row, 9);
        expectSucceeded(column, 9);
        for (std::size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(classOf(row, i), classOf(plain, i)) << "output " << i + 1;
            EXPECT_EQ(shape(row, i), shape(plain, i)) << "output " << i + 1;
            EXPECT_TRUE(sameBits(values(row, i), values(plain, i))) << "output " << i + 1;
            EXPECT_TRUE(sameBits(values(column, i), values(plain, i))) << "output " << i + 1;
        }
    }
}

// From the poor start {1, 2} SWAP moves to the best medoids {2, 5}; the
// first objective is the start's: (0 + 0 + 1 + 9 + 10 + 11) / 6. At k = 1
// SWAP runs too: from object 6 it reaches object 3 (d sums 29 and 30 tie
// with object 4; the first strictly smallest change wins).
TEST(MedoidswapGateway, SwapImprovesAPoorStart)
{
    CallResult r = callWith("medoidswap", 9, onLine(makeRow({1, 2})));
    expectSucceeded(r, 9);
    EXPECT_EQ(values(r, 3), (std::vector<double>{2, 5}));
    EXPECT_EQ(values(r, 4), (std::vector<double>{31.0 / 6, 4.0 / 6}));
    EXPECT_EQ(values(r, 5), (std::vector<double>{1, 1, 1, 2, 2, 2}));

    r = callWith("medoidswap", 9, inputs(6, 1, makeColumn(line()), makeScalar(6)));
    expectSucceeded(r, 9);
    EXPECT_EQ(values(r, 3), (std::vector<double>{3}));
    EXPECT_EQ(values(r, 4), (std::vector<double>{(12 + 11 + 10 + 2 + 1) / 6.0, 30.0 / 6}));
}

} // namespace
