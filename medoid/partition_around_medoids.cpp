// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids. Every sum, comparison and loop order is part
// of the result; the loops are arranged for the cache instead of reading
// each dissimilarity through packed::largerFirstSlot where it is used. BUILD gains, SWAP
// changes, the within/outside extremes of the statistics and the cluster
// sums of the silhouettes are all "for object h, over every other object j
// in ascending order" accumulations, so each of them streams the packed
// vector once in storage order: value d(a, b), a > b, is the term of j = b
// for h = a and of j = a for h = b, and both reach their accumulators in
// ascending order of j (the terms j < a from row a itself, then a's own
// term from slot 1, then j > a from the rows after it). Rows are taken a
// few at a time so that their accumulators grow side by side. The medoids'
// rows are kept side by side for the call (k x (n + 1)), the SWAP changes
// and silhouette sums take n x k each.
// Indices are 1-based; scratch arrays hold n + 1 (or k + 1) elements.
#include "medoid/partition_around_medoids.hpp"

#include "common/pair_orders.hpp"
#include "common/parallel.hpp"
#include "medoid/cluster_description.hpp"
#include "medoid/medoid_steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <type_traits>
#include <vector>

namespace medoid {
namespace {

using Index = std::int64_t;

// Row p of the dissimilarity matrix: out[j] = d(p, j) for j = 1..n.
void gatherRow(const double* slots, Index n, Index p, double* out)
{
    const double* lower = slots + packed::largerFirstRowStart(p);
    for (Index j = 1; j < p; ++j)
        out[j] = lower[j];
    out[p] = slots[0];
    for (Index j = p + 1; j <= n; ++j)
        out[j] = slots[packed::largerFirstRowStart(j) + p];
}

// State shared by the steps of one call.
struct Medoids {
    packed::LargerFirstView d;
    Index n;
    Index k;
    double maxDissimilarity = 0.0;
    // 1.1 * maxDissimilarity + 1: above every dissimilarity, the starting
    // value of every search for a smallest one.
    double bigDistance = 0.0;
    std::vector<double> isMedoid; // 1.0 for a current medoid, else 0.0
    std::vector<double> nearestDistance;
    std::vector<double> secondDistance;
    std::vector<double> buildGain;
    std::vector<std::int32_t> nearestMedoid;
    // The current medoids in ascending order, and row t of medoidRows
    // (n + 1 values) is the row of medoid medoidList[t].
    std::vector<Index> medoidList;
    std::vector<double> medoidRows;
    // Blocks of candidates the BUILD gains and SWAP changes are split into.
    int blocks = 1;

    Medoids(const double* slots, Index objects, Index clusters)
        : d{slots, objects}, n(objects), k(clusters), isMedoid(objects + 1, 0.0),
          nearestDistance(objects + 1, 0.0), secondDistance(objects + 1, 0.0), buildGain(objects + 1, 0.0),
          nearestMedoid(objects + 1, 0), medoidRows(static_cast<std::size_t>(clusters * (objects + 1)), 0.0)
    {
        medoidList.reserve(static_cast<std::size_t>(clusters));
    }

    double* rowOf(Index t) { return medoidRows.data() + t * (n + 1); }
    const double* rowOf(Index t) const { return medoidRows.data() + t * (n + 1); }
    // Position of medoid p in medoidList (p must be a medoid, or the place
    // it is to take).
    Index positionOf(Index p) const
    {
        return std::lower_bound(medoidList.begin(), medoidList.end(), p) - medoidList.begin();
    }
};

// The copy of the vector and its largest value (slot 1 included), from
// which bigDistance follows. The slots are split into the call's blocks,
// each copied and searched on a thread of its own, the copy's pages thus
// first touched side by side; the largest value of each block, taken
// in block order with the same strict comparison, is the largest of the
// whole scan (the values are finite, and any zero leaves the starting +0).
void copyAndMaximum(Medoids& w, const double* dissimilarities, double* dissimilarityCopy)
{
    const Index slots = packed::slotCount(w.n);
    std::vector<double> blockLargest(static_cast<std::size_t>(w.blocks), 0.0);
    parallel::forBlocks(0, slots, w.blocks, [&](int block, std::int64_t first, std::int64_t last) {
        double largest = 0.0;
        for (Index s = first; s < last; ++s)
            if (largest < dissimilarities[s])
                largest = dissimilarities[s];
        std::copy(dissimilarities + first, dissimilarities + last, dissimilarityCopy + first);
        blockLargest[static_cast<std::size_t>(block)] = largest;
    });
    double largest = 0.0;
    for (double m : blockLargest)
        if (largest < m)
            largest = m;
    w.maxDissimilarity = largest;
    w.bigDistance = 1.1 * w.maxDissimilarity + 1.0;
}

// The medoid rows as the shared steps read them.
MedoidRows rowsOf(const Medoids& w)
{
    return MedoidRows{w.n, static_cast<Index>(w.medoidList.size()), w.medoidList.data(), w.medoidRows.data()};
}

// Puts the row of a new medoid p into its place in ascending order.
void addMedoidRow(Medoids& w, Index p)
{
    gatherRow(w.d.slots, w.n, p, insertMedoid(w.medoidList, w.medoidRows, w.n, p));
}

void removeMedoidRow(Medoids& w, Index p)
{
    removeMedoid(w.medoidList, w.medoidRows, w.n, p);
}

// Rows streamed together in BUILD and SWAP.
constexpr Index kRowsAtOnce = 4;

// BUILD gains and SWAP changes are split over threads by candidate: a block
// of candidates [first, last) collects, for each of its candidates, the
// terms of every object in ascending order, so each accumulator sees
// exactly the terms, in exactly the order, of the whole scan, whatever the
// split. A block reads the rows of its own candidates (their terms from
// lower objects, and those of the pairs inside the block) and, of every
// later row, the segment that holds its candidates (their terms from
// higher objects); with blocks of equal width every block does about the
// same work. At least this many term evaluations make a block worth a
// thread, so that small inputs stay on one.
constexpr Index kTermsPerBlock = Index{1} << 20;

// Candidates a block of the split gets at least, for n objects.
Index candidatesPerBlock(Index n)
{
    return (kTermsPerBlock + n - 1) / n;
}

// Runs rowsOfBlock<R>(a0, first, last) for the rows of the block's own
// candidates, R at a time, then rowsAfterBlock<R>(a0, first, last) for the
// later rows, R at a time, each group's rows in ascending order.
template <class Visit>
void streamBlock(Index n, Index first, Index last, Visit&& visit)
{
    Index a0 = first;
    for (; a0 + kRowsAtOnce <= last; a0 += kRowsAtOnce)
        visit(std::integral_constant<Index, kRowsAtOnce>(), std::true_type(), a0);
    for (; a0 < last; ++a0)
        visit(std::integral_constant<Index, 1>(), std::true_type(), a0);
    for (; a0 + kRowsAtOnce - 1 <= n; a0 += kRowsAtOnce)
        visit(std::integral_constant<Index, kRowsAtOnce>(), std::false_type(), a0);
    for (; a0 <= n; ++a0)
        visit(std::integral_constant<Index, 1>(), std::false_type(), a0);
}

// Rows of a block's own candidates whose gains over the objects below the
// block are summed together: those sums are the only work of this part, so
// that each gain's chain of additions has others beside it to overlap with.
constexpr Index kRowsBelowBlock = 16;

// gain[a] for the rows a = a0 .. a0 + R - 1 of the block [first, last): the
// sum of their terms over the objects b below the block, in ascending
// order (0 for the first block).
template <Index R>
void buildGainsBelowBlock(const double* slots, Index a0, Index first, const double* nearest, double* gain)
{
    const double* lower[R];
    double rowGain[R];
    for (Index r = 0; r < R; ++r) {
        lower[r] = slots + packed::largerFirstRowStart(a0 + r);
        rowGain[r] = 0.0;
    }
    for (Index b = 1; b < first; ++b) {
        const double nearestOfB = nearest[b];
        for (Index r = 0; r < R; ++r)
            rowGain[r] += positivePart(nearestOfB - lower[r][b]);
    }
    for (Index r = 0; r < R; ++r)
        gain[a0 + r] = rowGain[r];
}

// Rows a0 .. a0 + R - 1 of the BUILD gains, candidates of the block
// [first, last) that holds them: their gains, from the sums over the
// objects below the block, continued over the block's lower objects, and
// the terms they give the block's lower candidates.
template <Index R>
void buildGainRows(const double* slots, Index a0, Index first, const double* nearest, double* gain)
{
    const double* lower[R];
    double nearestOfRow[R];
    double rowGain[R];
    for (Index r = 0; r < R; ++r) {
        lower[r] = slots + packed::largerFirstRowStart(a0 + r);
        nearestOfRow[r] = nearest[a0 + r];
        rowGain[r] = gain[a0 + r];
    }
    // candidates b of the block below the rows
    for (Index b = first; b < a0; ++b) {
        const double nearestOfB = nearest[b];
        double gainOfB = gain[b];
        for (Index r = 0; r < R; ++r) {
            const double x = lower[r][b];
            rowGain[r] += positivePart(nearestOfB - x);
            gainOfB += positivePart(nearestOfRow[r] - x);
        }
        gain[b] = gainOfB;
    }
    // pairs inside the rows, then each row's own term (slot 1)
    for (Index r = 0; r < R; ++r) {
        for (Index s = 0; s < r; ++s) {
            const double x = lower[r][a0 + s];
            rowGain[r] += positivePart(nearestOfRow[s] - x);
            rowGain[s] += positivePart(nearestOfRow[r] - x);
        }
        rowGain[r] += positivePart(nearestOfRow[r] - slots[0]);
    }
    for (Index r = 0; r < R; ++r)
        gain[a0 + r] = rowGain[r];
}

// Rows a0 .. a0 + R - 1 after the block [first, last): the terms of those
// objects for the block's candidates.
template <Index R>
void buildGainsFromLaterRows(const double* slots, Index a0, Index first, Index last, const double* nearest,
                             double* gain)
{
    const double* lower[R];
    double nearestOfRow[R];
    for (Index r = 0; r < R; ++r) {
        lower[r] = slots + packed::largerFirstRowStart(a0 + r);
        nearestOfRow[r] = nearest[a0 + r];
    }
    for (Index b = first; b < last; ++b) {
        double gainOfB = gain[b];
        for (Index r = 0; r < R; ++r)
            gainOfB += positivePart(nearestOfRow[r] - lower[r][b]);
        gain[b] = gainOfB;
    }
}

// gain[h] = the sum over i = 1..n, in ascending order, of the positive
// terms nearest[i] - d(h, i), for every object h (medoids too; their gains
// are not read). Blocks of candidates run on threads of their own.
void buildGains(const double* slots, Index n, int blocks, const double* nearest, double* gain)
{
    parallel::forBlocks(1, n + 1, blocks, [&](int, std::int64_t first, std::int64_t last) {
        Index a0 = first;
        for (; a0 + kRowsBelowBlock <= last; a0 += kRowsBelowBlock)
            buildGainsBelowBlock<kRowsBelowBlock>(slots, a0, first, nearest, gain);
        for (; a0 < last; ++a0)
            buildGainsBelowBlock<1>(slots, a0, first, nearest, gain);
        streamBlock(n, first, last, [&](auto rows, auto ownRows, Index a0) {
            constexpr Index R = decltype(rows)::value;
            if constexpr (decltype(ownRows)::value)
                buildGainRows<R>(slots, a0, first, nearest, gain);
            else
                buildGainsFromLaterRows<R>(slots, a0, first, last, nearest, gain);
        });
    });
}

// BUILD: greedy choice of k medoids, each the object that lowers the
// objects' distances to their nearest medoid the most. Returns the total
// dissimilarity of the objects to their nearest medoid.
double build(Medoids& w)
{
    const Index n = w.n;
    double* nearest = w.nearestDistance.data();
    for (Index j = 1; j <= n; ++j) {
        w.isMedoid[j] = 0.0;
        nearest[j] = w.bigDistance;
    }
    for (Index count = 0; count < w.k; ++count) {
        buildGains(w.d.slots, n, w.blocks, nearest, w.buildGain.data());
        const Index pick = largestGain(w.isMedoid.data(), w.buildGain.data(), n);
        w.isMedoid[pick] = 1.0;
        addMedoidRow(w, pick);
        const double* row = w.rowOf(w.positionOf(pick));
        for (Index j = 1; j <= n; ++j)
            if (nearest[j] > row[j])
                nearest[j] = row[j];
    }
    double total = 0.0;
    for (Index j = 1; j <= n; ++j)
        total += nearest[j];
    return total;
}

// The given medoids take BUILD's place: each becomes a medoid and lowers
// the objects' distances to their nearest medoid as a BUILD pick does.
// Returns the total dissimilarity of the objects to their nearest medoid,
// summed as BUILD sums it.
double startFrom(Medoids& w, const std::int32_t* start)
{
    const Index n = w.n;
    double* nearest = w.nearestDistance.data();
    for (Index j = 1; j <= n; ++j) {
        w.isMedoid[j] = 0.0;
        nearest[j] = w.bigDistance;
    }
    for (Index count = 0; count < w.k; ++count) {
        const Index pick = start[count];
        w.isMedoid[pick] = 1.0;
        addMedoidRow(w, pick);
        const double* row = w.rowOf(w.positionOf(pick));
        for (Index j = 1; j <= n; ++j)
            if (nearest[j] > row[j])
                nearest[j] = row[j];
    }
    double total = 0.0;
    for (Index j = 1; j <= n; ++j)
        total += nearest[j];
    return total;
}

// Rows a0 .. a0 + R - 1 of the SWAP changes, candidates of the block
// [first, last) that holds them: their own changes over every lower
// object, and the terms they give the block's lower candidates.
template <Index R>
void swapChangeRows(const Medoids& w, const NearestMedoids& m, Index a0, Index first, double* change)
{
    const double* slots = w.d.slots;
    const Index k = w.k;
    const double* nearest = w.nearestDistance.data();
    const double* second = w.secondDistance.data();
    const double* lower[R];
    double* ofRow[R];
    for (Index r = 0; r < R; ++r) {
        lower[r] = slots + packed::largerFirstRowStart(a0 + r);
        ofRow[r] = change + (a0 + r) * k;
    }
    // objects b below the block
    for (Index b = 1; b < first; ++b)
        for (Index r = 0; r < R; ++r)
            addSwapTerm(ofRow[r], k, nearest[b], second[b], m.tiedBegin(b), m.tiedEnd(b), lower[r][b]);
    // candidates b of the block below the rows
    for (Index b = first; b < a0; ++b) {
        double* ofB = change + b * k;
        for (Index r = 0; r < R; ++r) {
            const Index a = a0 + r;
            const double x = lower[r][b];
            addSwapTerm(ofRow[r], k, nearest[b], second[b], m.tiedBegin(b), m.tiedEnd(b), x);
            addSwapTerm(ofB, k, nearest[a], second[a], m.tiedBegin(a), m.tiedEnd(a), x);
        }
    }
    // pairs inside the rows, then each row's own term (slot 1)
    for (Index r = 0; r < R; ++r) {
        const Index a = a0 + r;
        for (Index s = 0; s < r; ++s) {
            const Index b = a0 + s;
            const double x = lower[r][b];
            addSwapTerm(ofRow[r], k, nearest[b], second[b], m.tiedBegin(b), m.tiedEnd(b), x);
            addSwapTerm(ofRow[s], k, nearest[a], second[a], m.tiedBegin(a), m.tiedEnd(a), x);
        }
        addSwapTerm(ofRow[r], k, nearest[a], second[a], m.tiedBegin(a), m.tiedEnd(a), slots[0]);
    }
}

// Rows a0 .. a0 + R - 1 after the block [first, last): the terms of those
// objects for the block's candidates.
template <Index R>
void swapChangesFromLaterRows(const Medoids& w, const NearestMedoids& m, Index a0, Index first, Index last,
                              double* change)
{
    const Index k = w.k;
    const double* lower[R];
    for (Index r = 0; r < R; ++r)
        lower[r] = w.d.slots + packed::largerFirstRowStart(a0 + r);
    for (Index b = first; b < last; ++b) {
        double* ofB = change + b * k;
        for (Index r = 0; r < R; ++r) {
            const Index a = a0 + r;
            addSwapTerm(ofB, k, w.nearestDistance[a], w.secondDistance[a], m.tiedBegin(a), m.tiedEnd(a),
                        lower[r][b]);
        }
    }
}

// change[h * k + t]: the change of the total if medoid t were replaced by
// object h, its terms over j in ascending order. Blocks of candidates run
// on threads of their own.
void swapChanges(const Medoids& w, const NearestMedoids& m, std::vector<double>& changes)
{
    std::fill(changes.begin(), changes.end(), 0.0);
    double* change = changes.data();
    parallel::forBlocks(1, w.n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        streamBlock(w.n, first, last, [&](auto rows, auto ownRows, Index a0) {
            constexpr Index R = decltype(rows)::value;
            if constexpr (decltype(ownRows)::value)
                swapChangeRows<R>(w, m, a0, first, change);
            else
                swapChangesFromLaterRows<R>(w, m, a0, first, last, change);
        });
    });
}

// SWAP (k >= 2): makes the best exchange while its change is negative and
// returns the total, the BUILD total plus the accepted changes.
// Each pass depends only on the current medoid set, so a set seen before
// would make the passes repeat for ever; rounding (or sums overflowing with
// values near the largest double) can produce such a cycle of "negative"
// changes. SWAP therefore ends, without the exchange, when the exchange
// would return to a set already visited. Runs that end on their own never
// revisit a set, so the guard changes none of their results.
double swap(Medoids& w, double total)
{
    std::set<MedoidSet> visited;
    visited.insert(medoidSet(w.isMedoid.data(), w.n, w.k));
    NearestMedoids nearest{std::vector<Index>(w.n + 2, 0), {}};
    nearest.tied.reserve(static_cast<std::size_t>(w.n));
    std::vector<double> changes(static_cast<std::size_t>((w.n + 1) * w.k), 0.0);
    for (;;) {
        findNearestMedoids(rowsOf(w), w.bigDistance, w.nearestDistance.data(), w.secondDistance.data(),
                           nearest);
        swapChanges(w, nearest, changes);
        const Exchange best = bestExchange(w.isMedoid.data(), changes.data(), w.n, w.k, w.medoidList.data());
        if (!(best.change < 0.0))
            break;
        w.isMedoid[best.object] = 1.0;
        w.isMedoid[best.medoid] = 0.0;
        if (!visited.insert(medoidSet(w.isMedoid.data(), w.n, w.k)).second) {
            w.isMedoid[best.object] = 0.0; // back to the last new set
            w.isMedoid[best.medoid] = 1.0;
            break;
        }
        removeMedoidRow(w, best.medoid);
        addMedoidRow(w, best.object);
        total = total + best.change;
    }
    return total;
}

// For every object p: the largest dissimilarity to a member of its own
// cluster (itself included, from -1) and the smallest to any other object
// (from bigDistance), each over the objects in ascending order. Split into
// the call's blocks of objects as the SWAP changes are: a block takes the
// rows of its own objects, then its segment of every later row.
void withinAndOutside(const Medoids& w, const std::int32_t* clustering, std::vector<double>& within,
                      std::vector<double>& outside)
{
    const Index n = w.n;
    const double* slots = w.d.slots;
    double* in = within.data();
    double* out = outside.data();
    const std::int32_t* cluster = clustering - 1; // 1-based
    auto fromRow = [&](Index a, Index b, double x) {
        if (cluster[b] == cluster[a]) {
            if (in[b] < x)
                in[b] = x;
        } else {
            if (out[b] > x)
                out[b] = x;
        }
    };
    parallel::forBlocks(1, n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        for (Index a = first; a < last; ++a) {
            const double* lower = slots + packed::largerFirstRowStart(a);
            double inA = -1.0;
            double outA = w.bigDistance;
            for (Index b = 1; b < a; ++b) {
                const double x = lower[b];
                if (cluster[b] == cluster[a]) {
                    if (inA < x)
                        inA = x;
                } else {
                    if (outA > x)
                        outA = x;
                }
                if (b >= first)
                    fromRow(a, b, x);
            }
            if (inA < slots[0])
                inA = slots[0];
            in[a] = inA;
            out[a] = outA;
        }
        for (Index a = last; a <= n; ++a) {
            const double* lower = slots + packed::largerFirstRowStart(a);
            for (Index b = first; b < last; ++b)
                fromRow(a, b, lower[b]);
        }
    });
}

// The partition as the shared description reads it.
Partition partitionOf(const Medoids& w, const ClusterMembers& c, const std::int32_t* clustering)
{
    return Partition{w.n, w.k, w.maxDissimilarity, w.bigDistance, w.nearestMedoid.data(), clustering, &c};
}

// Medoids, means, sizes, diameters, separations and isolation codes, and
// the cluster table made of them.
void describeClusters(const Medoids& w, const ClusterMembers& c, const std::int32_t* clustering,
                      const Outputs& out)
{
    std::vector<double> toMedoid(w.n + 1, 0.0);
    for (Index j = 1; j <= w.n; ++j)
        toMedoid[j] = w.d(j, w.nearestMedoid[j]);
    std::vector<double> within, outside;
    if (w.k >= 2) {
        within.assign(w.n + 1, -1.0);
        outside.assign(w.n + 1, w.bigDistance);
        withinAndOutside(w, clustering, within, outside);
    }
    medoid::describeClusters(partitionOf(w, c, clustering), toMedoid.data(), within.data(), outside.data(),
                             out);
}

// sums[p * k + (l - 1)]: the sum of d(p, i) over the members i of cluster l
// in ascending order, from 0 (p's own term, slot 1, included). Split into
// the call's blocks of objects as withinAndOutside is.
void clusterSums(const Medoids& w, const std::int32_t* clustering, std::vector<double>& sums)
{
    const Index n = w.n;
    const Index k = w.k;
    const double* slots = w.d.slots;
    double* sum = sums.data();
    const std::int32_t* cluster = clustering - 1; // 1-based
    parallel::forBlocks(1, n + 1, w.blocks, [&](int, std::int64_t first, std::int64_t last) {
        for (Index a = first; a < last; ++a) {
            const double* lower = slots + packed::largerFirstRowStart(a);
            double* ofA = sum + a * k - 1; // ofA[l] for cluster l
            const Index clusterOfA = cluster[a] - 1;
            for (Index b = 1; b < first; ++b)
                ofA[cluster[b]] += lower[b];
            for (Index b = first; b < a; ++b) {
                const double x = lower[b];
                ofA[cluster[b]] += x;
                sum[b * k + clusterOfA] += x;
            }
            ofA[cluster[a]] += slots[0];
        }
        for (Index a = last; a <= n; ++a) {
            const double* lower = slots + packed::largerFirstRowStart(a);
            const Index clusterOfA = cluster[a] - 1;
            for (Index b = first; b < last; ++b)
                sum[b * k + clusterOfA] += lower[b];
        }
    });
}

// Silhouette widths (2 <= k <= n - 1): rows grouped by cluster and ordered
// by decreasing width within each, and their mean over all objects.
void silhouettes(const Medoids& w, const ClusterMembers& c, const std::int32_t* clustering,
                 const Outputs& out)
{
    std::vector<double> sums(static_cast<std::size_t>((w.n + 1) * w.k), 0.0);
    clusterSums(w, clustering, sums);
    silhouetteTable(partitionOf(w, c, clustering), sums, out);
}

} // namespace

void numberClusters(const std::int32_t* nearestMedoid, std::int64_t n, std::int32_t* clustering)
{
    auto at = [clustering](Index j) -> std::int32_t& { return clustering[j - 1]; };
    const std::int32_t firstMedoid = nearestMedoid[1];
    for (Index j = 1; j <= n; ++j)
        at(j) = (nearestMedoid[j] == firstMedoid) ? 1 : 0;
    std::int32_t count = 1;
    for (Index j = 2; j <= n; ++j) {
        const std::int32_t m = nearestMedoid[j];
        if (at(m) == 0) {
            ++count;
            for (Index i = 2; i <= n; ++i)
                if (nearestMedoid[i] == m)
                    at(i) = count;
        }
    }
}

ClusterMembers listMembers(std::int64_t n, std::int64_t k, const std::int32_t* clustering)
{
    ClusterMembers c{std::vector<std::int64_t>(k + 2, 0), std::vector<std::int64_t>(n + 1, 0)};
    std::vector<std::int64_t> size(k + 1, 0);
    for (Index j = 1; j <= n; ++j)
        ++size[clustering[j - 1]];
    c.first[1] = 1;
    for (Index l = 1; l <= k; ++l)
        c.first[l + 1] = c.first[l] + size[l];
    std::vector<std::int64_t> next(c.first.begin(), c.first.end());
    for (Index j = 1; j <= n; ++j)
        c.members[next[clustering[j - 1]]++] = j;
    return c;
}

bool allFinite(const double* values, std::int64_t count, int threads) noexcept
{
    constexpr int kMostBlocks = 64; // the flags live on the stack
    const int blocks = std::min(kMostBlocks, parallel::blockCount(count, kTermsPerBlock, threads));
    bool finite[kMostBlocks];
    std::fill(finite, finite + kMostBlocks, true);
    try {
        parallel::forBlocks(0, count, blocks, [&](int block, std::int64_t first, std::int64_t last) {
            bool all = true;
            for (Index s = first; s < last; ++s)
                all = all && std::isfinite(values[s]);
            finite[block] = all;
        });
    } catch (...) {
        // The blocks throw nothing; should the helper itself fail, search
        // here.
        for (Index s = 0; s < count; ++s)
            if (!std::isfinite(values[s]))
                return false;
        return true;
    }
    return std::all_of(finite, finite + kMostBlocks, [](bool f) { return f; });
}

void partitionAroundMedoids(const Outputs& out, std::int32_t n, std::int32_t k, const double* dissimilarities,
                            int threads)
{
    partitionAroundMedoidsInBlocks(out, n, k, dissimilarities,
                                   parallel::blockCount(n, candidatesPerBlock(n), threads));
}

namespace {

// The phases after the first medoids: SWAP (for k >= 2, or for every k
// when the caller gave the start), assignment, numbering, statistics and
// silhouettes.
void improveAndDescribe(Medoids& w, const Outputs& out, double total, bool swapAlways)
{
    const Index n = w.n;
    const Index k = w.k;
    out.objective[0] = total / static_cast<double>(n);
    if (k >= 2 || swapAlways)
        total = swap(w, total);
    out.objective[1] = total / static_cast<double>(n);

    assignToMedoids(rowsOf(w), w.bigDistance, w.nearestMedoid.data());
    numberClusters(w.nearestMedoid.data(), w.n, out.clustering);
    const ClusterMembers members = listMembers(w.n, w.k, out.clustering);
    describeClusters(w, members, out.clustering, out);
    if (k >= 2 && k <= n - 1)
        silhouettes(w, members, out.clustering, out);
}

} // namespace

void partitionAroundMedoidsInBlocks(const Outputs& out, std::int32_t n, std::int32_t k,
                                    const double* dissimilarities, int blocks)
{
    Medoids w(dissimilarities, n, k);
    w.blocks = std::max(1, blocks);
    copyAndMaximum(w, dissimilarities, out.dissimilarityCopy);
    const double total = build(w);
    improveAndDescribe(w, out, total, false);
}

void partitionAroundMedoidsFromStart(const Outputs& out, std::int32_t n, std::int32_t k,
                                     const double* dissimilarities, const std::int32_t* start, int threads)
{
    partitionAroundMedoidsFromStartInBlocks(out, n, k, dissimilarities, start,
                                            parallel::blockCount(n, candidatesPerBlock(n), threads));
}

void partitionAroundMedoidsFromStartInBlocks(const Outputs& out, std::int32_t n, std::int32_t k,
                                             const double* dissimilarities, const std::int32_t* start,
                                             int blocks)
{
    Medoids w(dissimilarities, n, k);
    w.blocks = std::max(1, blocks);
    copyAndMaximum(w, dissimilarities, out.dissimilarityCopy);
    const double total = startFrom(w, start);
    improveAndDescribe(w, out, total, true);
}

} // namespace medoid
