// SPDX-License-Identifier: BSD-3-Clause
// The rule by which an object goes to the nearest of k medoids, and the
// per-medoid summary of an assignment: one definition for every module that
// assigns objects to medoids (nearestmedoid by mixdiss's dissimilarities,
// nearestdist by pairdist's distances).
//
// The scan: medoids in list order 1..k; a medoid at kNoUsable (no variable
// usable for the pair) is passed over; the first usable one is taken, a
// later one replaces it only when strictly nearer, so the medoid listed
// first wins a tie; a NaN is never strictly nearer, and a NaN in hand is
// replaced by nothing. No usable medoid: position 0 at kNoUsable.
//
// The summary: per medoid the number of objects assigned, their largest
// distance (from -1.0, replaced when strictly larger: a NaN never), and
// their mean, the exactly rounded sum of their distances (common/
// exact_sum.hpp) divided by their number; the objective is the exactly
// rounded sum over all assigned objects divided by their number. Exact sums
// do not depend on the order of their terms, so the objects are summed in
// blocks on threads and the blocks' sums merged.
#pragma once

#include "common/exact_sum.hpp"
#include "common/parallel.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace medoid {

inline constexpr double kNoUsable = -1.0;

struct NearestChoice {
    std::int32_t position = 0;
    double distance = kNoUsable;
};

// distanceTo(m) is the distance of the object to medoid m = 1..k.
template <class DistanceTo>
NearestChoice nearestOf(std::int32_t k, DistanceTo&& distanceTo)
{
    NearestChoice best;
    for (std::int32_t m = 1; m <= k; ++m) {
        const double d = distanceTo(m);
        if (d == kNoUsable)
            continue;
        if (best.position == 0 || d < best.distance) {
            best.position = m;
            best.distance = d;
        }
    }
    return best;
}

// Per-medoid counts, largest distances and exact sums of some objects.
struct AssignmentTotals {
    std::vector<std::int64_t> count;
    std::vector<double> largest;
    std::vector<exactsum::ExactSum> sum;
    exactsum::ExactSum total;
    std::int64_t assigned = 0;

    explicit AssignmentTotals(std::int32_t k)
        : count(static_cast<std::size_t>(k) + 1, 0), largest(static_cast<std::size_t>(k) + 1, -1.0),
          sum(static_cast<std::size_t>(k) + 1)
    {
    }

    void add(std::int32_t m, double d)
    {
        ++count[static_cast<std::size_t>(m)];
        if (d > largest[static_cast<std::size_t>(m)])
            largest[static_cast<std::size_t>(m)] = d;
        sum[static_cast<std::size_t>(m)].add(d);
        total.add(d);
        ++assigned;
    }

    void merge(const AssignmentTotals& other)
    {
        for (std::size_t m = 1; m < count.size(); ++m) {
            count[m] += other.count[m];
            if (other.largest[m] > largest[m])
                largest[m] = other.largest[m];
            sum[m].merge(other.sum[m]);
        }
        total.merge(other.total);
        assigned += other.assigned;
    }
};

// Each block of objects summed apart holds k + 1 exact sums (about 600
// bytes each): blocks of fewer than 64 objects a medoid are not worth them.
inline int summaryBlocks(std::int64_t n, std::int32_t k, int blocks)
{
    return static_cast<int>(std::max<std::int64_t>(
        1, std::min<std::int64_t>(blocks, n / (64 * (static_cast<std::int64_t>(k) + 1)))));
}

// summary: k x 3 column-major (count, largest, mean; a medoid without
// objects keeps the 0, 0, 0 it is given); objective: the mean over all
// assigned objects (NaN when none is). nearest and distance hold n entries;
// position 0 counts nowhere.
inline void summarizeAssignment(double* summary, double* objective, const std::int32_t* nearest,
                                const double* distance, std::int64_t n, std::int32_t k, int blocks)
{
    std::vector<AssignmentTotals> parts(static_cast<std::size_t>(summaryBlocks(n, k, blocks)),
                                        AssignmentTotals(k));
    parallel::forBlocks(0, n, static_cast<int>(parts.size()),
                        [&](int b, std::int64_t first, std::int64_t last) {
                            AssignmentTotals& part = parts[static_cast<std::size_t>(b)];
                            for (std::int64_t j = first; j < last; ++j)
                                if (nearest[j] != 0)
                                    part.add(nearest[j], distance[j]);
                        });
    for (std::size_t b = 1; b < parts.size(); ++b)
        parts[0].merge(parts[b]);
    const AssignmentTotals& all = parts[0];
    for (std::int32_t m = 1; m <= k; ++m) {
        const std::int64_t c = all.count[static_cast<std::size_t>(m)];
        if (c == 0)
            continue;
        summary[m - 1] = static_cast<double>(c);
        summary[(m - 1) + k] = all.largest[static_cast<std::size_t>(m)];
        summary[(m - 1) + 2 * static_cast<std::int64_t>(k)] =
            all.sum[static_cast<std::size_t>(m)].rounded() / static_cast<double>(c);
    }
    objective[0] = all.total.rounded() / static_cast<double>(all.assigned);
}

} // namespace medoid
