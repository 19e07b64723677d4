// SPDX-License-Identifier: BSD-3-Clause
// Partitioning around medoids. Every sum, comparison and loop order is part
// of the result; the loops are arranged for the cache instead of reading
// each dissimilarity through pairSlot where it is used. BUILD gains, SWAP
// changes, the within/outside extremes of the statistics and the cluster
// sums of the silhouettes are all "for object h, over every other object j
// in ascending order" accumulations, so each phase streams the packed vector
// once in storage order: value d(a, b), a > b, is the term of j = b for
// h = a and of j = a for h = b, and both reach their accumulators in
// ascending order of j (the terms j < a from row a itself, then a's own
// term from slot 1, then j > a from the rows after it). Rows are taken a
// few at a time so that their accumulators grow side by side. The medoids'
// rows are kept side by side for the call (k x (n + 1)), the SWAP changes
// and silhouette sums take n x k each.
// Indices are 1-based; scratch arrays hold n + 1 (or k + 1) elements.
#include "medoid/partition_around_medoids.hpp"

#include "common/packed_dissimilarities.hpp"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using Index = std::int64_t;

// Row p of the dissimilarity matrix: out[j] = d(p, j) for j = 1..n.
void gatherRow(const double* slots, Index n, Index p, double* out)
{
    const double* lower = slots + packedRowStart(p);
    for (Index j = 1; j < p; ++j)
        out[j] = lower[j];
    out[p] = slots[0];
    for (Index j = p + 1; j <= n; ++j)
        out[j] = slots[packedRowStart(j) + p];
}

// State shared by the phases of one call.
struct Medoids {
    PackedDissimilarities d;
    Index n;
    Index k;
    double maxDissimilarity = 0.0;
    double bigDistance = 0.0;
    std::vector<double> isMedoid;
    std::vector<double> nearestDistance;
    std::vector<double> secondDistance;
    std::vector<double> buildGain;
    std::vector<std::int32_t> nearestMedoid;
    // The current medoids in ascending order, and row t of medoidRows
    // (n + 1 values) is the row of medoid medoidList[t].
    std::vector<Index> medoidList;
    std::vector<double> medoidRows;

    Medoids(const double* slots, Index objects, Index clusters)
        : d{slots, objects}, n(objects), k(clusters), isMedoid(objects + 1, 0.0),
          nearestDistance(objects + 1, 0.0), secondDistance(objects + 1, 0.0), buildGain(objects + 1, 0.0),
          nearestMedoid(objects + 1, 0), medoidRows(static_cast<std::size_t>(clusters * (objects + 1)), 0.0)
    {
        medoidList.reserve(static_cast<std::size_t>(clusters));
    }

    double* rowOf(Index t) { return medoidRows.data() + t * (n + 1); }
    const double* rowOf(Index t) const { return medoidRows.data() + t * (n + 1); }
};

// Phase 1: copy of the vector and its largest value (slot 1 included).
void copyAndMaximum(Medoids& w, const double* dissimilarities, double* dissimilarityCopy)
{
    const Index slots = packedSlotCount(w.n);
    double largest = 0.0;
    for (Index s = 0; s < slots; ++s)
        if (largest < dissimilarities[s])
            largest = dissimilarities[s];
    std::copy(dissimilarities, dissimilarities + slots, dissimilarityCopy);
    w.maxDissimilarity = largest;
    w.bigDistance = 1.1 * w.maxDissimilarity + 1.0;
}

// Puts the row of a new medoid p into its place in ascending order.
void addMedoidRow(Medoids& w, Index p)
{
    const Index t = std::lower_bound(w.medoidList.begin(), w.medoidList.end(), p) - w.medoidList.begin();
    const Index count = static_cast<Index>(w.medoidList.size());
    w.medoidList.insert(w.medoidList.begin() + t, p);
    const Index stride = w.n + 1;
    std::copy_backward(w.medoidRows.begin() + t * stride, w.medoidRows.begin() + count * stride,
                       w.medoidRows.begin() + (count + 1) * stride);
    gatherRow(w.d.slots, w.n, p, w.rowOf(t));
}

void removeMedoidRow(Medoids& w, Index p)
{
    const Index t = std::lower_bound(w.medoidList.begin(), w.medoidList.end(), p) - w.medoidList.begin();
    const Index count = static_cast<Index>(w.medoidList.size());
    const Index stride = w.n + 1;
    std::copy(w.medoidRows.begin() + (t + 1) * stride, w.medoidRows.begin() + count * stride,
              w.medoidRows.begin() + t * stride);
    w.medoidList.erase(w.medoidList.begin() + t);
}

// A term of a BUILD gain: only positive differences count. Adding 0 in
// place of a term that is not positive leaves a gain as it is, since a gain
// starts at +0 and is never -0.
inline double positivePart(double x)
{
    return x > 0.0 ? x : 0.0;
}

// Rows streamed together in BUILD and SWAP.
constexpr Index kRows = 4;

// Rows a0 .. a0 + R - 1 of the BUILD gains (see buildGains).
template <Index R>
void buildGainRows(const double* slots, Index a0, const double* nearest, double* gain)
{
    const double* lower[R];
    double ndA[R];
    double g[R];
    for (Index r = 0; r < R; ++r) {
        lower[r] = slots + packedRowStart(a0 + r);
        ndA[r] = nearest[a0 + r];
        g[r] = 0.0;
    }
    // i below the rows
    for (Index b = 1; b < a0; ++b) {
        const double ndB = nearest[b];
        double gb = gain[b];
        for (Index r = 0; r < R; ++r) {
            const double x = lower[r][b];
            g[r] += positivePart(ndB - x);
            gb += positivePart(ndA[r] - x);
        }
        gain[b] = gb;
    }
    // pairs inside the rows, then each row's own term (slot 1)
    for (Index r = 0; r < R; ++r) {
        for (Index s = 0; s < r; ++s) {
            const double x = lower[r][a0 + s];
            g[r] += positivePart(ndA[s] - x);
            g[s] += positivePart(ndA[r] - x);
        }
        g[r] += positivePart(ndA[r] - slots[0]);
    }
    for (Index r = 0; r < R; ++r)
        gain[a0 + r] = g[r];
}

// gain[h] = the sum over i = 1..n, in ascending order, of the positive
// terms nearest[i] - d(h, i), for every object h (medoids too; their gains
// are not read).
void buildGains(const double* slots, Index n, const double* nearest, double* gain)
{
    Index a0 = 1;
    for (; a0 + kRows - 1 <= n; a0 += kRows)
        buildGainRows<kRows>(slots, a0, nearest, gain);
    for (; a0 <= n; ++a0)
        buildGainRows<1>(slots, a0, nearest, gain);
}

// Phase 2: greedy choice of k medoids. Returns the total dissimilarity of
// the objects to their nearest medoid.
double build(Medoids& w)
{
    const Index n = w.n;
    double* nearest = w.nearestDistance.data();
    for (Index j = 1; j <= n; ++j) {
        w.isMedoid[j] = 0.0;
        nearest[j] = w.bigDistance;
    }
    for (Index count = 0; count < w.k; ++count) {
        buildGains(w.d.slots, n, nearest, w.buildGain.data());
        // Gains are sums of positive terms, never NaN, so with a non-medoid
        // left (count < k <= n) some object is always picked.
        double best = 0.0;
        Index pick = 0;
        for (Index j = 1; j <= n; ++j) {
            if (w.isMedoid[j] == 0.0 && best <= w.buildGain[j]) {
                best = w.buildGain[j];
                pick = j;
            }
        }
        w.isMedoid[pick] = 1.0;
        addMedoidRow(w, pick);
        const double* row =
            w.rowOf(std::lower_bound(w.medoidList.begin(), w.medoidList.end(), pick) - w.medoidList.begin());
        for (Index j = 1; j <= n; ++j)
            if (nearest[j] > row[j])
                nearest[j] = row[j];
    }
    double total = 0.0;
    for (Index j = 1; j <= n; ++j)
        total += nearest[j];
    return total;
}

// The current medoids in ascending order, as a key of the visited sets.
// A type of this file's own, so that the standard containers instantiated
// over it stay internal to the module.
struct MedoidSet {
    std::vector<std::int32_t> objects;

    bool operator<(const MedoidSet& other) const
    {
        for (std::size_t t = 0; t < objects.size(); ++t)
            if (objects[t] != other.objects[t])
                return objects[t] < other.objects[t];
        return false;
    }
};

MedoidSet medoidSet(const Medoids& w)
{
    MedoidSet set{std::vector<std::int32_t>(static_cast<std::size_t>(w.k), 0)};
    std::size_t t = 0;
    for (Index j = 1; j <= w.n; ++j)
        if (w.isMedoid[j] != 0.0)
            set.objects[t++] = static_cast<std::int32_t>(j);
    return set;
}

// Adds object j's term to the changes c[t] of candidate h, for every
// medoid t, where nd and sd are j's nearest and second nearest medoid
// distances (sd >= nd always, as they are built) and dh = d(h, j):
// - nd > dh: whether or not medoid t is one of j's nearest, the term is
//   dh (for a nearest one, min(sd, dh) = dh since dh < nd <= sd);
// - otherwise only the medoids at exactly nd from j take a term,
//   min(sd, dh) with dh chosen only when strictly smaller.
inline void addSwapTerm(double* c, Index k, double nd, double sd, const std::int32_t* tiedBegin,
                        const std::int32_t* tiedEnd, double dh)
{
    if (nd > dh) {
        for (Index t = 0; t < k; ++t)
            c[t] = (c[t] - nd) + dh;
    } else {
        const double v = dh < sd ? dh : sd;
        for (const std::int32_t* p = tiedBegin; p != tiedEnd; ++p)
            c[*p] = (c[*p] - nd) + v;
    }
}

// The nearest and second nearest medoid distances of every object and the
// medoids (by position t) at exactly the nearest distance of each: those of
// object j are tied[start[j]] .. tied[start[j + 1] - 1].
struct NearestMedoids {
    const double* nearest;
    const double* second;
    const Index* start;
    const std::int32_t* tied;
};

// Rows a0 .. a0 + R - 1 of the SWAP changes (see swapChanges).
template <Index R>
void swapChangeRows(const double* slots, Index k, Index a0, const NearestMedoids& m, double* change)
{
    const double* lower[R];
    double* ofA[R];
    for (Index r = 0; r < R; ++r) {
        lower[r] = slots + packedRowStart(a0 + r);
        ofA[r] = change + (a0 + r) * k;
    }
    const double* ndA = m.nearest + a0;
    const double* sdA = m.second + a0;
    const Index* startA = m.start + a0;
    // j below the rows
    for (Index b = 1; b < a0; ++b) {
        const double ndB = m.nearest[b];
        const double sdB = m.second[b];
        const std::int32_t* tiedB = m.tied + m.start[b];
        const std::int32_t* tiedBEnd = m.tied + m.start[b + 1];
        double* ofB = change + b * k;
        for (Index r = 0; r < R; ++r) {
            const double x = lower[r][b];
            addSwapTerm(ofA[r], k, ndB, sdB, tiedB, tiedBEnd, x);
            addSwapTerm(ofB, k, ndA[r], sdA[r], m.tied + startA[r], m.tied + startA[r + 1], x);
        }
    }
    // pairs inside the rows, then each row's own term (slot 1)
    for (Index r = 0; r < R; ++r) {
        for (Index s = 0; s < r; ++s) {
            const double x = lower[r][a0 + s];
            addSwapTerm(ofA[r], k, ndA[s], sdA[s], m.tied + startA[s], m.tied + startA[s + 1], x);
            addSwapTerm(ofA[s], k, ndA[r], sdA[r], m.tied + startA[r], m.tied + startA[r + 1], x);
        }
        addSwapTerm(ofA[r], k, ndA[r], sdA[r], m.tied + startA[r], m.tied + startA[r + 1], slots[0]);
    }
}

// change[h * k + t]: the change of the total if medoid t were replaced by
// object h, its terms over j in ascending order. Streams the packed vector
// once: d(a, b) is the term of j = b for h = a and of j = a for h = b.
void swapChanges(const Medoids& w, const std::vector<Index>& nearestStart,
                 const std::vector<std::int32_t>& nearestOf, std::vector<double>& changes)
{
    const NearestMedoids m{w.nearestDistance.data(), w.secondDistance.data(), nearestStart.data(),
                           nearestOf.data()};
    std::fill(changes.begin(), changes.end(), 0.0);
    Index a0 = 1;
    for (; a0 + kRows - 1 <= w.n; a0 += kRows)
        swapChangeRows<kRows>(w.d.slots, w.k, a0, m, changes.data());
    for (; a0 <= w.n; ++a0)
        swapChangeRows<1>(w.d.slots, w.k, a0, m, changes.data());
}

// Phase 3: exchanges while the best exchange lowers the total (k >= 2).
// Each pass depends only on the current medoid set, so a set seen before
// would make the passes repeat for ever; rounding (or sums overflowing with
// values near the largest double) can produce such a cycle of "negative"
// changes. SWAP therefore ends, without the exchange, when the exchange
// would return to a set already visited. Runs that end on their own never
// revisit a set, so the guard changes none of their results.
double swap(Medoids& w, double total)
{
    const Index n = w.n;
    const Index k = w.k;
    std::set<MedoidSet> visited;
    visited.insert(medoidSet(w));
    std::vector<Index> nearestStart(n + 2, 0);
    std::vector<std::int32_t> nearestOf;
    nearestOf.reserve(static_cast<std::size_t>(n));
    std::vector<double> changes(static_cast<std::size_t>((n + 1) * k), 0.0);
    double* nearest = w.nearestDistance.data();
    double* second = w.secondDistance.data();
    for (;;) {
        // Nearest and second nearest medoid distance of every object, the
        // medoids taken in ascending order.
        for (Index j = 1; j <= n; ++j) {
            nearest[j] = w.bigDistance;
            second[j] = w.bigDistance;
        }
        for (Index t = 0; t < k; ++t) {
            const double* row = w.rowOf(t);
            for (Index j = 1; j <= n; ++j) {
                const double dij = row[j];
                if (nearest[j] > dij) {
                    second[j] = nearest[j];
                    nearest[j] = dij;
                } else if (second[j] > dij) {
                    second[j] = dij;
                }
            }
        }
        // The medoids at exactly the nearest distance of each object.
        nearestOf.clear();
        for (Index j = 1; j <= n; ++j) {
            nearestStart[j] = static_cast<Index>(nearestOf.size());
            for (Index t = 0; t < k; ++t)
                if (nearest[j] == w.rowOf(t)[j])
                    nearestOf.push_back(static_cast<std::int32_t>(t));
        }
        nearestStart[n + 1] = static_cast<Index>(nearestOf.size());

        swapChanges(w, nearestStart, nearestOf, changes);
        // h ascending, then the medoids ascending: the first smallest wins.
        double bestChange = 1.0;
        Index bestH = 0;
        Index bestI = 0;
        for (Index h = 1; h <= n; ++h) {
            if (w.isMedoid[h] != 0.0)
                continue;
            const double* c = changes.data() + h * k;
            for (Index t = 0; t < k; ++t) {
                if (bestChange > c[t]) {
                    bestChange = c[t];
                    bestH = h;
                    bestI = w.medoidList[t];
                }
            }
        }

        if (!(bestChange < 0.0))
            break;
        w.isMedoid[bestH] = 1.0;
        w.isMedoid[bestI] = 0.0;
        if (!visited.insert(medoidSet(w)).second) {
            w.isMedoid[bestH] = 0.0; // back to the last new set
            w.isMedoid[bestI] = 1.0;
            break;
        }
        removeMedoidRow(w, bestI);
        addMedoidRow(w, bestH);
        total = total + bestChange;
    }
    return total;
}

// Part of phase 4: each object goes to its nearest medoid (the lowest
// numbered one on ties); a medoid belongs to itself.
void assign(Medoids& w)
{
    const Index n = w.n;
    // bigDistance exceeds every finite dissimilarity, so the first medoid
    // always replaces it.
    std::vector<double> best(n + 1, w.bigDistance);
    for (Index t = 0; t < w.k; ++t) {
        const double* row = w.rowOf(t);
        const std::int32_t i = static_cast<std::int32_t>(w.medoidList[t]);
        for (Index j = 1; j <= n; ++j) {
            if (best[j] > row[j]) {
                best[j] = row[j];
                w.nearestMedoid[j] = i;
            }
        }
    }
    for (Index t = 0; t < w.k; ++t)
        w.nearestMedoid[w.medoidList[t]] = static_cast<std::int32_t>(w.medoidList[t]);
}

// Clusters numbered in the order of their lowest-numbered member.
// clustering is 1-based here: clustering(j) is at[j - 1].
void numberClusters(const Medoids& w, std::int32_t* clustering)
{
    auto at = [clustering](Index j) -> std::int32_t& { return clustering[j - 1]; };
    const std::int32_t m1 = w.nearestMedoid[1];
    for (Index j = 1; j <= w.n; ++j)
        at(j) = (w.nearestMedoid[j] == m1) ? 1 : 0;
    Index count = 1;
    // There are exactly k medoids and each belongs to itself, so the first
    // pass numbers all k clusters.
    while (count < w.k) {
        for (Index j = 2; j <= w.n; ++j) {
            const std::int32_t m = w.nearestMedoid[j];
            if (at(m) == 0) {
                ++count;
                for (Index i = 2; i <= w.n; ++i)
                    if (w.nearestMedoid[i] == m)
                        at(i) = static_cast<std::int32_t>(count);
            }
        }
    }
}

// Members of every cluster in ascending object number: the members of
// cluster l are members[first[l]] .. members[first[l + 1] - 1].
struct ClusterMembers {
    std::vector<Index> first;   // k + 2
    std::vector<Index> members; // n + 1
};

ClusterMembers listMembers(Index n, Index k, const std::int32_t* clustering)
{
    ClusterMembers c{std::vector<Index>(k + 2, 0), std::vector<Index>(n + 1, 0)};
    std::vector<Index> size(k + 1, 0);
    for (Index j = 1; j <= n; ++j)
        ++size[clustering[j - 1]];
    c.first[1] = 1;
    for (Index l = 1; l <= k; ++l)
        c.first[l + 1] = c.first[l] + size[l];
    std::vector<Index> next(c.first.begin(), c.first.end());
    for (Index j = 1; j <= n; ++j)
        c.members[next[clustering[j - 1]]++] = j;
    return c;
}

// For every object p: the largest dissimilarity to a member of its own
// cluster (itself included, from -1) and the smallest to any other object
// (from bigDistance), each over the objects in ascending order.
void withinAndOutside(const Medoids& w, const std::int32_t* clustering, std::vector<double>& within,
                      std::vector<double>& outside)
{
    const Index n = w.n;
    const double* slots = w.d.slots;
    double* in = within.data();
    double* out = outside.data();
    const std::int32_t* cluster = clustering - 1; // 1-based
    for (Index a = 1; a <= n; ++a) {
        const double* lower = slots + packedRowStart(a);
        const std::int32_t ca = cluster[a];
        double inA = -1.0;
        double outA = w.bigDistance;
        for (Index b = 1; b < a; ++b) {
            const double x = lower[b];
            if (cluster[b] == ca) {
                if (inA < x)
                    inA = x;
                if (in[b] < x)
                    in[b] = x;
            } else {
                if (outA > x)
                    outA = x;
                if (out[b] > x)
                    out[b] = x;
            }
        }
        if (inA < slots[0])
            inA = slots[0];
        in[a] = inA;
        out[a] = outA;
    }
}

// Phase 4, steps 3 to 5: medoids, averages, sizes, diameters, separations
// and isolation codes.
void describeClusters(const Medoids& w, const ClusterMembers& c, const std::int32_t* clustering,
                      double* meanToMedoid, std::int32_t* medoids, double* clusterInfo,
                      std::int32_t* isolation)
{
    const Index n = w.n;
    const Index k = w.k;
    std::vector<double> size(k + 1, 0.0), largest(k + 1, 0.0), diameter(k + 1, 0.0), separation(k + 1, 0.0);

    for (Index l = 1; l <= k; ++l) {
        Index count = 0;
        double sum = 0.0;
        double most = -1.0;
        std::int32_t m = 0;
        for (Index t = c.first[l]; t < c.first[l + 1]; ++t) {
            const Index j = c.members[t];
            ++count;
            m = w.nearestMedoid[j];
            const double djm = w.d(j, m);
            sum += djm;
            if (djm > most)
                most = djm;
        }
        meanToMedoid[l - 1] = sum / static_cast<double>(count);
        medoids[l - 1] = m;
        largest[l] = most;
    }

    if (k == 1) {
        // The separation of the only cluster has no object outside to be
        // measured against: it keeps the 0 it was created with.
        size[1] = static_cast<double>(n);
        diameter[1] = w.maxDissimilarity;
    } else {
        std::vector<double> within(n + 1, -1.0), outside(n + 1, w.bigDistance);
        withinAndOutside(w, clustering, within, outside);
        for (Index l = 1; l <= k; ++l) {
            const Index s = c.first[l + 1] - c.first[l];
            size[l] = static_cast<double>(s);
            if (s == 1) {
                // Every other object is outside: the smallest of d(m, j),
                // j != m, from bigDistance.
                diameter[l] = 0.0;
                separation[l] = outside[c.members[c.first[l]]];
                continue;
            }
            double diam = -1.0;
            double sep = w.bigDistance;
            bool lCluster = true;
            for (Index t = c.first[l]; t < c.first[l + 1]; ++t) {
                const Index p = c.members[t];
                if (outside[p] <= within[p])
                    lCluster = false;
                if (within[p] > diam)
                    diam = within[p];
                if (outside[p] < sep)
                    sep = outside[p];
            }
            diameter[l] = diam;
            separation[l] = sep;
            if (lCluster)
                isolation[l - 1] = (sep <= diam) ? 1 : 2;
        }
    }

    for (Index l = 1; l <= k; ++l) {
        clusterInfo[(l - 1) + k * 0] = size[l];
        clusterInfo[(l - 1) + k * 1] = largest[l];
        clusterInfo[(l - 1) + k * 2] = meanToMedoid[l - 1];
        clusterInfo[(l - 1) + k * 3] = diameter[l];
        clusterInfo[(l - 1) + k * 4] = separation[l];
    }
}

// sums[p * k + (l - 1)]: the sum of d(p, i) over the members i of cluster l
// in ascending order, from 0 (p's own term, slot 1, included).
void clusterSums(const Medoids& w, const std::int32_t* clustering, std::vector<double>& sums)
{
    const Index n = w.n;
    const Index k = w.k;
    const double* slots = w.d.slots;
    double* sum = sums.data();
    const std::int32_t* cluster = clustering - 1; // 1-based
    for (Index a = 1; a <= n; ++a) {
        const double* lower = slots + packedRowStart(a);
        double* ofA = sum + a * k - 1; // ofA[l] for cluster l
        const Index ca = cluster[a] - 1;
        for (Index b = 1; b < a; ++b) {
            const double x = lower[b];
            ofA[cluster[b]] += x;
            sum[b * k + ca] += x;
        }
        ofA[cluster[a]] += slots[0];
    }
}

// Phase 5: silhouette widths, rows grouped by cluster and ordered by
// decreasing width within each (2 <= k <= n - 1).
void silhouettes(const Medoids& w, const ClusterMembers& c, const std::int32_t* clustering,
                 double* averageSilhouette, double* silhouetteInfo)
{
    const Index n = w.n;
    const Index k = w.k;
    std::vector<double> sums(static_cast<std::size_t>((n + 1) * k), 0.0);
    clusterSums(w, clustering, sums);
    std::vector<double> width(n + 1, 0.0);
    std::vector<std::int32_t> neighbour(n + 1, 0);
    std::vector<Index> order(n + 1, 0);
    std::vector<double> clusterSum(k + 1, 0.0);
    auto row = [silhouetteInfo, n](Index r, Index col) -> double& {
        return silhouetteInfo[(r - 1) + n * (col - 1)];
    };

    averageSilhouette[0] = 0.0;
    Index nextRow = 1;
    for (Index l = 1; l <= k; ++l) {
        const Index base = c.first[l] - 1; // position t is members[base + t]
        const Index s = c.first[l + 1] - c.first[l];
        for (Index t = 1; t <= s; ++t) {
            const Index j = c.members[base + t];
            const double* sumOf = sums.data() + j * k - 1; // sumOf[cluster]
            double b = w.bigDistance;
            std::int32_t nb = -1;
            for (Index other = 1; other <= k; ++other) {
                if (other == l)
                    continue;
                const double average =
                    sumOf[other] / static_cast<double>(c.first[other + 1] - c.first[other]);
                if (b > average) {
                    b = average;
                    nb = static_cast<std::int32_t>(other);
                }
            }
            neighbour[t] = nb;
            if (s == 1) {
                width[t] = 0.0;
                continue;
            }
            const double a = sumOf[l] / static_cast<double>(s - 1);
            double sil;
            if (a > 0.0) {
                if (b <= 0.0) {
                    sil = -1.0;
                } else {
                    if (a < b)
                        sil = 1.0 - a / b;
                    else if (a > b)
                        sil = b / a - 1.0;
                    else
                        sil = 0.0;
                    if (sil <= -1.0)
                        sil = -1.0;
                    if (sil >= 1.0)
                        sil = 1.0;
                }
            } else {
                sil = (b > 0.0) ? 1.0 : 0.0;
            }
            width[t] = sil;
        }

        // Decreasing width, the lower position first among equal widths.
        // Widths lie in [-1, 1] and are never NaN or -0, so this is the
        // repeated search for the first largest remaining width.
        for (Index t = 1; t <= s; ++t)
            order[t] = t;
        std::stable_sort(order.begin() + 1, order.begin() + 1 + s,
                         [&width](Index x, Index y) { return width[x] > width[y]; });
        for (Index r = 1; r <= s; ++r) {
            const Index t = order[r];
            clusterSum[l] += width[t];
            row(nextRow, 1) = static_cast<double>(l);
            row(nextRow, 2) = static_cast<double>(neighbour[t]);
            row(nextRow, 3) = width[t];
            row(nextRow, 4) = static_cast<double>(c.members[base + t]);
            ++nextRow;
        }
        averageSilhouette[0] = averageSilhouette[0] + clusterSum[l];
    }
    averageSilhouette[0] = averageSilhouette[0] / static_cast<double>(n);
}

} // namespace

void partitionAroundMedoids(double* dissimilarityCopy, double* meanToMedoid, double* averageSilhouette,
                            std::int32_t* medoids, double* objective, std::int32_t* clustering,
                            double* clusterInfo, double* silhouetteInfo, std::int32_t* isolation,
                            std::int32_t n, std::int32_t k, const double* dissimilarities)
{
    Medoids w(dissimilarities, n, k);
    copyAndMaximum(w, dissimilarities, dissimilarityCopy);

    double total = build(w);
    objective[0] = total / static_cast<double>(n);
    if (k >= 2)
        total = swap(w, total);
    objective[1] = total / static_cast<double>(n);

    assign(w);
    numberClusters(w, clustering);
    const ClusterMembers members = listMembers(w.n, w.k, clustering);
    describeClusters(w, members, clustering, meanToMedoid, medoids, clusterInfo, isolation);
    if (k >= 2 && k <= n - 1)
        silhouettes(w, members, clustering, averageSilhouette, silhouetteInfo);
}
