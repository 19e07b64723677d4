// SPDX-License-Identifier: BSD-3-Clause
// fuzzypart through the embedded host: refusals, outputs, output counts.
#include "common/messages.hpp"
#include "support/module_fixture.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace testsupport;

using Shape = std::pair<std::size_t, std::size_t>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Five objects in row-wise pair order: d(1,2) = 1, d(1,3) = 2, d(2,3) = 3,
// d(4,5) = 1, d(3,4) = 6, 10 otherwise.
const std::vector<double> kFive = {0, 1, 2, 10, 10, 3, 10, 10, 6, 10, 1};

// Appends the arguments to the vector in the order given, since a comma fold runs from left to
// right; that order is the input order the module sees. Forwarding lets a temporary be moved in,
// where a braced list would have to copy.
template <class... A>
std::vector<Array> args(A&&... a)
{
    std::vector<Array> v;
    (v.push_back(std::forward<A>(a)), ...);
    return v;
}

// Most rows break one rule each. The rows marked "shape first" break several at once and so fix
// which check speaks first.
TEST(FuzzypartGateway, Refusals)
{
    struct Case {
        const char* what;
        int nlhs;
        // A plain function pointer, so the lambdas can't capture. They reach kFive and kNaN
        // because those live at namespace scope, and the arrays are built only when the row is
        // run.
        std::vector<Array> (*inputs)();
        const char* message;
    };
    const Case cases[] = {
        {"two inputs", 1, [] { return std::vector<Array>{}; }, messages::kThreeInputsRequired},
        {"four inputs", 1,
         [] {
             return args(makeScalar(2), makeScalar(1), makeColumn({0, 1}), makeScalar(0));
         },
         messages::kThreeInputsRequired},
        {"six outputs", 6, [] { return args(makeScalar(5), makeScalar(2), makeColumn(kFive)); },
         messages::kTooManyOutputs},
        {"row vector", 1, [] { return args(makeScalar(5), makeScalar(2), makeRow(kFive)); },
         messages::kDissimilaritiesNotAColumn},
        {"text count", 1,
         [] {
             return args(makeScalar(2), mexhost::makeChar("a"), makeColumn({0, 1}));
         },
         messages::kCountAndClustersNotNumbers},
        {"text count, row vector: shape first", 1,
         [] {
             // Both the text count and the row shape are wrong here; the expected message shows
             // that the shape is checked before the class of the counts.
             return args(mexhost::makeChar("a"), makeScalar(2), makeRow({0, 1}));
         },
         messages::kDissimilaritiesNotAColumn},
        {"int32 row: shape first", 1,
         [] {
             // Wrong in three ways, as a row, as int32 and with k = 0, yet the shape message is
             // the one expected.
             return args(makeScalar(2), makeScalar(0), makeNumeric(mxINT32_CLASS, 1, 2, {0, 1}));
         },
         messages::kDissimilaritiesNotAColumn},
        {"int32 column", 1,
         [] {
             return args(makeScalar(2), makeScalar(1), makeNumeric(mxINT32_CLASS, 2, 1, {0, 1}));
         },
         messages::kDissimilaritiesNotRealDouble},
        {"complex column", 1,
         [] {
             return args(makeScalar(2), makeScalar(1), makeArray(mxDOUBLE_CLASS, {2, 1}, true));
         },
         messages::kDissimilaritiesNotRealDouble},
        {"sparse column", 1, [] { return args(makeScalar(2), makeScalar(1), makeSparse(2, 1, 1)); },
         messages::kDissimilaritiesNotRealDouble},
        {"k = 0", 1,
         [] { return args(makeScalar(5), makeScalar(0.9) /* truncates to 0 */, makeColumn(kFive)); },
         messages::kFuzzyClusterCount},
        {"k NaN", 1, [] { return args(makeScalar(5), makeScalar(kNaN), makeColumn(kFive)); },
         messages::kFuzzyClusterCount},
        {"n = 1", 1, [] { return args(makeScalar(1), makeScalar(1), makeColumn({0})); },
         messages::kAtLeastTwoObjects},
        {"n negative", 1, [] { return args(makeScalar(-4), makeScalar(2), makeColumn(kFive)); },
         messages::kAtLeastTwoObjects},
        {"ten values for n = 5", 1,
         [] {
             // Five objects have 5 * 4 / 2 = 10 pairs, and the unused leading slot makes 11
             // values, so dropping the last one leaves the column one short.
             return args(makeScalar(5), makeScalar(2),
                         makeColumn(std::vector<double>(kFive.begin(), kFive.end() - 1)));
         },
         messages::kFuzzyTooFewValues},
        {"huge n saturates and is too long", 1,
         [] { return args(makeScalar(1e12), makeScalar(2), makeColumn(kFive)); },
         messages::kFuzzyTooFewValues},
        {"n x k beyond the host", 1,
         [] {
             // Two objects need only two values, so the column is long enough and the refusal has
             // to come from the size of the output: 2 x 2147483647 is 4294967294 elements.
             return args(makeScalar(2), makeScalar(2147483647.0), makeColumn({0, 1}));
         },
         messages::kFuzzyTooLarge},
    };
    for (const Case& c : cases) {
        std::vector<Array> inputs = c.inputs();
        // The row is found by its label, because its lambda returns no inputs. Renaming the label
        // in the table alone would leave the row running with zero inputs instead of two.
        if (std::string(c.what) == "two inputs") {
            inputs.push_back(makeScalar(2));
            inputs.push_back(makeScalar(1));
        }
        SCOPED_TRACE(c.what);
        expectRefused(callWith("fuzzypart", c.nlhs, inputs), c.message);
    }
}

TEST(FuzzypartGateway, FiveObjectsOutputs)
{
    CallResult r = callModule("fuzzypart", 5, makeScalar(5), makeScalar(2), makeColumn(kFive));
    expectSucceeded(r, 5);
    // With n = 5 and k = 2 the outputs are the n x k memberships, two coefficients, the crisp
    // clusters as a row of n, the two-value record and the n x 4 silhouette table.
    EXPECT_EQ(shape(r, 0), (Shape{5, 2}));
    EXPECT_EQ(shape(r, 1), (Shape{1, 2}));
    EXPECT_EQ(shape(r, 2), (Shape{1, 5}));
    EXPECT_EQ(shape(r, 3), (Shape{1, 2}));
    EXPECT_EQ(shape(r, 4), (Shape{5, 4}));
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(classOf(r, i), i == 2 ? mxINT32_CLASS : mxDOUBLE_CLASS) << "output " << i + 1;
    EXPECT_EQ(values(r, 2), (std::vector<double>{1, 1, 1, 2, 2}));
    // Silhouette table, column-major: clusters, neighbours, widths, objects.
    const std::vector<double> table = values(r, 4);
    // The first ten values are the table's first two columns. Its rows are grouped by crisp
    // cluster, so they don't follow object order.
    EXPECT_EQ(std::vector<double>(table.begin(), table.begin() + 10),
              (std::vector<double>{1, 1, 1, 2, 2, 2, 2, 2, 1, 1}));
    // The object column starts at 3 * 5 = 15. Object 5 precedes object 4 because its width, 0.9,
    // is larger than 23/26, about 0.885.
    EXPECT_EQ(std::vector<double>(table.begin() + 15, table.end()), (std::vector<double>{1, 2, 3, 5, 4}));
    // Object 1: mean 1.5 to objects 2 and 3 of its own cluster, mean 10 to objects 4 and 5.
    EXPECT_EQ(table[10], 1.0 - 1.5 / 10.0);
    // Object 3: a = (2 + 3) / 2 = 2.5 and b = (6 + 10) / 2 = 8, so the width is 1 - 2.5 / 8 =
    // 11/16.
    EXPECT_EQ(table[12], 11.0 / 16.0);
    const std::vector<double> u = values(r, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(u[i] + u[i + 5], 1.0, 1e-12);
    const std::vector<double> coefficients = values(r, 1);
    EXPECT_GT(coefficients[0], 0.5);
    EXPECT_LE(coefficients[0], 1.0);
    // The second coefficient is (k F - 1) / (k - 1), which for k = 2 is 2F - 1: it maps F = 1/2 to
    // 0 and F = 1 to 1.
    EXPECT_DOUBLE_EQ(coefficients[1], 2.0 * coefficients[0] - 1.0);
    EXPECT_GE(values(r, 3)[0], 1.0);
}

TEST(FuzzypartGateway, EveryOutputCount)
{
    checkEveryOutputCount("fuzzypart", 5,
                          [] { return args(makeScalar(5), makeScalar(2), makeColumn(kFive)); });
}

TEST(FuzzypartGateway, MatrixInputReadColumnMajorTailUnread)
{
    // 4 x 3 holds twelve values; the twelfth is not one of the 11 slots.
    std::vector<double> twelve = kFive;
    // NaN serves as a marker: if the twelfth value entered the computation, NaN would spread into
    // the outputs and the comparison with the column input would fail.
    twelve.push_back(kNaN);
    CallResult m = callModule("fuzzypart", 5, makeScalar(5), makeScalar(2), makeDouble(4, 3, twelve));
    CallResult c = callModule("fuzzypart", 5, makeScalar(5), makeScalar(2), makeColumn(kFive));
    expectSucceeded(m, 5);
    expectSucceeded(c, 5);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(values(m, i), values(c, i)) << "output " << i + 1;
}

TEST(FuzzypartGateway, DegenerateInputsComputeOn)
{
    // All dissimilarities 0: NaN memberships after one sweep, one crisp
    // cluster, no silhouettes.
    CallResult r =
        callModule("fuzzypart", 5, makeScalar(4), makeScalar(2), makeColumn(std::vector<double>(7, 0.0)));
    expectSucceeded(r, 5);
    // The record holds the number of sweeps and then the objective, which is NaN here.
    EXPECT_EQ(values(r, 3)[0], 1.0);
    EXPECT_TRUE(std::isnan(values(r, 3)[1]));
    EXPECT_EQ(values(r, 2), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(values(r, 4), std::vector<double>(16, 0.0));

    // More clusters than objects, scalar count inputs of other classes.
    CallResult more = callModule("fuzzypart", 5, makeNumeric(mxINT32_CLASS, 1, 1, {3}), makeScalar(7.8),
                                 makeColumn({0, 1, 4, 2}));
    expectSucceeded(more, 5);
    // The cluster count 7.8 is truncated to 7.
    EXPECT_EQ(shape(more, 0), (Shape{3, 7}));
    // Crisp clusters are numbered only as objects fall into them, so three objects can't produce a
    // number above 3 although there are seven fuzzy clusters.
    for (double crisp : values(more, 2)) {
        EXPECT_GE(crisp, 1.0);
        EXPECT_LE(crisp, 3.0);
    }
}

} // namespace
