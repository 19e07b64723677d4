// SPDX-License-Identifier: BSD-3-Clause
// assignToNearestRows against pairwiseDistances on the rows [medoid rows;
// objects], bit for bit, for every metric and parameter form, scanned by a
// plain loop written from the rules with exact sums; on every split over
// threads; the fitted parameters giving the clustered data their own
// distances back; ties and NaN.
#include "common/exact_sum.hpp"
#include "dissim/pairwise_distances.hpp"
#include "medoid/nearest_medoid_rows.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using dissim::DistanceMetric;

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The outcome of either path, the routine's or the plain scan's. nearest holds row numbers from 1.
// summary is k x 3, column-major: object counts, then largest distances, then means. parameter is
// filled by assign alone; literal leaves it empty and expectSame doesn't compare it.
struct Assignment {
    std::vector<std::int32_t> nearest;
    std::vector<double> distance, summary, parameter;
    double objective = 0.0;
};

// blocks 0: the routine's own split for `threads` threads.
Assignment assign(const std::vector<double>& x, std::int64_t m, std::int64_t p,
                  const std::vector<double>& rows, std::int32_t k, int metric,
                  const std::vector<double>& parameter, int blocks, int threads = 1)
{
    // Preparation has to succeed before either assignment call, as both read everything about the
    // data from this object.
    medoid::PreparedNearestRows prepared;
    const auto status =
        medoid::prepareNearestRows(prepared, static_cast<DistanceMetric>(metric), x.data(), m, p, rows.data(),
                                   k, parameter.data(), static_cast<std::int64_t>(parameter.size()));
    // An EXPECT is used because the ASSERT forms return without a value and can't stand in a
    // function that returns one.
    EXPECT_EQ(status, dissim::PrepareStatus::ready);
    Assignment a;
    // The -7 and 777 are sentinels that expose an element never written. summary starts at 0, as
    // in literal, so that a row without objects compares as 0.
    a.nearest.assign(static_cast<std::size_t>(m), -7);
    a.distance.assign(static_cast<std::size_t>(m), 777.0);
    a.summary.assign(static_cast<std::size_t>(3 * k), 0.0);
    // With blocks above 0 the split is forced and threads has no effect, which lets a test try
    // splits the routine might not choose itself.
    if (blocks == 0)
        medoid::assignToNearestRows(a.nearest.data(), a.distance.data(), a.summary.data(), &a.objective,
                                    prepared, threads);
    else
        medoid::assignToNearestRowsInBlocks(a.nearest.data(), a.distance.data(), a.summary.data(),
                                            &a.objective, prepared, blocks);
    // Handed back so that a caller can inspect a fitted parameter and pass it in again.
    a.parameter = prepared.parameter;
    return a;
}

// The rules scanned plainly over pairdist's distances of the union, whose
// pair (i, k + j) is slot i n - i (i + 1)/2 + (k + j - i - 1) (0-based).
Assignment literal(const std::vector<double>& pairs, std::int64_t m, std::int32_t k)
{
    const std::int64_t n = m + k;
    Assignment a;
    a.summary.assign(static_cast<std::size_t>(3 * k), 0.0);
    std::vector<exactsum::ExactSum> sum(static_cast<std::size_t>(k));
    // Starting below 0 lets a first distance of 0 replace it. NaN never compares greater, so a row
    // whose distances are all NaN keeps -1 here.
    std::vector<double> largest(static_cast<std::size_t>(k), -1.0);
    std::vector<std::int64_t> count(static_cast<std::size_t>(k), 0);
    exactsum::ExactSum total;
    for (std::int64_t j = 0; j < m; ++j) {
        std::int32_t best = 0;
        double bestDistance = -1.0;
        for (std::int32_t i = 0; i < k; ++i) {
            // Just the pairs of a medoid row with an object are read; i < k <= k + j keeps the
            // smaller index first, as the slot formula needs. With k = 2, m = 3, n = 5, row 1 and
            // object 0 give 1 * 5 - 1 + (2 - 1 - 1) = 4, right after the four pairs of row 0.
            const double d = pairs[static_cast<std::size_t>(i * n - i * (i + 1) / 2 + (k + j - i - 1))];
            // The first row is taken whatever its distance, NaN included, and later rows must be
            // strictly nearer. Ties therefore stay with the row listed first, and a NaN taken
            // first is kept because no comparison with it is true.
            if (best == 0 || d < bestDistance) {
                best = i + 1;
                bestDistance = d;
            }
        }
        a.nearest.push_back(best);
        a.distance.push_back(bestDistance);
        const auto b = static_cast<std::size_t>(best - 1);
        ++count[b];
        // The sum is exact and rounded once at the end, so the expected mean doesn't depend on the
        // order of addition. That is what makes a bitwise comparison with any split into blocks
        // possible.
        sum[b].add(bestDistance);
        if (bestDistance > largest[b])
            largest[b] = bestDistance;
        total.add(bestDistance);
    }
    // Rows without objects are skipped and keep their zeros, which also avoids 0 / 0 in the mean.
    for (std::int32_t i = 0; i < k; ++i)
        if (count[static_cast<std::size_t>(i)] > 0) {
            const auto c = static_cast<double>(count[static_cast<std::size_t>(i)]);
            a.summary[static_cast<std::size_t>(i)] = c;
            a.summary[static_cast<std::size_t>(i + k)] = largest[static_cast<std::size_t>(i)];
            a.summary[static_cast<std::size_t>(i + 2 * k)] = sum[static_cast<std::size_t>(i)].rounded() / c;
        }
    a.objective = total.rounded() / static_cast<double>(m);
    return a;
}

std::vector<double> pairdistOf(const std::vector<double>& u, std::int64_t n, std::int64_t p, int metric,
                               const std::vector<double>& parameter)
{
    dissim::PreparedDistances pd;
    EXPECT_EQ(dissim::prepareDistances(pd, static_cast<DistanceMetric>(metric), u.data(), n, p,
                                       parameter.data(), static_cast<std::int64_t>(parameter.size())),
              dissim::PrepareStatus::ready);
    std::vector<double> out(static_cast<std::size_t>(n * (n - 1) / 2));
    dissim::pairwiseDistances(out.data(), pd, 1);
    return out;
}

void expectSame(const Assignment& got, const Assignment& want, const std::string& what)
{
    // The assignments are compared first, since a wrong row would make the later differences in
    // distance and summary mere consequences.
    ASSERT_EQ(got.nearest, want.nearest) << what;
    for (std::size_t j = 0; j < want.distance.size(); ++j)
        ASSERT_TRUE(testsupport::sameBitsOrBothNaN(got.distance[j], want.distance[j]))
            << what << ": object " << j + 1 << " at " << got.distance[j] << ", expected " << want.distance[j];
    for (std::size_t e = 0; e < want.summary.size(); ++e)
        ASSERT_TRUE(testsupport::sameBitsOrBothNaN(got.summary[e], want.summary[e]))
            << what << ": summary " << e;
    ASSERT_TRUE(testsupport::sameBitsOrBothNaN(got.objective, want.objective)) << what << ": objective";
}

// Few levels (ties), zeros, some continuous values, rare NaN.
std::vector<double> drawData(std::mt19937_64& rng, std::int64_t n, std::int64_t p, bool withNaN)
{
    std::vector<double> x(static_cast<std::size_t>(n * p));
    std::uniform_int_distribution<int> level(-2, 3), kind(0, 99);
    std::uniform_real_distribution<double> real(-5.0, 5.0);
    for (double& v : x) {
        // Values below 55 give an integer level, 55 to 64 a zero and the rest a continuous value.
        // The real number is drawn even when NaN then replaces it, so withNaN does not shift the
        // sequence of random draws.
        const int c = kind(rng);
        v = c < 55 ? level(rng) : c < 65 ? 0.0 : real(rng);
        if (withNaN && c == 99)
            v = NaN;
    }
    return x;
}

// [rows; objects] column-major.
std::vector<double> unionOf(const std::vector<double>& rows, std::int64_t k, const std::vector<double>& x,
                            std::int64_t m, std::int64_t p)
{
    std::vector<double> u;
    for (std::int64_t v = 0; v < p; ++v) {
        // Each column takes its k row values before its m object values, so the medoid rows become
        // the first k observations, as literal expects. With k = 1 and m = 2, rows {9, 8} and x
        // {1, 2, 3, 4} give {9, 1, 2, 8, 3, 4}.
        u.insert(u.end(), rows.begin() + v * k, rows.begin() + (v + 1) * k);
        u.insert(u.end(), x.begin() + v * m, x.begin() + (v + 1) * m);
    }
    return u;
}

TEST(NearestDistRoutine, EveryMetricHasPairdistsBitsOnTheUnionOfRows)
{
    std::mt19937_64 rng(26);
    for (int trial = 0; trial < 240; ++trial) {
        // The metric cycles through every code from 1 up to the count, so a metric added to the
        // count is exercised here without further change.
        const int metric = 1 + trial % dissim::kDistanceMetricCount;
        const std::int64_t m = 1 + static_cast<std::int64_t>(rng() % 300);
        const std::int64_t p = 1 + static_cast<std::int64_t>(rng() % 5);
        const auto k = static_cast<std::int32_t>(1 + rng() % 6);
        // NaN goes into the objects alone, in every fifth trial and not for metric 10; the medoid
        // rows are drawn without it.
        const std::vector<double> x = drawData(rng, m, p, metric != 10 && trial % 5 == 0);
        const std::vector<double> rows = drawData(rng, k, p, false);
        // pairdist's parameter for the union, and nearestdist's for the same
        // distances (variances for pairdist's scales).
        std::vector<double> given, ours;
        if (metric == 5)
            given = ours = {trial % 2 == 0 ? 3.0 : 0.5};
        if (metric == 3)
            for (std::int64_t v = 0; v < p; ++v) {
                given.push_back(0.5 + static_cast<double>(rng() % 7) / 3.0);
                // A scale of 1.5 for pairdist corresponds to a variance of 2.25 here. Passing the
                // scale to both would compare different distances.
                ours.push_back(given.back() * given.back());
            }
        if (metric == 10) {
            given.assign(static_cast<std::size_t>(p * p), 0.25);
            // The diagonal becomes 1, 2, ... over off-diagonal entries of 0.25, which keeps the
            // matrix symmetric and positive definite for every p drawn.
            for (std::int64_t v = 0; v < p; ++v)
                given[static_cast<std::size_t>(v + p * v)] = 1.0 + static_cast<double>(v);
            ours = given;
        }
        const Assignment want = literal(pairdistOf(unionOf(rows, k, x, m, p), m + k, p, metric, given), m, k);
        const std::string what = "trial " + std::to_string(trial) + " metric " + std::to_string(metric);
        expectSame(assign(x, m, p, rows, k, metric, ours, 0), want, what);
        // m can be as small as 1, so some trials ask for more blocks than there are objects.
        for (int blocks : {2, 3, 7})
            expectSame(assign(x, m, p, rows, k, metric, ours, blocks), want,
                       what + " blocks " + std::to_string(blocks));
    }
}

TEST(NearestDistRoutine, FittedParametersGiveTheClusteredDataTheirOwnDistances)
{
    // Medoid rows taken from the objects: without a parameter the variances
    // or covariance are those pairdist fits from the objects, so every
    // distance is that of pairdist's default on the objects alone; given
    // back, the parameter gives the same bits.
    std::mt19937_64 rng(3);
    for (int metric : {3, 10, 5}) {
        const std::int64_t m = 60, p = 3;
        const std::vector<double> x = drawData(rng, m, p, false);
        const std::vector<std::int64_t> medoids = {4, 17, 40};
        std::vector<double> rows;
        // The variable loop is outermost because the rows are column-major too. The medoid indices
        // count from 0.
        for (std::int64_t v = 0; v < p; ++v)
            for (std::int64_t i : medoids)
                rows.push_back(x[static_cast<std::size_t>(i + m * v)]);
        const Assignment a = assign(x, m, p, rows, 3, metric, {}, 1);
        const std::vector<double> pairs = pairdistOf(x, m, p, metric, {});
        for (std::int64_t j = 0; j < m; ++j) {
            // nearest counts rows from 1, so it is shifted before it looks up which object the row
            // was copied from.
            const std::int64_t i =
                medoids[static_cast<std::size_t>(a.nearest[static_cast<std::size_t>(j)] - 1)];
            const std::int64_t lo = std::min(i, j), hi = std::max(i, j);
            // A medoid paired with itself has no slot in the packed distances, so its distance is
            // set to 0. Otherwise the smaller index must come first: objects 4 and 17 of 60 are at
            // 240 - 10 + 12 = 242.
            const double want =
                i == j ? 0.0 : pairs[static_cast<std::size_t>(lo * m - lo * (lo + 1) / 2 + (hi - lo - 1))];
            ASSERT_TRUE(testsupport::sameBits(a.distance[static_cast<std::size_t>(j)], want))
                << "metric " << metric << " object " << j + 1;
        }
        // The parameter returned by the first call is now given explicitly, and must reproduce the
        // result bit for bit.
        expectSame(assign(x, m, p, rows, 3, metric, a.parameter, 1), a,
                   "given back, metric " + std::to_string(metric));
        // Without a parameter, metric 5 reports 2; metric 3 reports one value per variable and
        // metric 10 a p x p matrix.
        if (metric == 5)
            EXPECT_EQ(a.parameter, std::vector<double>{2.0});
        else
            EXPECT_EQ(a.parameter.size(), static_cast<std::size_t>(metric == 3 ? p : p * p));
    }
}

TEST(NearestDistRoutine, TiesGoToTheRowListedFirstAndNaNIsNeverNearer)
{
    // Objects 0, 2, 4 on a line; rows 4 and 0: object 2 is 2 from both.
    Assignment a = assign({0, 2, 4}, 3, 1, {4, 0}, 2, 1, {}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{2, 1, 1}));
    EXPECT_EQ(a.distance, (std::vector<double>{0, 2, 0}));
    // Row 4 gets objects 2 and 4, with largest distance 2 and mean 1; row 0 gets object 0 at
    // distance 0.
    EXPECT_EQ(a.summary, (std::vector<double>{2, 1, 2, 0, 1, 0}));
    EXPECT_EQ(a.objective, 2.0 / 3.0);
    // Cosine of objects (1, 0) and (2, 0): the zero row listed first has no
    // cosine (NaN) and is kept; listed second it is never nearer.
    a = assign({1, 2, 0, 0}, 2, 2, {0, 1, 0, 1}, 2, 7, {}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{1, 1}));
    // A single NaN distance carries through the sum into the objective.
    EXPECT_TRUE(std::isnan(a.distance[0]) && std::isnan(a.objective));
    a = assign({1, 2, 0, 0}, 2, 2, {1, 0, 0, 0}, 2, 7, {}, 1);
    EXPECT_EQ(a.nearest, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(a.distance, (std::vector<double>{0, 0}));
    // No objects: nothing assigned, the objective undefined.
    a = assign({}, 0, 2, {1, 0, 1, 0}, 2, 1, {}, 1);
    EXPECT_TRUE(a.nearest.empty() && std::isnan(a.objective));
}

TEST(NearestDistRoutine, ThreadCountsGiveTheSameAssignment)
{
    std::mt19937_64 rng(8);
    const std::int64_t m = 30000, p = 4;
    const std::vector<double> x = drawData(rng, m, p, false);
    const std::vector<double> rows = drawData(rng, 5, p, false);
    for (int metric : {1, 7, 10}) {
        // The one-thread run is the reference. No parameter is given, so each call prepares
        // afresh, and metric 10 fits its covariance from the same objects every time.
        const Assignment one = assign(x, m, p, rows, 5, metric, {}, 0, 1);
        for (int threads : {3, 8})
            expectSame(assign(x, m, p, rows, 5, metric, {}, 0, threads), one,
                       "metric " + std::to_string(metric) + " threads " + std::to_string(threads));
    }
}

} // namespace
