// SPDX-License-Identifier: BSD-3-Clause
// The plain, step-by-step partitioning around medoids: every dissimilarity
// read through packed::largerFirstSlot, every loop in the order the method is written. It
// is the oracle the optimised routine is compared with bit for bit. Each
// step is one function written straight through, so that it can be read
// against the method line by line; some run past 60 lines for that reason.
#pragma once

#include "common/pair_orders.hpp"
#include "common/silhouette.hpp"
#include "medoid/partition_around_medoids.hpp"

#include <cstdint>
#include <set>
#include <vector>

namespace literal {
namespace detail {

using Index = std::int64_t;

// State shared by the phases of one call.
struct Medoids {
    packed::LargerFirstView d;
    Index n;
    Index k;
    double maxDissimilarity = 0.0;
    double bigDistance = 0.0;
    std::vector<double> isMedoid;
    std::vector<double> nearestDistance;
    std::vector<double> secondDistance;
    std::vector<double> buildGain;
    std::vector<std::int32_t> nearestMedoid;

    Medoids(const double* slots, Index objects, Index clusters)
        : d{slots, objects}, n(objects), k(clusters), isMedoid(objects + 1, 0.0),
          nearestDistance(objects + 1, 0.0), secondDistance(objects + 1, 0.0), buildGain(objects + 1, 0.0),
          nearestMedoid(objects + 1, 0)
    {
    }
};

// The copy of the vector and its largest value (slot 1 included).
inline void copyAndMaximum(Medoids& w, const double* dissimilarities, double* dissimilarityCopy)
{
    w.maxDissimilarity = 0.0;
    const Index slots = packed::slotCount(w.n);
    for (Index s = 1; s <= slots; ++s) {
        if (w.maxDissimilarity < dissimilarities[s - 1])
            w.maxDissimilarity = dissimilarities[s - 1];
        dissimilarityCopy[s - 1] = dissimilarities[s - 1];
    }
    w.bigDistance = 1.1 * w.maxDissimilarity + 1.0;
}

// BUILD: greedy choice of k medoids. Returns the total dissimilarity of
// the objects to their nearest medoid.
inline double build(Medoids& w)
{
    for (Index j = 1; j <= w.n; ++j) {
        w.isMedoid[j] = 0.0;
        w.nearestDistance[j] = w.bigDistance;
    }
    for (Index count = 0; count < w.k; ++count) {
        for (Index j = 1; j <= w.n; ++j) {
            if (w.isMedoid[j] != 0.0)
                continue;
            double gain = 0.0;
            for (Index i = 1; i <= w.n; ++i) {
                const double term = w.nearestDistance[i] - w.d(j, i);
                if (term > 0.0)
                    gain += term;
            }
            w.buildGain[j] = gain;
        }
        // Gains are sums of positive terms, never NaN, so with a non-medoid
        // left (count < k <= n) some object is always picked.
        double best = 0.0;
        Index pick = 0;
        for (Index j = 1; j <= w.n; ++j) {
            if (w.isMedoid[j] == 0.0 && best <= w.buildGain[j]) {
                best = w.buildGain[j];
                pick = j;
            }
        }
        w.isMedoid[pick] = 1.0;
        for (Index j = 1; j <= w.n; ++j) {
            const double dpj = w.d(pick, j);
            if (w.nearestDistance[j] > dpj)
                w.nearestDistance[j] = dpj;
        }
    }
    double total = 0.0;
    for (Index j = 1; j <= w.n; ++j)
        total += w.nearestDistance[j];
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

inline MedoidSet medoidSet(const Medoids& w)
{
    MedoidSet set{std::vector<std::int32_t>(static_cast<std::size_t>(w.k), 0)};
    std::size_t t = 0;
    for (Index j = 1; j <= w.n; ++j)
        if (w.isMedoid[j] != 0.0)
            set.objects[t++] = static_cast<std::int32_t>(j);
    return set;
}

// SWAP: exchanges while the best exchange lowers the total (k >= 2).
// Each pass depends only on the current medoid set, so a set seen before
// would make the passes repeat for ever; rounding (or sums overflowing with
// values near the largest double) can produce such a cycle of "negative"
// changes. SWAP therefore ends, without the exchange, when the exchange
// would return to a set already visited. Runs that end on their own never
// revisit a set, so the guard changes none of their results.
//
// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce.
inline double swap(Medoids& w, double total)
{
    std::set<MedoidSet> visited;
    visited.insert(medoidSet(w));
    for (;;) {
        for (Index j = 1; j <= w.n; ++j) {
            w.nearestDistance[j] = w.bigDistance;
            w.secondDistance[j] = w.bigDistance;
            for (Index i = 1; i <= w.n; ++i) {
                if (w.isMedoid[i] == 0.0)
                    continue;
                const double dij = w.d(i, j);
                if (w.nearestDistance[j] > dij) {
                    w.secondDistance[j] = w.nearestDistance[j];
                    w.nearestDistance[j] = dij;
                } else if (w.secondDistance[j] > dij) {
                    w.secondDistance[j] = dij;
                }
            }
        }

        double bestChange = 1.0;
        Index bestH = 0;
        Index bestI = 0;
        for (Index h = 1; h <= w.n; ++h) {
            if (w.isMedoid[h] != 0.0)
                continue;
            for (Index i = 1; i <= w.n; ++i) {
                if (w.isMedoid[i] == 0.0)
                    continue;
                double change = 0.0;
                for (Index j = 1; j <= w.n; ++j) {
                    const double dij = w.d(i, j);
                    const double dhj = w.d(h, j);
                    if (w.nearestDistance[j] == dij) {
                        double v = w.secondDistance[j];
                        if (dhj < v)
                            v = dhj;
                        change = (change - w.nearestDistance[j]) + v;
                    } else if (w.nearestDistance[j] > dhj) {
                        change = (change - w.nearestDistance[j]) + dhj;
                    }
                }
                if (bestChange > change) {
                    bestChange = change;
                    bestH = h;
                    bestI = i;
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
        total = total + bestChange;
    }
    return total;
}

// Each object goes to its nearest medoid (the lowest
// numbered one on ties); a medoid belongs to itself.
inline void assign(Medoids& w)
{
    for (Index j = 1; j <= w.n; ++j) {
        if (w.isMedoid[j] != 0.0) {
            w.nearestMedoid[j] = static_cast<std::int32_t>(j);
            continue;
        }
        // bigDistance exceeds every finite dissimilarity, so the first
        // medoid always replaces it.
        double best = w.bigDistance;
        for (Index i = 1; i <= w.n; ++i) {
            if (w.isMedoid[i] == 0.0)
                continue;
            const double dij = w.d(i, j);
            if (best > dij) {
                best = dij;
                w.nearestMedoid[j] = static_cast<std::int32_t>(i);
            }
        }
    }
}

// The numbering of the clusters and their member lists are the routine's
// own plain steps.
using medoid::ClusterMembers;
using medoid::listMembers;
using medoid::numberClusters;

// Medoids, averages, sizes, diameters, separations and isolation codes.
//
// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce.
inline void describeClusters(const Medoids& w, const ClusterMembers& c, const std::int32_t* clustering,
                             double* meanToMedoid, std::int32_t* medoids, double* clusterInfo,
                             std::int32_t* isolation)
{
    const Index n = w.n;
    const Index k = w.k;
    std::vector<double> size(k + 1, 0.0), largest(k + 1, 0.0), diameter(k + 1, 0.0), separation(k + 1, 0.0);
    std::vector<std::int32_t> medoidOf(k + 1, 0);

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
        medoidOf[l] = m;
        largest[l] = most;
    }

    if (k == 1) {
        // The separation of the only cluster has no object outside to be
        // measured against: it keeps the 0 it was created with.
        size[1] = static_cast<double>(n);
        diameter[1] = w.maxDissimilarity;
    } else {
        for (Index l = 1; l <= k; ++l) {
            const Index s = c.first[l + 1] - c.first[l];
            size[l] = static_cast<double>(s);
            if (s == 1) {
                const Index m = c.members[c.first[l]];
                diameter[l] = 0.0;
                double sep = w.bigDistance;
                for (Index j = 1; j <= n; ++j) {
                    if (j == m)
                        continue;
                    const double dmj = w.d(m, j);
                    if (dmj < sep)
                        sep = dmj;
                }
                separation[l] = sep;
                continue;
            }
            double diam = -1.0;
            double sep = w.bigDistance;
            bool lCluster = true;
            for (Index t = c.first[l]; t < c.first[l + 1]; ++t) {
                const Index p = c.members[t];
                double within = -1.0;
                double outside = w.bigDistance;
                for (Index i = 1; i <= n; ++i) {
                    const double dpi = w.d(p, i);
                    const bool member = clustering[i - 1] == l;
                    if (!member && outside > dpi)
                        outside = dpi;
                    else if (member && within < dpi)
                        within = dpi;
                }
                if (outside <= within)
                    lCluster = false;
                if (within > diam)
                    diam = within;
                if (outside < sep)
                    sep = outside;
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

// Silhouette widths, rows grouped by cluster and ordered by
// decreasing width within each (2 <= k <= n - 1).
//
// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce.
inline void silhouettes(const Medoids& w, const ClusterMembers& c, double* averageSilhouette,
                        double* silhouetteInfo)
{
    const Index n = w.n;
    const Index k = w.k;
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
            double b = w.bigDistance;
            std::int32_t nb = -1;
            for (Index other = 1; other <= k; ++other) {
                if (other == l)
                    continue;
                double sum = 0.0;
                for (Index u = c.first[other]; u < c.first[other + 1]; ++u)
                    sum += w.d(j, c.members[u]);
                const double average = sum / static_cast<double>(c.first[other + 1] - c.first[other]);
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
            double sum = 0.0;
            for (Index u = c.first[l]; u < c.first[l + 1]; ++u)
                sum += w.d(j, c.members[u]);
            const double a = sum / static_cast<double>(s - 1);
            width[t] = silhouette::width(a, b);
        }

        // Widths lie in [-1, 1], so every search below finds a position.
        std::vector<double> taken(s + 1, 0.0);
        for (Index r = 1; r <= s; ++r) {
            double best = -2.0;
            Index pos = 0;
            for (Index t = 1; t <= s; ++t) {
                if (width[t] > best) {
                    best = width[t];
                    pos = t;
                }
            }
            order[r] = pos;
            taken[r] = width[pos];
            width[pos] = -3.0;
        }
        for (Index r = 1; r <= s; ++r) {
            const Index t = order[r];
            clusterSum[l] += taken[r];
            row(nextRow, 1) = static_cast<double>(l);
            row(nextRow, 2) = static_cast<double>(neighbour[t]);
            row(nextRow, 3) = taken[r];
            row(nextRow, 4) = static_cast<double>(c.members[base + t]);
            ++nextRow;
        }
        averageSilhouette[0] = averageSilhouette[0] + clusterSum[l];
    }
    averageSilhouette[0] = averageSilhouette[0] / static_cast<double>(n);
}

} // namespace detail

inline void partitionAroundMedoids(const medoid::Outputs& out, std::int32_t n, std::int32_t k,
                                   const double* dissimilarities)
{
    using namespace detail;
    Medoids w(dissimilarities, n, k);
    copyAndMaximum(w, dissimilarities, out.dissimilarityCopy);

    double total = build(w);
    out.objective[0] = total / static_cast<double>(n);
    if (k >= 2)
        total = swap(w, total);
    out.objective[1] = total / static_cast<double>(n);

    assign(w);
    numberClusters(w.nearestMedoid.data(), w.n, out.clustering);
    const ClusterMembers members = listMembers(w.n, w.k, out.clustering);
    describeClusters(w, members, out.clustering, out.meanToMedoid, out.medoids, out.clusterInfo,
                     out.isolation);
    if (k >= 2 && k <= n - 1)
        silhouettes(w, members, out.averageSilhouette, out.silhouetteInfo);
}

} // namespace literal
