// SPDX-License-Identifier: BSD-3-Clause
// The two steps of a silhouette width that the medoid and the fuzzy
// clustering share: the search for an object's neighbour cluster and the
// width rule. What differs between the two modules (which sums feed a, how
// a NaN is treated, how the rows are ordered) stays with each module.
#pragma once

#include <cstdint>

namespace silhouette {

// The cluster other than the object's own with the smallest mean
// dissimilarity to the object, and that mean.
struct Neighbour {
    double distance;      // the smallest mean, or the starting value
    std::int32_t cluster; // 1-based, or -1 when no mean is below the start
};

// sums[c] is the sum of the object's dissimilarities to the members of
// cluster c and sizes[c] their number (both 1-based, c = 1..clusterCount,
// every size at least 1). Clusters are scanned in ascending order from
// `start`, a mean replacing the best only when strictly smaller: the
// lowest-numbered cluster wins equal means, and a NaN mean never wins.
template <class Size>
Neighbour nearestOtherCluster(const double* sums, const Size* sizes, std::int64_t clusterCount,
                              std::int64_t ownCluster, double start)
{
    Neighbour best{start, -1};
    for (std::int64_t c = 1; c <= clusterCount; ++c) {
        if (c == ownCluster)
            continue;
        const double mean = sums[c] / static_cast<double>(sizes[c]);
        if (best.distance > mean) {
            best.distance = mean;
            best.cluster = static_cast<std::int32_t>(c);
        }
    }
    return best;
}

// Silhouette width from a, the mean dissimilarity of the object to the
// other members of its cluster, and b, that to its neighbour cluster:
// 1 - a/b when a < b, b/a - 1 when a > b, 0 when they are equal (a and b
// both positive; a result beyond [-1, 1] from rounding is clamped), -1
// when only a is positive, 1 when only b is, 0 when neither is. The
// comparisons are written so that a NaN falls through them as it does
// here (a NaN a reads as "not positive"); a caller with another NaN rule
// tests for NaN first.
inline double width(double a, double b)
{
    if (!(a > 0.0))
        return (b > 0.0) ? 1.0 : 0.0;
    if (b <= 0.0)
        return -1.0;
    double s;
    if (a < b)
        s = 1.0 - a / b;
    else if (a > b)
        s = b / a - 1.0;
    else
        s = 0.0;
    if (s <= -1.0)
        s = -1.0;
    if (s >= 1.0)
        s = 1.0;
    return s;
}

} // namespace silhouette
