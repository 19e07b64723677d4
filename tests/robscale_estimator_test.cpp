// SPDX-License-Identifier: BSD-3-Clause
// pairDiffScale on the worked examples and against all pairwise differences.
#include "robust/pair_diff_scale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using robust::pairDiffScale;

namespace {

double scale(const std::vector<double>& x)
{
    double r = -1.0;
    pairDiffScale(&r, x.data(), static_cast<std::int64_t>(x.size()));
    return r;
}

double correction(std::int64_t n)
{
    static const double table[] = {0, 0, 0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669, 0.872};
    if (n <= 9)
        return table[n];
    const double dn = static_cast<double>(n);
    return n % 2 == 1 ? dn / (dn + 1.4) : dn / (dn + 3.8);
}

std::int64_t kOf(std::int64_t n)
{
    const std::int64_t h = n / 2 + 1;
    return h * (h - 1) / 2;
}

// Brute force: the k-th smallest of all |x_i - x_j|, i < j.
double scaleByAllDifferences(const std::vector<double>& x)
{
    std::vector<double> d;
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i + 1; j < x.size(); ++j)
            d.push_back(std::fabs(x[i] - x[j]));
    std::sort(d.begin(), d.end());
    const std::int64_t n = static_cast<std::int64_t>(x.size());
    return (2.2219 * correction(n)) * d[kOf(n) - 1];
}

// Independent check for long columns: the k-th smallest difference is the
// least double d with at least k differences <= d, found by bisection on the
// ordered bit patterns of the non-negative doubles; each count is a two-
// pointer sweep over the sorted sample.
double scaleByBisection(std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    const std::int64_t n = static_cast<std::int64_t>(x.size());
    const std::int64_t k = kOf(n);
    auto atMost = [&](double d) {
        std::int64_t count = 0, lo = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            while (x[i] - x[lo] > d)
                ++lo;
            count += i - lo;
        }
        return count;
    };
    auto asDouble = [](std::int64_t bits) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    };
    std::int64_t lo = 0, hi = 0x7ff0000000000000; // +0 .. +Inf
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (atMost(asDouble(mid)) >= k)
            hi = mid;
        else
            lo = mid + 1;
    }
    return (2.2219 * correction(n)) * asDouble(lo);
}

} // namespace

TEST(RobscaleEstimator, WorkedExamples)
{
    EXPECT_EQ(scale({1, 4}), (2.2219 * 0.399) * 3.0);
    EXPECT_EQ(scale({4, 1}), (2.2219 * 0.399) * 3.0);
    EXPECT_EQ(scale({1, 4, 10}), (2.2219 * 0.994) * 3.0);
    EXPECT_EQ(scale({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), (2.2219 * (10.0 / 13.8)) * 2.0);
    EXPECT_EQ(scale({5, 5, 5, 9}), 0.0);
    EXPECT_EQ(scale(std::vector<double>(17, 3.25)), 0.0);
}

TEST(RobscaleEstimator, UndefinedSamplesGiveNaN)
{
    // Fewer than two values, and NaN or Inf anywhere in the sample.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> samples = {
        {}, {7}, {1, nan, 3}, {nan, nan}, {1, 2, inf}, {-inf, 0, 1, 2}, {inf, inf, inf},
    };
    for (const auto& s : samples)
        EXPECT_TRUE(std::isnan(scale(s))) << "size " << s.size();
}

TEST(RobscaleEstimator, HugeFiniteValuesOverflowToInfinity)
{
    // Differences overflow but stay ordered: the estimate is +Inf, not NaN.
    EXPECT_EQ(scale({-1.5e308, 1.5e308}), std::numeric_limits<double>::infinity());
    EXPECT_EQ(scale({-1.5e308, -1.4e308, 1.4e308, 1.5e308, 1.6e308}),
              scaleByAllDifferences({-1.5e308, -1.4e308, 1.4e308, 1.5e308, 1.6e308}));
}

TEST(RobscaleEstimator, AgreesWithAllPairwiseDifferences)
{
    std::mt19937_64 rng(7);
    for (int t = 0; t < 1500; ++t) {
        const std::size_t n = 2 + rng() % 120;
        std::vector<double> x(n);
        const int kind = t % 3;
        for (double& v : x) {
            if (kind == 0) // heavy ties
                v = static_cast<double>(rng() % 5);
            else if (kind == 1) // ties plus outliers
                v = rng() % 10 == 0 ? 1e6 * static_cast<double>(rng() % 7)
                                    : static_cast<double>(rng() % 50) * 0.125;
            else // rounding in every difference
                v = std::ldexp(static_cast<double>(rng() % 1000003), -7) - 3000.0 + 0.1;
        }
        ASSERT_EQ(scale(x), scaleByAllDifferences(x)) << "n = " << n << " kind " << kind;
    }
}

TEST(RobscaleEstimator, IndependentOfValueOrder)
{
    std::mt19937_64 rng(11);
    for (int t = 0; t < 200; ++t) {
        std::vector<double> x(3 + rng() % 300);
        for (double& v : x)
            v = static_cast<double>(rng() % 40) / 3.0;
        const double first = scale(x);
        std::shuffle(x.begin(), x.end(), rng);
        ASSERT_EQ(scale(x), first);
        std::sort(x.begin(), x.end());
        ASSERT_EQ(scale(x), first);
    }
}

TEST(RobscaleEstimator, MillionValuesNeedSixtyFourBitCounts)
{
    // n*n = 1e12 and k = 1.25e11: far beyond 32 bits.
    std::mt19937_64 rng(3);
    const std::int64_t n = 1000000;
    std::vector<double> x(n);
    for (std::int64_t i = 0; i < n; ++i)
        x[i] = static_cast<double>(i + 1);
    std::shuffle(x.begin(), x.end(), rng);
    // For 1..n the count of differences <= d is d*n - d(d+1)/2, so the k-th
    // smallest is the least d with that count >= k.
    const std::int64_t k = kOf(n);
    std::int64_t d = 1;
    while (d * n - d * (d + 1) / 2 < k)
        ++d;
    EXPECT_EQ(scale(x), (2.2219 * correction(n)) * static_cast<double>(d));

    // Ties and a skewed shape, against the bisection count.
    for (double& v : x) {
        const double u = static_cast<double>(rng() % 100000) / 100000.0;
        v = std::floor(u * u * 5000.0) * 0.5;
    }
    EXPECT_EQ(scale(x), scaleByBisection(x));
}
