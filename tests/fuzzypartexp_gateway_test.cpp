// SPDX-License-Identifier: BSD-3-Clause
// fuzzypartexp through the embedded host: refusals in their order, every
// output count, and exponent 2 giving fuzzypart's outputs bit for bit.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"
#include "support/same_bits.hpp"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Used both as an exponent to be refused and as a dissimilarity the routines accept, which makes
// some expected outputs NaN.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Five objects in row-wise pair order: d(1,2) = 1, d(1,3) = 2, d(2,3) = 3,
// d(4,5) = 1, d(3,4) = 6, 10 otherwise.
const std::vector<double> kFive = {0, 1, 2, 10, 10, 3, 10, 10, 6, 10, 1};

// Inputs in the gateway's order n, k, D, exponent. The first three are valid together (11 values
// are 1 + 5 * 4 / 2), so a refusal of this list can only come from the exponent or from what the
// case changes afterwards.
std::vector<Array> five(Array exponent)
{
    std::vector<Array> v;
    v.push_back(makeScalar(5));
    v.push_back(makeScalar(2));
    v.push_back(makeColumn(kFive));
    v.push_back(std::move(exponent));
    return v;
}

// D comes in as a finished array so that a case can pick its orientation and length as well as the
// counts.
std::vector<Array> withCounts(double n, double k, Array d, Array exponent)
{
    std::vector<Array> v;
    v.push_back(makeScalar(n));
    v.push_back(makeScalar(k));
    v.push_back(std::move(d));
    v.push_back(std::move(exponent));
    return v;
}

// Several cases carry two faults at once, and the message expected is that of the check that must
// run first. Together they pin the order: exponent class and size, D a column, cluster count,
// length of D, exponent value, and last the size of n x k.
TEST(FuzzypartexpGateway, Refusals)
{
    struct Case {
        const char* what;
        int nlhs;
        // A plain function pointer, so the lambdas below must stay without captures; they can
        // still use kFive, kNaN and kInf because those live at namespace scope. The arrays are
        // built only when their case runs.
        std::vector<Array> (*inputs)();
        const char* message;
    };
    const Case cases[] = {
        {"three inputs", 1,
         [] {
             std::vector<Array> v = five(makeScalar(1.5));
             v.pop_back();
             return v;
         },
         messages::kFuzzyExpFourInputs},
        {"five inputs", 1,
         [] {
             std::vector<Array> v = five(makeScalar(1.5));
             v.push_back(makeScalar(1));
             return v;
         },
         messages::kFuzzyExpFourInputs},
        {"six outputs", 6, [] { return five(makeScalar(1.5)); }, messages::kTooManyOutputs},
        {"exponent text", 1, [] { return five(makeChar("a")); }, messages::kFuzzyExpExponentNotReal},
        {"exponent int32", 1, [] { return five(makeNumeric(mxINT32_CLASS, 1, 1, {3})); },
         messages::kFuzzyExpExponentNotReal},
        {"exponent complex", 1,
         [] {
             return five(makeArray(mxDOUBLE_CLASS, {1, 1}, true));
         },
         messages::kFuzzyExpExponentNotReal},
        {"exponent sparse", 1, [] { return five(makeSparse(1, 1, 1)); }, messages::kFuzzyExpExponentNotReal},
        {"exponent empty", 1, [] { return five(makeDouble(0, 0, {})); }, messages::kFuzzyExpExponentNotReal},
        {"exponent two values", 1,
         [] {
             // Either value alone would be a valid exponent, so it is the element count that is
             // refused.
             return five(makeRow({1.5, 2}));
         },
         messages::kFuzzyExpExponentNotReal},
        {"bad exponent class before a row D", 1,
         [] { return withCounts(5, 2, makeRow(kFive), makeChar("a")); }, messages::kFuzzyExpExponentNotReal},
        {"row D", 1, [] { return withCounts(5, 2, makeRow(kFive), makeScalar(1.5)); },
         messages::kDissimilaritiesNotAColumn},
        {"k = 0 before a bad exponent value", 1,
         [] { return withCounts(5, 0, makeColumn(kFive), makeScalar(0.5)); }, messages::kFuzzyClusterCount},
        {"n = 1", 1, [] { return withCounts(1, 1, makeColumn({0}), makeScalar(1.5)); },
         messages::kAtLeastTwoObjects},
        {"D too short before a bad exponent value", 1,
         [] {
             // Five objects need 11 values and three are given; the exponent 1.0 is out of range
             // too, but the length must be reported first.
             return withCounts(5, 2, makeColumn({0, 1, 2}), makeScalar(1.0));
         },
         messages::kFuzzyTooFewValues},
        {"exponent 1", 1, [] { return five(makeScalar(1.0)); }, messages::kFuzzyExpExponentRange},
        {"exponent below 1", 1, [] { return five(makeScalar(0.5)); }, messages::kFuzzyExpExponentRange},
        {"exponent negative", 1, [] { return five(makeScalar(-2)); }, messages::kFuzzyExpExponentRange},
        {"exponent NaN", 1, [] { return five(makeScalar(kNaN)); }, messages::kFuzzyExpExponentRange},
        {"exponent Inf", 1, [] { return five(makeScalar(kInf)); }, messages::kFuzzyExpExponentRange},
        {"bad exponent value before n x k beyond the host", 1,
         [] {
             // For n = 2 the column needs 1 + 1 = 2 values, so D passes, and k above n is no
             // fault. That leaves the NaN exponent and the 4294967294 memberships competing for
             // the message.
             return withCounts(2, 2147483647.0, makeColumn({0, 1}), makeScalar(kNaN));
         },
         messages::kFuzzyExpExponentRange},
        {"n x k beyond the host", 1,
         [] {
             return withCounts(2, 2147483647.0, makeColumn({0, 1}), makeScalar(1.5));
         },
         messages::kFuzzyTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(callWith("fuzzypartexp", c.nlhs, c.inputs()), c.message);
    }
}

TEST(FuzzypartexpGateway, EveryOutputCount)
{
    // The inputs go in as a callable, so the helper can build a fresh list whenever it needs one.
    checkEveryOutputCount("fuzzypartexp", 5, [] { return five(makeScalar(1.5)); });
}

// Exponent 2: every output of fuzzypart, bit for bit, on the worked
// example, random tied inputs and the degenerate ones (NaN results).
TEST(FuzzypartexpGateway, ExponentTwoIsFuzzypart)
{
    // The counts are doubles because they are handed to the gateway as scalar arrays.
    struct Input {
        std::string what;
        double n, k;
        std::vector<double> d;
    };
    std::vector<Input> inputs = {
        {"five", 5, 2, kFive},
        {"k = 1", 5, 1, kFive},
        {"k > n", 3, 4, {0, 1, 2, 3}},
        {"k = n", 2, 2, {0, 1}},
        {"all zero", 4, 2, std::vector<double>(7, 0.0)},
        {"NaN", 3, 2, {0, 1, kNaN, 2}},
        {"negative", 3, 2, {0, -1, -2, -3}},
    };
    std::mt19937 rng(23);
    for (int round = 0; round < 12; ++round) {
        // n runs from 6 to 45 and k from 2 to 6, so k never exceeds n here; the fixed inputs above
        // cover that side.
        const int n = 6 + static_cast<int>(rng() % 40), k = 2 + static_cast<int>(rng() % 5);
        std::vector<double> d(1 + static_cast<std::size_t>(n) * (n - 1) / 2, 0.0);
        // Slot 0 precedes the first pair and stays 0. Values 0 to 3 over at least 15 pairs
        // guarantee ties.
        for (std::size_t s = 1; s < d.size(); ++s)
            d[s] = static_cast<double>(rng() % 4);
        inputs.push_back({"random " + std::to_string(round), double(n), double(k), d});
    }
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.what);
        // The same n, k and D go to both modules; only the general one takes the exponent as a
        // fourth input.
        CallResult general =
            callWith("fuzzypartexp", 5, withCounts(in.n, in.k, makeColumn(in.d), makeScalar(2.0)));
        CallResult fixed = callModule("fuzzypart", 5, makeScalar(in.n), makeScalar(in.k), makeColumn(in.d));
        expectSucceeded(general, 5);
        expectSucceeded(fixed, 5);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(classOf(general, i), classOf(fixed, i)) << "output " << i + 1;
            EXPECT_EQ(shape(general, i), shape(fixed, i)) << "output " << i + 1;
            // Bits are compared because NaN results would fail an ordinary equality test even when
            // both modules agree.
            EXPECT_TRUE(sameBits(values(general, i), values(fixed, i))) << "output " << i + 1;
        }
    }
}

TEST(FuzzypartexpGateway, SmallerExponentOnTheFiveObjects)
{
    CallResult lower = callWith("fuzzypartexp", 5, five(makeScalar(1.5)));
    CallResult two = callWith("fuzzypartexp", 5, five(makeScalar(2.0)));
    expectSucceeded(lower, 5);
    expectSucceeded(two, 5);
    // Objects 1 to 3 lie within 3 of each other and objects 4 and 5 are 1 apart, while every
    // distance between the two groups is at least 6.
    EXPECT_EQ(values(lower, 2), (std::vector<double>{1, 1, 1, 2, 2}));
    EXPECT_GT(values(lower, 1)[0], values(two, 1)[0]); // crisper: larger partition coefficient
    // Memberships are stored column by column, five objects per cluster: u[3] and u[8] are object
    // 4 in clusters 1 and 2, and each such pair must sum to 1.
    const std::vector<double> u = values(lower, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(u[i] + u[i + 5], 1.0, 1e-12);
}

} // namespace
