// SPDX-License-Identifier: BSD-3-Clause
// The selection kernels on their small examples and against std::sort.
#include "robust/selection_kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using robust::selectKth;
using robust::sortInto;
using robust::weightedHighMedian;

namespace {

// 1-based copy: element 0 is a sentinel the kernels must not touch.
std::vector<double> oneBased(const std::vector<double>& v)
{
    // One slot more than the values, so that a kernel can index 1..n: {2, 1} becomes {-12345, 2,
    // 1}.
    std::vector<double> a(v.size() + 1);
    // Lower than every value the tests pass through here, so a kernel that takes it in by mistake
    // returns or sorts a value that stands out.
    a[0] = -12345.0;
    std::copy(v.begin(), v.end(), a.begin() + 1);
    return a;
}

std::vector<std::int64_t> oneBasedWeights(const std::vector<std::int64_t>& v)
{
    // Slot 0 holds a negative weight, which would lower the total if a kernel summed from 0.
    std::vector<std::int64_t> w(v.size() + 1, -7);
    std::copy(v.begin(), v.end(), w.begin() + 1);
    return w;
}

double whm(const std::vector<double>& values, const std::vector<std::int64_t>& weights)
{
    // The routine gets fresh copies, so whatever it does to its arrays never reaches the caller's
    // vectors. The length passed is that of values, one less than the size of the copies.
    std::vector<double> a = oneBased(values);
    std::vector<std::int64_t> w = oneBasedWeights(weights);
    return weightedHighMedian(a.data(), w.data(), static_cast<std::int64_t>(values.size()));
}

// The definition: smallest value whose cumulative weight is more than half.
double whmByDefinition(const std::vector<double>& values, const std::vector<std::int64_t>& weights)
{
    // Positions are sorted instead of values, so that each weight stays paired with its value. At
    // least one value is required, as order.back() is read at the end.
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::int64_t total = 0;
    for (std::int64_t w : weights)
        total += w;
    std::int64_t cumulative = 0;
    for (std::size_t p = 0; p < order.size(); ++p) {
        cumulative += weights[order[p]];
        // all values equal to this one count as well
        if (p + 1 < order.size() && values[order[p + 1]] == values[order[p]])
            continue;
        // Doubling the sum avoids the rounding of total / 2: with a total of 7, a sum of 4 passes
        // since 8 > 7. The comparison is strict, so {3, 7} with weights 1 and 1 goes past 3 (2 > 2
        // fails) and gives 7.
        if (2 * cumulative > total)
            return values[order[p]];
    }
    // Reached only if the total is not positive; with positive weights the last value always
    // passes the test above.
    return values[order.back()];
}

// Samples of small integers: many ties, sizes 1..80.
std::vector<double> tiedSample(std::mt19937_64& rng)
{
    const std::size_t n = 1 + rng() % 80;
    const int spread = 1 + static_cast<int>(rng() % 6);
    std::vector<double> v(n);
    // The remainder is taken before the cast to int, so the subtraction can go below zero: a
    // spread of 2 turns 0..4 into -2..2.
    for (double& x : v)
        x = static_cast<double>(static_cast<int>(rng() % (2 * spread + 1)) - spread);
    return v;
}

} // namespace

TEST(RobscaleKernels, SmallExamples)
{
    const std::vector<double> data = {2, 1, 2, 1, 2};
    std::vector<double> a = oneBased(data);
    // The filler shows whether sortInto writes to slot 0, which it must leave alone.
    std::vector<double> b(6, -99.0);
    sortInto(a.data(), 5, b.data());
    EXPECT_EQ(std::vector<double>(b.begin() + 1, b.end()), (std::vector<double>{1, 1, 2, 2, 2}));
    EXPECT_EQ(b[0], -99.0);
    EXPECT_EQ(a, oneBased(data)) << "sortInto changed its input";
    // In sorted order the values are 1, 1, 2, 2, 2, so k = 2 and k = 3 lie on the two sides of the
    // step between the ties.
    EXPECT_EQ(selectKth(a.data(), 5, 2), 1.0);
    EXPECT_EQ(selectKth(a.data(), 5, 3), 2.0);
    EXPECT_EQ(a, oneBased(data)) << "selectKth changed its input";

    std::vector<double> one = oneBased({4.5});
    std::vector<double> sorted(2);
    sortInto(one.data(), 1, sorted.data());
    EXPECT_EQ(sorted[1], 4.5);
    EXPECT_EQ(selectKth(one.data(), 1, 1), 4.5);
}

TEST(RobscaleKernels, WeightedHighMedianExamples)
{
    struct Case {
        std::vector<double> values;
        std::vector<std::int64_t> weights;
        double expected;
    };
    // The last case gives its values unsorted: the weights total 4, the sum at value 2 is 2 and 4
    // > 4 fails, so the answer is 3.
    const std::vector<Case> cases = {
        {{3, 7}, {1, 1}, 7},             // the upper middle, not the average
        {{1, 2, 3}, {1, 1, 5}, 3},       // second pass after keeping the value above
        {{1, 2, 3, 4}, {4, 1, 1, 1}, 1}, // W = 7
        {{9}, {3}, 9},
        {{5, 5, 5, 5}, {1, 9, 2, 4}, 5},
        {{4, 1, 3, 2}, {1, 1, 1, 1}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(whm(c.values, c.weights), c.expected);
}

TEST(RobscaleKernels, AgreeWithPlainSortOnTiedSamples)
{
    // A fixed seed makes a failing trial repeatable.
    std::mt19937_64 rng(2024);
    for (int t = 0; t < 3000; ++t) {
        const std::vector<double> v = tiedSample(rng);
        const std::int64_t n = static_cast<std::int64_t>(v.size());
        std::vector<double> expected = v;
        std::sort(expected.begin(), expected.end());

        std::vector<double> a = oneBased(v);
        std::vector<double> b(n + 1);
        sortInto(a.data(), n, b.data());
        ASSERT_EQ(std::vector<double>(b.begin() + 1, b.end()), expected);
        // Every rank is asked of the same array without reloading it, so a change made by one call
        // could also spoil the later ones; the comparison after the loop looks for such a change.
        for (std::int64_t k = 1; k <= n; ++k)
            ASSERT_EQ(selectKth(a.data(), n, k), expected[k - 1]) << "k = " << k;
        ASSERT_EQ(a, oneBased(v));

        std::vector<std::int64_t> w(v.size());
        // On even t the remainder is 0 and all weights are 1, which is the plain high median. Odd
        // t gives weights from 1 to 9.
        for (std::int64_t& x : w)
            x = 1 + static_cast<std::int64_t>(rng() % (t % 2 == 0 ? 1 : 9));
        ASSERT_EQ(whm(v, w), whmByDefinition(v, w));
    }
}

TEST(RobscaleKernels, SortsLargeOrderedAndReversedRuns)
{
    // Worst cases for the stack discipline and the scans.
    const std::int64_t n = 200000;
    // up holds 1..n and down holds n - 1 down to 0, so the sorted results differ by one at each
    // position.
    std::vector<double> up(n + 1), down(n + 1), out(n + 1);
    for (std::int64_t i = 1; i <= n; ++i) {
        up[i] = static_cast<double>(i);
        down[i] = static_cast<double>(n - i);
    }
    sortInto(down.data(), n, out.data());
    for (std::int64_t i = 1; i <= n; ++i)
        ASSERT_EQ(out[i], static_cast<double>(i - 1));
    sortInto(up.data(), n, out.data());
    EXPECT_TRUE(std::is_sorted(out.begin() + 1, out.end()));
    // The k-th smallest of 0..n - 1 is k - 1: here k = 100000 gives 99999.
    EXPECT_EQ(selectKth(down.data(), n, n / 2), static_cast<double>(n / 2 - 1));
}

TEST(RobscaleKernels, WeightsBeyondThirtyTwoBits)
{
    // Total weight 3.1e9: twice it overflows 32 bits.
    EXPECT_EQ(whm({1, 2, 3}, {1000000000, 1000000000, 1100000000}), 2.0);
    // The first weight alone is more than half, as 3200000000 > 3100000001, so the search must
    // stop at the smallest value.
    EXPECT_EQ(whm({1, 2, 3}, {1600000000, 1, 1500000000}), 1.0);
}
