// SPDX-License-Identifier: BSD-3-Clause
// The terms and choices of BUILD and SWAP that every path to a partition
// around medoids shares (the packed dissimilarity vector, or
// dissimilarities computed from the data on demand): a BUILD gain's term,
// a SWAP change's term, the pick of BUILD, the exchange of SWAP and the
// key of SWAP's visited medoid sets. Each path only decides where d(h, j)
// comes from. Indices are 1-based; isMedoid holds n + 1 flags.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace medoid {

// A term of a BUILD gain: only positive differences count. Adding 0 in
// place of a term that is not positive leaves a gain as it is, since a gain
// starts at +0 and is never -0.
inline double positivePart(double x)
{
    return x > 0.0 ? x : 0.0;
}

// Adds object j's term to the changes c[t] of candidate h, for every
// medoid t, where nd and sd are j's nearest and second nearest medoid
// distances (sd >= nd always, as they are built) and dh = d(h, j):
// - nd > dh: whether or not medoid t is one of j's nearest, the term is
//   dh (for a nearest one, min(sd, dh) = dh since dh < nd <= sd);
// - otherwise only the medoids at exactly nd from j take a term,
//   min(sd, dh) with dh chosen only when strictly smaller.
inline void addSwapTerm(double* c, std::int64_t k, double nd, double sd, const std::int32_t* tiedBegin,
                        const std::int32_t* tiedEnd, double dh)
{
    if (nd > dh) {
        for (std::int64_t t = 0; t < k; ++t)
            c[t] = (c[t] - nd) + dh;
    } else {
        const double v = dh < sd ? dh : sd;
        for (const std::int32_t* p = tiedBegin; p != tiedEnd; ++p)
            c[*p] = (c[*p] - nd) + v;
    }
}

// The non-medoid with the largest gain, the last one on equal gains; a gain
// of 0 is still picked. Gains are sums of positive terms, never NaN, so
// with a non-medoid left some object is always picked.
inline std::int64_t largestGain(const double* isMedoid, const double* gain, std::int64_t n)
{
    double best = 0.0;
    std::int64_t pick = 0;
    for (std::int64_t j = 1; j <= n; ++j) {
        if (isMedoid[j] == 0.0 && best <= gain[j]) {
            best = gain[j];
            pick = j;
        }
    }
    return pick;
}

struct Exchange {
    double change;       // 1.0 when there is no candidate
    std::int64_t object; // the non-medoid h that comes in
    std::int64_t medoid; // the medoid i that goes out
};

// The first exchange, candidates h ascending and the medoids ascending
// within each, with the strictly smallest change; changes[h * k + t] is the
// change of replacing medoid medoidList[t] by h.
inline Exchange bestExchange(const double* isMedoid, const double* changes, std::int64_t n, std::int64_t k,
                             const std::int64_t* medoidList)
{
    Exchange best{1.0, 0, 0};
    for (std::int64_t h = 1; h <= n; ++h) {
        if (isMedoid[h] != 0.0)
            continue;
        const double* c = changes + h * k;
        for (std::int64_t t = 0; t < k; ++t) {
            if (best.change > c[t])
                best = Exchange{c[t], h, medoidList[t]};
        }
    }
    return best;
}

// The current medoids in ascending order, as a key of SWAP's visited sets.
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

inline MedoidSet medoidSet(const double* isMedoid, std::int64_t n, std::int64_t k)
{
    MedoidSet set{std::vector<std::int32_t>(static_cast<std::size_t>(k), 0)};
    std::size_t t = 0;
    for (std::int64_t j = 1; j <= n; ++j)
        if (isMedoid[j] != 0.0)
            set.objects[t++] = static_cast<std::int32_t>(j);
    return set;
}

// The rows of the current medoids: list[0..count-1] the medoids in
// ascending order, rows + t * (n + 1) the row of list[t] (d(list[t], j) at
// index j = 1..n).
struct MedoidRows {
    std::int64_t n;
    std::int64_t count;
    const std::int64_t* list;
    const double* rows;

    const double* rowOf(std::int64_t t) const { return rows + t * (n + 1); }
};

// Makes room for the row of a new medoid p in its place in ascending order
// and returns where that row (n + 1 values) is to be written.
inline double* insertMedoid(std::vector<std::int64_t>& list, std::vector<double>& rows, std::int64_t n,
                            std::int64_t p)
{
    const std::int64_t t = std::lower_bound(list.begin(), list.end(), p) - list.begin();
    const std::int64_t count = static_cast<std::int64_t>(list.size());
    list.insert(list.begin() + t, p);
    const std::int64_t stride = n + 1;
    std::copy_backward(rows.begin() + t * stride, rows.begin() + count * stride,
                       rows.begin() + (count + 1) * stride);
    return rows.data() + t * stride;
}

// Takes medoid p and its row out.
inline void removeMedoid(std::vector<std::int64_t>& list, std::vector<double>& rows, std::int64_t n,
                         std::int64_t p)
{
    const std::int64_t t = std::lower_bound(list.begin(), list.end(), p) - list.begin();
    const std::int64_t count = static_cast<std::int64_t>(list.size());
    const std::int64_t stride = n + 1;
    std::copy(rows.begin() + (t + 1) * stride, rows.begin() + count * stride, rows.begin() + t * stride);
    list.erase(list.begin() + t);
}

// The nearest and second nearest medoid distances of every object and the
// medoids (by position t) at exactly the nearest distance of each: those of
// object j are tied[start[j]] .. tied[start[j + 1] - 1].
struct NearestMedoids {
    std::vector<std::int64_t> start; // n + 2
    std::vector<std::int32_t> tied;  // at most n * k, usually about n

    const std::int32_t* tiedBegin(std::int64_t j) const { return tied.data() + start[j]; }
    const std::int32_t* tiedEnd(std::int64_t j) const { return tied.data() + start[j + 1]; }
};

// Nearest and second nearest medoid distance of every object (from
// bigDistance), the medoids taken in ascending order (the second equals the
// nearest when two medoids are equally near), and the medoids at exactly
// the nearest distance.
inline void findNearestMedoids(const MedoidRows& w, double bigDistance, double* nearest, double* second,
                               NearestMedoids& m)
{
    const std::int64_t n = w.n;
    for (std::int64_t j = 1; j <= n; ++j) {
        nearest[j] = bigDistance;
        second[j] = bigDistance;
    }
    for (std::int64_t t = 0; t < w.count; ++t) {
        const double* row = w.rowOf(t);
        for (std::int64_t j = 1; j <= n; ++j) {
            const double dij = row[j];
            if (nearest[j] > dij) {
                second[j] = nearest[j];
                nearest[j] = dij;
            } else if (second[j] > dij) {
                second[j] = dij;
            }
        }
    }
    m.tied.clear();
    for (std::int64_t j = 1; j <= n; ++j) {
        m.start[j] = static_cast<std::int64_t>(m.tied.size());
        for (std::int64_t t = 0; t < w.count; ++t)
            if (nearest[j] == w.rowOf(t)[j])
                m.tied.push_back(static_cast<std::int32_t>(t));
    }
    m.start[n + 1] = static_cast<std::int64_t>(m.tied.size());
}

// Each object goes to its nearest medoid (the lowest numbered one on ties);
// a medoid belongs to itself. nearestMedoid holds n + 1 values.
inline void assignToMedoids(const MedoidRows& w, double bigDistance, std::int32_t* nearestMedoid)
{
    const std::int64_t n = w.n;
    // bigDistance exceeds every finite dissimilarity, so the first medoid
    // always replaces it.
    std::vector<double> best(static_cast<std::size_t>(n + 1), bigDistance);
    for (std::int64_t t = 0; t < w.count; ++t) {
        const double* row = w.rowOf(t);
        const std::int32_t i = static_cast<std::int32_t>(w.list[t]);
        for (std::int64_t j = 1; j <= n; ++j) {
            if (best[j] > row[j]) {
                best[j] = row[j];
                nearestMedoid[j] = i;
            }
        }
    }
    for (std::int64_t t = 0; t < w.count; ++t)
        nearestMedoid[w.list[t]] = static_cast<std::int32_t>(w.list[t]);
}

} // namespace medoid
