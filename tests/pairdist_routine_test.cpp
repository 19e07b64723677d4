// SPDX-License-Identifier: BSD-3-Clause
// Hand-worked distances of every metric, the preparations' rules (default
// variances and covariance over the complete rows, mean ranks, the NaN
// rule) and the refusal of a covariance that is not positive definite.
#include "dissim/pairwise_distances.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using dissim::DistanceMetric;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// pdist of the n x p column-major x, or {} when the preparation refused.
std::vector<double> distances(DistanceMetric metric, const std::vector<double>& x, std::int64_t n,
                              const std::vector<double>& parameter = {})
{
    const std::int64_t p = n == 0 ? 0 : static_cast<std::int64_t>(x.size()) / n;
    dissim::PreparedDistances prepared;
    if (dissim::prepareDistances(prepared, metric, x.data(), n, p, parameter.data(),
                                 static_cast<std::int64_t>(parameter.size())) != dissim::PrepareStatus::ready)
        return {};
    std::vector<double> out(static_cast<std::size_t>(n * (n - 1) / 2), -1.0);
    dissim::pairwiseDistances(out.data(), prepared, 1);
    return out;
}

// Rows (0, 0), (3, 4), (3, 0): pairs (1,2), (1,3), (2,3).
const std::vector<double> kTriangle{0, 3, 3, 0, 4, 0};

TEST(PairdistRoutine, CoordinateMetricsOnATriangle)
{
    struct Case {
        DistanceMetric metric;
        std::vector<double> parameter, expected;
    };
    const Case cases[] = {
        {DistanceMetric::euclidean, {}, {5, 3, 4}},
        {DistanceMetric::squaredEuclidean, {}, {25, 9, 16}},
        {DistanceMetric::cityBlock, {}, {7, 3, 4}},
        {DistanceMetric::chebychev, {}, {4, 3, 4}},
        {DistanceMetric::minkowski, {}, {5, 3, 4}},
        {DistanceMetric::minkowski, {1.0}, {7, 3, 4}},
        {DistanceMetric::minkowski, {Inf}, {4, 3, 4}},
        {DistanceMetric::hamming, {}, {1, 0.5, 0.5}},
        {DistanceMetric::jaccard, {}, {1, 1, 0.5}},
        // Scales 1 and 2: (9 + 16/4), 9, 16/4.
        {DistanceMetric::standardisedEuclidean, {1, 2}, {std::sqrt(13.0), 3, 2}},
        // Covariance diag(1, 4): the same as those scales.
        {DistanceMetric::mahalanobis, {1, 0, 0, 4}, {std::sqrt(13.0), 3, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(distances(c.metric, kTriangle, 3, c.parameter), c.expected) << static_cast<int>(c.metric);
}

TEST(PairdistRoutine, AngleMetricsOnExactRows)
{
    // Rows centred to (-1,-1,1,1), (-2,-2,2,2), (1,1,-1,-1): norms 2, 4, 2.
    const std::vector<double> x{1, 0, 3, 1, 0, 3, 3, 4, 1, 3, 4, 1};
    EXPECT_EQ(distances(DistanceMetric::correlation, x, 3), (std::vector<double>{0, 2, 2}));
    // Cosine of (1,0), (0,2), (2,0): orthogonal, then parallel.
    EXPECT_EQ(distances(DistanceMetric::cosine, {1, 0, 2, 0, 2, 0}, 3), (std::vector<double>{1, 0, 1}));
    // Spearman is the correlation of the mean ranks, ties sharing theirs.
    const std::vector<double> values{10, 5, 2, 10, 5, 9, 20, 7, 9, 30, 7, 1};
    const std::vector<double> ranks{1.5, 1.5, 2, 1.5, 1.5, 3.5, 3, 3.5, 3.5, 4, 3.5, 1};
    EXPECT_EQ(distances(DistanceMetric::spearman, values, 3),
              distances(DistanceMetric::correlation, ranks, 3));
    // A zero row has no direction.
    EXPECT_TRUE(std::isnan(distances(DistanceMetric::cosine, {0, 1, 0, 1}, 2)[0]));
}

TEST(PairdistRoutine, MeanRanksAndTheSumOrders)
{
    const std::vector<double> v{3, 1, 3, 2, 3};
    std::vector<double> r(5);
    dissim::meanRanks(r.data(), v.data(), 5, 1);
    EXPECT_EQ(r, (std::vector<double>{4, 1, 4, 2, 4}));
    // Sums whose rounding shows the order: 1 + 2^-53 + ... loses the small
    // terms one at a time but keeps them when they are added first.
    std::vector<double> t(16, std::ldexp(1.0, -53));
    t[0] = 1.0;
    // Lanes: r_0 = 1 + 2^-53 (= 1), r_1..r_7 = 2^-52, combined: 1 + 2^-51 + 2^-51 + ...
    const double r0 = 1.0 + t[8];
    const double r1 = t[1] + t[9];
    EXPECT_EQ(dissim::pairwiseSum(t.data(), 16, 1), ((r0 + r1) + (r1 + r1)) + ((r1 + r1) + (r1 + r1)));
    EXPECT_NE(dissim::pairwiseSum(t.data(), 16, 1), 1.0);
    // Two lanes: the odd lane collects the small terms away from the 1
    // (in column order they would be lost one at a time).
    std::vector<double> b{1.0, std::ldexp(1.0, -53), 0.0, std::ldexp(1.0, -53)};
    std::vector<double> ones4(4, 1.0);
    EXPECT_EQ(dissim::twoLaneInnerProduct(b.data(), ones4.data(), 4, 1), 1.0 + std::ldexp(1.0, -52));
}

TEST(PairdistRoutine, DefaultPreparationsUseTheCompleteRows)
{
    // Columns (0, 2, 4) and (1, 1, 4): variances 4 and 3; the fourth row has
    // a NaN and changes neither, and each of its pairs is NaN.
    const std::vector<double> x{0, 2, 4, 100, 1, 1, 4, NaN};
    const std::vector<double> d = distances(DistanceMetric::standardisedEuclidean, x, 4);
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], std::sqrt(16.0 / 4.0 + 9.0 / 3.0));
    for (int slot : {2, 4, 5})
        EXPECT_TRUE(std::isnan(d[static_cast<std::size_t>(slot)])) << slot;
    // Covariance of those rows: [4 3; 3 3], the same as given.
    const std::vector<double> own = distances(DistanceMetric::mahalanobis, x, 4);
    const std::vector<double> given = distances(DistanceMetric::mahalanobis, x, 4, {4, 3, 3, 3});
    for (int slot : {0, 1, 3})
        EXPECT_EQ(own[static_cast<std::size_t>(slot)], given[static_cast<std::size_t>(slot)]) << slot;
    // A column without spread: a singular covariance.
    EXPECT_TRUE(distances(DistanceMetric::mahalanobis, {0, 1, 0, 0}, 2).empty());
    EXPECT_TRUE(distances(DistanceMetric::mahalanobis, kTriangle, 3, {1, 2, 2, 1}).empty());
}

TEST(PairdistRoutine, NaNRowsAndDegenerateShapes)
{
    // A NaN makes every pair of its row NaN, for the comparison metrics too.
    const std::vector<double> x{1, NaN, 3, 2, 5, 7};
    for (int m = 1; m <= dissim::kDistanceMetricCount; ++m) {
        if (m == 10)
            continue; // two complete rows in two columns: singular
        const std::vector<double> d = distances(static_cast<DistanceMetric>(m), x, 3);
        ASSERT_EQ(d.size(), 3u) << m;
        EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[2]) && !std::isnan(d[1])) << m;
    }
    // Inf - Inf is no number, the larger differences notwithstanding.
    EXPECT_TRUE(std::isnan(distances(DistanceMetric::chebychev, {Inf, Inf, 0, 9}, 2)[0]));
    // Rows with no nonzero coordinate are at Jaccard distance 0.
    EXPECT_EQ(distances(DistanceMetric::jaccard, {0, 0, 0, 0}, 2), (std::vector<double>{0}));
    // No columns: empty sums.
    EXPECT_EQ(distances(DistanceMetric::euclidean, {}, 3), (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(distances(DistanceMetric::euclidean, {}, 0).empty());
}

} // namespace
