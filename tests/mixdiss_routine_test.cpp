// SPDX-License-Identifier: BSD-3-Clause
#include "dissim/compute_dissimilarities.hpp"
#include "common/pair_orders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of the two table-driven tests. code, flag and type hold one entry per variable, and
// expected holds the n(n - 1)/2 pair values in packed order, so it is empty for n = 0 and n = 1. A
// pair with no usable variable is expected as -1.
struct Case {
    std::string name;
    std::int32_t n, p;
    std::vector<double> data; // n x p, column-major
    std::vector<double> code, flag, type;
    std::int32_t metric;
    std::vector<double> expected;
};

std::vector<double> run(const Case& c)
{
    // The prefill is a value no case expects, so a slot the routine fails to write shows up as a
    // mismatch instead of passing by chance.
    std::vector<double> out(static_cast<std::size_t>(dissim::dissimilarityCount(c.n)), 12345.0);
    dissim::computeDissimilarities(out.data(), c.n, c.p, c.data.data(), c.code.data(), c.flag.data(),
                                   c.type.data(), c.metric, 1);
    return out;
}

// Values are compared exactly, without a tolerance. Two NaN count as equal, which needs the isnan
// branch because NaN == NaN is false.
void expectSameBits(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
{
    // The size check must come first and must stop the helper, since the loop indexes want by the
    // length of got.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t e = 0; e < got.size(); ++e)
        EXPECT_TRUE(got[e] == want[e] || (std::isnan(got[e]) && std::isnan(want[e])))
            << what << ": position " << e << " is " << got[e] << ", expected " << want[e];
}

TEST(MixdissRoutine, AllNumericMode)
{
    // The types of each row add up to 4p, which selects the all-numeric mode; p = 0 fits too, as 0
    // = 4 * 0. The sum over usable variables is multiplied by the integer quotient p / c, c being
    // their count, before any root is taken. In "quotient 5/2 is 2", the differences 3 and 4 are
    // usable and three variables equal their code 8, so (3 + 4) * 2 = 14. In "all missing", object
    // 1 holds the code 7 in both columns and object 2 in the first, so just the last pair has a
    // value: |2 - 3| = 1, enlarged by 2 / 1.
    const std::vector<Case> cases = {
        {"euclidean", 2, 2, {0, 3, 0, 4}, {-9, -9}, {1, 1}, {4, 4}, 1, {5}},
        {"manhattan", 2, 2, {0, 3, 0, 4}, {-9, -9}, {1, 1}, {4, 4}, 2, {7}},
        {"any metric but 1 is manhattan", 2, 2, {0, 3, 0, 4}, {-9, -9}, {1, 1}, {4, 4}, 0, {7}},
        {"negative metric is manhattan", 2, 2, {0, 3, 0, 4}, {-9, -9}, {1, 1}, {4, 4}, -1, {7}},
        // Second object's second value is the code, flag -1: c = 1, q = 2.
        {"missing euclidean", 2, 2, {0, 3, 0, 99}, {-9, 99}, {1, -1}, {4, 4}, 1, {std::sqrt(9.0 * 2)}},
        {"missing manhattan", 2, 2, {0, 3, 0, 99}, {-9, 99}, {1, -1}, {4, 4}, 2, {6}},
        // Three variables, one missing: q = 3 / 2 = 1, no enlargement.
        {"quotient 3/2 is 1", 2, 3, {0, 3, 0, 4, 7, 99}, {0.5, 0.5, 99}, {-1, -1, -1}, {4, 4, 4}, 1, {5}},
        // Five variables, two usable: q = 2, not 2.5.
        {"quotient 5/2 is 2",
         2,
         5,
         {0, 3, 0, 4, 8, 8, 8, 8, 8, 8},
         {8, 8, 8, 8, 8},
         {1, 1, -1, -1, -1},
         {4, 4, 4, 4, 4},
         2,
         {14}},
        {"quotient 4/1 is 4",
         2,
         4,
         {0, 3, 5, 5, 5, 5, 5, 5},
         {5, 5, 5, 5},
         {1, 0, 0, 0},
         {4, 4, 4, 4},
         2,
         {12}},
        // The code is consulted with a flag of 0 as well as below 0.
        {"flag 0 uses the code", 2, 1, {1, 4}, {9}, {0}, {4}, 2, {3}},
        {"flag 0 value equals code", 2, 1, {1, 9}, {9}, {0}, {4}, 2, {-1}},
        {"positive flag ignores the code", 2, 1, {9, 4}, {9}, {0.5}, {4}, 2, {5}},
        {"NaN flag is unusable", 2, 1, {1, 4}, {9}, {NaN}, {4}, 2, {-1}},
        // NaN never equals a code, a NaN code included.
        {"NaN code matches nothing", 2, 1, {NaN, 4}, {NaN}, {-1}, {4}, 2, {NaN}},
        {"all missing", 3, 2, {7, 7, 1, 7, 2, 3}, {7, 7}, {-1, -1}, {4, 4}, 1, {-1, -1, std::sqrt(1.0 * 2)}},
        // Codes 3 and 5 add up to 4p.
        {"types 3 and 5", 2, 2, {0, 3, 0, 4}, {-9, -9}, {1, 1}, {3, 5}, 1, {5}},
        {"p = 0", 3, 0, {}, {}, {}, {}, 1, {-1, -1, -1}},
        {"n = 1", 1, 2, {1, 2}, {0, 0}, {1, 1}, {4, 4}, 1, {}},
        {"n = 0", 0, 2, {}, {0, 0}, {1, 1}, {4, 4}, 1, {}},
    };
    for (const Case& c : cases)
        expectSameBits(run(c), c.expected, c.name);
}

TEST(MixdissRoutine, MixedMode)
{
    // In this mode the contributions are averaged over the variables that count for the pair. In
    // "binary nominal numeric" they are 1, 0 and about 0.5, over 3. A binary 0-0 adds neither to
    // the sum nor to the divisor, while a 1-1 adds 0 to the sum and 1 to the divisor. Expected
    // values are written as expressions such as std::fabs(0.2 - 0.7), because that difference is
    // not exactly 0.5 in binary and the comparison is exact.
    const std::vector<Case> cases = {
        // Binary differs and counts, nominal agrees and counts, numeric adds 0.5.
        {"binary nominal numeric",
         2,
         3,
         {1, 0, 5, 5, 0.2, 0.7},
         {-9, -9, -9},
         {1, 1, 1},
         {1, 2, 4},
         1,
         {(1.0 + std::fabs(0.2 - 0.7)) / 3}},
        {"binary 0-0 ignored",
         2,
         2,
         {0, 0, 0.2, 0.7},
         {-9, -9},
         {1, 1},
         {1, 4},
         1,
         {std::fabs(0.2 - 0.7) / 1}},
        {"binary 1-1 is an agreement",
         2,
         2,
         {1, 1, 0.2, 0.7},
         {-9, -9},
         {1, 1},
         {1, 4},
         1,
         {std::fabs(0.2 - 0.7) / 2}},
        {"only binary 0-0", 2, 2, {0, 0, 0, 0}, {-9, -9}, {1, 1}, {1, 0}, 1, {-1}},
        // Binary values outside 0 and 1 drop the variable; flag and code unused.
        {"binary value outside 0 and 1", 2, 2, {2, 1, 3, 1}, {0, 0}, {1, 1}, {1, 2}, 1, {1.0 / 1}},
        {"binary ignores code and flag -1", 2, 1, {1, 0}, {1}, {-1}, {1}, 1, {1.0 / 1}},
        {"binary ignores flag 0", 2, 1, {1, 0}, {1}, {0}, {0}, 1, {1.0 / 1}},
        {"binary all missing", 2, 1, {NaN, 1}, {0}, {1}, {1}, 1, {-1}},
        {"NaN type is binary", 2, 2, {0, 0, 1, 2}, {9, 9}, {1, 1}, {NaN, 2}, 1, {1.0 / 1}},
        {"negative type is binary", 2, 2, {0, 0, 1, 2}, {9, 9}, {1, 1}, {-3, 2}, 1, {1.0 / 1}},
        // Types 4, 4, 2 add to 10, not 12: plain absolute differences, averaged.
        {"4 4 2 is mixed", 2, 3, {0, 3, 0, 4, 1, 2}, {-9, -9, -9}, {1, 1, 1}, {4, 4, 2}, 1, {8.0 / 3}},
        {"metric ignored", 2, 3, {0, 3, 0, 4, 1, 2}, {-9, -9, -9}, {1, 1, 1}, {4, 4, 2}, 2, {8.0 / 3}},
        // Flag 0 never usable in this mode, whatever the values.
        {"flag 0 unusable", 2, 2, {1, 3, 1, 2}, {9, 9}, {0, 1}, {4, 2}, 1, {1.0 / 1}},
        {"flag -1 usable", 2, 2, {1, 3, 1, 2}, {9, 9}, {-1, 1}, {4, 2}, 1, {3.0 / 2}},
        {"flag -1 value is the code", 2, 2, {1, 9, 1, 2}, {9, 9}, {-1, 1}, {4, 2}, 1, {1.0 / 1}},
        {"NaN flag unusable", 2, 2, {1, 3, 1, 2}, {9, 9}, {NaN, 1}, {4, 2}, 1, {1.0 / 1}},
        {"nominal missing", 2, 2, {1, 5, 1, 2}, {9, 2}, {1, -1}, {2, 2}, 1, {1.0 / 1}},
        {"type 3 is numeric", 2, 2, {1, 3.5, 1, 2}, {9, 9}, {1, 1}, {3, 2}, 1, {3.5 / 2}},
        {"type 7 is numeric", 2, 2, {1, 3.5, 1, 2}, {9, 9}, {1, 1}, {7, 2}, 1, {3.5 / 2}},
        {"nothing usable", 2, 2, {0, 0, 1, 2}, {9, 9}, {1, 0}, {1, 4}, 1, {-1}},
    };
    for (const Case& c : cases)
        expectSameBits(run(c), c.expected, c.name);
}

// The flag-0 difference between the modes on the same variable.
TEST(MixdissRoutine, FlagZeroDependsOnMode)
{
    // Neither column contains the code 9, so flag 0 leaves both variables usable in the
    // all-numeric mode: |1 - 4| + |2 - 6| = 7.
    const Case numeric{"", 2, 2, {1, 4, 2, 6}, {9, 9}, {0, 0}, {4, 4}, 2, {}};
    Case mixed = numeric;
    // The types now add to 6 instead of 4p = 8, which alone switches the mode. Both flags are 0,
    // so no variable is usable and the pair becomes -1.
    mixed.type = {4, 2};
    EXPECT_EQ(run(numeric), std::vector<double>{7});
    EXPECT_EQ(run(mixed), std::vector<double>{-1});
}

// Every pair lands at packed::largerFirstSlot(i, j) - 2: object i has value 2^i, so each
// pair's Manhattan distance tells which pair it is.
TEST(MixdissRoutine, OutputOrderFollowsPairSlot)
{
    const std::int32_t n = 9;
    std::vector<double> x(n);
    // Differences of two distinct powers of two are all distinct in absolute value, and these are
    // small integers that doubles hold exactly. Objects 3 and 1 give 8 - 2 = 6, which no other
    // pair gives, so a value in the wrong slot can't go unnoticed.
    for (int i = 1; i <= n; ++i)
        x[i - 1] = std::ldexp(1.0, i);
    const std::vector<double> code{-1}, flag{1}, type{4};
    std::vector<double> out(static_cast<std::size_t>(dissim::dissimilarityCount(n)));
    dissim::computeDissimilarities(out.data(), n, 1, x.data(), code.data(), flag.data(), type.data(), 2, 1);
    // Both (i, j) and (j, i) are visited, so the slot function must also give the same slot
    // whichever index comes first.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (i != j) {
                // The slots of the pairs start at 2, hence the subtraction to reach a zero-based
                // index.
                EXPECT_EQ(out[static_cast<std::size_t>(packed::largerFirstSlot(i, j) - 2)],
                          std::fabs(x[i - 1] - x[j - 1]))
                    << i << ", " << j;
            }
}

TEST(MixdissRoutine, PairCountIs64Bit)
{
    EXPECT_EQ(dissim::dissimilarityCount(0), 0);
    EXPECT_EQ(dissim::dissimilarityCount(1), 0);
    // 46342 * 46341 = 2147534622 exceeds the largest 32-bit signed integer although its half fits,
    // so this catches a product formed in 32 bits before halving.
    EXPECT_EQ(dissim::dissimilarityCount(46342), std::int64_t{1073767311});
    // Here the halved count itself, 65537 * 32768, no longer fits in 32 signed bits.
    EXPECT_EQ(dissim::dissimilarityCount(65537), std::int64_t{2147516416});
}

// The all-numeric mode over complete data against a plain double loop over
// the full matrix: sqrt of the sum of squares, or the sum of absolute values.
TEST(MixdissRoutine, CompleteNumericMatchesPlainLoop)
{
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 200; ++trial) {
        // n may be 0 or 1, where there are no pairs and the routine has nothing to write.
        const std::int32_t n = std::uniform_int_distribution<int>(0, 12)(rng);
        const std::int32_t p = std::uniform_int_distribution<int>(1, 6)(rng);
        // Even trials draw small integers, giving many equal values and zero distances; odd trials
        // draw continuous values, whose sums round.
        const bool ties = trial % 2 == 0;
        std::vector<double> x(static_cast<std::size_t>(n) * p);
        for (double& v : x)
            v = ties ? std::uniform_int_distribution<int>(-3, 3)(rng)
                     : std::normal_distribution<double>(0, 10)(rng);
        // Codes that occur in the data do not matter with positive flags.
        const std::vector<double> code(p, ties ? 0.0 : x.empty() ? 0.0 : x[0]), flag(p, 1.0), type(p, 4.0);
        for (std::int32_t metric : {1, 2}) {
            // A distance is never negative, so a slot left at -7 fails the comparison.
            std::vector<double> out(static_cast<std::size_t>(dissim::dissimilarityCount(n)), -7.0);
            dissim::computeDissimilarities(out.data(), n, p, x.data(), code.data(), flag.data(), type.data(),
                                           metric, 1);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (i == j)
                        continue;
                    double s = 0.0;
                    for (int v = 0; v < p; ++v) {
                        // The data are column-major, so object i of variable v is at i + n * v.
                        // The sign of d depends on the order of the pair, but squaring or the
                        // absolute value removes it.
                        const double d = x[i + n * v] - x[j + n * v];
                        // Terms are added in variable order. Floating-point addition is not
                        // associative and the check below is exact, so summing in another order
                        // could change the last bits.
                        s += metric == 1 ? d * d : std::fabs(d);
                    }
                    const double want = metric == 1 ? std::sqrt(s) : s;
                    // The loops count from 0 while the slot function takes object numbers from 1.
                    ASSERT_EQ(out[static_cast<std::size_t>(packed::largerFirstSlot(i + 1, j + 1) - 2)], want)
                        << "trial " << trial << " metric " << metric << " pair " << i + 1 << "," << j + 1;
                }
        }
    }
}

} // namespace
