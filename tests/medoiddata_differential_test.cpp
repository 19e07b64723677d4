// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids from the data against the packed path fed a 0
// and mixdiss's vector of the same data: every output bit for bit, on
// random data full of ties (small integer coordinates with coinciding
// objects, tenths, missing values with the enlargement, mixed binary,
// nominal and numeric variables), both metrics, every k for small n (and k near 1 and n for larger n), more
// objects than one tile of partners, and several block splits and thread
// counts.
#include "medoid/medoids_from_data.hpp"
#include "medoid/partition_around_medoids.hpp"

#include "common/pair_orders.hpp"
#include "dissim/compute_dissimilarities.hpp"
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

struct Outputs {
    Doubles copy, meanToMedoid, averageSilhouette, objective, clusterInfo, silhouetteInfo;
    Ints medoids, clustering, isolation;

    Outputs(std::size_t length, int n, int k)
        : copy(length, 0.0), meanToMedoid(k, 0.0), averageSilhouette(1, 0.0), objective(2, 0.0),
          clusterInfo(5 * static_cast<std::size_t>(k), 0.0),
          silhouetteInfo(4 * static_cast<std::size_t>(n), 0.0), medoids(k, 0), clustering(n, 0),
          isolation(k, 0)
    {
    }

    medoid::Outputs pointers()
    {
        return {copy.data(),        meanToMedoid.data(),   averageSilhouette.data(),
                medoids.data(),     objective.data(),      clustering.data(),
                clusterInfo.data(), silhouetteInfo.data(), isolation.data()};
    }
};

// The name of the first output that differs (the copy aside), or "".
std::string firstDifference(const Outputs& a, const Outputs& b)
{
    if (!sameBits(a.meanToMedoid, b.meanToMedoid))
        return "meanToMedoid";
    if (!sameBits(a.averageSilhouette, b.averageSilhouette))
        return "averageSilhouette";
    if (a.medoids != b.medoids)
        return "medoids";
    if (!sameBits(a.objective, b.objective))
        return "objective";
    if (a.clustering != b.clustering)
        return "clustering";
    if (!sameBits(a.clusterInfo, b.clusterInfo))
        return "clusterInfo";
    if (!sameBits(a.silhouetteInfo, b.silhouetteInfo))
        return "silhouetteInfo";
    if (a.isolation != b.isolation)
        return "isolation";
    return "";
}

// A data set with its variable description, as mixdiss takes it.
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
    for (double& v : s.x) {
        switch (kind) {
        case Kind::Integers:
        case Kind::Missing:
            v = static_cast<double>(rng() % 4);
            break;
        default:
            v = static_cast<double>(rng() % 7) / 10.0;
        }
    }
    if (kind == Kind::Missing) {
        // Variables after the first may miss values: pairs lose variables
        // and are enlarged by the truncated quotient p / c.
        for (int v = 1; v < p; ++v) {
            s.flag[v] = 0.0;
            for (int i = 0; i < n; ++i)
                if (rng() % 4 == 0)
                    s.x[static_cast<std::size_t>(v) * n + i] = -99.0;
        }
    }
    if (kind == Kind::Mixed) {
        // Types by variable: binary (0/1, some missing as 0.5), nominal,
        // numeric with a code; the first numeric and complete.
        for (int v = 1; v < p; ++v) {
            s.type[v] = static_cast<double>(v % 3);
            s.flag[v] = v % 3 == 0 ? -1.0 : 1.0;
            for (int i = 0; i < n; ++i) {
                double& value = s.x[static_cast<std::size_t>(v) * n + i];
                if (s.type[v] <= 1.0)
                    value = (rng() % 5 == 0) ? 0.5 : static_cast<double>(rng() % 2);
                else
                    value = static_cast<double>(rng() % 3);
            }
        }
    }
    return s;
}

// The packed path's input: a 0, then mixdiss's pairs.
Doubles packedOf(const DataSet& s)
{
    Doubles d(1 + dissim::dissimilarityCount(s.n), 0.0);
    dissim::computeDissimilarities(d.data() + 1, s.n, s.p, s.x.data(), s.code.data(), s.flag.data(),
                                   s.type.data(), s.metric, 1);
    return d;
}

// Runs both paths (the data path split into `blocks`, or on `threads`
// when blocks is 0); returns the first output that differs.
std::string compare(const DataSet& s, int k, int blocks, int threads = 1)
{
    const Doubles d = packedOf(s);
    Outputs packedOut(d.size(), s.n, k), dataOut(0, s.n, k);
    medoid::partitionAroundMedoidsInBlocks(packedOut.pointers(), s.n, k, d.data(), 1);
    const medoid::PairScan scan = medoid::scanPairs(s.objects(), threads);
    if (blocks > 0)
        medoid::partitionAroundMedoidsFromDataInBlocks(dataOut.pointers(), s.objects(), k, scan, blocks);
    else
        medoid::partitionAroundMedoidsFromData(dataOut.pointers(), s.objects(), k, scan, threads);
    return firstDifference(dataOut, packedOut);
}

TEST(MedoidsFromData, EveryOutputAsThePackedPathOnTiedData)
{
    std::mt19937 rng(27);
    const int blockSplits[] = {1, 2, 3, 7};
    int compared = 0;
    for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind) {
        for (int round = 0; round < 40; ++round) {
            const int n = 1 + static_cast<int>(rng() % 30);
            const int p = 1 + static_cast<int>(rng() % 4);
            const int metric = 1 + static_cast<int>(rng() % 2);
            const DataSet s = makeData(static_cast<Kind>(kind), n, p, metric, rng);
            if (medoid::scanPairs(s.objects(), 1).undefinedI != 0)
                continue; // a pair without a usable variable is refused
            for (int k = 1; k <= n; k += (n <= 12 || k < 3 || k >= n - 2) ? 1 : 1 + n / 4) {
                const int blocks = blockSplits[(round + k) % 4];
                ASSERT_EQ(compare(s, k, blocks), "")
                    << "kind " << kind << " n " << n << " p " << p << " metric " << metric << " k " << k
                    << " blocks " << blocks;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 700);
}

TEST(MedoidsFromData, MoreObjectsThanOneTileAndThreadCounts)
{
    std::mt19937 rng(2027);
    for (int kind = 0; kind < static_cast<int>(Kind::Count); ++kind) {
        const int n = 530 + kind * 37;
        const DataSet s = makeData(static_cast<Kind>(kind), n, 3, 1 + kind % 2, rng);
        ASSERT_EQ(medoid::scanPairs(s.objects(), 4).undefinedI, 0);
        for (int k : {1, 2, 5}) {
            EXPECT_EQ(compare(s, k, 5), "") << "kind " << kind << " k " << k;
            for (int threads : {1, 3, 8})
                EXPECT_EQ(compare(s, k, 0, threads), "")
                    << "kind " << kind << " k " << k << " threads " << threads;
        }
    }
}

// The scan split into blocks of rows of equal pair counts (more blocks
// than rows too) against mixdiss's vector (larger-first order) read in
// pdist order: the largest
// value and the first pair without a usable variable, which often lies in
// a later block than other such pairs (its first object small, its second
// large).
TEST(MedoidsFromData, ScanInBlocksAgreesWithTheVectorOnEverySplit)
{
    std::mt19937 rng(2028);
    int withUndefined = 0;
    for (int round = 0; round < 60; ++round) {
        const int n = 2 + static_cast<int>(rng() % 150);
        DataSet s =
            makeData(round % 2 == 0 ? Kind::Missing : Kind::Tenths, n, 1 + round % 3, 1 + round % 2, rng);
        if (round % 2 == 0) { // the first variable misses values too: some pairs have none
            s.flag[0] = 0.0;
            for (int i = 0; i < n; ++i)
                if (rng() % 3 == 0)
                    s.x[static_cast<std::size_t>(i)] = -99.0;
        }
        const Doubles d = packedOf(s);
        double largest = 0.0;
        int firstI = 0, firstJ = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                const double value = d[static_cast<std::size_t>(packed::largerFirstRowStart(j) + i)];
                largest = std::max(largest, value);
                if (firstI == 0 && value == -1.0) {
                    firstI = i;
                    firstJ = j;
                }
            }
        for (int blocks : {1, 2, 3, 5, 8, 15, 200}) {
            const medoid::PairScan scan = medoid::scanPairsInBlocks(s.objects(), blocks);
            EXPECT_TRUE(sameBits(scan.largest, largest)) << "round " << round << " blocks " << blocks;
            EXPECT_EQ(scan.undefinedI, firstI) << "round " << round << " blocks " << blocks;
            EXPECT_EQ(scan.undefinedJ, firstJ) << "round " << round << " blocks " << blocks;
            EXPECT_TRUE(scan.allFinite);
        }
        withUndefined += firstI != 0;
    }
    EXPECT_GT(withUndefined, 20);
}

TEST(MedoidsFromData, ScanFindsTheLargestAndTheFirstUndefinedPair)
{
    // Objects 2 and 4 have only the second variable, objects 1 and 3 only
    // the first: the pairs (1, 2), (1, 4), (2, 3), (3, 4) have none in
    // common; the first in pdist order is (1, 2).
    DataSet s;
    s.n = 4;
    s.p = 2;
    s.x = {1.0, -9.0, 4.0, -9.0, -9.0, 2.0, -9.0, 7.0};
    s.code = {-9.0, -9.0};
    s.flag = {0.0, 0.0};
    s.type = {4.0, 4.0};
    for (int threads : {1, 4}) {
        const medoid::PairScan scan = medoid::scanPairs(s.objects(), threads);
        EXPECT_EQ(scan.undefinedI, 1);
        EXPECT_EQ(scan.undefinedJ, 2);
        // (2, 4) through the second variable alone: sqrt(5 * 5 * (2 / 1)).
        EXPECT_TRUE(sameBits(scan.largest, std::sqrt(50.0)));
        EXPECT_TRUE(scan.allFinite);
    }
}

} // namespace
