// SPDX-License-Identifier: BSD-3-Clause
#include "hier/single_linkage_from_data.hpp"

#include "common/compiler.hpp"
#include "common/parallel.hpp"
#include "dissim/pair_dissimilarity.hpp"
#include "hier/build_hierarchy.hpp"
#include "hier/single_linkage_replay.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hier {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Values worked together in one block of accumulators.
constexpr std::int64_t kBlockLength = 256;

// The data as the per-pair rule reads it.
struct DataSet {
    dissim::Variables vars;
    bool allNumeric;
    // All-numeric with every flag positive: every variable counts for every
    // pair, so a pair's value is the plain root (or sum) of its p terms.
    bool complete;
    const double* data;
    std::int64_t n;
};

// The objects not yet in the tree: their numbers, a column-major copy of
// their values (variable v of entry i at values[i + (v - 1) * stride]),
// their least value to the tree and the tree object it is to. Entries
// 0..count - 1 are live; an object taken into the tree leaves its place to
// the last entry.
struct Fringe {
    std::vector<std::int32_t> object;
    std::vector<double> values;
    std::vector<double> toTree;
    std::vector<std::int32_t> nearest;
    std::int64_t stride = 0;
    std::int64_t count = 0;
};

// out[e] = value of the pair (tree object x, entry first + e) when every
// variable counts: the terms added one by one in increasing v, each
// accumulator its own pair, so the loop over e vectorises without
// reordering any sum. Four variables a pass keep the accumulators in
// registers.
template <bool Euclidean>
inline double term(double xa, double xb)
{
    const double d = xa - xb;
    if (Euclidean)
        return d * d;
    return std::fabs(d);
}

template <bool Euclidean>
MEXCLUSTER_WIDE_VECTORS void completeValues(double* out, const double* x, std::int64_t p,
                                            const double* values, std::int64_t stride, std::int64_t first,
                                            std::int64_t len)
{
    for (std::int64_t e = 0; e < len; ++e)
        out[e] = 0.0;
    std::int64_t v = 0;
    for (; v + 4 <= p; v += 4) {
        const double* c0 = values + first + v * stride;
        const double* c1 = c0 + stride;
        const double* c2 = c1 + stride;
        const double* c3 = c2 + stride;
        const double x0 = x[v], x1 = x[v + 1], x2 = x[v + 2], x3 = x[v + 3];
        for (std::int64_t e = 0; e < len; ++e) {
            double a = out[e];
            a = a + term<Euclidean>(x0, c0[e]);
            a = a + term<Euclidean>(x1, c1[e]);
            a = a + term<Euclidean>(x2, c2[e]);
            a = a + term<Euclidean>(x3, c3[e]);
            out[e] = a;
        }
    }
    for (; v < p; ++v) {
        const double* c0 = values + first + v * stride;
        const double x0 = x[v];
        for (std::int64_t e = 0; e < len; ++e)
            out[e] = out[e] + term<Euclidean>(x0, c0[e]);
    }
    // The enlargement p / p is 1: the sum is the value (its root, Euclidean).
    if (Euclidean)
        for (std::int64_t e = 0; e < len; ++e)
            out[e] = std::sqrt(out[e]);
}

// The values of the pairs (tree object x, entries first..first + len - 1).
void pairValues(double* out, const DataSet& set, const double* x, const Fringe& fringe, std::int64_t first,
                std::int64_t len)
{
    const std::int64_t p = set.vars.count;
    if (set.complete && set.vars.metric == dissim::kEuclideanMetric) {
        completeValues<true>(out, x, p, fringe.values.data(), fringe.stride, first, len);
    } else if (set.complete) {
        completeValues<false>(out, x, p, fringe.values.data(), fringe.stride, first, len);
    } else {
        const dissim::ObjectValues a{x, 1};
        for (std::int64_t e = 0; e < len; ++e)
            out[e] = dissim::pairDissimilarity(
                set.vars, set.allNumeric, a,
                dissim::ObjectValues{fringe.values.data() + first + e, fringe.stride});
    }
}

// The least value to the tree in one block of the fringe, at its first
// entry in scan order; index -1 when every value there is +Inf.
struct BlockLeast {
    double value;
    std::int64_t index;
    bool unsettled;
};

// Entries begin..end - 1 updated with their values to the new tree object u.
BlockLeast updateBlock(const DataSet& set, const double* x, std::int32_t u, Fringe& fringe,
                       std::int64_t begin, std::int64_t end)
{
    double buffer[kBlockLength];
    BlockLeast least{kInfinity, -1, false};
    for (std::int64_t first = begin; first < end; first += kBlockLength) {
        const std::int64_t len = std::min(kBlockLength, end - first);
        pairValues(buffer, set, x, fringe, first, len);
        for (std::int64_t e = 0; e < len; ++e) {
            const std::int64_t i = first + e;
            least.unsettled |= buffer[e] != buffer[e];
            if (buffer[e] < fringe.toTree[i]) {
                fringe.toTree[i] = buffer[e];
                fringe.nearest[i] = u;
            }
            if (fringe.toTree[i] < least.value) {
                least.value = fringe.toTree[i];
                least.index = i;
            }
        }
    }
    return least;
}

Fringe initialFringe(const DataSet& set)
{
    Fringe fringe;
    const std::int64_t n = set.n;
    const std::int64_t p = set.vars.count;
    fringe.stride = n - 1;
    fringe.count = n - 1;
    fringe.object.resize(n - 1);
    // At least one column even without variables, so that the address of
    // every entry's values lies inside the vector (none is read then).
    fringe.values.resize(static_cast<std::size_t>((n - 1) * std::max<std::int64_t>(p, 1)));
    fringe.toTree.assign(n - 1, kInfinity);
    fringe.nearest.assign(n - 1, 1);
    for (std::int64_t i = 0; i < n - 1; ++i)
        fringe.object[i] = static_cast<std::int32_t>(i + 2);
    for (std::int64_t v = 0; v < p; ++v)
        std::copy(set.data + v * n + 1, set.data + (v + 1) * n, fringe.values.begin() + v * (n - 1));
    return fringe;
}

// Object `object`'s values, contiguous.
void objectValues(double* x, const DataSet& set, std::int32_t object)
{
    for (std::int64_t v = 0; v < set.vars.count; ++v)
        x[v] = set.data[(object - 1) + v * set.n];
}

// Entry c leaves the fringe; the last entry takes its place.
void takeEntry(Fringe& fringe, std::int64_t c, std::int64_t p)
{
    const std::int64_t last = fringe.count - 1;
    fringe.object[c] = fringe.object[last];
    fringe.toTree[c] = fringe.toTree[last];
    fringe.nearest[c] = fringe.nearest[last];
    for (std::int64_t v = 0; v < p; ++v)
        fringe.values[c + v * fringe.stride] = fringe.values[last + v * fringe.stride];
    fringe.count = last;
}

// Prim's method from object 1, always taking the fringe object closest to
// the tree (the first in fringe order among equals, whatever the split over
// threads). Returns false as soon as a value is NaN.
bool spanningTreeFromData(const DataSet& set, int threads, const DataLinkageTuning& tuning,
                          std::vector<TreeEdge>& edges)
{
    Fringe fringe = initialFringe(set);
    std::vector<double> x(set.vars.count);
    parallel::Team team(std::max(threads, 1));
    std::vector<BlockLeast> least(static_cast<std::size_t>(team.size()));
    edges.reserve(static_cast<std::size_t>(set.n - 1));
    std::int32_t u = 1;
    while (fringe.count > 0) {
        objectValues(x.data(), set, u);
        const int blocks = team.forBlocks(
            0, fringe.count, parallel::blockCount(fringe.count, tuning.objectsPerThread, threads),
            [&](int b, std::int64_t begin, std::int64_t end) {
                least[b] = updateBlock(set, x.data(), u, fringe, begin, end);
            });
        BlockLeast best{kInfinity, -1, false};
        for (int b = 0; b < blocks; ++b) {
            best.unsettled |= least[b].unsettled;
            if (least[b].index >= 0 && least[b].value < best.value)
                best = BlockLeast{least[b].value, least[b].index, best.unsettled};
        }
        if (best.unsettled)
            return false;
        // Every value to the tree +Inf: the first entry.
        const std::int64_t c = best.index >= 0 ? best.index : 0;
        edges.push_back(TreeEdge{fringe.toTree[c], fringe.nearest[c], fringe.object[c]});
        u = fringe.object[c];
        takeEntry(fringe, c, set.vars.count);
    }
    return true;
}

// The per-pair value of objects u and v, read from the data.
double dataPair(const void* context, std::int32_t u, std::int32_t v)
{
    const DataSet& set = *static_cast<const DataSet*>(context);
    return dissim::pairDissimilarity(set.vars, set.allNumeric,
                                     dissim::ObjectValues{set.data + (u - 1), set.n},
                                     dissim::ObjectValues{set.data + (v - 1), set.n});
}

bool everyFlagPositive(std::int32_t p, const double* missingFlag)
{
    for (std::int32_t v = 0; v < p; ++v)
        if (!(missingFlag[v] > 0.0))
            return false;
    return true;
}

} // namespace

DataLinkageStatus singleLinkageFromData(const DataLinkageOutputs& outputs, std::int32_t n, std::int32_t p,
                                        const double* data, const double* missingCode,
                                        const double* missingFlag, const double* variableType,
                                        std::int32_t metric, int threads, const DataLinkageTuning& tuning)
{
    DataSet set{dissim::Variables{p, missingCode, missingFlag, variableType, metric}, false, false, data, n};
    set.allNumeric = dissim::allNumericMode(p, variableType);
    set.complete = set.allNumeric && p > 0 && everyFlagPositive(p, missingFlag);
    std::vector<TreeEdge> edges;
    if (!spanningTreeFromData(set, threads, tuning, edges))
        return DataLinkageStatus::unsettledValue;
    sortTreeEdges(edges);
    replaySpanningTree(outputs.order, outputs.banner, outputs.merge, edges, n, PairReader{dataPair, &set});
    *outputs.coefficient = bannerCoefficient(n, outputs.banner);
    return DataLinkageStatus::built;
}

} // namespace hier
