// SPDX-License-Identifier: BSD-3-Clause
// partitionAroundMedoids called directly: the worked examples that pin BUILD
// order, SWAP, ties, numbering, isolation and silhouette order, the edge
// sizes, the cycle guard of SWAP, and a randomised optimality check.
#include "medoid/partition_around_medoids.hpp"

#include "common/pair_orders.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Pam {
    std::vector<double> copy, meanToMedoid, averageSilhouette, objective, clusterInfo, silhouetteInfo;
    std::vector<std::int32_t> medoids, clustering, isolation;
    int n = 0, k = 0;

    double info(int l, int c) const { return clusterInfo[(l - 1) + k * (c - 1)]; }
    double sil(int r, int c) const { return silhouetteInfo[(r - 1) + n * (c - 1)]; }
};

Pam runPam(int n, int k, const std::vector<double>& d)
{
    Pam p;
    p.n = n;
    p.k = k;
    p.copy.assign(d.size(), 0.0);
    p.meanToMedoid.assign(k, 0.0);
    p.averageSilhouette.assign(1, 0.0);
    p.objective.assign(2, 0.0);
    p.clusterInfo.assign(5 * k, 0.0);
    p.silhouetteInfo.assign(4 * n, 0.0);
    p.medoids.assign(k, 0);
    p.clustering.assign(n, 0);
    p.isolation.assign(k, 0);
    medoid::partitionAroundMedoids({p.copy.data(), p.meanToMedoid.data(), p.averageSilhouette.data(),
                                    p.medoids.data(), p.objective.data(), p.clustering.data(),
                                    p.clusterInfo.data(), p.silhouetteInfo.data(), p.isolation.data()},
                                   n, k, d.data(), 1);
    return p;
}

// Packed |x_a - x_b| of points on a line.
std::vector<double> onLine(const std::vector<double>& x)
{
    const std::int64_t n = static_cast<std::int64_t>(x.size());
    std::vector<double> d(packed::slotCount(n), 0.0);
    for (std::int64_t a = 2; a <= n; ++a)
        for (std::int64_t b = 1; b < a; ++b)
            d[packed::largerFirstSlot(a, b) - 1] = std::fabs(x[a - 1] - x[b - 1]);
    return d;
}

using Ints = std::vector<std::int32_t>;
using Doubles = std::vector<double>;

void expectRow(const Pam& p, int r, double cluster, double neighbour, double width, double object)
{
    EXPECT_EQ(p.sil(r, 1), cluster) << "row " << r;
    EXPECT_EQ(p.sil(r, 2), neighbour) << "row " << r;
    EXPECT_EQ(p.sil(r, 3), width) << "row " << r;
    EXPECT_EQ(p.sil(r, 4), object) << "row " << r;
}

TEST(MedoidpartRoutine, FourObjectExampleFillsAllOutputs)
{
    const Doubles d{0, 1, 1, 5, 2, 6, 6};
    const Pam p = runPam(4, 2, d);
    EXPECT_EQ(p.copy, d);
    EXPECT_EQ(p.medoids, (Ints{1, 4}));
    EXPECT_EQ(p.clustering, (Ints{1, 1, 1, 2}));
    EXPECT_EQ(p.objective, (Doubles{2.0 / 4, 2.0 / 4}));
    EXPECT_EQ(p.meanToMedoid, (Doubles{2.0 / 3, 0.0}));
    // rows [3, 1, 2/3, 5, 2] and [1, 0, 0, 0, 2], column-major
    EXPECT_EQ(p.clusterInfo, (Doubles{3, 1, 1, 0, 2.0 / 3, 0, 5, 0, 2, 2}));
    EXPECT_EQ(p.isolation, (Ints{1, 0}));
    expectRow(p, 1, 1, 2, 0.5, 1);
    expectRow(p, 2, 1, 2, 0.5, 2);
    expectRow(p, 3, 1, 2, 0.5, 3);
    expectRow(p, 4, 2, 1, 0.0, 4);
    EXPECT_EQ(p.averageSilhouette[0], 1.5 / 4);
}

TEST(MedoidpartRoutine, LineExamplePinsBuildOrderSwapAndSilhouetteOrder)
{
    const Pam p = runPam(6, 2, onLine({0, 1, 2, 10, 11, 12}));
    // BUILD picks 4, then 2 (total 5); SWAP replaces 4 by 5 (change -1).
    EXPECT_EQ(p.objective, (Doubles{5.0 / 6, 4.0 / 6}));
    EXPECT_EQ(p.medoids, (Ints{2, 5}));
    EXPECT_EQ(p.clustering, (Ints{1, 1, 1, 2, 2, 2}));
    const double w2 = 1.0 - 1.0 / 10.0, w1 = 1.0 - 1.5 / 11.0, w3 = 1.0 - 1.5 / 9.0;
    expectRow(p, 1, 1, 2, w2, 2);
    expectRow(p, 2, 1, 2, w1, 1);
    expectRow(p, 3, 1, 2, w3, 3);
    expectRow(p, 4, 2, 1, w2, 5);
    expectRow(p, 5, 2, 1, w1, 6);
    expectRow(p, 6, 2, 1, w3, 4);
    const double cluster = ((0.0 + w2) + w1) + w3;
    EXPECT_EQ(p.averageSilhouette[0], ((0.0 + cluster) + cluster) / 6.0);
    EXPECT_EQ(p.isolation, (Ints{2, 2}));
}

TEST(MedoidpartRoutine, ZeroSmallestChangeMakesNoSwap)
{
    // {1, 3} would give the same total as BUILD's {2, 3}: no swap.
    const Pam p = runPam(3, 2, {0, 3, 4, 3.5});
    EXPECT_EQ(p.objective, (Doubles{1.0, 1.0}));
    EXPECT_EQ(p.medoids, (Ints{2, 3}));
    EXPECT_EQ(p.clustering, (Ints{1, 1, 2}));
    expectRow(p, 1, 1, 2, 0.25, 1);
    expectRow(p, 2, 1, 2, 1.0 - 3.0 / 3.5, 2);
    expectRow(p, 3, 2, 1, 0.0, 3);
}

TEST(MedoidpartRoutine, IsolationCodes)
{
    struct Case {
        double d32; // d(3, 2) in the three-object fixture {0, 3, 4, d32}
        Ints isolation;
        double diameter, separation;
    };
    // Separation above the diameter: L*; a member whose outside value ties
    // its inside one breaks the L-cluster.
    for (const Case& c : {Case{3.5, {2, 0}, 3, 3.5}, Case{3.0, {0, 0}, 3, 3}}) {
        const Pam p = runPam(3, 2, {0, 3, 4, c.d32});
        EXPECT_EQ(p.clustering, (Ints{1, 1, 2})) << c.d32;
        EXPECT_EQ(p.isolation, c.isolation) << c.d32;
        EXPECT_EQ(p.info(1, 4), c.diameter) << c.d32;
        EXPECT_EQ(p.info(1, 5), c.separation) << c.d32;
        // the single-object cluster: diameter 0, nearest other object
        EXPECT_EQ(p.info(2, 4), 0.0);
        EXPECT_EQ(p.info(2, 5), c.d32 < 4 ? c.d32 : 4.0);
    }
}

TEST(MedoidpartRoutine, ClustersNumberedByLowestMember)
{
    const Pam p = runPam(5, 2, onLine({1, 10.5, 0, -1, 10}));
    EXPECT_EQ(p.medoids, (Ints{3, 5}));
    EXPECT_EQ(p.clustering, (Ints{1, 2, 1, 1, 2}));
    // silhouette rows still come cluster by cluster
    EXPECT_EQ(p.sil(1, 1), 1.0);
    EXPECT_EQ(p.sil(4, 1), 2.0);
}

TEST(MedoidpartRoutine, EqualChangesAndEqualDistancesGoToTheLowerNumber)
{
    // BUILD: 5 then 4. SWAP: h = 1 and h = 2 both lower the total by 5 in
    // place of medoid 5; the first in scan order (h = 1) wins. Object 5 is
    // then at 5 from both medoids and joins medoid 1.
    const Pam p = runPam(5, 2, onLine({0, 0, 10, 10, 5}));
    EXPECT_EQ(p.objective, (Doubles{10.0 / 5, 5.0 / 5}));
    EXPECT_EQ(p.medoids, (Ints{1, 4}));
    EXPECT_EQ(p.clustering, (Ints{1, 1, 2, 2, 1}));
}

TEST(MedoidpartRoutine, SingleClusterTakesLastSmallestSumAndZeroSeparation)
{
    // sums 6, 4, 4, 6: the later of the tied objects
    const Pam p = runPam(4, 1, onLine({0, 1, 2, 3}));
    EXPECT_EQ(p.medoids, (Ints{3}));
    EXPECT_EQ(p.objective, (Doubles{1.0, 1.0}));
    EXPECT_EQ(p.clustering, (Ints{1, 1, 1, 1}));
    // size, largest to medoid, mean, diameter = largest dissimilarity, and
    // the separation that has no outside object: 0
    EXPECT_EQ(p.clusterInfo, (Doubles{4, 2, 1, 3, 0}));
    EXPECT_EQ(p.isolation, (Ints{0}));
    EXPECT_EQ(p.averageSilhouette[0], 0.0);
    EXPECT_EQ(p.silhouetteInfo, Doubles(16, 0.0));
}

TEST(MedoidpartRoutine, AllEqualDissimilaritiesFirstPickFollowsRoundedGains)
{
    // Each gain adds 2.1 - 1 for every other object and 2.1 for the object
    // itself at its own index; from n = 15 the rounded sums make 14 win.
    for (auto [n, pick] : {std::pair{2, 2}, {5, 5}, {14, 14}, {15, 14}, {20, 14}}) {
        Doubles d(packed::slotCount(n), 1.0);
        d[0] = 0.0;
        EXPECT_EQ(runPam(n, 1, d).medoids, (Ints{pick})) << "n = " << n;
    }
}

TEST(MedoidpartRoutine, EveryObjectItsOwnMedoid)
{
    const Pam p = runPam(4, 4, onLine({0, 1, 3, 7}));
    EXPECT_EQ(p.medoids, (Ints{1, 2, 3, 4}));
    EXPECT_EQ(p.clustering, (Ints{1, 2, 3, 4}));
    EXPECT_EQ(p.objective, (Doubles{0.0, 0.0}));
    EXPECT_EQ(p.meanToMedoid, Doubles(4, 0.0));
    for (int l = 1; l <= 4; ++l) {
        EXPECT_EQ(p.info(l, 1), 1.0);
        EXPECT_EQ(p.info(l, 2), 0.0);
        EXPECT_EQ(p.info(l, 4), 0.0);
    }
    EXPECT_EQ(p.info(1, 5), 1.0);
    EXPECT_EQ(p.info(2, 5), 1.0);
    EXPECT_EQ(p.info(3, 5), 2.0);
    EXPECT_EQ(p.info(4, 5), 4.0);
    EXPECT_EQ(p.isolation, Ints(4, 0));
    EXPECT_EQ(p.silhouetteInfo, Doubles(16, 0.0));
    EXPECT_EQ(p.averageSilhouette[0], 0.0);
}

TEST(MedoidpartRoutine, OneObject)
{
    const Pam p = runPam(1, 1, {0});
    EXPECT_EQ(p.medoids, (Ints{1}));
    EXPECT_EQ(p.clustering, (Ints{1}));
    EXPECT_EQ(p.objective, (Doubles{0.0, 0.0}));
    EXPECT_EQ(p.clusterInfo, (Doubles{1, 0, 0, 0, 0}));
}

TEST(MedoidpartRoutine, MembersAtZeroFromEachOtherHaveWidthOne)
{
    // objects 1, 3, 4 coincide, object 2 lies at 5 from them
    const Pam p = runPam(4, 2, {0, 5, 0, 5, 0, 5, 0});
    EXPECT_EQ(p.clustering, (Ints{1, 2, 1, 1}));
    expectRow(p, 1, 1, 2, 1.0, 1);
    expectRow(p, 2, 1, 2, 1.0, 3);
    expectRow(p, 3, 1, 2, 1.0, 4);
    expectRow(p, 4, 2, 1, 0.0, 2);
    EXPECT_EQ(p.averageSilhouette[0], 3.0 / 4);
}

TEST(MedoidpartRoutine, SwapStopsWhenRoundingWouldCycle)
{
    // Here BUILD gives {1, 3, 7}; exchanging 1 for 5 computes a change of
    // -1e-17 and exchanging back computes about -7.8e-18, so the literal
    // exchange loop alternates between the two sets for ever. SWAP keeps
    // {3, 5, 7}; the tiny change is absorbed by the total.
    auto d = std::make_shared<const Doubles>(Doubles{0,     0.7, 0.7, 0.2, 1e-17, 0.2,  0.7, 1e-17,
                                                     1e-17, 0.7, 0.7, 0.2, 1.1,   0.6,  3.3, 0.2,
                                                     0.1,   0.7, 0.3, 0.2, 0.7,   1e-17});
    auto done = std::make_shared<std::promise<Pam>>();
    std::future<Pam> result = done->get_future();
    std::thread([d, done] { done->set_value(runPam(7, 3, *d)); }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "SWAP does not end";
    const Pam p = result.get();
    EXPECT_EQ(p.medoids, (Ints{5, 3, 7}));
    EXPECT_EQ(p.objective[1], p.objective[0]);
}

double nearestTo(const packed::LargerFirstView& d, const std::vector<int>& medoids, std::int64_t j)
{
    double best = d(j, medoids[0]);
    for (int m : medoids)
        best = std::fmin(best, d(j, m));
    return best;
}

// Sum over all objects of the dissimilarity to the nearest of the medoids.
double totalFor(const packed::LargerFirstView& d, const std::vector<int>& medoids)
{
    double total = 0.0;
    for (std::int64_t j = 1; j <= d.n; ++j)
        total += nearestTo(d, medoids, j);
    return total;
}

TEST(MedoidpartRoutine, RandomisedNoSingleExchangeLowersTheTotal)
{
    // Small integer values keep every sum exact, ties frequent.
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 14);
        const int k = 1 + static_cast<int>(rng() % n);
        Doubles values(packed::slotCount(n), 0.0);
        for (std::size_t s = 1; s < values.size(); ++s)
            values[s] = static_cast<double>(rng() % 10);
        const Pam p = runPam(n, k, values);
        const packed::LargerFirstView d{values.data(), n};
        std::vector<int> medoids(p.medoids.begin(), p.medoids.end());
        const double total = totalFor(d, medoids);

        EXPECT_LE(p.objective[1], p.objective[0]) << "trial " << trial;
        EXPECT_EQ(p.objective[1], total / n) << "trial " << trial;
        std::vector<bool> isMedoid(n + 1, false);
        for (int m : medoids) {
            ASSERT_GE(m, 1);
            ASSERT_LE(m, n);
            EXPECT_FALSE(isMedoid[m]) << "medoid twice, trial " << trial;
            isMedoid[m] = true;
        }
        if (k >= 2) {
            for (int h = 1; h <= n; ++h) {
                if (isMedoid[h])
                    continue;
                for (int& slot : medoids) {
                    const int kept = slot;
                    slot = h;
                    EXPECT_GE(totalFor(d, medoids), total)
                        << "trial " << trial << " exchange " << kept << " for " << h;
                    slot = kept;
                }
            }
        }
        // Every object sits in the cluster of a nearest medoid; silhouette
        // rows list every object once, with widths in [-1, 1].
        std::vector<int> seen(n + 1, 0);
        for (int j = 1; j <= n; ++j) {
            const int l = p.clustering[j - 1];
            ASSERT_GE(l, 1);
            ASSERT_LE(l, k);
            EXPECT_EQ(d(j, p.medoids[l - 1]), nearestTo(d, medoids, j))
                << "trial " << trial << " object " << j;
            if (k >= 2 && k < n) {
                const double w = p.sil(j, 3);
                EXPECT_TRUE(w >= -1.0 && w <= 1.0);
                ++seen[static_cast<int>(p.sil(j, 4))];
            }
        }
        if (k >= 2 && k < n) {
            for (int j = 1; j <= n; ++j)
                EXPECT_EQ(seen[j], 1) << "trial " << trial << " object " << j;
        }
    }
}

} // namespace

namespace {

// The search for NaN and infinite values, split over threads for a long
// vector: one bad value anywhere is found, on every thread count.
TEST(MedoidpartRoutine, EveryNonFiniteValueIsFoundWhateverTheSplit)
{
    const std::int64_t count = 9'000'001; // eight blocks of at least 2^20
    Doubles values(count, 1.0);
    for (int threads : {1, 3, 8}) {
        EXPECT_TRUE(medoid::allFinite(values.data(), count, threads)) << threads;
        for (std::int64_t at : {std::int64_t{0}, count / 3, count / 2 + 7, count - 1}) {
            for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
                values[at] = bad;
                EXPECT_FALSE(medoid::allFinite(values.data(), count, threads))
                    << threads << " threads, at " << at;
                EXPECT_TRUE(medoid::allFinite(values.data(), at, threads)) << "values before " << at;
                values[at] = 1.0;
            }
        }
    }
}

} // namespace
