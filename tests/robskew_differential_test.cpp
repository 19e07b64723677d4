// SPDX-License-Identifier: BSD-3-Clause
// medcouple against its plain twin in reference/, bit for bit, on
// columns full of ties, with signed zeros and with values within the
// tolerance of the median that break the order of the kernel matrix.
#include "robust/medcouple.hpp"

#include "reference/robust_literal.hpp"
#include "support/column_estimator_suites.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using testsupport::sameBitsOrBothNaN;

// Being a void helper, its ASSERT ends only this function; a caller's loop goes on to its next
// column after a failure.
void expectSameMedcouple(const std::vector<double>& x, const char* what)
{
    const std::int64_t n = static_cast<std::int64_t>(x.size());
    // Two different starting values, both outside [-1, 1], so that a routine which writes nothing
    // cannot pass as agreement.
    double fast = -7.0, plain = -8.0;
    robust::medcouple(&fast, x.data(), n);
    literal::medcouple(&plain, x.data(), n);
    ASSERT_TRUE(sameBitsOrBothNaN(fast, plain)) << what << ", n = " << n << ": " << fast << " vs " << plain;
}

// The enumerators count from 0, so kKinds is the number of kinds and t % kKinds runs through them
// all. A new kind belongs before kKinds and needs a case in column().
enum Kind { SmallIntegers, SignedZeros, Skewed, Rounding, NearMedian, Huge, Tiny, kKinds };

std::vector<double> column(Kind kind, std::int64_t n, std::mt19937_64& rng)
{
    std::vector<double> x(n);
    // The first near entries get the tiny values of NearMedian. The + 1 lets that be the whole
    // column and avoids a remainder by zero when n is 0. It is drawn for every kind, so removing
    // it would change all later columns.
    const std::int64_t near = static_cast<std::int64_t>(rng() % (n + 1));
    for (std::int64_t i = 0; i < n; ++i) {
        double& v = x[i];
        switch (kind) {
        case SmallIntegers:
            v = static_cast<double>(rng() % 6);
            break;
        case SignedZeros:
            // About half the entries are zeros of either sign; the rest are the integers -3..3.
            v = rng() % 2 != 0 ? (rng() % 2 != 0 ? -0.0 : 0.0)
                               : static_cast<double>(static_cast<int>(rng() % 7) - 3);
            break;
        case Skewed:
            // Squares of 0 to 9.99 rounded down: 500 gives 25, and everything below 100 gives 0,
            // so ties crowd at the low end.
            v = std::floor(std::pow(static_cast<double>(rng() % 1000) / 100.0, 2.0));
            break;
        case Rounding:
            // Most sevenths have no exact double, so rounding enters from the start. The values
            // run from -5000 to 9286.
            v = static_cast<double>(rng() % 100003) / 7.0 - 5000.0;
            break;
        case NearMedian: // a few eps from the median: cycles and overfull bands
            // The near group lies within 3e-13 of zero in steps of 1e-14; the others are tenths
            // from -1 to 1.
            v = i < near ? static_cast<double>(static_cast<int>(rng() % 61) - 30) * 1e-14
                         : static_cast<double>(static_cast<int>(rng() % 21) - 10) / 10.0;
            break;
        case Huge:
            // Each value is finite, at most 1.5e308 in size, but sums such as 1e308 + 1e308
            // overflow.
            v = static_cast<double>(static_cast<int>(rng() % 7) - 3) * 0.5e308;
            break;
        case Tiny:
            // Small multiples of the least positive double, where halving an odd multiple cannot
            // be exact.
            v = static_cast<double>(static_cast<int>(rng() % 11) - 5) * 4.9e-324;
            break;
        default:
            v = 0.0;
            break;
        }
    }
    return x;
}

} // namespace

TEST(RobskewDifferential, TiedColumns)
{
    std::mt19937_64 rng(606);
    for (int t = 0; t < 2100; ++t) {
        const Kind kind = static_cast<Kind>(t % kKinds);
        // Every tenth column may have up to 1999 values, the others up to 119. Length 0 can occur
        // in both.
        const std::int64_t n = static_cast<std::int64_t>(t % 10 == 0 ? rng() % 2000 : rng() % 120);
        std::vector<double> x = column(kind, n, rng);
        expectSameMedcouple(x, "tied column");
        if (t % 7 == 0) { // another order of the same values
            std::shuffle(x.begin(), x.end(), rng);
            expectSameMedcouple(x, "shuffled column");
        }
    }
}

TEST(RobskewDifferential, EdgeAndDisorderedColumns)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The list covers lengths under three, medians at either end, a NaN and an infinity. In the
    // column starting with -1.7e308 the middle values add up to 2.2e308, past the largest double
    // of about 1.8e308.
    const std::vector<std::vector<double>> columns = {
        {},
        {1},
        {1, 2},
        {4, 4, 4, 4},
        {1, 5, 5, 5},
        {1, 1, 1, 5},
        {1, 2, 10},
        {1, 2, 2, 3, 4, 5},
        {1, 2, 3, 4, 100},
        {-1e-15, 0, 0, 1},
        {-0.0, 0.0, 1, 2},
        {0.0, -0.0, -0.0, 3, -1},
        {1, nan, 3},
        {1, 2, inf},
        {-1.7e308, 1e308, 1.2e308, 1.5e308},
        {2.8e-13, 1.8e-13, 2.8e-13, 1, 2.8e-13, -1, -1.7e-13, -1.2e-13},
        {-2.6e-13, 1.4e-13, -6e-14, 2.2e-13, -2.3e-13, -1.7e-13, 2, 1, 2, 2, 2},
    };
    for (const auto& x : columns)
        expectSameMedcouple(x, "edge column");
}

TEST(RobskewDifferential, LongColumns)
{
    std::mt19937_64 rng(707);
    // The kinds share one generator, so reordering them changes the columns that follow.
    for (Kind kind : {SmallIntegers, SignedZeros, Skewed, NearMedian})
        expectSameMedcouple(column(kind, 100000, rng), "long column");
}

TEST(RobskewDifferential, ColumnsWithFewTies)
{
    // Continuous columns take the walks that test four columns at once;
    // values a few eps around the median among them break the order of the
    // kernel values there, so the walks' paths decide the counts.
    std::mt19937_64 rng(909);
    // The standard does not fix the algorithm of this distribution, so the columns can differ
    // between standard libraries even with the same seed.
    std::normal_distribution<double> normal(0.0, 1.0);
    // 3, 4, 5 and 8, 9 lie around multiples of four, where groups of four leave different
    // remainders.
    const std::vector<std::int64_t> sizes = {3, 4, 5, 8, 9, 40, 333, 1000, 5000};
    for (std::int64_t n : sizes) {
        for (int shape = 0; shape < 4; ++shape) {
            // Forty repeats take the stride 3 + repeat % 8 through 3..10 five times; at n = 5000
            // four repeats reach only 3..6.
            const int repeats = shape == 2 && n <= 1000 ? 40 : 4;
            for (int repeat = 0; repeat < repeats; ++repeat) {
                std::vector<double> x(n);
                for (std::int64_t i = 0; i < n; ++i) {
                    const double v = normal(rng);
                    switch (shape) {
                    case 0:
                        x[i] = v;
                        break;
                    case 1:
                        x[i] = std::exp(v);
                        break;
                    case 2: // a third to a tenth placed a few eps around the median below
                        // NaN only marks the place here; it is overwritten before medcouple sees
                        // the column.
                        x[i] = i % (3 + repeat % 8) == 0 ? std::nan("") : v;
                        break;
                    default:
                        x[i] = i % 4 == 0 ? std::round(v) : v;
                        break; // a quarter tied
                    }
                }
                if (shape == 2) {
                    std::vector<double> rest;
                    for (double v : x)
                        if (!std::isnan(v))
                            rest.push_back(v);
                    // Puts the value of rank size / 2 in its sorted place, the upper middle for an
                    // even count. With n = 3 and stride 3 two values remain and the larger is
                    // taken.
                    std::nth_element(rest.begin(), rest.begin() + rest.size() / 2, rest.end());
                    const double middle = rest.empty() ? 0.0 : rest[rest.size() / 2];
                    // Offsets are multiples of 3e-15 up to 1.5e-12 on either side, so some fall
                    // within the tolerance and others just outside it.
                    for (double& v : x)
                        if (std::isnan(v))
                            v = middle + static_cast<double>(static_cast<int>(rng() % 1001) - 500) * 3e-15;
                }
                expectSameMedcouple(x, "column with few ties");
            }
        }
    }
    expectSameMedcouple(column(Rounding, 100000, rng), "long column with few ties");
}

namespace {

// robskew for the cases it shares with robscale.
struct SkewOnThreads {
    // Both this pointer and the next are set from the name medcouple; the declared type of each
    // selects the overload.
    static constexpr testsupport::EstimateColumn estimate = robust::medcouple;
    static constexpr testsupport::EstimateColumnOnThreads estimateOnThreads = robust::medcouple;
    static constexpr testsupport::EstimateColumns columns = robust::medcoupleColumns;
    // The leading :: is needed, as a plain kKinds here would name the member being declared.
    static constexpr int kKinds = ::kKinds, kLongKind = NearMedian;
    static constexpr std::int64_t kShortest = 0, kFewRows = 2;
    static constexpr unsigned kThreadSeed = 1801, kColumnSeed = 1802;
    static std::vector<double> column(int kind, std::int64_t n, std::mt19937_64& rng)
    {
        // Without :: the name would find this member, and the Kind would convert back to int: the
        // function would call itself without end.
        return ::column(static_cast<Kind>(kind), n, rng);
    }
    // Gives the positive, right-skewed values of shape 1 above.
    static double continuous(double v) { return std::exp(v); }
};

} // namespace

namespace testsupport {
// Must stand in the namespace where the typed suite is registered, as the macro looks its names up
// there.
INSTANTIATE_TYPED_TEST_SUITE_P(Robskew, ColumnEstimatorThreads, SkewOnThreads);
} // namespace testsupport
