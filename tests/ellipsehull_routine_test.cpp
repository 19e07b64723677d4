// SPDX-License-Identifier: BSD-3-Clause
#include "plotgeom/spanning_ellipsoid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

namespace {

struct Ellipsoid {
    std::vector<double> distances, weights;
    double status = -1.0;
};

// Runs the routine on points given row by row (d coordinates each); column 1
// of the matrix it sees is filled with `first`.
Ellipsoid run(const std::vector<std::vector<double>>& points, double first = 0.0)
{
    const std::int64_t n = static_cast<std::int64_t>(points.size());
    const std::int64_t p = n == 0 ? 1 : static_cast<std::int64_t>(points[0].size()) + 1;
    std::vector<double> x(static_cast<std::size_t>(n * p), first);
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 1; j < p; ++j)
            x[i + j * n] = points[i][j - 1];
    Ellipsoid e;
    e.distances.assign(n, -7.0);
    e.weights.assign(n, -7.0);
    plotgeom::spanningEllipsoid(e.distances.data(), e.weights.data(), &e.status, x.data(), n, p, 1);
    return e;
}

// Squared Mahalanobis distances of the points from their weighted mean under
// their weighted covariance, by Gaussian elimination with partial pivoting.
std::vector<double> mahalanobis(const std::vector<std::vector<double>>& y, const std::vector<double>& w)
{
    const std::size_t n = y.size(), d = y[0].size();
    std::vector<double> mu(d, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t a = 0; a < d; ++a)
            mu[a] += w[i] * y[i][a];
    std::vector<std::vector<double>> s(d, std::vector<double>(d, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t a = 0; a < d; ++a)
            for (std::size_t b = 0; b < d; ++b)
                s[a][b] += w[i] * (y[i][a] - mu[a]) * (y[i][b] - mu[b]);
    std::vector<double> out;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::vector<double>> m = s;
        std::vector<double> rhs(d);
        for (std::size_t a = 0; a < d; ++a)
            rhs[a] = y[i][a] - mu[a];
        std::vector<double> dev = rhs;
        for (std::size_t c = 0; c < d; ++c) {
            std::size_t best = c;
            for (std::size_t r = c + 1; r < d; ++r)
                if (std::fabs(m[r][c]) > std::fabs(m[best][c]))
                    best = r;
            std::swap(m[c], m[best]);
            std::swap(rhs[c], rhs[best]);
            for (std::size_t r = c + 1; r < d; ++r) {
                const double f = m[r][c] / m[c][c];
                for (std::size_t k = c; k < d; ++k)
                    m[r][k] -= f * m[c][k];
                rhs[r] -= f * rhs[c];
            }
        }
        std::vector<double> sol(d);
        for (std::size_t c = d; c-- > 0;) {
            double t = rhs[c];
            for (std::size_t k = c + 1; k < d; ++k)
                t -= m[c][k] * sol[k];
            sol[c] = t / m[c][c];
        }
        double q = 0.0;
        for (std::size_t a = 0; a < d; ++a)
            q += dev[a] * sol[a];
        out.push_back(q);
    }
    return out;
}

double sum(const std::vector<double>& v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

TEST(EllipsehullRoutine, NoCoordinatesGiveZeroDistancesAndEqualWeights)
{
    for (std::size_t n : {1u, 2u, 3u, 7u}) {
        std::vector<std::vector<double>> points(n, std::vector<double>{});
        Ellipsoid e = run(points, 5.0);
        EXPECT_EQ(e.status, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(e.distances[i], 0.0, 1e-12) << "n " << n;
            EXPECT_EQ(e.weights[i], 1.0 / static_cast<double>(n)) << "n " << n;
        }
    }
    Ellipsoid one = run({{}});
    EXPECT_EQ(one.distances[0], 0.0);
    EXPECT_EQ(one.weights[0], 1.0);
}

TEST(EllipsehullRoutine, TwoPointsStopInTheFirstPass)
{
    Ellipsoid e = run({{1.0}, {3.0}});
    EXPECT_EQ(e.distances, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(e.weights, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(e.status, 0.0);
}

// Points 1, 2, 4: the end weights swap from pass to pass and the test is
// never met, so the pass limit ends the iteration, and the status says so.
TEST(EllipsehullRoutine, AlternatingCaseRunsEveryPass)
{
    const std::vector<std::vector<double>> points{{1.0}, {2.0}, {4.0}};
    Ellipsoid e = run(points);
    EXPECT_EQ(e.status, plotgeom::kEllipsoidPassLimitReached);
    const double dmax = std::max({e.distances[0], e.distances[1], e.distances[2]});
    EXPECT_GT(dmax, 1.01);
    EXPECT_NEAR(dmax, 1.48, 0.005);
    EXPECT_NEAR(e.weights[1], 0.0, 1e-12);
    EXPECT_NEAR(sum(e.weights), 1.0, 1e-12);
    // Pass 1 moves weight to point 3 (distances 8/7, 1/14, 25/14 under equal
    // weights), pass 2 back to point 1, ...: after 4 999 (odd) updates the
    // point at 4 holds about 0.60, and the distances of that last pass were
    // taken under the weights before it, when the point at 1 held 0.60.
    EXPECT_NEAR(e.weights[0], 0.40, 0.005);
    EXPECT_NEAR(e.weights[2], 0.60, 0.005);
    EXPECT_EQ(e.distances[2], dmax);
    // The returned distances belong to the weights before the last update
    // w_i <- w_i D_i / d (d = 1).
    std::vector<double> before(3);
    for (int i = 0; i < 3; ++i)
        before[i] = e.distances[i] > 0.0 ? e.weights[i] / e.distances[i] : 0.0;
    EXPECT_NEAR(sum(before), 1.0, 1e-9);
    std::vector<double> expected = mahalanobis(points, before);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(e.distances[i], expected[i], 1e-9) << i;
}

// The returned ellipsoid holds every point, its weights are a distribution,
// and (the test having stopped the iteration) the distances are those of
// the points under the returned weights.
TEST(EllipsehullRoutine, EllipsoidContainsEveryPoint)
{
    const std::vector<std::vector<std::vector<double>>> cases{
        {{0.0, 0.0}, {4.0, 1.0}, {1.0, 3.0}, {2.0, 2.0}, {3.0, -1.0}, {-1.0, 2.0}, {2.5, 0.5}, {0.5, 1.0}},
        {{1.0, 2.0, 0.0},
         {3.0, 1.0, 1.0},
         {0.0, 0.0, 2.0},
         {2.0, 3.0, 3.0},
         {4.0, 4.0, 1.0},
         {1.0, 1.0, 1.0},
         {2.0, 0.0, 4.0},
         {3.0, 3.0, 0.5},
         {0.5, 2.5, 2.5},
         {2.0, 2.0, 2.0}},
    };
    for (const auto& points : cases) {
        const double d = static_cast<double>(points[0].size());
        Ellipsoid e = run(points, NAN);
        EXPECT_EQ(e.status, 0.0);
        EXPECT_NEAR(sum(e.weights), 1.0, 1e-12);
        double dmax = 0.0;
        for (double w : e.weights)
            EXPECT_GE(w, 0.0);
        for (double di : e.distances)
            dmax = std::max(dmax, di);
        EXPECT_LE(dmax, d + 0.01);
        EXPECT_GT(dmax, d - 0.5); // some points lie on the boundary
        std::vector<double> q = mahalanobis(points, e.weights);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_LE(q[i], dmax * (1.0 + 1e-9)) << "point " << i + 1;
            EXPECT_NEAR(q[i], e.distances[i], 1e-8 * (1.0 + q[i])) << "point " << i + 1;
        }
    }
}

// Column 1 may hold anything: results are bit for bit the same.
TEST(EllipsehullRoutine, FirstColumnIsNotRead)
{
    const std::vector<std::vector<double>> points{{0.0, 1.0}, {2.0, 0.0}, {1.0, 3.0}, {3.0, 2.0}, {1.5, 1.5}};
    Ellipsoid a = run(points, 0.0), b = run(points, NAN), c = run(points, -1e300);
    EXPECT_EQ(a.distances, b.distances);
    EXPECT_EQ(a.weights, b.weights);
    EXPECT_EQ(a.distances, c.distances);
    EXPECT_EQ(a.weights, c.weights);
}

// A moment matrix that cannot be inverted ends the iteration at once with
// the singular status, NaN distances and the weights of the failing pass
// (here the starting ones): a coordinate of zero spread or a missing value
// (NaN pivots), points on a lower-dimensional set (a pivot of zero or
// below), and fewer points than coordinates plus one (singular by rank,
// whatever rounding leaves in the pivots).
TEST(EllipsehullRoutine, SingularMomentMatrixIsReported)
{
    std::vector<std::vector<double>> curve; // (t, t^2, 3t): a curve in a plane
    for (int i = 1; i <= 30; ++i) {
        const double t = i / 30.0;
        curve.push_back({t, t * t, 3.0 * t});
    }
    const std::vector<std::vector<std::vector<double>>> cases{
        {{2.0}, {2.0}, {2.0}},
        {{1.0, 0.0}, {NAN, 1.0}, {3.0, 2.0}, {0.0, 5.0}},
        {{1.0, 2.0}, {2.0, 4.0}, {3.0, 6.0}, {5.0, 10.0}},
        curve,
        {{0.3, 0.1, 0.9, 0.4, 0.2, 0.8}, {0.5, 0.7, 0.2, 0.6, 0.9, 0.1}, {0.8, 0.4, 0.6, 0.3, 0.5, 0.7}},
        {{1.0}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        Ellipsoid e = run(cases[c]);
        const double n = static_cast<double>(cases[c].size());
        EXPECT_EQ(e.status, plotgeom::kEllipsoidSingular) << "case " << c;
        for (std::size_t i = 0; i < cases[c].size(); ++i) {
            EXPECT_TRUE(std::isnan(e.distances[i])) << "case " << c << " point " << i;
            EXPECT_EQ(e.weights[i], 1.0 / n) << "case " << c << " point " << i;
        }
    }
}

// A p x p moment matrix beyond any memory is reported as such, before any
// scratch is allocated or any input read.
TEST(EllipsehullRoutine, StorageBeyondReachIsOutOfMemory)
{
    double status = -1.0;
    for (std::int64_t p : {std::int64_t{1} << 31, std::int64_t{3037000500}, std::int64_t{1} << 62})
        EXPECT_THROW(plotgeom::spanningEllipsoid(nullptr, nullptr, &status, nullptr, 1, p, 1), std::bad_alloc)
            << p;
    // Without points nothing is allocated, however many columns there are.
    plotgeom::spanningEllipsoid(nullptr, nullptr, &status, nullptr, 0, std::int64_t{1} << 62, 1);
    EXPECT_EQ(status, 0.0);
}

TEST(EllipsehullRoutine, NoPointsAndNoColumnsWriteOnlyTheStatus)
{
    Ellipsoid none = run({});
    EXPECT_TRUE(none.distances.empty());
    EXPECT_EQ(none.status, 0.0);

    double distances[2] = {-7.0, -7.0}, weights[2] = {-7.0, -7.0}, status = -1.0;
    plotgeom::spanningEllipsoid(distances, weights, &status, nullptr, 2, 0, 1);
    EXPECT_EQ(status, 0.0);
    EXPECT_EQ(distances[0], -7.0);
    EXPECT_EQ(weights[1], -7.0);
}

} // namespace
