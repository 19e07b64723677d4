// SPDX-License-Identifier: BSD-3-Clause
// Hierarchical clustering written out step by step, kept as the oracle of
// the optimised routines: agglomerative nesting with a full scan of the live
// pairs at every step, divisive analysis with every sum taken afresh through
// the slot function.
#pragma once

#include "common/pair_orders.hpp"
#include "hier/build_hierarchy.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace literal {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

using hier::kAverageLinkage;
using hier::kCompleteLinkage;
using hier::kSingleLinkage;
using hier::kWardLinkage;
using hier::kWeightedAverageLinkage;

using hier::bannerCoefficient;
using hier::resolveMergeLabel;

// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce.
inline void agglomerativeNesting(std::int32_t* order, double* banner, std::int32_t* merge, double* work,
                                 std::int64_t n, std::int32_t linkageMethod)
{
    auto ord = [order](std::int64_t p) -> std::int32_t& { return order[p - 1]; };
    auto ban = [banner](std::int64_t p) -> double& { return banner[p - 1]; };
    auto dis = [work](std::int64_t i, std::int64_t j) -> double& {
        return work[packed::largerFirstSlot(i, j) - 1];
    };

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

// One function on purpose: it reads against the method from top to bottom,
// in the order of evaluation the fast routine must reproduce.
inline void divisiveAnalysis(std::int32_t* order, double* banner, std::int32_t* merge, const double* work,
                             std::int64_t n)
{
    auto ord = [order](std::int64_t p) -> std::int32_t& { return order[p - 1]; };
    auto ban = [banner](std::int64_t p) -> double& { return banner[p - 1]; };
    auto dis = [work](std::int64_t i, std::int64_t j) { return work[packed::largerFirstSlot(i, j) - 1]; };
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

    double largestValue = 0.0;
    const std::int64_t slots = packed::slotCount(n);
    for (std::int64_t s = 1; s <= slots; ++s) {
        if (largestValue < work[s - 1])
            largestValue = work[s - 1];
    }

    std::int64_t blockStart = 1;
    std::int64_t splitCount = 1;
    for (;;) {
        const std::int64_t blockEnd = blockStart + clusterSize[blockStart] - 1;
        if (clusterSize[blockStart] == 2) {
            clusterSize[blockStart] = 1;
            clusterSize[blockEnd] = 1;
            ban(blockEnd) = dis(ord(blockStart), ord(blockEnd));
        } else {
            // Seed: the last position of largest sum. The classic start of
            // -1 finds none when every sum is below -1 or NaN; -Inf picks
            // the same position whenever that start finds one, and blockEnd stands
            // when every sum is NaN.
            double best = -kInfinity;
            std::int64_t seed = blockEnd;
            for (std::int64_t l = blockStart; l <= blockEnd; ++l) {
                const double sum = sumTo(ord(l), blockStart, blockEnd);
                if (best <= sum) {
                    best = sum;
                    seed = l;
                }
            }
            clusterSize[blockStart] = clusterSize[blockStart] - 1;
            clusterSize[blockEnd] = 1;
            if (seed != blockEnd)
                moveRight(seed, blockEnd);

            // Growth of the splinter group mainEnd + 1..blockEnd.
            std::int64_t mainEnd = blockEnd - 1;
            std::int64_t splinterStart = mainEnd + 1;
            double splinterCount = 0.0;
            for (;;) {
                splinterCount = splinterCount + 1.0;
                double bestDiff = -1.0;
                std::int64_t leaving = 0;
                for (std::int64_t l = blockStart; l <= mainEnd; ++l) {
                    const double da =
                        sumTo(ord(l), blockStart, mainEnd) / static_cast<double>(mainEnd - blockStart);
                    const double db = sumTo(ord(l), mainEnd + 1, blockEnd) / splinterCount;
                    const double diff = da - db;
                    if (bestDiff < diff) {
                        bestDiff = diff;
                        leaving = l;
                    }
                }
                splinterStart = mainEnd + 1;
                if (!(bestDiff > 0.0))
                    break; // bestDiff > 0 > -1 means leaving was set
                if (leaving != mainEnd)
                    moveRight(leaving, mainEnd);
                for (std::int64_t j = splinterStart; j <= blockEnd; ++j) {
                    if (ord(j - 1) < ord(j))
                        break;
                    std::swap(ord(j - 1), ord(j));
                }
                clusterSize[blockStart] = clusterSize[blockStart] - 1;
                clusterSize[mainEnd] = clusterSize[splinterStart] + 1;
                clusterSize[splinterStart] = 0;
                mainEnd = mainEnd - 1;
                splinterStart = mainEnd + 1;
                if (mainEnd == blockStart)
                    break;
            }

            // The part holding the smaller first object goes in front.
            if (ord(blockStart) >= ord(splinterStart)) {
                std::rotate(&ord(blockStart), &ord(splinterStart),
                            &ord(blockStart) + (blockEnd + 1 - blockStart));
                const std::int64_t splinterSize = clusterSize[splinterStart];
                const std::int64_t mainSize = clusterSize[blockStart];
                clusterSize[blockStart] = splinterSize;
                clusterSize[splinterStart] = 0;
                mainEnd = blockStart + blockEnd - mainEnd - 1;
                splinterStart = mainEnd + 1;
                clusterSize[splinterStart] = mainSize;
            }

            if (splitCount == 1) {
                ban(splinterStart) = largestValue;
            } else {
                double diameter = 0.0;
                for (std::int64_t l = blockStart; l <= blockEnd - 1; ++l) {
                    for (std::int64_t m = l + 1; m <= blockEnd; ++m) {
                        if (diameter < dis(ord(l), ord(m)))
                            diameter = dis(ord(l), ord(m));
                    }
                }
                ban(splinterStart) = diameter;
            }
        }

        splitCount = splitCount + 1;
        if (splitCount == n)
            break;
        // Next block: the second part of the block just split when it holds
        // more than one object, else onward, wrapping past position n. Every
        // block has at least one object, and one of the blocks at least two.
        if (blockEnd == n)
            blockStart = 1;
        else
            blockStart = blockStart + clusterSize[blockStart];
        for (;;) {
            if (blockStart > n)
                blockStart = 1;
            if (clusterSize[blockStart] > 1)
                break;
            blockStart = blockStart + clusterSize[blockStart];
        }
    }

    // Merge phase: lowest split first, the last position among equals. A
    // split level of NaN never compares, so when only NaN levels are left
    // the last unmerged position is taken.
    for (std::int64_t s = 1; s <= n - 1; ++s) {
        double m = largestValue;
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
    const std::int64_t slots = packed::slotCount(n);
    for (std::int64_t s = 0; s < slots; ++s)
        workDissimilarities[s] = dissimilarities[s];
    if (hierarchyMode == 1)
        agglomerativeNesting(order, banner, merge, workDissimilarities, n, linkageMethod);
    else
        divisiveAnalysis(order, banner, merge, workDissimilarities, n);
    *coefficient = bannerCoefficient(n, banner);
}

} // namespace literal
