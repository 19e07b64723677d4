// SPDX-License-Identifier: BSD-3-Clause
// medcouple on the worked examples, against all kernel values, and on the
// columns whose near-median values break the order of the kernel matrix.
#include "robust/medcouple.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using robust::kMedcoupleTolerance;
using robust::medcouple;
using robust::medcoupleKernel;

namespace {

double mc(const std::vector<double>& x)
{
    double r = -99.0;
    medcouple(&r, x.data(), static_cast<std::int64_t>(x.size()));
    return r;
}

// The halves of the centred, scaled sample, computed with the same
// operations as the routine (std::sort in place of its quicksort).
struct Halves {
    std::vector<double> plus, minus; // 0-based here
};

Halves halvesOf(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    std::vector<double> z(n);
    for (std::size_t i = 0; i < n; ++i)
        z[i] = -x[i];
    std::sort(z.begin(), z.end());
    const double med = n % 2 == 1 ? z[n / 2] : (z[n / 2 - 1] + z[n / 2]) / 2.0;
    for (double& v : z)
        v = v - med;
    const double s = z[n - 1] < -z[0] ? -2.0 * z[0] : 2.0 * z[n - 1];
    for (double& v : z)
        v = -v / s;
    Halves h;
    const double eps = kMedcoupleTolerance;
    for (double v : z) {
        if (v > -eps)
            h.plus.push_back(v);
        if (v <= eps)
            h.minus.push_back(v);
    }
    return h;
}

// Brute force: every kernel value, sorted from the largest; the entry at
// h1*h2/2 + 1. Valid where the median is neither extreme and n >= 3.
double mcByAllKernels(const std::vector<double>& x)
{
    const Halves h = halvesOf(x);
    const std::int64_t h1 = static_cast<std::int64_t>(h.plus.size());
    const std::int64_t h2 = static_cast<std::int64_t>(h.minus.size());
    std::vector<double> all;
    for (std::int64_t c = 1; c <= h1; ++c)
        for (std::int64_t l = 1; l <= h2; ++l)
            all.push_back(medcoupleKernel(h.plus[c - 1], h.minus[l - 1], c, l, h1 + 1, kMedcoupleTolerance));
    std::sort(all.begin(), all.end(), std::greater<double>());
    return all[h1 * h2 / 2];
}

// Long columns: the target-th largest kernel value by bisection on the
// ordered bit patterns of [-1, 1]; each count of entries >= t walks the
// ordered matrix as a staircase.
double mcByBisection(const std::vector<double>& x)
{
    const Halves h = halvesOf(x);
    const std::int64_t h1 = static_cast<std::int64_t>(h.plus.size());
    const std::int64_t h2 = static_cast<std::int64_t>(h.minus.size());
    const std::int64_t target = h1 * h2 / 2 + 1;
    auto kernel = [&](std::int64_t c, std::int64_t l) {
        return medcoupleKernel(h.plus[c - 1], h.minus[l - 1], c, l, h1 + 1, kMedcoupleTolerance);
    };
    auto atLeast = [&](double t) {
        std::int64_t count = 0, c = h1;
        for (std::int64_t l = 1; l <= h2; ++l) {
            while (c >= 1 && kernel(c, l) < t)
                --c;
            count += c;
        }
        return count;
    };
    // Monotone key for doubles of either sign.
    auto key = [](double d) {
        std::int64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b < 0 ? -(b & 0x7fffffffffffffff) : b;
    };
    auto fromKey = [](std::int64_t k) {
        std::int64_t b = k < 0 ? ((-k) | std::numeric_limits<std::int64_t>::min()) : k;
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    };
    // Largest t with at least target entries >= t.
    std::int64_t lo = key(-1.0), hi = key(1.0);
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (atLeast(fromKey(mid)) >= target)
            lo = mid;
        else
            hi = mid - 1;
    }
    return fromKey(lo) == 0.0 ? 0.0 : fromKey(lo);
}

} // namespace

TEST(RobskewMedcouple, WorkedExamples)
{
    struct Case {
        std::vector<double> x;
        double expected;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{3}, 0},
        {{3, 8}, 0}, // fewer than three values
        {{4, 4, 4, 4, 4}, -1},
        {{1, 5, 5, 5}, -1}, // median at the maximum
        {{1, 1, 1, 5}, 1},  // median at the minimum
        {{1, 2, 10}, 0},    // the tie at the median, not 7/18
        {{1, 2, 3, 4, 5}, 0},
        {{1, 2, 3, 4, 100}, 0},
        {{-1e-15, 0, 0, 1}, 0}, // near-tied value joins the upper half
    };
    for (const Case& c : cases)
        EXPECT_EQ(mc(c.x), c.expected) << "size " << c.x.size();

    const std::vector<double> six = {1, 2, 2, 3, 4, 5};
    EXPECT_NEAR(mc(six), 0.25, 1e-15);
    EXPECT_EQ(mc(six), mcByAllKernels(six));
}

TEST(RobskewMedcouple, KernelTieRule)
{
    // Closer than 2*eps: the sign follows i + j against k.
    EXPECT_EQ(medcoupleKernel(1e-14, 0, 2, 2, 4, 1e-13), 0.0);
    EXPECT_EQ(medcoupleKernel(1e-14, 0, 1, 2, 4, 1e-13), 1.0);
    EXPECT_EQ(medcoupleKernel(1e-14, 0, 3, 2, 4, 1e-13), -1.0);
    EXPECT_EQ(medcoupleKernel(0.5, -0.1, 1, 1, 4, 1e-13), (0.5 + -0.1) / (0.5 - -0.1));
}

TEST(RobskewMedcouple, UndefinedSamplesGiveNaN)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> samples = {
        {1, nan, 3},
        {nan, nan, nan, nan},
        {1, 2, inf},
        {-inf, 0, 1, 2},
        {inf, inf, inf},
        // the middle values add up beyond the double range
        {-1.7e308, 1e308, 1.2e308, 1.5e308},
    };
    for (const auto& s : samples)
        EXPECT_TRUE(std::isnan(mc(s))) << "size " << s.size();
    EXPECT_EQ(mc({nan, 1}), 0.0); // fewer than three values come first
}

TEST(RobskewMedcouple, AgreesWithAllKernelValues)
{
    std::mt19937_64 rng(5);
    int compared = 0;
    for (int t = 0; t < 3000; ++t) {
        const std::size_t n = 3 + rng() % 90;
        std::vector<double> x(n);
        const int kind = t % 3;
        for (double& v : x) {
            if (kind == 0) // heavy ties, exact ties with the median
                v = static_cast<double>(rng() % 6);
            else if (kind == 1) // skewed with ties
                v = std::floor(std::pow(static_cast<double>(rng() % 1000) / 100.0, 2.0));
            else // rounding in every kernel value
                v = static_cast<double>(rng() % 100003) / 7.0 - 5000.0;
        }
        const double got = mc(x);
        std::vector<double> sorted = x;
        std::sort(sorted.begin(), sorted.end());
        if (got == -1.0 || got == 1.0) {
            // median at an extreme: no kernel values are formed
            const double med = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
            if (med == sorted.front() || med == sorted.back())
                continue;
        }
        ASSERT_EQ(got, mcByAllKernels(x)) << "n = " << n << " kind " << kind;
        ++compared;
    }
    EXPECT_GT(compared, 2500);
}

TEST(RobskewMedcouple, IndependentOfValueOrder)
{
    std::mt19937_64 rng(9);
    for (int t = 0; t < 300; ++t) {
        std::vector<double> x(3 + rng() % 200);
        for (double& v : x)
            v = static_cast<double>(rng() % 30) / 7.0;
        const double first = mc(x);
        std::shuffle(x.begin(), x.end(), rng);
        ASSERT_EQ(mc(x), first);
        std::reverse(x.begin(), x.end());
        ASSERT_EQ(mc(x), first);
    }
}

TEST(RobskewMedcouple, DisorderedNearMedianColumnsEnd)
{
    // Values within the tolerance of the median break the kernel order.
    // The first makes the band search go round in a cycle; the second ends
    // it with one entry more in the band than the work array of n + 1 holds.
    const std::vector<std::vector<double>> columns = {
        {2.8e-13, 1.8e-13, 2.8e-13, 1, 2.8e-13, -1, -1.7e-13, -1.2e-13},
        {-2.6e-13, 1.4e-13, -6e-14, 2.2e-13, -2.3e-13, -1.7e-13, 2, 1, 2, 2, 2},
    };
    std::mt19937_64 rng(1);
    for (const auto& column : columns) {
        const double r = mc(column);
        EXPECT_FALSE(std::isnan(r));
        EXPECT_GE(r, -1.0);
        EXPECT_LE(r, 1.0);
        std::vector<double> shuffled = column;
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        EXPECT_EQ(mc(shuffled), r);
    }
}

TEST(RobskewMedcouple, RandomNearMedianColumnsEnd)
{
    // Many values a few eps from the median: cycles and overfull bands are
    // common here; every column must end with a value in [-1, 1].
    std::mt19937_64 rng(42);
    for (int t = 0; t < 20000; ++t) {
        const std::size_t n = 3 + rng() % 40;
        const std::size_t near = rng() % (n + 1);
        std::vector<double> x(n);
        for (std::size_t i = 0; i < n; ++i)
            x[i] = i < near ? static_cast<double>(static_cast<int>(rng() % 61) - 30) * 1e-14
                            : static_cast<double>(static_cast<int>(rng() % 21) - 10) / 10.0;
        const double r = mc(x);
        ASSERT_TRUE(r >= -1.0 && r <= 1.0) << "trial " << t << " gave " << r;
    }
}

TEST(RobskewMedcouple, MillionValuesNeedSixtyFourBitCounts)
{
    // h1*h2 is about 2.5e11 and twice it overflows 32 bits.
    std::mt19937_64 rng(4);
    std::vector<double> x(1000000);
    for (double& v : x) {
        const double u = static_cast<double>(rng() % 100000) / 100000.0;
        v = std::floor(u * u * u * 2000.0);
    }
    const double got = mc(x);
    EXPECT_GT(got, 0.0); // right-skewed
    EXPECT_EQ(got, mcByBisection(x));
}
