// SPDX-License-Identifier: BSD-3-Clause
// Single linkage replayed from a minimum spanning tree: the merge list,
// order and banner the step-by-step search gives, built level by level from
// the tree's edges (one value at a time, from the lowest), each tied level
// played out on the pairs of its clusters as the search would. Shared by the
// packed path (values read from the packed vector) and the from-data path
// (values computed on demand); any minimum spanning tree gives the same
// result.
#pragma once

#include <cstdint>
#include <vector>

namespace hier {

// One edge of the tree: objects u and v (1-based) at value.
struct TreeEdge {
    double value;
    std::int32_t u;
    std::int32_t v;
};

// The value of the pair of objects u and v (1-based, u != v), as the search
// would read it.
struct PairReader {
    double (*read)(const void* context, std::int32_t u, std::int32_t v);
    const void* context;

    double operator()(std::int32_t u, std::int32_t v) const { return read(context, u, v); }
};

// Sorts the edges by increasing value (the order within a level is free).
void sortTreeEdges(std::vector<TreeEdge>& edges);

// How many edges of the sorted list share their value with another.
std::int64_t tiedEdgeCount(const std::vector<TreeEdge>& sortedEdges);

// Writes merge (2n - 2 labels), order and banner (n each) from the n - 1
// sorted edges of a minimum spanning tree of n objects whose values are
// neither NaN nor -0. A level of several edges reads the pairs between the
// clusters it joins until it finds one at the level's value: each pair of
// objects is read in one level at most, and the level's c clusters take
// c * c / 8 bytes of scratch. Throws std::bad_alloc when scratch cannot be
// had.
void replaySpanningTree(std::int32_t* order, double* banner, std::int32_t* merge,
                        const std::vector<TreeEdge>& sortedEdges, std::int64_t n, PairReader pairs);

} // namespace hier
