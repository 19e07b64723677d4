// SPDX-License-Identifier: BSD-3-Clause
// The description of a finished partition around medoids, from the values
// each path gathers (see cluster_description.hpp).
#include "medoid/cluster_description.hpp"

#include "common/silhouette.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace medoid {
namespace {

using Index = std::int64_t;

// Per-cluster description, 1-based by cluster number.
struct ClusterShape {
    std::vector<double> size, largest, diameter, separation;

    explicit ClusterShape(Index k)
        : size(k + 1, 0.0), largest(k + 1, 0.0), diameter(k + 1, 0.0), separation(k + 1, 0.0)
    {
    }
};

// Medoid, mean and largest dissimilarity to the medoid of every cluster,
// over its members in ascending order.
void medoidsAndMeans(const Partition& part, const double* toMedoid, const Outputs& out, ClusterShape& shape)
{
    const ClusterMembers& c = *part.members;
    for (Index l = 1; l <= part.k; ++l) {
        Index count = 0;
        double sum = 0.0;
        double most = -1.0;
        std::int32_t m = 0;
        for (Index t = c.first[l]; t < c.first[l + 1]; ++t) {
            const Index j = c.members[t];
            ++count;
            m = part.nearestMedoid[j];
            const double djm = toMedoid[j];
            sum += djm;
            if (djm > most)
                most = djm;
        }
        out.meanToMedoid[l - 1] = sum / static_cast<double>(count);
        out.medoids[l - 1] = m;
        shape.largest[l] = most;
    }
}

// Size, diameter and separation of every cluster (k >= 2), and the
// isolation codes: a cluster is an L-cluster when each member's largest
// dissimilarity inside is below its smallest one outside (a tie counts
// against it), an L*-cluster (code 2) when its separation also exceeds its
// diameter. A cluster of one object keeps code 0.
void sizesAndIsolation(const Partition& part, const double* within, const double* outside,
                       std::int32_t* isolation, ClusterShape& shape)
{
    const ClusterMembers& c = *part.members;
    for (Index l = 1; l <= part.k; ++l) {
        const Index s = c.sizeOf(l);
        shape.size[l] = static_cast<double>(s);
        if (s == 1) {
            // Every other object is outside: the smallest of d(m, j),
            // j != m, from bigDistance.
            shape.diameter[l] = 0.0;
            shape.separation[l] = outside[c.members[c.first[l]]];
            continue;
        }
        double diameter = -1.0;
        double separation = part.bigDistance;
        bool lCluster = true;
        for (Index t = c.first[l]; t < c.first[l + 1]; ++t) {
            const Index p = c.members[t];
            if (outside[p] <= within[p])
                lCluster = false;
            if (within[p] > diameter)
                diameter = within[p];
            if (outside[p] < separation)
                separation = outside[p];
        }
        shape.diameter[l] = diameter;
        shape.separation[l] = separation;
        if (lCluster)
            isolation[l - 1] = (separation <= diameter) ? 1 : 2;
    }
}

// Column numbers of the cluster table (output clusterInfo), 0-based.
enum ClusterInfoColumn { kSize, kLargest, kMean, kDiameter, kSeparation };

// Width and neighbour of one member of its cluster's list.
struct MemberWidth {
    double width;
    std::int32_t neighbour;
};

// The neighbour and silhouette width of every member of cluster l, by its
// position t = 1..s in the member list. a is the sum over the members of l
// (the object's own term included) divided by s - 1; a cluster of one
// member has width 0.
void memberWidths(const ClusterMembers& c, const std::vector<Index>& sizes, const std::vector<double>& sums,
                  Index k, Index l, double bigDistance, std::vector<MemberWidth>& widths)
{
    const Index s = c.sizeOf(l);
    for (Index t = 1; t <= s; ++t) {
        const Index j = c.members[c.first[l] - 1 + t];
        const double* sumOf = sums.data() + j * k - 1; // sumOf[cluster]
        const silhouette::Neighbour b =
            silhouette::nearestOtherCluster(sumOf, sizes.data(), k, l, bigDistance);
        const double width =
            (s == 1) ? 0.0 : silhouette::width(sumOf[l] / static_cast<double>(s - 1), b.distance);
        widths[t] = MemberWidth{width, b.cluster};
    }
}

} // namespace

void describeClusters(const Partition& part, const double* toMedoid, const double* within,
                      const double* outside, const Outputs& out)
{
    const Index k = part.k;
    ClusterShape shape(k);
    medoidsAndMeans(part, toMedoid, out, shape);
    if (k == 1) {
        // The separation of the only cluster has no object outside to be
        // measured against: it keeps the 0 it was created with.
        shape.size[1] = static_cast<double>(part.n);
        shape.diameter[1] = part.maxDissimilarity;
    } else {
        sizesAndIsolation(part, within, outside, out.isolation, shape);
    }
    for (Index l = 1; l <= k; ++l) {
        double* row = out.clusterInfo + (l - 1);
        row[k * kSize] = shape.size[l];
        row[k * kLargest] = shape.largest[l];
        row[k * kMean] = out.meanToMedoid[l - 1];
        row[k * kDiameter] = shape.diameter[l];
        row[k * kSeparation] = shape.separation[l];
    }
}

void silhouetteTable(const Partition& part, const std::vector<double>& sums, const Outputs& out)
{
    const Index n = part.n;
    const Index k = part.k;
    const ClusterMembers& c = *part.members;
    std::vector<Index> sizes(k + 1, 0);
    for (Index l = 1; l <= k; ++l)
        sizes[l] = c.sizeOf(l);
    std::vector<MemberWidth> widths(n + 1, MemberWidth{0.0, 0});
    std::vector<Index> order(n + 1, 0);
    auto cell = [&out, n](Index r, Index column) -> double& {
        return out.silhouetteInfo[(r - 1) + n * (column - 1)];
    };

    double total = 0.0;
    Index nextRow = 1;
    for (Index l = 1; l <= k; ++l) {
        const Index s = c.sizeOf(l);
        memberWidths(c, sizes, sums, k, l, part.bigDistance, widths);
        // Decreasing width, the lower position first among equal widths.
        // Widths lie in [-1, 1] and are never NaN or -0, so this is the
        // repeated search for the first largest remaining width.
        for (Index t = 1; t <= s; ++t)
            order[t] = t;
        std::stable_sort(order.begin() + 1, order.begin() + 1 + s,
                         [&widths](Index x, Index y) { return widths[x].width > widths[y].width; });
        double clusterSum = 0.0;
        for (Index r = 1; r <= s; ++r) {
            const Index t = order[r];
            clusterSum += widths[t].width;
            cell(nextRow, 1) = static_cast<double>(l);
            cell(nextRow, 2) = static_cast<double>(widths[t].neighbour);
            cell(nextRow, 3) = widths[t].width;
            cell(nextRow, 4) = static_cast<double>(c.members[c.first[l] - 1 + t]);
            ++nextRow;
        }
        total = total + clusterSum;
    }
    out.averageSilhouette[0] = total / static_cast<double>(n);
}

} // namespace medoid
