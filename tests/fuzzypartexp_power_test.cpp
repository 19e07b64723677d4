// SPDX-License-Identifier: BSD-3-Clause
// fuzzy::power, the platform-independent x^y of the membership exponent:
// within one unit in the last place of the C library's pow on random
// arguments of the ranges the iteration meets (and beyond), correctly
// rounded on whole exponents, exact where the power is, and the special
// values.
#include "fuzzy/power.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Distance in units in the last place between two positive finite doubles.
std::int64_t ulps(double a, double b)
{
    std::int64_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return ia > ib ? ia - ib : ib - ia;
}

TEST(FuzzyPower, WithinOneUnitOfTheLibraryPow)
{
    std::mt19937_64 rng(2027);
    std::uniform_real_distribution<double> unit(0.0, 1.0), exponent(0.05, 12.0), scale(-300.0, 300.0);
    const int count = 200000;
    for (int round = 0; round < count; ++round) {
        const double x = round % 2 == 0 ? unit(rng) : std::pow(10.0, scale(rng));
        const double y = round % 3 == 0 ? 1.0 / exponent(rng) : exponent(rng);
        const double want = std::pow(x, y);
        if (want == 0.0 || std::isinf(want) || want < std::numeric_limits<double>::min())
            continue;
        const double got = fuzzy::power(x, y);
        ASSERT_LE(ulps(got, want), 1) << x << " ^ " << y;
    }
}

// Whole exponents, against the product of the factors in double-double
// arithmetic rounded once: the correctly rounded power, whatever the C
// library.
TEST(FuzzyPower, CorrectlyRoundedOnWholeExponents)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> base(0.01, 100.0);
    for (int round = 0; round < 20000; ++round) {
        const double x = base(rng);
        const int n = 2 + round % 5;
        fuzzy::powerdetail::Twin product = {x, 0.0};
        for (int i = 2; i <= n; ++i)
            product = fuzzy::powerdetail::multiply(product, {x, 0.0});
        ASSERT_EQ(fuzzy::power(x, n), product.hi) << x << " ^ " << n;
    }
}

TEST(FuzzyPower, ExactPowersAndSpecialValues)
{
    EXPECT_EQ(fuzzy::power(0.25, 1.5), 0.125);
    EXPECT_EQ(fuzzy::power(2.0, 0.5), std::sqrt(2.0));
    EXPECT_EQ(fuzzy::power(8.0, 1.0 / 3.0), 2.0);
    EXPECT_EQ(fuzzy::power(0.5, 3.0), 0.125);
    EXPECT_EQ(fuzzy::power(3.0, 2.0), 9.0);
    EXPECT_EQ(fuzzy::power(0.3, 1.0), 0.3);
    EXPECT_EQ(fuzzy::power(1.0, 7.5), 1.0);
    EXPECT_EQ(fuzzy::power(0.7, 0.0), 1.0);
    EXPECT_EQ(fuzzy::power(0.0, 1.5), 0.0);
    EXPECT_EQ(fuzzy::power(0.0, -1.5), std::numeric_limits<double>::infinity());
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(fuzzy::power(inf, 0.5), inf);
    EXPECT_EQ(fuzzy::power(inf, -0.5), 0.0);
    EXPECT_TRUE(std::isnan(fuzzy::power(std::numeric_limits<double>::quiet_NaN(), 2.5)));
    EXPECT_EQ(fuzzy::power(1e300, 5.0), inf);  // overflows
    EXPECT_EQ(fuzzy::power(1e-300, 5.0), 0.0); // underflows
    EXPECT_EQ(fuzzy::power(1e-5, 1e5), 0.0);
    // y log x beyond the doubles (the product's error term is NaN there).
    for (double y : {1e308, -1e308, 1.7e308}) {
        EXPECT_EQ(fuzzy::power(3.0, y), y > 0 ? inf : 0.0) << y;
        EXPECT_EQ(fuzzy::power(0.3, y), y > 0 ? 0.0 : inf) << y;
        EXPECT_EQ(fuzzy::power(1e300, y), y > 0 ? inf : 0.0) << y;
    }
}

} // namespace
