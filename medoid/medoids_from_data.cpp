// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids from the data. Every step is an
// accumulation "for object h, over the objects j = 1..n in ascending
// order" (BUILD gains, SWAP changes, the within/outside extremes and the
// cluster sums), so each is computed row by row: a few rows h at once, their
// partners j a tile at a time, the tile's dissimilarities computed from the
// data and consumed in ascending j before the next tile. Each accumulator
// thus takes exactly the terms, in exactly the order, of the packed path.
// The tiles of data without missing values are computed variable by
// variable across the partners, so that the loop over the pairs vectorises
// while each pair's sum still takes its terms in variable order; any other
// data go pair by pair through mixdiss's per-pair rule.
// Indices are 1-based; scratch arrays hold n + 1 (or k + 1) elements.
#include "medoid/medoids_from_data.hpp"

#include "common/compiler.hpp"
#include "common/parallel.hpp"
#include "medoid/cluster_description.hpp"
#include "medoid/medoid_steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace medoid {
namespace {

using Index = std::int64_t;

// Partners computed together, and rows streamed together over them.
constexpr Index kTile = 256;
constexpr Index kRowsTogether = 4;

// Term evaluations that make a block of candidates worth a thread.
constexpr Index kTermsPerBlock = Index{1} << 18;

struct Source {
    const DataObjects& objects;
    Index n;
    bool allNumeric;
    bool complete; // all-numeric and every flag positive: every variable usable for every pair
};

Source sourceOf(const DataObjects& objects)
{
    const dissim::Variables& v = objects.variables;
    const bool allNumeric = dissim::allNumericMode(v.count, v.variableType);
    bool complete = allNumeric && v.count >= 1;
    for (Index u = 0; u < v.count && complete; ++u)
        complete = v.missingFlag[u] > 0.0;
    return Source{objects, objects.n, allNumeric, complete};
}

// tile[r * kTile + t] = d(rows[r], j0 + t), t < m, for data whose
// variables are all usable for every pair: the sum of squared (Euclidean)
// or absolute differences in variable order from 0.0, times p / p = 1, and
// its square root for the Euclidean metric, as the per-pair rule has it.
MEXCLUSTER_WIDE_VECTORS void completeTile(const double* data, Index n, Index p, bool euclidean,
                                          const Index* rows, Index count, Index j0, Index m, double* tile)
{
    const double enlargement = 1.0;
    for (Index r = 0; r < count; ++r)
        std::fill(tile + r * kTile, tile + r * kTile + m, 0.0);
    for (Index v = 0; v < p; ++v) {
        const double* column = data + v * n + (j0 - 1);
        for (Index r = 0; r < count; ++r) {
            const double xr = data[v * n + rows[r] - 1];
            double* sum = tile + r * kTile;
            if (euclidean) {
                for (Index t = 0; t < m; ++t) {
                    const double difference = xr - column[t];
                    sum[t] = sum[t] + difference * difference;
                }
            } else {
                for (Index t = 0; t < m; ++t)
                    sum[t] = sum[t] + std::fabs(xr - column[t]);
            }
        }
    }
    for (Index r = 0; r < count; ++r) {
        double* sum = tile + r * kTile;
        if (euclidean)
            for (Index t = 0; t < m; ++t)
                sum[t] = std::sqrt(sum[t] * enlargement);
        else
            for (Index t = 0; t < m; ++t)
                sum[t] = sum[t] * enlargement;
    }
}

// The tile of rows[0..count-1] and partners j0 .. j0 + m - 1; an object's
// dissimilarity to itself is 0.
void fillTile(const Source& s, const Index* rows, Index count, Index j0, Index m, double* tile)
{
    const DataObjects& o = s.objects;
    const dissim::Variables& vars = o.variables;
    if (s.complete) {
        completeTile(o.data, s.n, vars.count, vars.metric == dissim::kEuclideanMetric, rows, count, j0, m,
                     tile);
    } else {
        for (Index r = 0; r < count; ++r) {
            const dissim::ObjectValues a{o.data + rows[r] - 1, s.n};
            for (Index t = 0; t < m; ++t) {
                const dissim::ObjectValues b{o.data + j0 + t - 1, s.n};
                tile[r * kTile + t] = dissim::pairDissimilarity(vars, s.allNumeric, a, b);
            }
        }
    }
    for (Index r = 0; r < count; ++r)
        if (rows[r] >= j0 && rows[r] < j0 + m)
            tile[r * kTile + (rows[r] - j0)] = 0.0;
}

// consume(j0, m, tile) for the partners [first, last) of rows[0..count-1],
// a tile at a time in ascending order.
template <class Consume>
void streamRows(const Source& s, const Index* rows, Index count, Index first, Index last, Consume&& consume)
{
    std::vector<double> tile(static_cast<std::size_t>(kRowsTogether * kTile), 0.0);
    for (Index j0 = first; j0 < last; j0 += kTile) {
        const Index m = std::min(kTile, last - j0);
        fillTile(s, rows, count, j0, m, tile.data());
        consume(j0, m, static_cast<const double*>(tile.data()));
    }
}

// visit(rows, count) for the objects of [first, last) that `take` accepts,
// kRowsTogether at a time in ascending order.
template <class Take, class Visit>
void forRowGroups(Index first, Index last, Take&& take, Visit&& visit)
{
    Index rows[kRowsTogether];
    Index count = 0;
    for (Index h = first; h < last; ++h) {
        if (!take(h))
            continue;
        rows[count++] = h;
        if (count == kRowsTogether) {
            visit(static_cast<const Index*>(rows), count);
            count = 0;
        }
    }
    if (count > 0)
        visit(static_cast<const Index*>(rows), count);
}

// State shared by the steps of one call.
struct Medoids {
    Source s;
    Index n;
    Index k;
    int blocks;
    double maxDissimilarity;
    double bigDistance;
    std::vector<double> isMedoid;
    std::vector<double> nearestDistance;
    std::vector<double> secondDistance;
    std::vector<double> buildGain;
    std::vector<std::int32_t> nearestMedoid;
    std::vector<Index> medoidList;
    std::vector<double> medoidRows;

    Medoids(const Source& source, Index clusters, int blockCount, double largest)
        : s(source), n(source.n), k(clusters), blocks(std::max(1, blockCount)), maxDissimilarity(largest),
          bigDistance(1.1 * largest + 1.0), isMedoid(n + 1, 0.0), nearestDistance(n + 1, 0.0),
          secondDistance(n + 1, 0.0), buildGain(n + 1, 0.0), nearestMedoid(n + 1, 0),
          medoidRows(static_cast<std::size_t>(clusters * (n + 1)), 0.0)
    {
        medoidList.reserve(static_cast<std::size_t>(clusters));
    }

    MedoidRows rows() const
    {
        return MedoidRows{n, static_cast<Index>(medoidList.size()), medoidList.data(), medoidRows.data()};
    }
};

// Puts the row of a new medoid p into its place, its partners split over
// the call's blocks.
void addMedoidRow(Medoids& w, Index p)
{
    double* row = insertMedoid(w.medoidList, w.medoidRows, w.n, p);
    parallel::forBlocks(1, w.n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        streamRows(w.s, &p, 1, first, last,
                   [&](Index j0, Index m, const double* tile) { std::copy(tile, tile + m, row + j0); });
    });
}

// gain[h] for every non-medoid h: the sum over j = 1..n, in ascending
// order, of the positive terms nearest[j] - d(h, j).
void buildGains(Medoids& w)
{
    const double* nearest = w.nearestDistance.data();
    double* gain = w.buildGain.data();
    parallel::forBlocks(1, w.n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        auto candidate = [&](Index h) { return w.isMedoid[h] == 0.0; };
        forRowGroups(first, last, candidate, [&](const Index* rows, Index count) {
            double rowGain[kRowsTogether] = {0.0, 0.0, 0.0, 0.0};
            streamRows(w.s, rows, count, 1, w.n + 1, [&](Index j0, Index m, const double* tile) {
                for (Index r = 0; r < count; ++r) {
                    double g = rowGain[r];
                    for (Index t = 0; t < m; ++t)
                        g += positivePart(nearest[j0 + t] - tile[r * kTile + t]);
                    rowGain[r] = g;
                }
            });
            for (Index r = 0; r < count; ++r)
                gain[rows[r]] = rowGain[r];
        });
    });
}

// BUILD: greedy choice of k medoids. Returns the total dissimilarity of
// the objects to their nearest medoid.
double build(Medoids& w)
{
    const Index n = w.n;
    double* nearest = w.nearestDistance.data();
    std::fill(nearest, nearest + n + 1, w.bigDistance);
    for (Index count = 0; count < w.k; ++count) {
        buildGains(w);
        const Index pick = largestGain(w.isMedoid.data(), w.buildGain.data(), n);
        w.isMedoid[pick] = 1.0;
        addMedoidRow(w, pick);
        const MedoidRows rows = w.rows();
        const double* row = rows.rowOf(std::lower_bound(w.medoidList.begin(), w.medoidList.end(), pick) -
                                       w.medoidList.begin());
        for (Index j = 1; j <= n; ++j)
            if (nearest[j] > row[j])
                nearest[j] = row[j];
    }
    double total = 0.0;
    for (Index j = 1; j <= n; ++j)
        total += nearest[j];
    return total;
}

// change[h * k + t] for every non-medoid h: the change of the total if
// medoid t were replaced by h, its terms over j in ascending order.
void swapChanges(const Medoids& w, const NearestMedoids& m, std::vector<double>& changes)
{
    std::fill(changes.begin(), changes.end(), 0.0);
    const Index k = w.k;
    const double* nearest = w.nearestDistance.data();
    const double* second = w.secondDistance.data();
    parallel::forBlocks(1, w.n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        auto candidate = [&](Index h) { return w.isMedoid[h] == 0.0; };
        forRowGroups(first, last, candidate, [&](const Index* rows, Index count) {
            streamRows(w.s, rows, count, 1, w.n + 1, [&](Index j0, Index mm, const double* tile) {
                for (Index r = 0; r < count; ++r) {
                    double* c = changes.data() + rows[r] * k;
                    for (Index t = 0; t < mm; ++t) {
                        const Index j = j0 + t;
                        addSwapTerm(c, k, nearest[j], second[j], m.tiedBegin(j), m.tiedEnd(j),
                                    tile[r * kTile + t]);
                    }
                }
            });
        });
    });
}

// SWAP (k >= 2): the best exchange while its change is negative, ending
// without it when it would return to a medoid set already visited, as the
// packed path does. Returns the BUILD total plus the accepted changes.
double swap(Medoids& w, double total)
{
    std::set<MedoidSet> visited;
    visited.insert(medoidSet(w.isMedoid.data(), w.n, w.k));
    NearestMedoids nearest{std::vector<Index>(w.n + 2, 0), {}};
    nearest.tied.reserve(static_cast<std::size_t>(w.n));
    std::vector<double> changes(static_cast<std::size_t>((w.n + 1) * w.k), 0.0);
    for (;;) {
        findNearestMedoids(w.rows(), w.bigDistance, w.nearestDistance.data(), w.secondDistance.data(),
                           nearest);
        swapChanges(w, nearest, changes);
        const Exchange best = bestExchange(w.isMedoid.data(), changes.data(), w.n, w.k, w.medoidList.data());
        if (!(best.change < 0.0))
            break;
        w.isMedoid[best.object] = 1.0;
        w.isMedoid[best.medoid] = 0.0;
        if (!visited.insert(medoidSet(w.isMedoid.data(), w.n, w.k)).second) {
            w.isMedoid[best.object] = 0.0;
            w.isMedoid[best.medoid] = 1.0;
            break;
        }
        removeMedoid(w.medoidList, w.medoidRows, w.n, best.medoid);
        addMedoidRow(w, best.object);
        total = total + best.change;
    }
    return total;
}

// For every object a, over the objects j in ascending order: the largest
// dissimilarity to a member of its own cluster (itself included, from -1)
// and the smallest to any other (from bigDistance), when within is not
// empty; the sums over each cluster's members (from 0) when sums is not.
void rowStatistics(const Medoids& w, const std::int32_t* clustering, std::vector<double>& within,
                   std::vector<double>& outside, std::vector<double>& sums)
{
    const std::int32_t* cluster = clustering - 1; // 1-based
    const bool extremes = !within.empty();
    const bool clusterSums = !sums.empty();
    const Index k = w.k;
    parallel::forBlocks(1, w.n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        auto every = [](Index) { return true; };
        forRowGroups(first, last, every, [&](const Index* rows, Index count) {
            streamRows(w.s, rows, count, 1, w.n + 1, [&](Index j0, Index m, const double* tile) {
                for (Index r = 0; r < count; ++r) {
                    const Index a = rows[r];
                    for (Index t = 0; t < m; ++t) {
                        const Index j = j0 + t;
                        const double x = tile[r * kTile + t];
                        if (clusterSums)
                            sums[a * k + cluster[j] - 1] += x;
                        if (!extremes)
                            continue;
                        if (cluster[j] == cluster[a]) {
                            if (within[a] < x)
                                within[a] = x;
                        } else if (outside[a] > x) {
                            outside[a] = x;
                        }
                    }
                }
            });
        });
    });
}

// Cluster statistics and silhouettes of the assigned partition.
void describe(const Medoids& w, const Outputs& out)
{
    const Index n = w.n;
    const Index k = w.k;
    const ClusterMembers members = listMembers(n, k, out.clustering);
    const Partition part{
        n, k, w.maxDissimilarity, w.bigDistance, w.nearestMedoid.data(), out.clustering, &members};
    std::vector<double> toMedoid(n + 1, 0.0);
    for (Index j = 1; j <= n; ++j) {
        const Index t = std::lower_bound(w.medoidList.begin(), w.medoidList.end(), w.nearestMedoid[j]) -
                        w.medoidList.begin();
        toMedoid[j] = w.rows().rowOf(t)[j];
    }
    std::vector<double> within, outside, sums;
    if (k >= 2) {
        within.assign(n + 1, -1.0);
        outside.assign(n + 1, w.bigDistance);
    }
    if (k >= 2 && k <= n - 1)
        sums.assign(static_cast<std::size_t>((n + 1) * k), 0.0);
    if (k >= 2)
        rowStatistics(w, out.clustering, within, outside, sums);
    describeClusters(part, toMedoid.data(), within.data(), outside.data(), out);
    if (k >= 2 && k <= n - 1)
        silhouetteTable(part, sums, out);
}

// The largest pair and the first undefined one of rows [first, last),
// each row a over its partners b < a.
PairScan scanRows(const Source& s, Index first, Index last)
{
    PairScan scan;
    auto every = [](Index) { return true; };
    forRowGroups(first, last, every, [&](const Index* rows, Index count) {
        streamRows(s, rows, count, 1, rows[count - 1], [&](Index j0, Index m, const double* tile) {
            for (Index r = 0; r < count; ++r) {
                for (Index t = 0; t < m && j0 + t < rows[r]; ++t) {
                    const double x = tile[r * kTile + t];
                    if (scan.largest < x)
                        scan.largest = x;
                    if (!std::isfinite(x))
                        scan.allFinite = false;
                    const Index b = j0 + t;
                    const Index a = rows[r];
                    const bool earlier = scan.undefinedI == 0 || b < scan.undefinedI ||
                                         (b == scan.undefinedI && a < scan.undefinedJ);
                    if (x == dissim::kNoUsableVariable && earlier) {
                        scan.undefinedI = static_cast<std::int32_t>(b);
                        scan.undefinedJ = static_cast<std::int32_t>(a);
                    }
                }
            }
        });
    });
    return scan;
}

int blocksFor(Index n, int threads)
{
    return parallel::blockCount(n, (kTermsPerBlock + n - 1) / std::max<Index>(n, 1), threads);
}

} // namespace

PairScan scanPairs(const DataObjects& objects, int threads)
{
    const Source s = sourceOf(objects);
    const Index n = objects.n;
    const int blocks = std::max(1, blocksFor(n, threads));
    std::vector<PairScan> found(static_cast<std::size_t>(blocks));
    parallel::forBlocks(2, n + 1, blocks, [&](int block, std::int64_t first, std::int64_t last) {
        found[static_cast<std::size_t>(block)] = scanRows(s, first, last);
    });
    PairScan all;
    for (const PairScan& f : found) {
        if (all.largest < f.largest)
            all.largest = f.largest;
        all.allFinite = all.allFinite && f.allFinite;
        const bool earlier = all.undefinedI == 0 || f.undefinedI < all.undefinedI ||
                             (f.undefinedI == all.undefinedI && f.undefinedJ < all.undefinedJ);
        if (f.undefinedI != 0 && earlier) {
            all.undefinedI = f.undefinedI;
            all.undefinedJ = f.undefinedJ;
        }
    }
    return all;
}

void partitionAroundMedoidsFromData(const Outputs& out, const DataObjects& objects, std::int32_t k,
                                    const PairScan& scan, int threads)
{
    partitionAroundMedoidsFromDataInBlocks(out, objects, k, scan, blocksFor(objects.n, threads));
}

void partitionAroundMedoidsFromDataInBlocks(const Outputs& out, const DataObjects& objects, std::int32_t k,
                                            const PairScan& scan, int blocks)
{
    Medoids w(sourceOf(objects), k, blocks, scan.largest);
    double total = build(w);
    out.objective[0] = total / static_cast<double>(w.n);
    if (k >= 2)
        total = swap(w, total);
    out.objective[1] = total / static_cast<double>(w.n);
    assignToMedoids(w.rows(), w.bigDistance, w.nearestMedoid.data());
    numberClusters(w.nearestMedoid.data(), w.n, out.clustering);
    describe(w, out);
}

} // namespace medoid
