// SPDX-License-Identifier: BSD-3-Clause
// The routine of fuzzypart called directly: starting clusters,
// the iteration and its stopping rule, crisp clustering and silhouettes.
#include "fuzzy/fuzzy_partition.hpp"
#include "common/pair_orders.hpp"
#include "reference/fuzzypart_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Row-wise packed vector (leading 0) from a function of the pair.
template <class F>
std::vector<double> rowPacked(int n, F f)
{
    // The leading 0 puts pair (1,2) at index 1. For n = 3 the order is (1,2), (1,3), (2,3); f is
    // called once per pair in that order, which callers drawing from a random generator depend on
    // for repeatable data.
    std::vector<double> v{0.0};
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            v.push_back(f(a, b));
    return v;
}

std::vector<double> euclidean(const std::vector<std::pair<double, double>>& points)
{
    return rowPacked(static_cast<int>(points.size()), [&](int a, int b) {
        const double dx = points[a - 1].first - points[b - 1].first;
        const double dy = points[a - 1].second - points[b - 1].second;
        return std::sqrt(dx * dx + dy * dy);
    });
}

// Owns the buffers the routine fills. Memberships are n x k and silhouettes n x 4, both
// column-major; record holds the number of sweeps and the final objective.
struct FuzzyRun {
    std::vector<double> memberships, coefficients, record, silhouettes;
    std::vector<std::int32_t> crisp;
};

// Sizes every buffer before the call, because the routine gets bare pointers. The silhouettes
// start at zero, which is what the tests expect to find when there is only one crisp cluster.
FuzzyRun run(int n, int k, const std::vector<double>& d)
{
    FuzzyRun r;
    r.memberships.assign(static_cast<std::size_t>(n) * k, 0.0);
    r.coefficients.assign(2, 0.0);
    r.record.assign(2, 0.0);
    r.silhouettes.assign(static_cast<std::size_t>(n) * 4, 0.0);
    r.crisp.assign(n, 0);
    fuzzy::fuzzyPartition(
        {r.memberships.data(), r.coefficients.data(), r.crisp.data(), r.record.data(), r.silhouettes.data()},
        n, k, d.data(), 1);
    return r;
}

using fuzzy::crispClustering;
using fuzzy::fuzzySilhouettes;
using fuzzy::startingMemberships;
using testsupport::sameBits;
using testsupport::sameBitsOrBothNaN;

using literal::literalIteration;
using literal::Trace;

// Random points around k centres, with integer coordinates so that many
// dissimilarities tie.
std::vector<double> clusteredData(std::mt19937& rng, int n, int k)
{
    // Centres are 20 apart in x and the jitter is at most 3 each way, so different groups stay at
    // least 14 apart. Points may coincide, giving zero dissimilarities, and a centre may draw no
    // point. k must be at least 1 for the range 0 to k - 1 to be valid.
    std::uniform_int_distribution<int> centre(0, k - 1), jitter(-3, 3);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
        const int c = centre(rng);
        points.push_back({20.0 * c + jitter(rng), 7.0 * (c % 2) + jitter(rng)});
    }
    return euclidean(points);
}

// Objects are dealt to clusters in consecutive blocks, with the remainder going to the later ones:
// 10 objects in 3 clusters split 3, 3, 4. An object starts with 0.9 in its own cluster and shares
// 0.1 equally among the others; the array holds the squares.
TEST(FuzzyStart, BlocksOfObjectsPerCluster)
{
    struct Case {
        int n, k;
        std::vector<int> start; // starting cluster of each object
    };
    const Case cases[] = {
        {10, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {7, 2, {1, 1, 1, 2, 2, 2, 2}},
        {6, 3, {1, 1, 2, 2, 3, 3}},
        {3, 5, {1, 2, 3}}, // n < k: object i in cluster i
        {4, 5, {1, 2, 3, 4}},
        {4, 1, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Filled with -1, which no starting value equals, so an entry left unwritten fails the
        // comparison.
        std::vector<double> w(static_cast<std::size_t>(c.n) * c.k, -1.0);
        startingMemberships(w.data(), c.n, c.k, 2.0);
        // For k = 3 this is 0.05 squared. For k = 1 the division by zero gives infinity, but the
        // value is never compared, since the only column is the starting cluster.
        const double other = (0.1 / (c.k - 1)) * (0.1 / (c.k - 1));
        for (int i = 1; i <= c.n; ++i)
            for (int col = 1; col <= c.k; ++col)
                EXPECT_EQ(w[(i - 1) + c.n * (col - 1)], col == c.start[i - 1] ? 0.9 * 0.9 : other)
                    << "n " << c.n << " k " << c.k << " object " << i << " cluster " << col;
    }
}

TEST(FuzzyIteration, TwoSeparatedGroups)
{
    const std::vector<double> d = euclidean({{0, 0}, {0, 1}, {1, 0}, {10, 10}, {10, 11}, {11, 10}});
    const FuzzyRun r = run(6, 2, d);
    EXPECT_GE(r.record[0], 1.0);
    EXPECT_LE(r.record[0], 10.0);
    EXPECT_NEAR(r.record[1], 2.21, 0.005);
    EXPECT_NEAR(r.memberships[0], 0.98, 0.005);     // u(1, 1)
    // Column-major with six rows, so 6 + 0 is object 1 in the second column.
    EXPECT_NEAR(r.memberships[6 + 0], 0.02, 0.005); // u(1, 2)
    EXPECT_NEAR(r.memberships[3], 0.02, 0.005);     // u(4, 1)
    EXPECT_NEAR(r.memberships[6 + 3], 0.98, 0.005); // u(4, 2)
    EXPECT_EQ(r.crisp, (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2}));

    // Bit for bit what the iteration written out gives; F from its sums.
    const Trace t = literalIteration(6, 2, d);
    // The trace keeps the starting objective in front of one value per sweep, hence the minus one.
    EXPECT_EQ(r.record[0], static_cast<double>(t.objectives.size() - 1));
    EXPECT_TRUE(sameBits(r.record[1], t.objectives.back()));
    // Compared without reordering the trace's columns: object 1 is nearest to fuzzy cluster 1 and
    // object 4 to cluster 2, so numbering the crisp clusters leaves the columns where they are.
    for (std::size_t e = 0; e < r.memberships.size(); ++e)
        EXPECT_TRUE(sameBits(r.memberships[e], std::sqrt(t.powered[e]))) << e;
    // F is the sum over the clusters of their squared memberships divided by n. The terms are
    // added one by one from 0.0 because a different order of operations could round differently,
    // and the check is on bits.
    const double F = 0.0 + t.S[1] / 6.0 + t.S[2] / 6.0;
    EXPECT_TRUE(sameBits(r.coefficients[0], F));
    EXPECT_TRUE(sameBits(r.coefficients[1], (2.0 * F - 1.0) / 1.0));
}

TEST(FuzzyIteration, MembershipsAreTheCorrectlyRoundedSquareRoots)
{
    // The memberships are sqrt of the powered memberships: correctly
    // rounded, so the same bits with every C library (pow(w, 0.5) is only
    // required to be close). Each powered value is the square of a share,
    // and the square root of a rounded square is the share itself, so
    // squaring a membership gives the powered value back bit for bit.
    std::mt19937 rng(31);
    const int n = 400, k = 5;
    const std::vector<double> d = clusteredData(rng, n, k);
    const FuzzyRun r = run(n, k, d);
    std::vector<double> powered = literalIteration(n, k, d).powered;
    std::vector<double> expected(powered.size());
    for (std::size_t e = 0; e < powered.size(); ++e)
        expected[e] = std::sqrt(powered[e]);
    std::vector<std::int32_t> crisp(n);
    // The memberships in the run have already had their columns reordered by their crisp clusters,
    // so the expected ones must go through the same step before they can be compared. The crisp
    // result itself isn't used.
    crispClustering(expected.data(), crisp.data(), n, k); // the module's column order
    EXPECT_TRUE(sameBits(r.memberships, expected));
    for (std::size_t e = 0; e < expected.size(); ++e)
        expected[e] = expected[e] * expected[e];
    // Squares of nonnegative shares rank as the shares do, so this picks the same columns and puts
    // the powered values in the same order as the roots above.
    crispClustering(powered.data(), crisp.data(), n, k);
    EXPECT_TRUE(sameBits(expected, powered));
}

TEST(FuzzyIteration, OneClusterTakesEverythingAfterOneSweep)
{
    const std::vector<double> d = rowPacked(5, [](int a, int b) { return static_cast<double>(a + 2 * b); });
    const FuzzyRun r = run(5, 1, d);
    EXPECT_EQ(r.record[0], 1.0);
    for (double u : r.memberships)
        EXPECT_EQ(u, 1.0);
    // The objective rose from its start with every membership 0.9.
    const Trace t = literalIteration(5, 1, d);
    // One starting value and one sweep: the run ends although the objective went up. The
    // dissimilarities sum to 100, so it goes from 0.81 * 20 = 16.2 to 20.
    ASSERT_EQ(t.objectives.size(), 2u);
    EXPECT_GT(t.objectives[1], t.objectives[0]);
    EXPECT_TRUE(sameBits(r.record[1], t.objectives[1]));
    EXPECT_NEAR(r.coefficients[0], 1.0, 1e-15);
    // Either infinity or NaN can come out, depending on whether F rounds to exactly 1, so the test
    // only rules out a finite value.
    EXPECT_FALSE(std::isfinite(r.coefficients[1])); // divides by k - 1 = 0
    EXPECT_EQ(r.crisp, (std::vector<std::int32_t>(5, 1)));
    for (double v : r.silhouettes)
        EXPECT_EQ(v, 0.0);
}

TEST(FuzzyIteration, AgreesWithTheWrittenOutIterationAndStopsOnARise)
{
    // Random inputs rich in ties; among them runs whose last sweep raised
    // the objective after earlier sweeps lowered it.
    std::mt19937 rng(20240611);
    // Counts the runs of the kind that matters most here, so that the test can't pass without
    // having seen one.
    int risesAfterDecrease = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 12);
        const int k = 1 + static_cast<int>(rng() % 5);
        // The number of centres is drawn independently of k, so runs ask for too many or too few
        // clusters as well as the right number; k may also exceed n.
        std::vector<double> d = clusteredData(rng, n, 1 + static_cast<int>(rng() % 4));
        const FuzzyRun r = run(n, k, d);
        const Trace t = literalIteration(n, k, d);
        const std::size_t sweeps = t.objectives.size() - 1;
        ASSERT_EQ(r.record[0], static_cast<double>(sweeps)) << "trial " << trial;
        ASSERT_TRUE(sameBits(r.record[1], t.objectives.back())) << "trial " << trial;
        // Objectives 9, 5, 6 would count: two sweeps, the last a rise after a fall. The test for
        // two sweeps comes first because it keeps the index sweeps - 2 from wrapping around.
        if (sweeps >= 2 && t.objectives[sweeps] > t.objectives[sweeps - 1] &&
            t.objectives[sweeps - 1] < t.objectives[sweeps - 2])
            ++risesAfterDecrease;
    }
    EXPECT_GT(risesAfterDecrease, 0) << "no run ended on a rise; the check above saw none";
}

// Checks the result against the conditions of a constrained minimum, computed here from the
// memberships alone, so it doesn't lean on the written-out iteration.
TEST(FuzzyIteration, MembershipsSumToOneAndAreStationary)
{
    std::mt19937 rng(7);
    int checked = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int n = 6 + static_cast<int>(rng() % 30);
        const int k = 2 + static_cast<int>(rng() % 3);
        const std::vector<double> d = clusteredData(rng, n, k);
        const FuzzyRun r = run(n, k, d);
        auto u = [&](int i, int c) { return r.memberships[(i - 1) + n * (c - 1)]; };
        // The slot is 1-based, hence the minus one. The loops below ask for pairs in both orders,
        // i before j and j before i, and both must reach the single stored value.
        auto dd = [&](int i, int j) { return d[packed::smallerFirstSlot(i, j, n) - 1]; };
        // Stationarity can only be asked of a run that settled, so runs with 500 or more sweeps or
        // a NaN objective are passed over and not counted.
        if (r.record[0] >= 500 || std::isnan(r.record[1]))
            continue;
        ++checked;
        // Sums of the final memberships; the column order does not matter.
        std::vector<double> S(k + 1, 0.0), E(k + 1, 0.0);
        // With w = u * u, S[c] is the total weight of cluster c, D[c][i] the weighted sum of
        // dissimilarities from object i to it, and E[c] the weighted sum of D over its objects.
        // Index 0 is unused, to keep the 1-based numbering.
        std::vector<std::vector<double>> D(k + 1, std::vector<double>(n + 1, 0.0));
        for (int c = 1; c <= k; ++c)
            for (int i = 1; i <= n; ++i) {
                S[c] += u(i, c) * u(i, c);
                // The packed vector has no slot for an object paired with itself, so j = i must be
                // left out.
                for (int j = 1; j <= n; ++j)
                    if (j != i)
                        D[c][i] += u(j, c) * u(j, c) * dd(i, j);
            }
        for (int c = 1; c <= k; ++c)
            for (int i = 1; i <= n; ++i)
                E[c] += u(i, c) * u(i, c) * D[c][i];
        for (int i = 1; i <= n; ++i) {
            double sum = 0.0;
            for (int c = 1; c <= k; ++c) {
                EXPECT_GE(u(i, c), 0.0);
                sum += u(i, c);
            }
            EXPECT_NEAR(sum, 1.0, 1e-12) << "trial " << trial << " object " << i;
            // Stationary under the constraint: u(i,c) times the derivative of
            // Z in w(i,c) is the same for every cluster the object belongs to.
            std::vector<double> products;
            for (int c = 1; c <= k; ++c) {
                // Cluster c contributes E / (2 S) to the objective Z. A change in w(i,c) moves E
                // at the rate 2 D, since the object appears on both sides of its pairs, and S at
                // the rate 1; the quotient rule gives this expression.
                const double derivative = (2 * S[c] * D[c][i] - E[c]) / (2 * S[c] * S[c]);
                // Since u is the square root of w, the constraint that the u of an object sum to 1
                // has derivative 1 / (2u) in w. At a minimum the derivative of Z is proportional
                // to that, so u times it is equal across clusters. This needs u above 0; a
                // membership of 0 gets a one-sided check instead.
                if (u(i, c) > 0)
                    products.push_back(u(i, c) * derivative);
                else
                    EXPECT_LE(derivative, 1e-9) << "a cluster left at 0 must not have a positive derivative";
            }
            for (double v : products)
                EXPECT_NEAR(v, products[0], 1e-6 * std::fabs(products[0]))
                    << "trial " << trial << " object " << i;
        }
    }
    // Skipped runs must stay the exception: at least 50 of the 60 have to reach the checks.
    EXPECT_GE(checked, 50) << "too few runs converged to check anything";
}

TEST(FuzzyDegenerate, ZeroOrNanDissimilaritiesGiveNanMembershipsAndStop)
{
    struct Case {
        const char* what;
        std::vector<double> d; // n = 4
        int k;
    };
    // Seven values are the leading slot and the six pairs of four objects. The NaN sits at d(2,3)
    // and the infinity at the same pair, yet objects 1 and 4 are expected to end with NaN too,
    // because the cluster sums carry it to every object.
    const Case cases[] = {
        {"all zero, k = 2", std::vector<double>(7, 0.0), 2},
        {"all zero, k = 1", std::vector<double>(7, 0.0), 1},
        {"one NaN", {0, 1, 2, 3, kNaN, 5, 6}, 2},
        {"one Inf", {0, 1, 2, 3, INFINITY, 5, 6}, 3},
    };
    for (const Case& c : cases) {
        const FuzzyRun r = run(4, c.k, c.d);
        EXPECT_EQ(r.record[0], 1.0) << c.what;
        EXPECT_TRUE(std::isnan(r.record[1])) << c.what;
        for (double u : r.memberships)
            EXPECT_TRUE(std::isnan(u)) << c.what;
        EXPECT_TRUE(std::isnan(r.coefficients[0])) << c.what;
        // No comparison with NaN is true, so no column displaces the first and all four objects
        // land in crisp cluster 1.
        EXPECT_EQ(r.crisp, (std::vector<std::int32_t>(4, 1))) << c.what;
        for (double v : r.silhouettes)
            EXPECT_EQ(v, 0.0) << c.what;
    }
}

TEST(FuzzyIteration, MoreClustersThanObjects)
{
    const FuzzyRun r = run(3, 6, {0, 1, 4, 2});
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int c = 0; c < 6; ++c)
            sum += r.memberships[i + 3 * c];
        EXPECT_NEAR(sum, 1.0, 1e-12);
        // At most three clusters can be the best of some object, so crisp numbers stay within 1 to
        // 3 even with six columns.
        EXPECT_GE(r.crisp[i], 1);
        EXPECT_LE(r.crisp[i], 3);
    }
}

// Crisp clusters are numbered in the order in which objects first pick them, and the membership
// columns are moved to match, with the unpicked ones behind in their old order.
TEST(FuzzyCrisp, NumberingByFirstOccurrenceAndColumnOrder)
{
    struct Case {
        const char* what;
        int n, k;
        std::vector<double> u; // column-major
        std::vector<std::int32_t> crisp;
        std::vector<int> oldColumn; // old column now in column m
        int count;
    };
    // In the second case object 1 is best in column 3, object 2 in column 1 and object 3 in column
    // 3 again: crisp (1, 2, 1), and old columns 3, 1, 2. In the last case object 1 has NaN in
    // column 1 and stays there despite 0.9 in column 2, because a later column must compare
    // greater to take over.
    const Case cases[] = {
        {"object 1 nearest to fuzzy cluster 2", 2, 2, {0.3, 0.6, 0.7, 0.4}, {1, 2}, {2, 1}, 2},
        {"fuzzy cluster 2 nobody's best",
         3,
         3,
         {0.1, 0.5, 0.2, 0.2, 0.2, 0.1, 0.7, 0.3, 0.7},
         {1, 2, 1},
         {3, 1, 2},
         2},
        {"equal maxima: the first column", 2, 3, {0.4, 0.2, 0.4, 0.4, 0.2, 0.4}, {1, 2}, {1, 2, 3}, 2},
        {"one crisp cluster, rest in order",
         2,
         4,
         {0.1, 0.1, 0.1, 0.1, 0.7, 0.7, 0.1, 0.1},
         {1, 1},
         {3, 1, 2, 4},
         1},
        {"NaN never wins", 3, 3, {kNaN, 0.2, 0.1, 0.9, kNaN, 0.1, 0.1, 0.8, kNaN}, {1, 2, 1}, {1, 3, 2}, 2},
    };
    for (const Case& c : cases) {
        // The routine reorders the columns in place, so it works on a copy and c.u remains
        // available as the reference.
        std::vector<double> u = c.u;
        std::vector<std::int32_t> crisp(c.n, 0);
        EXPECT_EQ(crispClustering(u.data(), crisp.data(), c.n, c.k), c.count) << c.what;
        EXPECT_EQ(crisp, c.crisp) << c.what;
        for (int m = 1; m <= c.k; ++m)
            for (int i = 1; i <= c.n; ++i) {
                const double expected = c.u[(i - 1) + c.n * (c.oldColumn[m - 1] - 1)];
                const double got = u[(i - 1) + c.n * (m - 1)];
                // Compared by bits because some entries are NaN, which is unequal to itself.
                EXPECT_TRUE(sameBits(got, expected)) << c.what << ": column " << m << " row " << i;
            }
    }
}

// The table with the objects split into `blocks` blocks.
std::vector<double> silhouettes(const std::vector<std::int32_t>& crisp, int K, const std::vector<double>& d,
                                int blocks = 1)
{
    const int n = static_cast<int>(crisp.size());
    double s = 0;
    // Slots count from 1 and slot 1 is the unused leading value. A NaN never compares greater, so
    // the largest ordinary value is found even with NaN among the data.
    for (std::size_t slot = 2; slot <= d.size(); ++slot)
        if (d[slot - 1] > s)
            s = d[slot - 1];
    std::vector<double> table(static_cast<std::size_t>(n) * 4, 0.0);
    fuzzySilhouettes(table.data(), crisp.data(), K, n, d.data(), s, blocks);
    return table;
}

// Row r (1-based) of an n x 4 table.
std::vector<double> tableRow(const std::vector<double>& t, int r)
{
    const std::size_t n = t.size() / 4;
    // One value from each column: crisp cluster, neighbouring cluster, width, object number.
    return {t[r - 1], t[r - 1 + n], t[r - 1 + 2 * n], t[r - 1 + 3 * n]};
}

TEST(FuzzySilhouettes, FiveObjectTable)
{
    // d(1,2) = 1, d(1,3) = 2, d(2,3) = 3, d(4,5) = 1, d(3,4) = 6, 10 otherwise.
    const std::vector<double> d = {0, 1, 2, 10, 10, 3, 10, 10, 6, 10, 1};
    const std::vector<double> table = silhouettes({1, 1, 1, 2, 2}, 2, d);
    EXPECT_EQ(tableRow(table, 1), (std::vector<double>{1, 2, 1.0 - 1.5 / 10.0, 1}));
    EXPECT_EQ(tableRow(table, 2), (std::vector<double>{1, 2, 1.0 - 2.0 / 10.0, 2}));
    EXPECT_EQ(tableRow(table, 3), (std::vector<double>{1, 2, 11.0 / 16.0, 3}));
    EXPECT_EQ(tableRow(table, 4), (std::vector<double>{2, 1, 1.0 - 1.0 / 10.0, 5}));
    // Object 4 has b = (10 + 10 + 6) / 3 = 26/3 and a = 1, while object 5 has b = 10, so object 5
    // is listed before it.
    EXPECT_EQ(tableRow(table, 5), (std::vector<double>{2, 1, 1.0 - 1.0 / (26.0 / 3.0), 4}));
    // Index 2 * 5 + 4 is the fifth width. A tolerance is needed because 23/26 is rounded
    // differently from the expression above.
    EXPECT_NEAR(table[2 * 5 + 4], 23.0 / 26.0, 1e-15);

    // The whole module finds that clustering and that table.
    const FuzzyRun r = run(5, 2, d);
    EXPECT_EQ(r.crisp, (std::vector<std::int32_t>{1, 1, 1, 2, 2}));
    EXPECT_EQ(r.silhouettes, table);
}

TEST(FuzzySilhouettes, WidthRulesOrderAndSingletons)
{
    // n = 3, crisp (1, 1, 2): objects 1 and 2 share a cluster, 3 is alone.
    struct Case {
        const char* what;
        std::vector<double> d; // d(1,2), d(1,3), d(2,3)
        std::vector<double> objects, widths, neighbours;
    };
    // Objects, widths and neighbours are listed by table row, so the larger width comes first. In
    // the second case object 1 has a = 4, b = 0 and width -1, object 2 has a = 4, b = 2 and width
    // -0.5, so object 2 leads. In the last case the NaN mean can't beat the starting bound 1.1 * 3
    // + 1 = 4.3, so object 1 keeps that as b and has neighbour -1.
    const Case cases[] = {
        {"a = 0 < b: 1", {0, 0, 5, 5}, {1, 2, 3}, {1, 1, 0}, {2, 2, 1}},
        {"b = 0 < a: -1; a > b: b/a - 1", {0, 4, 0, 2}, {2, 1, 3}, {-0.5, -1, 0}, {2, 2, 1}},
        {"a = b = 0: 0", {0, 0, 0, 3}, {2, 1, 3}, {1, 0, 0}, {2, 2, 1}},
        {"a = b: 0, list order kept", {0, 2, 2, 2}, {1, 2, 3}, {0, 0, 0}, {2, 2, 1}},
        {"NaN within: NaN width", {0, kNaN, 2, 3}, {1, 2, 3}, {kNaN, kNaN, 0}, {2, 2, 1}},
        {"NaN between: no neighbour",
         {0, 1, kNaN, 3},
         {1, 2, 3},
         {1 - 1 / (1.1 * 3 + 1), 1 - 1 / 3.0, 0},
         {-1, 2, -1}},
    };
    for (const Case& c : cases) {
        const std::vector<double> table = silhouettes({1, 1, 2}, 2, c.d);
        for (int r = 1; r <= 3; ++r) {
            const std::vector<double> row = tableRow(table, r);
            EXPECT_EQ(row[0], r < 3 ? 1 : 2) << c.what;
            EXPECT_EQ(row[1], c.neighbours[r - 1]) << c.what << " row " << r;
            // A NaN width counts as equal to any other NaN, whatever its bits.
            EXPECT_TRUE(sameBitsOrBothNaN(row[2], c.widths[r - 1]))
                << c.what << " row " << r << ": " << row[2];
            EXPECT_EQ(row[3], c.objects[r - 1]) << c.what << " row " << r;
        }
    }
}

TEST(FuzzySilhouettes, LaterLargerWidthFirstEqualWidthsInObjectOrder)
{
    // Cluster 1 = {1, 2, 3} with widths 0.85, 0.9, 0.85; object 4 alone.
    const std::vector<double> d = rowPacked(4, [](int a, int b) {
        // Pairs come with a < b, so testing b alone catches every pair with object 4.
        if (b == 4)
            return 10.0;
        return (a == 1 && b == 3) ? 2.0 : 1.0;
    });
    const std::vector<double> table = silhouettes({1, 1, 1, 2}, 2, d);
    EXPECT_EQ(tableRow(table, 1), (std::vector<double>{1, 2, 1.0 - 1.0 / 10.0, 2}));
    // Objects 1 and 3 both have a = (1 + 2) / 2 = 1.5 and tie at 0.85; the lower object number
    // goes first.
    EXPECT_EQ(tableRow(table, 2), (std::vector<double>{1, 2, 1.0 - 1.5 / 10.0, 1}));
    EXPECT_EQ(tableRow(table, 3), (std::vector<double>{1, 2, 1.0 - 1.5 / 10.0, 3}));
    // An object alone in its cluster gets width 0 but still has a neighbouring cluster.
    EXPECT_EQ(tableRow(table, 4), (std::vector<double>{2, 1, 0, 4}));
}

TEST(FuzzySilhouettes, AgreesWithTheScanPerCluster)
{
    std::mt19937 rng(99);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 3 + static_cast<int>(rng() % 15);
        // K runs from 2 to n - 1, so at least one cluster has two members. n starts at 3, which
        // keeps the modulus above zero.
        const int K = 2 + static_cast<int>(rng() % (n - 2));
        std::vector<std::int32_t> crisp(n);
        // The first K objects take one cluster each, so none is empty; the shuffle then spreads
        // those guaranteed members over the positions.
        for (int i = 0; i < n; ++i)
            crisp[i] = i < K ? i + 1 : 1 + static_cast<std::int32_t>(rng() % K);
        std::shuffle(crisp.begin(), crisp.end(), rng);
        const std::vector<double> d = rowPacked(n, [&](int, int) { return static_cast<double>(rng() % 4); });
        double s = 0;
        for (std::size_t slot = 2; slot <= d.size(); ++slot)
            s = d[slot - 1] > s ? d[slot - 1] : s;
        std::vector<double> expected(static_cast<std::size_t>(n) * 4, 0.0);
        literal::fuzzySilhouettes(expected.data(), crisp.data(), K, n, d.data(), s);
        // splits of the objects into blocks, now and then more blocks than
        // objects (empty ones among them)
        for (int blocks : {1, 3, trial % 20 == 0 ? n + 2 : 2}) {
            // Each split is held to the same expected table, so the number of blocks must not
            // change a single bit.
            const std::vector<double> got = silhouettes(crisp, K, d, blocks);
            for (std::size_t e = 0; e < got.size(); ++e)
                ASSERT_TRUE(sameBits(got[e], expected[e]))
                    << "trial " << trial << " blocks " << blocks << " element " << e;
        }
    }
}

// The split the routine chooses itself for the thread count it is given,
// at a size where it uses every thread.
TEST(FuzzySilhouettes, ThreadCountsGiveTheSameBits)
{
    std::mt19937 rng(5);
    const int n = 3000, K = 4;
    std::vector<std::int32_t> crisp(n);
    for (int i = 0; i < n; ++i)
        crisp[i] = i < K ? i + 1 : 1 + static_cast<std::int32_t>(rng() % K);
    const std::vector<double> d = rowPacked(n, [&](int, int) { return static_cast<double>(rng() % 5); });
    const std::vector<double> one = silhouettes(crisp, K, d, 1);
    for (int threads : {1, 2, 3, 8}) {
        // Without at least two blocks for several threads, the bit comparison below would only set
        // one single-block run against another.
        EXPECT_GE(fuzzy::silhouetteBlocks(n, threads), threads > 1 ? 2 : 1) << threads << " threads";
        EXPECT_TRUE(sameBits(silhouettes(crisp, K, d, fuzzy::silhouetteBlocks(n, threads)), one))
            << threads << " threads";
    }
}

} // namespace
