// SPDX-License-Identifier: BSD-3-Clause
// assignNearestMedoids against the dissimilarities of mixdiss's own routine
// and a plain scan written from the rules, bit for bit, on random tables
// full of ties and missing values, on any split over threads.
#include "common/exact_sum.hpp"
#include "dissim/compute_dissimilarities.hpp"
#include "medoid/nearest_medoid.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct Data {
    std::int32_t n = 0, p = 0;
    std::vector<double> x, code, flag, type;
    std::int32_t metric = 1;
};

struct Assignment {
    std::vector<std::int32_t> nearest;
    std::vector<double> distance, summary;
    double objective = 0.0;
};

// blocks 0: the routine's own split for `threads` threads.
Assignment assign(const Data& t, const std::vector<double>& medoids, int blocks, int threads = 1)
{
    const std::int32_t k = static_cast<std::int32_t>(medoids.size());
    Assignment a;
    // Sentinels: every element must be written (summary rows of medoids
    // without objects are left to the zero-filled output, so start at 0).
    a.nearest.assign(static_cast<std::size_t>(t.n), -7);
    a.distance.assign(static_cast<std::size_t>(t.n), 777.0);
    a.summary.assign(static_cast<std::size_t>(3 * k), 0.0);
    a.objective = 555.0;
    if (blocks == 0)
        medoid::assignNearestMedoids(a.nearest.data(), a.distance.data(), a.summary.data(), &a.objective, t.n,
                                     t.p, t.x.data(), k, medoids.data(), t.code.data(), t.flag.data(),
                                     t.type.data(), t.metric, threads);
    else
        medoid::assignNearestMedoidsInBlocks(a.nearest.data(), a.distance.data(), a.summary.data(),
                                             &a.objective, t.n, t.p, t.x.data(), k, medoids.data(),
                                             t.code.data(), t.flag.data(), t.type.data(), t.metric, blocks);
    return a;
}

// The rules, scanned plainly over the packed dissimilarities of mixdiss.
Assignment literalAssignment(const Data& t, const std::vector<double>& medoids)
{
    // mixdiss's own value for each pair, from a two-object call (a pair's
    // dissimilarity depends on the two objects alone), so that tables of
    // tens of thousands of objects need no vector of all their pairs.
    std::vector<double> two(static_cast<std::size_t>(2 * std::max(t.p, 1)));
    auto d = [&](std::int64_t i, std::int64_t j) {
        if (i < j)
            std::swap(i, j);
        for (std::int32_t v = 0; v < t.p; ++v) {
            two[static_cast<std::size_t>(2 * v)] =
                t.x[static_cast<std::size_t>(static_cast<std::int64_t>(v) * t.n + i - 1)];
            two[static_cast<std::size_t>(2 * v + 1)] =
                t.x[static_cast<std::size_t>(static_cast<std::int64_t>(v) * t.n + j - 1)];
        }
        double pair = 0.0;
        dissim::computeDissimilarities(&pair, 2, t.p, two.data(), t.code.data(), t.flag.data(), t.type.data(),
                                       t.metric, 1);
        return pair;
    };
    const std::size_t k = medoids.size();
    Assignment a;
    a.summary.assign(3 * k, 0.0);
    std::vector<exactsum::ExactSum> sum(k);
    std::vector<double> largest(k, -1.0);
    std::vector<std::int64_t> count(k, 0);
    exactsum::ExactSum total;
    std::int64_t assigned = 0;
    for (std::int64_t j = 1; j <= t.n; ++j) {
        std::size_t best = 0;
        double bestDistance = -1.0;
        const auto self = std::find(medoids.begin(), medoids.end(), static_cast<double>(j));
        if (self != medoids.end()) {
            best = static_cast<std::size_t>(self - medoids.begin()) + 1;
            bestDistance = 0.0;
        } else {
            for (std::size_t m = 1; m <= k; ++m) {
                const double dm = d(j, static_cast<std::int64_t>(medoids[m - 1]));
                if (dm == -1.0)
                    continue;
                if (best == 0 || dm < bestDistance) {
                    best = m;
                    bestDistance = dm;
                }
            }
        }
        a.nearest.push_back(static_cast<std::int32_t>(best));
        a.distance.push_back(bestDistance);
        if (best == 0)
            continue;
        ++count[best - 1];
        sum[best - 1].add(bestDistance);
        if (bestDistance > largest[best - 1])
            largest[best - 1] = bestDistance;
        total.add(bestDistance);
        ++assigned;
    }
    for (std::size_t m = 0; m < k; ++m)
        if (count[m] > 0) {
            a.summary[m] = static_cast<double>(count[m]);
            a.summary[m + k] = largest[m];
            a.summary[m + 2 * k] = sum[m].rounded() / static_cast<double>(count[m]);
        }
    a.objective = total.rounded() / static_cast<double>(assigned);
    return a;
}

void expectSame(const Assignment& got, const Assignment& want, const std::string& what)
{
    ASSERT_EQ(got.nearest, want.nearest) << what;
    for (std::size_t j = 0; j < want.distance.size(); ++j)
        ASSERT_TRUE(testsupport::sameBitsOrBothNaN(got.distance[j], want.distance[j]))
            << what << ": object " << j + 1 << " at " << got.distance[j] << ", expected " << want.distance[j];
    for (std::size_t e = 0; e < want.summary.size(); ++e)
        ASSERT_TRUE(testsupport::sameBitsOrBothNaN(got.summary[e], want.summary[e]))
            << what << ": summary element " << e;
    ASSERT_TRUE(testsupport::sameBitsOrBothNaN(got.objective, want.objective)) << what << ": objective";
}

// Values from a few inexact levels (ties everywhere, sums that round),
// with missing codes under negative flags, binary 0/1 columns in mixed
// tables, and now and then NaN.
Data randomData(std::mt19937& rng, std::int32_t n, std::int32_t p, bool mixed, std::int32_t metric)
{
    auto pick = [&](int hi) { return std::uniform_int_distribution<int>(0, hi)(rng); };
    Data t;
    t.n = n;
    t.p = p;
    t.metric = metric;
    const double levels[] = {0.0, 1.0, 0.1, 1.0 / 3.0, -0.7, 2.2, 0.5};
    for (std::int32_t v = 0; v < p; ++v) {
        t.code.push_back(-9.0);
        t.flag.push_back(pick(2) == 0 ? 1.0 : -1.0);
        const double mixedTypes[] = {1.0, 2.0, 3.0};
        t.type.push_back(mixed ? mixedTypes[pick(2)] : 4.0);
    }
    const bool withNaN = pick(3) == 0;
    t.x.resize(static_cast<std::size_t>(n) * p);
    for (std::int32_t v = 0; v < p; ++v)
        for (std::int32_t i = 0; i < n; ++i) {
            double x = t.type[v] == 1.0 ? pick(1) : levels[pick(6)];
            const int r = pick(20);
            if (r < 3)
                x = t.code[v];
            else if (r == 19 && withNaN)
                x = NaN;
            t.x[static_cast<std::size_t>(i) + static_cast<std::size_t>(n) * v] = x;
        }
    return t;
}

TEST(NearestMedoidRoutine, AgreesWithMixdissOnRandomTablesOnEverySplit)
{
    std::mt19937 rng(2020);
    for (int trial = 0; trial < 300; ++trial) {
        const bool mixed = trial % 2 == 1;
        const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % 60);
        const std::int32_t p = static_cast<std::int32_t>(rng() % 5); // p = 0 too: nothing usable
        const Data t = randomData(rng, n, p, mixed, trial % 3 == 0 ? 2 : 1);
        std::vector<double> objects(static_cast<std::size_t>(n));
        std::iota(objects.begin(), objects.end(), 1.0);
        std::shuffle(objects.begin(), objects.end(), rng);
        const std::size_t k = 1 + rng() % std::min<std::size_t>(static_cast<std::size_t>(n), 6);
        std::vector<double> medoids(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(k));
        if (trial % 7 == 0)
            medoids.push_back(medoids.front()); // listed twice: the second gets nothing
        const Assignment want = literalAssignment(t, medoids);
        const std::string what = "trial " + std::to_string(trial) + (mixed ? " mixed" : " numeric");
        expectSame(assign(t, medoids, 0), want, what);
        for (int blocks : {1, 2, 3, 7, n + 3})
            expectSame(assign(t, medoids, blocks), want, what + " blocks " + std::to_string(blocks));
    }
}

// Objects at 0, 2, 4, 4 on a line; medoids listed as 3, 1.
TEST(NearestMedoidRoutine, TiesGoToTheMedoidListedFirstAndMedoidsToThemselves)
{
    Data t;
    t.n = 4;
    t.p = 1;
    t.x = {0, 2, 4, 4};
    t.code = {-9};
    t.flag = {1};
    t.type = {4};
    // Object 2 is 2 from both medoids: the first listed (object 3) wins;
    // object 4 coincides with medoid 3.
    Assignment a = assign(t, {3, 1}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{2, 1, 1, 1}));
    EXPECT_EQ(a.distance, (std::vector<double>{0, 2, 0, 0}));
    EXPECT_EQ(a.summary, (std::vector<double>{3, 1, 2, 0, 2.0 / 3.0, 0}));
    EXPECT_EQ(a.objective, 0.5);
    // Objects 3 and 4 coincide and both are medoids: each belongs to
    // itself, not to the first listed at distance 0.
    a = assign(t, {4, 3}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{1, 1, 2, 1}));
}

TEST(NearestMedoidRoutine, ObjectsWithoutAUsableVariable)
{
    // Variable 1 is missing (code -9, flag -1) for object 2; object 3 is
    // missing in both variables, so it has nothing in common with any medoid.
    Data t;
    t.n = 3;
    t.p = 2;
    t.x = {1, -9, -9, 5, 6, -9};
    t.code = {-9, -9};
    t.flag = {-1, -1};
    t.type = {4, 4};
    Assignment a = assign(t, {1}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{1, 1, 0}));
    // Manhattan over the one usable variable, enlarged by 2 / 1.
    t.metric = 2;
    a = assign(t, {1}, 1);
    EXPECT_EQ(a.distance, (std::vector<double>{0, 2, -1}));
    EXPECT_EQ(a.summary, (std::vector<double>{2, 2, 1}));
    EXPECT_EQ(a.objective, 1.0);
    // Only the medoid itself is assigned.
    a = assign(t, {3}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{0, 0, 1}));
    EXPECT_EQ(a.objective, 0.0);
    t.p = 0;
    a = assign(t, {2}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(a.objective, 0.0);
}

TEST(NearestMedoidRoutine, ThreadCountsGiveTheSameAssignment)
{
    std::mt19937 rng(77);
    const Data t = randomData(rng, 40000, 3, false, 1);
    const std::vector<double> medoids = {17, 39999, 5, 20000, 123};
    const Assignment one = assign(t, medoids, 0, 1);
    // The means and the objective are the exactly rounded sums of the
    // distances given, divided by the counts.
    std::vector<exactsum::ExactSum> sum(medoids.size());
    exactsum::ExactSum total;
    std::int64_t assigned = 0;
    for (std::size_t j = 0; j < one.nearest.size(); ++j) {
        if (one.nearest[j] == 0)
            continue;
        sum[static_cast<std::size_t>(one.nearest[j] - 1)].add(one.distance[j]);
        total.add(one.distance[j]);
        ++assigned;
    }
    const std::size_t k = medoids.size();
    for (std::size_t m = 0; m < k; ++m)
        EXPECT_TRUE(testsupport::sameBits(one.summary[m + 2 * k], sum[m].rounded() / one.summary[m])) << m;
    EXPECT_TRUE(testsupport::sameBits(one.objective, total.rounded() / static_cast<double>(assigned)));
    for (int threads : {3, 8})
        expectSame(assign(t, medoids, 0, threads), one, "threads " + std::to_string(threads));
}

// Objects at 0, 1e16, 1, 1 around the medoid 0: summed in object order the
// two 1s are lost against 1e16 (each sum a tie rounded to even), the exact
// sum 1e16 + 2 is a double.
TEST(NearestMedoidRoutine, MeansAndObjectiveAreExactlyRoundedSums)
{
    Data t;
    t.n = 4;
    t.p = 1;
    t.x = {0, 1e16, 1, 1};
    t.code = {-9};
    t.flag = {1};
    t.type = {4};
    const Assignment a = assign(t, {1}, 1);
    EXPECT_EQ(a.summary, (std::vector<double>{4, 1e16, 2500000000000000.5}));
    EXPECT_EQ(a.objective, 2500000000000000.5);
    EXPECT_NE(((0.0 + 1e16) + 1.0) + 1.0, 1e16 + 2.0); // what the object order would have given
}

} // namespace
