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
#include <cstring>
#include <set>
#include <vector>

namespace medoid {
namespace {

using Index = std::int64_t;

// Partners computed together, and rows streamed together over them: each
// tile of partners' data is read once for kRowsTogether rows, and the
// tile of values (kRowsTogether * kTile doubles, 16 KB) stays in the
// first-level cache while it is filled and consumed.
constexpr Index kTile = 128;
constexpr Index kRowsTogether = 16;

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

// A term of a complete pair: the squared (Euclidean) or absolute
// (Manhattan) difference.
template <bool Euclidean>
inline double completeTerm(double xr, double xc)
{
    const double difference = xr - xc;
    if (Euclidean)
        return difference * difference;
    return std::fabs(difference);
}

// Rows and partners a block of accumulators holds: 4 x 8 values stay in
// registers while the variables go by, each accumulator one pair.
constexpr Index kRowsInRegisters = 4;
constexpr Index kPartnersInRegisters = 8;
static_assert(kRowsTogether % kRowsInRegisters == 0, "a group of rows is whole blocks of registers");

#if MEXCLUSTER_HINTS
// Four pairs' values side by side, each lane its own pair: every operation
// is the scalar one lane by lane, so the bits are those of the plain loop.
typedef double Lanes __attribute__((vector_size(32)));
typedef std::int64_t LaneBits __attribute__((vector_size(32)));

// acc = acc + the terms of row value xr with the four partners' values xc.
// Arguments by reference (no vector passes through a call) and always
// inlined into the wide-vector copy that calls it.
template <bool Euclidean>
MEXCLUSTER_ALWAYS_INLINE void addTerms(Lanes& acc, double xr, const Lanes& xc)
{
    const Lanes difference = xr - xc;
    if (Euclidean)
        acc = acc + difference * difference;
    else // the sign bit cleared: fabs lane by lane
        acc = acc + reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(difference) & INT64_MAX);
}

// sum[r * kTile + t0 .. t0 + 7] for 4 rows (their values contiguous:
// rowValues[r * p + v]) and the partners t0 .. t0 + 7 of the tile starting
// at `column`: each pair's terms added in variable order from 0.0, the 32
// sums in eight registers while the variables go by.
template <bool Euclidean>
MEXCLUSTER_ALWAYS_INLINE void completeBlock(const double* rowValues, const double* column, Index n, Index p,
                                            Index t0, double* sum)
{
    Lanes a0 = {}, a1 = {}, b0 = {}, b1 = {}, c0 = {}, c1 = {}, d0 = {}, d1 = {};
    for (Index v = 0; v < p; ++v) {
        Lanes low, high;
        std::memcpy(&low, column + v * n + t0, sizeof(low));
        std::memcpy(&high, column + v * n + t0 + 4, sizeof(high));
        const double* x = rowValues + v;
        addTerms<Euclidean>(a0, x[0], low);
        addTerms<Euclidean>(a1, x[0], high);
        addTerms<Euclidean>(b0, x[p], low);
        addTerms<Euclidean>(b1, x[p], high);
        addTerms<Euclidean>(c0, x[2 * p], low);
        addTerms<Euclidean>(c1, x[2 * p], high);
        addTerms<Euclidean>(d0, x[3 * p], low);
        addTerms<Euclidean>(d1, x[3 * p], high);
    }
    double* out = sum + t0;
    const Lanes* sums[8] = {&a0, &a1, &b0, &b1, &c0, &c1, &d0, &d1};
    for (Index q = 0; q < 8; ++q)
        std::memcpy(out + (q / 2) * kTile + (q % 2) * 4, sums[q], sizeof(Lanes));
}
#else
// sum[r * kTile + t0 .. t0 + 7] for 4 rows (their values contiguous:
// rowValues[r * p + v]) and the partners t0 .. t0 + 7 of the tile starting
// at `column`: each pair's terms added in variable order from 0.0.
template <bool Euclidean>
inline void completeBlock(const double* rowValues, const double* column, Index n, Index p, Index t0,
                          double* sum)
{
    double acc[kRowsInRegisters][kPartnersInRegisters] = {};
    for (Index v = 0; v < p; ++v) {
        const double* c = column + v * n + t0;
        for (Index r = 0; r < kRowsInRegisters; ++r) {
            const double xr = rowValues[r * p + v];
            for (Index w = 0; w < kPartnersInRegisters; ++w)
                acc[r][w] = acc[r][w] + completeTerm<Euclidean>(xr, c[w]);
        }
    }
    for (Index r = 0; r < kRowsInRegisters; ++r)
        for (Index w = 0; w < kPartnersInRegisters; ++w)
            sum[r * kTile + t0 + w] = acc[r][w];
}
#endif

// The same sums for one row and one partner t.
template <bool Euclidean>
inline double completeSum(const double* rowValues, const double* column, Index n, Index p, Index t)
{
    double total = 0.0;
    for (Index v = 0; v < p; ++v)
        total = total + completeTerm<Euclidean>(rowValues[v], column[v * n + t]);
    return total;
}

// tile[r * kTile + t] = d(rows[r], j0 + t), t < m, for data whose
// variables are all usable for every pair: the sum of squared (Euclidean)
// or absolute differences in variable order from 0.0, times p / p = 1, and
// its square root for the Euclidean metric, as the per-pair rule has it.
// rowValues holds the rows' values, p a row, for a multiple of 4 rows
// (the last repeated); the rows past `count` are filled and never read.
template <bool Euclidean>
MEXCLUSTER_WIDE_VECTORS void completeTile(const double* data, Index n, Index p, const double* rowValues,
                                          Index count, Index j0, Index m, double* tile)
{
    const double enlargement = 1.0;
    const double* column = data + (j0 - 1);
    const Index whole = m - m % kPartnersInRegisters;
    for (Index r0 = 0; r0 < count; r0 += kRowsInRegisters) {
        for (Index t0 = 0; t0 < whole; t0 += kPartnersInRegisters)
            completeBlock<Euclidean>(rowValues + r0 * p, column, n, p, t0, tile + r0 * kTile);
        for (Index r = r0; r < r0 + kRowsInRegisters; ++r)
            for (Index t = whole; t < m; ++t)
                tile[r * kTile + t] = completeSum<Euclidean>(rowValues + r * p, column, n, p, t);
    }
    for (Index r = 0; r < count; ++r) {
        double* sum = tile + r * kTile;
        if (Euclidean)
            for (Index t = 0; t < m; ++t)
                sum[t] = std::sqrt(sum[t] * enlargement);
        else
            for (Index t = 0; t < m; ++t)
                sum[t] = sum[t] * enlargement;
    }
}

// The tile of rows[0..count-1] and partners j0 .. j0 + m - 1; an object's
// dissimilarity to itself is 0.
void fillTile(const Source& s, const Index* rows, Index count, const double* rowValues, Index j0, Index m,
              double* tile)
{
    const DataObjects& o = s.objects;
    const dissim::Variables& vars = o.variables;
    if (s.complete && vars.metric == dissim::kEuclideanMetric) {
        completeTile<true>(o.data, s.n, vars.count, rowValues, count, j0, m, tile);
    } else if (s.complete) {
        completeTile<false>(o.data, s.n, vars.count, rowValues, count, j0, m, tile);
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

// The values of rows[0..count-1], p a row, for data without missing
// values; the last row repeated up to a multiple of kRowsInRegisters rows.
std::vector<double> rowValuesOf(const Source& s, const Index* rows, Index count)
{
    if (!s.complete)
        return {};
    const Index p = s.objects.variables.count;
    const Index padded = (count + kRowsInRegisters - 1) / kRowsInRegisters * kRowsInRegisters;
    std::vector<double> values(static_cast<std::size_t>(padded * p));
    for (Index r = 0; r < padded; ++r)
        for (Index v = 0; v < p; ++v)
            values[r * p + v] = s.objects.data[v * s.n + rows[std::min(r, count - 1)] - 1];
    return values;
}

// consume(j0, m, tile) for the partners [first, last) of rows[0..count-1],
// a tile at a time in ascending order.
template <class Consume>
void streamRows(const Source& s, const Index* rows, Index count, Index first, Index last, Consume&& consume)
{
    std::vector<double> tile(static_cast<std::size_t>(kRowsTogether * kTile), 0.0);
    const std::vector<double> rowValues = rowValuesOf(s, rows, count);
    for (Index j0 = first; j0 < last; j0 += kTile) {
        const Index m = std::min(kTile, last - j0);
        fillTile(s, rows, count, rowValues.data(), j0, m, tile.data());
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
            double rowGain[kRowsTogether] = {};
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

// The first row of block b of the scan split into `blocks`: row a has a - 1
// partners, so the rows before a hold (a - 1)(a - 2) / 2 pairs, and each
// block starts where that count reaches its share of all n (n - 1) / 2
// pairs (rows 2 to n; block `blocks` ends at n + 1).
Index scanBlockRow(Index n, int blocks, Index b)
{
    if (b <= 0)
        return 2;
    if (b >= blocks)
        return n + 1;
    const double share = static_cast<double>(n) * static_cast<double>(n - 1) / 2.0 * static_cast<double>(b) /
                         static_cast<double>(blocks);
    const Index a = static_cast<Index>(1.5 + std::sqrt(2.0 * share + 0.25));
    return std::min(std::max<Index>(a, 2), n + 1);
}

int blocksFor(Index n, int threads)
{
    return parallel::blockCount(n, (kTermsPerBlock + n - 1) / std::max<Index>(n, 1), threads);
}

} // namespace

PairScan scanPairs(const DataObjects& objects, int threads)
{
    return scanPairsInBlocks(objects, blocksFor(objects.n, threads));
}

PairScan scanPairsInBlocks(const DataObjects& objects, int requested)
{
    const Source s = sourceOf(objects);
    const Index n = objects.n;
    const int blocks = std::max(1, requested);
    std::vector<PairScan> found(static_cast<std::size_t>(blocks));
    parallel::forBlocks(0, blocks, blocks, [&](int, std::int64_t first, std::int64_t last) {
        for (std::int64_t b = first; b < last; ++b)
            found[static_cast<std::size_t>(b)] =
                scanRows(s, scanBlockRow(n, blocks, b), scanBlockRow(n, blocks, b + 1));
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
