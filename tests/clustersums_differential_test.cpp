// SPDX-License-Identifier: BSD-3-Clause
// Cluster sums from the data against the literal twin (mixdiss's vector of
// all pairs, then each object's partners added in ascending order): every
// sum and the largest dissimilarity bit for bit, and the same findings of
// undefined and non-finite pairs, on random data full of ties (small
// integer coordinates with coinciding objects, tenths, missing values with
// the enlargement, mixed binary, nominal and numeric variables), both
// metrics, partitions with empty clusters, more objects than one tile of
// partners, and several block splits and thread counts.
#include "medoid/cluster_sums_from_data.hpp"

#include "reference/clustersums_literal.hpp"
#include "support/same_bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<std::int32_t>;
using testsupport::sameBits;

struct DataSet {
    int n = 0, p = 0, metric = 1;
    Doubles x, code, flag, type;

    medoid::DataObjects objects() const
    {
        medoid::DataObjects o;
        o.n = n;
        o.data = x.data();
        o.variables = dissim::Variables{p, code.data(), flag.data(), type.data(), metric};
        return o;
    }
};

enum class Kind { Integers, Tenths, Missing, Mixed, Count };

DataSet makeData(Kind kind, int n, int p, int metric, std::mt19937& rng)
{
    DataSet s;
    s.n = n;
    s.p = p;
    s.metric = metric;
    s.x.assign(static_cast<std::size_t>(n) * p, 0.0);
    s.code.assign(p, -99.0);
    s.flag.assign(p, 1.0);
    s.type.assign(p, 4.0);
    for (double& v : s.x)
        v = kind == Kind::Tenths || kind == Kind::Mixed ? static_cast<double>(rng() % 7) / 10.0
                                                        : static_cast<double>(rng() % 4);
    // Half the sets let the first variable miss values too, so that some
    // pairs have no usable variable.
    const int first = rng() % 2 == 0 ? 0 : 1;
    for (int v = first; v < p; ++v) {
        if (kind == Kind::Missing) {
            s.flag[v] = 0.0;
            for (int i = 0; i < n; ++i)
                if (rng() % 4 == 0)
                    s.x[static_cast<std::size_t>(v) * n + i] = -99.0;
        }
        if (kind == Kind::Mixed) {
            s.type[v] = static_cast<double>(v % 3 == 0 ? 4 : v % 3);
            s.flag[v] = v % 3 == 0 ? -1.0 : 1.0;
            for (int i = 0; i < n; ++i) {
                double& value = s.x[static_cast<std::size_t>(v) * n + i];
                value = s.type[v] <= 1.0 ? ((rng() % 5 == 0) ? 0.5 : static_cast<double>(rng() % 2))
                                         : static_cast<double>(rng() % 3);
            }
        }
    }
    return s;
}

// The first difference from the twin, "" when there is none; the routine
// split into `blocks`, or on `threads` when blocks is 0.
std::string compare(const DataSet& s, int k, const Ints& clustering, int blocks, int threads = 1)
{
    const literal::ClusterSums want = literal::clusterSums(s.n, s.p, s.x.data(), s.code.data(), s.flag.data(),
                                                           s.type.data(), s.metric, k, clustering.data());
    Doubles sums(static_cast<std::size_t>(k) * s.n, -7.0);
    const medoid::PairFindings got =
        blocks > 0
            ? medoid::clusterSumsFromDataInBlocks(s.objects(), k, clustering.data(), sums.data(), blocks)
            : medoid::clusterSumsFromData(s.objects(), k, clustering.data(), sums.data(), threads);
    if (got.someUndefined != want.someUndefined)
        return "someUndefined";
    if (got.allFinite != want.allFinite)
        return "allFinite";
    if (!sameBits(got.largest, want.largest))
        return "largest";
    if (!sameBits(sums, want.sums))
        return "sums";
    return "";
}

Ints randomClustering(int n, int k, std::mt19937& rng)
{
    Ints c(static_cast<std::size_t>(n));
    for (std::int32_t& v : c)
        v = 1 + static_cast<std::int32_t>(rng() % k);
    return c;
}

TEST(ClusterSumsFromData, EverySumAsTheLiteralTwinOnTiedData)
{
    std::mt19937 rng(27);
    const int blockSplits[] = {1, 2, 3, 7};
    int compared = 0, undefined = 0;
    for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind) {
        for (int round = 0; round < 60; ++round) {
            const int n = 1 + static_cast<int>(rng() % 30);
            const int p = 1 + static_cast<int>(rng() % 4);
            const DataSet s = makeData(static_cast<Kind>(kind), n, p, 1 + static_cast<int>(rng() % 2), rng);
            for (int k : {1, 2, 1 + n / 3, n}) {
                const int blocks = blockSplits[(round + k) % 4];
                const Ints clustering = randomClustering(n, k, rng);
                ASSERT_EQ(compare(s, k, clustering, blocks), "")
                    << "kind " << kind << " n " << n << " p " << p << " k " << k << " blocks " << blocks;
                ++compared;
            }
            undefined += literal::clusterSums(s.n, s.p, s.x.data(), s.code.data(), s.flag.data(),
                                              s.type.data(), s.metric, 1, Ints(n, 1).data())
                             .someUndefined;
        }
    }
    EXPECT_GT(compared, 900);
    EXPECT_GT(undefined, 5); // the missing and mixed data give pairs without a usable variable
}

TEST(ClusterSumsFromData, MoreObjectsThanOneTileAndThreadCounts)
{
    std::mt19937 rng(2027);
    for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind) {
        const int n = 530 + kind * 37;
        const DataSet s = makeData(static_cast<Kind>(kind), n, 3, 1 + kind % 2, rng);
        for (int k : {1, 2, 5}) {
            const Ints clustering = randomClustering(n, k, rng);
            EXPECT_EQ(compare(s, k, clustering, 5), "") << "kind " << kind << " k " << k;
            for (int threads : {1, 3, 8})
                EXPECT_EQ(compare(s, k, clustering, 0, threads), "")
                    << "kind " << kind << " k " << k << " threads " << threads;
        }
    }
}

TEST(ClusterSumsFromData, WorkedExampleAndNonFinitePairs)
{
    // Objects 0, 1, 5, 6 on one variable, clusters 1 1 2 2.
    DataSet s;
    s.n = 4;
    s.p = 1;
    s.x = {0.0, 1.0, 5.0, 6.0};
    s.code = {-9.0};
    s.flag = {1.0};
    s.type = {4.0};
    Doubles sums(8, 0.0);
    const Ints clustering = {1, 1, 2, 2};
    const medoid::PairFindings found =
        medoid::clusterSumsFromData(s.objects(), 2, clustering.data(), sums.data(), 1);
    EXPECT_TRUE(sameBits(sums, Doubles{1, 11, 1, 9, 9, 1, 11, 1}));
    EXPECT_TRUE(sameBits(found.largest, 6.0));
    EXPECT_TRUE(found.allFinite && !found.someUndefined);
    // Differences beyond the double range give an infinite pair.
    s.x = {1e308, -1e308, 0.0, 0.0};
    EXPECT_FALSE(medoid::clusterSumsFromData(s.objects(), 2, clustering.data(), sums.data(), 1).allFinite);
}

} // namespace
