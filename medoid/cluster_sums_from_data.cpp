// SPDX-License-Identifier: BSD-3-Clause
// Cluster sums from the data: for each object j, its partners i a tile at
// a time in ascending order, the tile's dissimilarities computed from the
// data, each added to the sum of i's cluster before the next tile. Data
// without missing values are computed variable by variable across the
// tile, so that the loop over the pairs vectorises while each pair's sum
// still takes its terms in variable order; any other data go pair by pair
// through mixdiss's per-pair rule.
#include "medoid/cluster_sums_from_data.hpp"

#include "common/compiler.hpp"
#include "common/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace medoid {
namespace {

using Index = std::int64_t;

constexpr Index kTile = 256;

// Pair evaluations that make a block of objects worth a thread.
constexpr Index kPairsPerBlock = Index{1} << 16;

bool completeNumeric(const dissim::Variables& v)
{
    bool complete = v.count >= 1 && dissim::allNumericMode(v.count, v.variableType);
    for (Index u = 0; u < v.count && complete; ++u)
        complete = v.missingFlag[u] > 0.0;
    return complete;
}

// tile[t] = d(j, i0 + t), t < m, for data whose variables are all usable
// for every pair: the sum of squared (Euclidean) or absolute differences in
// variable order from 0.0, times p / p = 1, and its square root for the
// Euclidean metric, as the per-pair rule has it.
MEXCLUSTER_WIDE_VECTORS void completeTile(const double* data, Index n, Index p, bool euclidean, Index j,
                                          Index i0, Index m, double* tile)
{
    const double enlargement = 1.0;
    std::fill(tile, tile + m, 0.0);
    for (Index v = 0; v < p; ++v) {
        const double* column = data + v * n + (i0 - 1);
        const double xj = data[v * n + j - 1];
        if (euclidean) {
            for (Index t = 0; t < m; ++t) {
                const double difference = xj - column[t];
                tile[t] = tile[t] + difference * difference;
            }
        } else {
            for (Index t = 0; t < m; ++t)
                tile[t] = tile[t] + std::fabs(xj - column[t]);
        }
    }
    for (Index t = 0; t < m; ++t)
        tile[t] = euclidean ? std::sqrt(tile[t] * enlargement) : tile[t] * enlargement;
}

void fillTile(const DataObjects& o, bool complete, bool allNumeric, Index j, Index i0, Index m, double* tile)
{
    const dissim::Variables& vars = o.variables;
    if (complete) {
        completeTile(o.data, o.n, vars.count, vars.metric == dissim::kEuclideanMetric, j, i0, m, tile);
    } else {
        const dissim::ObjectValues a{o.data + j - 1, o.n};
        for (Index t = 0; t < m; ++t)
            tile[t] = dissim::pairDissimilarity(vars, allNumeric, a,
                                                dissim::ObjectValues{o.data + i0 + t - 1, o.n});
    }
    if (j >= i0 && j < i0 + m)
        tile[j - i0] = 0.0;
}

// The sums of the objects [first, last) and what their pairs showed.
PairFindings sumRows(const DataObjects& o, Index k, const std::int32_t* clustering, double* sums, Index first,
                     Index last)
{
    const bool allNumeric = dissim::allNumericMode(o.variables.count, o.variables.variableType);
    const bool complete = completeNumeric(o.variables);
    const Index n = o.n;
    std::vector<double> tile(static_cast<std::size_t>(kTile), 0.0);
    PairFindings found;
    for (Index j = first; j < last; ++j) {
        double* own = sums + (j - 1) * k - 1; // own[c], c = 1..k
        for (Index i0 = 1; i0 <= n; i0 += kTile) {
            const Index m = std::min(kTile, n + 1 - i0);
            fillTile(o, complete, allNumeric, j, i0, m, tile.data());
            for (Index t = 0; t < m; ++t) {
                const double x = tile[static_cast<std::size_t>(t)];
                own[clustering[i0 + t - 1]] += x;
                if (found.largest < x)
                    found.largest = x;
                if (!std::isfinite(x))
                    found.allFinite = false;
                if (x == dissim::kNoUsableVariable)
                    found.someUndefined = true;
            }
        }
    }
    return found;
}

} // namespace

PairFindings clusterSumsFromData(const DataObjects& objects, std::int32_t k, const std::int32_t* clustering,
                                 double* sums, int threads)
{
    const Index n = objects.n;
    const int blocks = parallel::blockCount(n, (kPairsPerBlock + n - 1) / std::max<Index>(n, 1), threads);
    return clusterSumsFromDataInBlocks(objects, k, clustering, sums, blocks);
}

PairFindings clusterSumsFromDataInBlocks(const DataObjects& objects, std::int32_t k,
                                         const std::int32_t* clustering, double* sums, int blocks)
{
    const Index n = objects.n;
    blocks = std::max(1, blocks);
    std::fill(sums, sums + k * n, 0.0);
    std::vector<PairFindings> found(static_cast<std::size_t>(blocks));
    parallel::forBlocks(1, n + 1, blocks, [&](int block, std::int64_t first, std::int64_t last) {
        found[static_cast<std::size_t>(block)] = sumRows(objects, k, clustering, sums, first, last);
    });
    PairFindings all;
    for (const PairFindings& f : found) {
        if (all.largest < f.largest)
            all.largest = f.largest;
        all.allFinite = all.allFinite && f.allFinite;
        all.someUndefined = all.someUndefined || f.someUndefined;
    }
    return all;
}

} // namespace medoid
