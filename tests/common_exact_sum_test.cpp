// SPDX-License-Identifier: BSD-3-Clause
// The exact sum: rounding at the ties and the ends of the range, the special
// terms, and the same bits for any order and any grouping of merged parts,
// also through the state array a process would send. Its agreement with
// rational arithmetic on random terms is exact_sum_reference_test.py's.
#include "common/exact_sum.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using exactsum::ExactSum;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kMax = std::numeric_limits<double>::max();
const double kTiny = std::numeric_limits<double>::denorm_min();

double sumOf(const std::vector<double>& terms)
{
    ExactSum s;
    for (double x : terms)
        s.add(x);
    return s.rounded();
}

struct Case {
    const char* what;
    std::vector<double> terms;
    double expected;
};

TEST(ExactSum, RoundsOnceToNearestEven)
{
    const double ulpOfOne = std::ldexp(1.0, -52);
    const std::vector<Case> cases = {
        {"no terms", {}, 0.0},
        {"one term", {0.1}, 0.1},
        {"a tie goes to the even neighbour, down", {1.0, ulpOfOne / 2}, 1.0},
        {"a tie goes to the even neighbour, up", {1.0 + ulpOfOne, ulpOfOne / 2}, 1.0 + 2 * ulpOfOne},
        {"just above a tie rounds up", {1.0, ulpOfOne / 2, kTiny}, 1.0 + ulpOfOne},
        {"just below a tie rounds down", {1.0 + ulpOfOne, -ulpOfOne / 2, -kTiny}, 1.0},
        {"what a plain sum loses in the middle", {1e16, 1.0, -1e16}, 1.0},
        {"overflow on the way, a double at the end", {1e308, 1e308, -1e308, 1e-300, -1e-300}, 1e308},
        {"cancellation to exactly zero", {kMax, -kMax, kTiny, -kTiny}, 0.0},
        {"negative zeros", {-0.0, -0.0}, 0.0},
        {"subnormals add exactly", {kTiny, kTiny, kTiny}, 3 * kTiny},
        {"a total beyond the range", {kMax, kMax}, kInf},
        {"a negative total beyond the range", {-kMax, -kMax / 2}, -kInf},
        {"rounding up to 2^1024 is Inf", {kMax, std::ldexp(1.0, 970)}, kInf},
        {"just below the rounding to Inf", {kMax, std::ldexp(1.0, 969)}, kMax},
        {"the smallest normal from subnormals",
         {std::ldexp(1.0, -1023), std::ldexp(1.0, -1023)},
         std::ldexp(1.0, -1022)},
        {"negative result", {-3.5, 1.25}, -2.25},
    };
    for (const Case& c : cases) {
        const double got = sumOf(c.terms);
        EXPECT_TRUE(testsupport::sameBits(got, c.expected)) << c.what << ": " << got << " for " << c.expected;
    }
}

TEST(ExactSum, SpecialTermsAsAPlainSumGivesThem)
{
    const std::vector<Case> cases = {
        {"NaN", {1.0, kNaN, 2.0}, kNaN},
        {"NaN beside infinities", {kInf, kNaN}, kNaN},
        {"+Inf and -Inf", {kInf, 1.0, -kInf}, kNaN},
        {"+Inf", {kInf, -kMax, -kMax}, kInf},
        {"-Inf", {kMax, -kInf, kMax}, -kInf},
    };
    for (const Case& c : cases) {
        const double got = sumOf(c.terms);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.what << ": " << got;
        else
            EXPECT_TRUE(testsupport::sameBits(got, c.expected)) << c.what << ": " << got;
    }
}

// Terms over the whole exponent range, with pairs that cancel.
std::vector<double> wideTerms(std::mt19937_64& random, int count)
{
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    std::uniform_real_distribution<double> fraction(1.0, 2.0);
    std::vector<double> terms;
    while (static_cast<int>(terms.size()) < count) {
        const double x = std::ldexp(fraction(random), std::min(exponent(random), 1022));
        const double sign = random() % 2 == 0 ? 1.0 : -1.0;
        terms.push_back(sign * x);
        if (random() % 3 == 0)
            terms.push_back(-sign * x);
    }
    return terms;
}

TEST(ExactSum, AnyOrderAndAnyGroupingGiveTheSameBits)
{
    std::mt19937_64 random(29);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<double> terms = wideTerms(random, 1 + static_cast<int>(random() % 60));
        if (trial % 4 == 0) // a few near the top, so that parts overflow the double range
            for (double& x : terms)
                x = std::copysign(std::ldexp(1.5, 1023 - static_cast<int>(random() % 3)), x);
        const double whole = sumOf(terms);
        std::shuffle(terms.begin(), terms.end(), random);
        ASSERT_TRUE(testsupport::sameBits(sumOf(terms), whole)) << "trial " << trial;

        // Random parts, summed apart, their states copied as a process would
        // receive them, merged in a random tree.
        std::vector<std::vector<std::int64_t>> states;
        for (std::size_t at = 0; at < terms.size();) {
            const std::size_t length = 1 + random() % 8;
            ExactSum part;
            for (std::size_t t = at; t < std::min(terms.size(), at + length); ++t)
                part.add(terms[t]);
            states.emplace_back(part.state(), part.state() + exactsum::kExactSumStateSize);
            at += length;
        }
        while (states.size() > 1) {
            const std::size_t a = random() % states.size();
            std::size_t b = random() % (states.size() - 1);
            b += b >= a ? 1 : 0;
            ExactSum merged = ExactSum::fromState(states[a].data());
            merged.merge(states[b].data());
            states[a].assign(merged.state(), merged.state() + exactsum::kExactSumStateSize);
            states.erase(states.begin() + static_cast<std::ptrdiff_t>(b));
        }
        ASSERT_TRUE(testsupport::sameBits(ExactSum::fromState(states[0].data()).rounded(), whole))
            << "trial " << trial;
    }
}

TEST(ExactSum, ManyMergedPartsOfTheLargestTerms)
{
    // 3 * 2^30 terms of the largest double and as many of its negation,
    // and one small term: far beyond the double range on the way, exact at
    // the end.
    ExactSum s;
    ExactSum t;
    for (int r = 0; r < 3; ++r) {
        ExactSum part;
        for (std::int64_t i = 0; i < (std::int64_t{1} << 20); ++i)
            part.add(kMax);
        for (int m = 0; m < 1024; ++m)
            s.merge(part);
    }
    for (std::int64_t i = 0; i < 3 * (std::int64_t{1} << 20); ++i)
        t.add(-kMax);
    for (int m = 0; m < 1024; ++m)
        s.merge(t);
    s.add(0.5);
    EXPECT_TRUE(testsupport::sameBits(s.rounded(), 0.5));
}

} // namespace
