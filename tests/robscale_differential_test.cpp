// SPDX-License-Identifier: BSD-3-Clause
// The fast selection kernels and pairDiffScale against their plain twins in
// reference/, bit for bit, on samples full of ties.
#include "robust/pair_diff_scale.hpp"
#include "robust/selection_kernels.hpp"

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

// Sample kinds, all rich in ties.
enum Kind { SmallIntegers, SignedZeros, Lognormal, Rounding, Huge, Tiny, NegativeZerosOnly, kKinds };

double draw(Kind kind, std::mt19937_64& rng)
{
    switch (kind) {
    case SmallIntegers:
        return static_cast<double>(static_cast<int>(rng() % 9) - 4);
    case SignedZeros: // both zeros, often enough to be the answer
        return rng() % 3 != 0 ? (rng() % 2 != 0 ? -0.0 : 0.0)
                              : static_cast<double>(static_cast<int>(rng() % 5) - 2);
    case Lognormal:
        return std::round(std::exp(static_cast<double>(rng() % 1000) / 250.0 - 2.0) * 100.0) / 100.0;
    case Rounding:
        return static_cast<double>(rng() % 100003) / 7.0 - 5000.0;
    case Huge: // differences overflow to infinity
        return static_cast<double>(static_cast<int>(rng() % 7) - 3) * 0.5e308;
    case Tiny: // subnormal differences
        return static_cast<double>(static_cast<int>(rng() % 11) - 5) * 4.9e-324;
    case NegativeZerosOnly:
        return rng() % 2 != 0 ? -0.0 : static_cast<double>(1 + rng() % 4);
    default:
        return 0.0;
    }
}

std::vector<double> column(Kind kind, std::int64_t n, std::mt19937_64& rng)
{
    std::vector<double> x(n);
    for (double& v : x)
        v = draw(kind, rng);
    return x;
}

bool holdsBothZeros(const std::vector<double>& x)
{
    bool negative = false, positive = false;
    for (double v : x)
        if (v == 0.0)
            (std::signbit(v) ? negative : positive) = true;
    return negative && positive;
}

std::vector<double> oneBased(const std::vector<double>& x)
{
    std::vector<double> a(x.size() + 1, -777.0);
    std::copy(x.begin(), x.end(), a.begin() + 1);
    return a;
}

void expectSameScale(const std::vector<double>& x, const char* what)
{
    const std::int64_t n = static_cast<std::int64_t>(x.size());
    double fast = -1.0, plain = -2.0;
    robust::pairDiffScale(&fast, x.data(), n);
    literal::pairDiffScale(&plain, x.data(), n);
    ASSERT_TRUE(sameBitsOrBothNaN(fast, plain)) << what << ", n = " << n << ": " << fast << " vs " << plain;
}

// Slots 1..3n: candidate i of a[1..n] in slot 3i - 1, between two empty
// slots of weight 0 holding the decoy value.
struct DecoySource {
    const double* a;
    const std::int64_t* w;
    std::int64_t n;
    double decoy;
    std::int64_t slots() const { return 3 * n; }
    template <class F>
    void visit(std::int64_t first, std::int64_t last, std::int64_t stride, F f) const
    {
        for (std::int64_t s = first; s <= last; s += stride) {
            if (s % 3 == 2)
                f(a[(s + 1) / 3], w[(s + 1) / 3]);
            else
                f(decoy, 0);
        }
    }
};

} // namespace

TEST(RobscaleDifferential, SortValuesGivesTheQuicksortArray)
{
    // Without both zeros, equal values have equal bits and the sorted array
    // is unique; sizes on both sides of the radix threshold.
    std::mt19937_64 rng(101);
    const std::vector<std::int64_t> sizes = {1, 2, 3, 17, 1023, 1024, 1025, 2000, 100000};
    // On threads (blocks of 300 values), the one-thread array bit for bit,
    // signed zeros included.
    for (std::int64_t n : sizes) {
        for (int kind = 0; kind < kKinds; ++kind) {
            const std::vector<double> a = oneBased(column(static_cast<Kind>(kind), n, rng));
            std::vector<double> expected(n + 1, -5.0), got(n + 1, -5.0);
            literal::sortInto(a.data(), n, expected.data());
            std::vector<double> scratch = a;
            robust::sortValues(scratch.data(), n, got.data());
            if (kind != SignedZeros) {
                ASSERT_TRUE(testsupport::sameBits(got, expected)) << "n = " << n << " kind " << kind;
            }
            for (int threads : {2, 3, 8}) {
                std::vector<double> onThreads(n + 1, -5.0);
                scratch = a;
                robust::sortValues(scratch.data(), n, onThreads.data(), threads, 300);
                ASSERT_TRUE(testsupport::sameBits(onThreads, got))
                    << "n = " << n << " kind " << kind << ", " << threads << " threads";
            }
        }
    }
    // Values whose keys differ only in the highest digit, or not at all.
    const std::int64_t n = 5000;
    std::vector<double> a(n + 1), got(n + 1), expected(n + 1);
    for (std::int64_t i = 1; i <= n; ++i)
        a[i] = i % 3 == 0 ? -2.0 : (i % 3 == 1 ? 2.0 : 1.5);
    literal::sortInto(a.data(), n, expected.data());
    robust::sortValues(a.data(), n, got.data());
    EXPECT_TRUE(testsupport::sameBits(got, expected));
    std::vector<double> same(n + 1, 3.5);
    robust::sortValues(same.data(), n, got.data());
    EXPECT_EQ(got[1], 3.5);
    EXPECT_EQ(got[n], 3.5);
}

TEST(RobscaleDifferential, SelectKthInPlaceIsSelectKth)
{
    // The same partitions: the same bits even among -0.0 and +0.0.
    std::mt19937_64 rng(202);
    for (int t = 0; t < 600; ++t) {
        const Kind kind = static_cast<Kind>(t % kKinds);
        const std::int64_t n = 1 + static_cast<std::int64_t>(rng() % 300);
        const std::vector<double> a = oneBased(column(kind, n, rng));
        const std::int64_t k = 1 + static_cast<std::int64_t>(rng() % n);
        std::vector<double> copy = a;
        ASSERT_TRUE(sameBitsOrBothNaN(robust::selectKthInPlace(copy.data(), n, k),
                                      literal::selectKth(a.data(), n, k)))
            << "n = " << n << " k = " << k << " kind " << kind;
    }
}

TEST(RobscaleDifferential, WeightedMedianFinderIsWeightedHighMedian)
{
    // Sizes up to 20000 reach the sampled rounds; few distinct values make
    // rounds that keep everything; ordered and equal runs and heavy weights.
    std::mt19937_64 rng(303);
    for (int t = 0; t < 500; ++t) {
        const std::int64_t n = 1 + static_cast<std::int64_t>(t % 5 == 0 ? rng() % 20000 : rng() % 700);
        const int shape = t % 6;
        std::vector<double> a(n + 1);
        std::vector<std::int64_t> w(n + 1);
        for (std::int64_t i = 1; i <= n; ++i) {
            switch (shape) {
            case 0:
                a[i] = static_cast<double>(rng() % 3);
                break;
            case 1:
                a[i] = static_cast<double>(i);
                break;
            case 2:
                a[i] = static_cast<double>(n - i) * 0.25;
                break;
            case 3:
                a[i] = 7.0;
                break;
            case 4:
                a[i] = draw(Rounding, rng);
                break;
            default:
                a[i] = draw(static_cast<Kind>(rng() % kKinds), rng) == 0.0 ? 0.0 : draw(Tiny, rng);
                break;
            }
            w[i] = t % 3 == 0 ? 1 : 1 + static_cast<std::int64_t>(rng() % (t % 3 == 1 ? 9 : 1000000000));
        }
        const double fast = robust::weightedHighMedianOf(a.data(), w.data(), n);
        std::vector<double> values = a;
        std::vector<std::int64_t> weights = w;
        const double plain = literal::weightedHighMedian(values.data(), weights.data(), n);
        ASSERT_TRUE(sameBitsOrBothNaN(fast, plain))
            << "n = " << n << " shape " << shape << ": " << fast << " vs " << plain;

        // The same candidates among empty slots whose values would move the
        // median if they counted.
        const DecoySource decoys{a.data(), w.data(), n, t % 2 == 0 ? -1e300 : 1e300};
        robust::WeightedMedianFinder finder;
        double found = 0.0;
        ASSERT_TRUE(finder.find(decoys, found));
        ASSERT_TRUE(sameBitsOrBothNaN(found, plain)) << "with empty slots, n = " << n << " shape " << shape;
    }
    robust::WeightedMedianFinder finder;
    double untouched = 42.0;
    EXPECT_FALSE(finder.find(DecoySource{nullptr, nullptr, 0, 1.0}, untouched));
    EXPECT_EQ(untouched, 42.0);
}

TEST(RobscaleDifferential, PairDiffScaleOnTiedColumns)
{
    std::mt19937_64 rng(404);
    int zeroResults = 0, negativeZeroResults = 0;
    for (int t = 0; t < 1400; ++t) {
        const Kind kind = static_cast<Kind>(t % kKinds);
        const std::int64_t n = 1 + static_cast<std::int64_t>(t % 10 == 0 ? rng() % 2000 : rng() % 150);
        std::vector<double> x = column(kind, n, rng);
        expectSameScale(x, "tied column");
        if (kind == SignedZeros && holdsBothZeros(x)) {
            double r = 1.0;
            literal::pairDiffScale(&r, x.data(), n);
            zeroResults += r == 0.0;
            negativeZeroResults += r == 0.0 && std::signbit(r);
        }
    }
    // The sign of a zero result follows the sort's order of the zeros; the
    // columns above must reach both signs for the comparison to show it.
    EXPECT_GT(negativeZeroResults, 0);
    EXPECT_GT(zeroResults - negativeZeroResults, 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<double>> edges = {
        {},
        {3},
        {1, 4},
        {-0.0, 0.0},
        {0.0, -0.0, 0.0},
        {5, 5, 5, 9},
        {1, nan, 3},
        {1, inf, 2},
        {-1.5e308, 1.5e308},
        {-1.5e308, -1.4e308, 1.4e308, 1.5e308, 1.6e308},
    };
    for (const auto& x : edges)
        expectSameScale(x, "edge case");
}

TEST(RobscaleDifferential, PairDiffScaleOnLongColumns)
{
    std::mt19937_64 rng(505);
    for (Kind kind : {SmallIntegers, SignedZeros, Lognormal, Rounding})
        expectSameScale(column(kind, 100000, rng), "long column");
}

TEST(RobscaleDifferential, PairDiffScaleOnColumnsWithFewTies)
{
    // Continuous values, and values with some ties but too few to count as
    // many: the rows are counted in runs side by side from 256 values on,
    // so sizes around that and runs that start inside a block of equal rows.
    std::mt19937_64 rng(808);
    std::normal_distribution<double> normal(0.0, 1.0);
    const std::vector<std::int64_t> sizes = {2, 3, 50, 255, 256, 257, 259, 1000, 4099, 30000};
    for (std::int64_t n : sizes) {
        for (int shape = 0; shape < 4; ++shape) {
            std::vector<double> x(n);
            for (std::int64_t i = 0; i < n; ++i) {
                const double v = normal(rng);
                switch (shape) {
                case 0:
                    x[i] = v;
                    break;
                case 1:
                    x[i] = i % 5 == 0 ? std::round(v) : v;
                    break; // a fifth tied in a few values
                case 2:
                    x[i] = i % 3 == 0 ? 0.5 : std::exp(v);
                    break; // a third in one block
                default:
                    x[i] = std::round(v * 64.0) / 64.0 + (i % 2) * 1e6;
                    break; // two far clusters
                }
            }
            expectSameScale(x, "column with few ties");
            std::shuffle(x.begin(), x.end(), rng);
            expectSameScale(x, "shuffled column with few ties");
        }
    }
}

namespace {

// robscale for the cases it shares with robskew.
struct ScaleOnThreads {
    static constexpr testsupport::EstimateColumn estimate = robust::pairDiffScale;
    static constexpr testsupport::EstimateColumnOnThreads estimateOnThreads = robust::pairDiffScale;
    static constexpr testsupport::EstimateColumns columns = robust::pairDiffScaleColumns;
    static constexpr int kKinds = ::kKinds, kLongKind = Lognormal;
    static constexpr std::int64_t kShortest = 2, kFewRows = 1;
    static constexpr unsigned kThreadSeed = 1701, kColumnSeed = 1702;
    static std::vector<double> column(int kind, std::int64_t n, std::mt19937_64& rng)
    {
        return ::column(static_cast<Kind>(kind), n, rng);
    }
    static double continuous(double v) { return v; }
};

} // namespace

namespace testsupport {
INSTANTIATE_TYPED_TEST_SUITE_P(Robscale, ColumnEstimatorThreads, ScaleOnThreads);
} // namespace testsupport
