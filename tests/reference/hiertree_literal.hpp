// SPDX-License-Identifier: BSD-3-Clause
// Hierarchical clustering written out step by step, kept as the oracle of
// the optimised routines: agglomerative nesting with a full scan of the live
// pairs at every step, divisive analysis with every sum taken afresh through
// the slot function.
#pragma once

#include "common/packed_dissimilarities.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace literal {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Linkage method numbers, as the routine takes them.
constexpr std::int32_t kAverageLinkage = 1;
constexpr std::int32_t kSingleLinkage = 2;
constexpr std::int32_t kCompleteLinkage = 3;
constexpr std::int32_t kWardLinkage = 4;
constexpr std::int32_t kWeightedAverageLinkage = 5;

inline std::int32_t resolveMergeLabel(const std::int32_t* merge, std::int32_t object, std::int64_t step)
{
    std::int32_t label = -object;
    for (std::int64_t t = 1; t <= step - 1; ++t) {
        if (merge[2 * t - 2] == label || merge[2 * t - 1] == label)
            label = static_cast<std::int32_t>(t);
    }
    return label;
}

inline double bannerCoefficient(std::int64_t n, const double* banner)
{
    auto ban = [banner](std::int64_t p) { return banner[p - 1]; };
    double sup = 0.0;
    for (std::int64_t p = 2; p <= n; ++p) {
        if (sup < ban(p))
            sup = ban(p);
    }
    double sum = 0.0;
    for (std::int64_t p = 1; p <= n; ++p) {
        const std::int64_t pl = p == 1 ? 2 : p;
        const std::int64_t pr = p == n ? n : p + 1;
        const double m = ban(pl) > ban(pr) ? ban(pr) : ban(pl);
        sum = (sum + 1.0) - m / sup;
    }
    return sum / static_cast<double>(n);
}

inline void agglomerativeNesting(std::int32_t* order, double* banner, std::int32_t* merge, double* work,
                                 std::int64_t n, std::int32_t linkageMethod)
{
    auto ord = [order](std::int64_t p) -> std::int32_t& { return order[p - 1]; };
    auto ban = [banner](std::int64_t p) -> double& { return banner[p - 1]; };
    auto dis = [work](std::int64_t i, std::int64_t j) -> double& { return work[pairSlot(i, j) - 1]; };

    // clusterSize[r]: size of the cluster represented by r (its lowest
    // object), 0 once r's cluster has been absorbed.
    std::vector<std::int64_t> clusterSize(n + 1, 0);
    for (std::int64_t j = 1; j <= n; ++j) {
        clusterSize[j] = 1;
        ord(j) = static_cast<std::int32_t>(j);
    }

    for (std::int64_t s = 1; s <= n - 1; ++s) {
        std::int64_t j0 = 2;
        while (clusterSize[j0] == 0)
            ++j0;

        // Closest pair, the last one in scan order among equals. The classic
        // start 1.1 * d(1, j0) + 1 lies below d(1, j0) when that is below -10
        // (and is NaN with it), so no pair might pass. Starting from +Inf
        // picks the same pair whenever that start finds one (the last pair of
        // least non-NaN value), and keeps (1, j0) when every live pair is NaN.
        double h = kInfinity;
        std::int64_t a = 1;
        std::int64_t b = j0;
        bool found = false;
        for (std::int64_t k = 1; k <= n - 1; ++k) {
            if (clusterSize[k] == 0)
                continue;
            for (std::int64_t l = k + 1; l <= n; ++l) {
                if (clusterSize[l] == 0)
                    continue;
                if (h >= dis(k, l)) {
                    h = dis(k, l);
                    a = k;
                    b = l;
                    found = true;
                }
            }
        }
        if (!found)
            h = dis(a, b);

        merge[2 * s - 2] = resolveMergeLabel(merge, static_cast<std::int32_t>(a), s);
        merge[2 * s - 1] = resolveMergeLabel(merge, static_cast<std::int32_t>(b), s);

        std::int64_t pa = 0;
        std::int64_t pb = 0;
        for (std::int64_t p = 1; p <= n; ++p) {
            if (ord(p) == a)
                pa = p;
            if (ord(p) == b)
                pb = p;
        }
        ban(pb) = h;
        // Bring b's block right behind a's; the blocks in between (order and
        // banner entries together) end up behind it in their former order.
        const std::int64_t p = pa + clusterSize[a];
        if (p != pb) {
            const std::int64_t end = pb + clusterSize[b]; // one past b's block
            std::rotate(&ord(p), &ord(pb), &ord(p) + (end - p));
            std::rotate(&ban(p), &ban(pb), &ban(p) + (end - p));
        }

        const double sa = static_cast<double>(clusterSize[a]);
        const double sb = static_cast<double>(clusterSize[b]);
        const double z = dis(a, b);
        for (std::int64_t q = 1; q <= n; ++q) {
            if (q == a || q == b || clusterSize[q] == 0)
                continue;
            double& x = dis(a, q);
            const double y = dis(b, q);
            switch (linkageMethod) {
            case kAverageLinkage:
                x = (sa / (sa + sb)) * x + (sb / (sa + sb)) * y;
                break;
            case kSingleLinkage:
                if (x > y)
                    x = y;
                break;
            case kCompleteLinkage:
                if (x < y)
                    x = y;
                break;
            case kWardLinkage: {
                const double sq = static_cast<double>(clusterSize[q]);
                const double t = (sa + sb) + sq;
                const double fa = (sa + sq) / t;
                const double fb = (sb + sq) / t;
                const double fc = -sq / t;
                x = std::sqrt(fa * x * x + fb * y * y + fc * z * z);
                break;
            }
            case kWeightedAverageLinkage:
                x = (x + y) / 2.0;
                break;
            default:
                break; // no update: the merged cluster keeps a's dissimilarities
            }
        }
        clusterSize[a] = clusterSize[a] + clusterSize[b];
        clusterSize[b] = 0;
    }
}

inline void divisiveAnalysis(std::int32_t* order, double* banner, std::int32_t* merge, const double* work,
                             std::int64_t n)
{
    auto ord = [order](std::int64_t p) -> std::int32_t& { return order[p - 1]; };
    auto ban = [banner](std::int64_t p) -> double& { return banner[p - 1]; };
    auto dis = [work](std::int64_t i, std::int64_t j) { return work[pairSlot(i, j) - 1]; };
    // Sum of the dissimilarities of object u to the objects at positions from..to.
    auto sumTo = [&](std::int64_t u, std::int64_t from, std::int64_t to) {
        double sum = 0.0;
        for (std::int64_t m = from; m <= to; ++m)
            sum = sum + dis(u, ord(m));
        return sum;
    };
    // Moves the object at position from to position to (from < to), shifting
    // the ones in between one place down.
    auto moveRight = [&](std::int64_t from, std::int64_t to) {
        const std::int32_t taken = ord(from);
        for (std::int64_t m = from; m < to; ++m)
            ord(m) = ord(m + 1);
        ord(to) = taken;
    };

    // clusterSize[p]: size of the block starting at position p, 0 inside a
    // block; -1 in the merge phase once p's split became a merge step.
    std::vector<std::int64_t> clusterSize(n + 1, 0);
    for (std::int64_t j = 1; j <= n; ++j) {
        clusterSize[j] = 0;
        ban(j) = 0.0;
        ord(j) = static_cast<std::int32_t>(j);
    }
    clusterSize[1] = n;

    double cs = 0.0;
    const std::int64_t slots = packedSlotCount(n);
    for (std::int64_t s = 1; s <= slots; ++s) {
        if (cs < work[s - 1])
            cs = work[s - 1];
    }

    std::int64_t ja = 1;
    std::int64_t c = 1;
    for (;;) {
        const std::int64_t jb = ja + clusterSize[ja] - 1;
        if (clusterSize[ja] == 2) {
            clusterSize[ja] = 1;
            clusterSize[jb] = 1;
            ban(jb) = dis(ord(ja), ord(jb));
        } else {
            // Seed: the last position of largest sum. The classic start of
            // -1 finds none when every sum is below -1 or NaN; -Inf picks
            // the same position whenever that start finds one, and jb stands
            // when every sum is NaN.
            double best = -kInfinity;
            std::int64_t ls = jb;
            for (std::int64_t l = ja; l <= jb; ++l) {
                const double sum = sumTo(ord(l), ja, jb);
                if (best <= sum) {
                    best = sum;
                    ls = l;
                }
            }
            clusterSize[ja] = clusterSize[ja] - 1;
            clusterSize[jb] = 1;
            if (ls != jb)
                moveRight(ls, jb);

            // Growth of the splinter group jma + 1..jb.
            std::int64_t jma = jb - 1;
            std::int64_t jmb = jma + 1;
            double g = 0.0;
            for (;;) {
                g = g + 1.0;
                double bestDiff = -1.0;
                std::int64_t lw = 0;
                for (std::int64_t l = ja; l <= jma; ++l) {
                    const double da = sumTo(ord(l), ja, jma) / static_cast<double>(jma - ja);
                    const double db = sumTo(ord(l), jma + 1, jb) / g;
                    const double diff = da - db;
                    if (bestDiff < diff) {
                        bestDiff = diff;
                        lw = l;
                    }
                }
                jmb = jma + 1;
                if (!(bestDiff > 0.0))
                    break; // bestDiff > 0 > -1 means lw was set
                if (lw != jma)
                    moveRight(lw, jma);
                for (std::int64_t j = jmb; j <= jb; ++j) {
                    if (ord(j - 1) < ord(j))
                        break;
                    std::swap(ord(j - 1), ord(j));
                }
                clusterSize[ja] = clusterSize[ja] - 1;
                clusterSize[jma] = clusterSize[jmb] + 1;
                clusterSize[jmb] = 0;
                jma = jma - 1;
                jmb = jma + 1;
                if (jma == ja)
                    break;
            }

            // The part holding the smaller first object goes in front.
            if (ord(ja) >= ord(jmb)) {
                std::rotate(&ord(ja), &ord(jmb), &ord(ja) + (jb + 1 - ja));
                const std::int64_t splinterSize = clusterSize[jmb];
                const std::int64_t mainSize = clusterSize[ja];
                clusterSize[ja] = splinterSize;
                clusterSize[jmb] = 0;
                jma = ja + jb - jma - 1;
                jmb = jma + 1;
                clusterSize[jmb] = mainSize;
            }

            if (c == 1) {
                ban(jmb) = cs;
            } else {
                double diameter = 0.0;
                for (std::int64_t l = ja; l <= jb - 1; ++l) {
                    for (std::int64_t m = l + 1; m <= jb; ++m) {
                        if (diameter < dis(ord(l), ord(m)))
                            diameter = dis(ord(l), ord(m));
                    }
                }
                ban(jmb) = diameter;
            }
        }

        c = c + 1;
        if (c == n)
            break;
        // Next block: the second part of the block just split when it holds
        // more than one object, else onward, wrapping past position n. Every
        // block has at least one object, and one of the c blocks at least two.
        if (jb == n)
            ja = 1;
        else
            ja = ja + clusterSize[ja];
        for (;;) {
            if (ja > n)
                ja = 1;
            if (clusterSize[ja] > 1)
                break;
            ja = ja + clusterSize[ja];
        }
    }

    // Merge phase: lowest split first, the last position among equals. A
    // split level of NaN never compares, so when only NaN levels are left
    // the last unmerged position is taken.
    for (std::int64_t s = 1; s <= n - 1; ++s) {
        double m = cs;
        std::int64_t chosen = 0;
        std::int64_t lastOpen = 0;
        for (std::int64_t p = 2; p <= n; ++p) {
            if (clusterSize[p] < 0)
                continue;
            lastOpen = p;
            if (m >= ban(p)) {
                m = ban(p);
                chosen = p;
            }
        }
        if (chosen == 0)
            chosen = lastOpen;
        clusterSize[chosen] = -1;
        merge[2 * s - 2] = resolveMergeLabel(merge, ord(chosen - 1), s);
        merge[2 * s - 1] = resolveMergeLabel(merge, ord(chosen), s);
    }
}

inline void buildHierarchy(std::int32_t* order, double* banner, double* coefficient, std::int32_t* merge,
                           double* workDissimilarities, std::int64_t n, const double* dissimilarities,
                           std::int32_t linkageMethod, std::int32_t hierarchyMode)
{
    const std::int64_t slots = packedSlotCount(n);
    for (std::int64_t s = 0; s < slots; ++s)
        workDissimilarities[s] = dissimilarities[s];
    if (hierarchyMode == 1)
        agglomerativeNesting(order, banner, merge, workDissimilarities, n, linkageMethod);
    else
        divisiveAnalysis(order, banner, merge, workDissimilarities, n);
    *coefficient = bannerCoefficient(n, banner);
}

} // namespace literal
