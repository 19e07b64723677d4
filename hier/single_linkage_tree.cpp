// SPDX-License-Identifier: BSD-3-Clause
// Single linkage from a minimum spanning tree: O(n^2) reads of the packed
// vector, each pair once, and no working copy.
//
// With single linkage and no NaN, the value between two clusters is the
// least value over their pairs of objects, and the step-by-step search
// merges, at each step, the last pair of clusters (in the order of their
// representatives, the lowest objects) at the least value h among all.
// The values h come in the order of the spanning tree's edges, one level
// (one value) at a time: the clusters at the start of a level are the
// parts joined by edges below h, and the level's merges are those among
// the clusters that its edges join. Which pair goes first within a level
// depends on every pair of clusters with an object pair at exactly h, not
// only on the tree's edges; a level of one edge has one merge, and a level
// of several is played out on a small graph of its clusters. With no -0
// either, equal values have equal bits, so each height is that edge's
// value.
#include "hier/build_hierarchy.hpp"

#include "common/compiler.hpp"
#include "common/pair_orders.hpp"
#include "hier/block_chain.hpp"
#include "hier/single_linkage_replay.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace hier {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr std::uint64_t kNegativeZeroBits = std::uint64_t{1} << 63;

// True for the values whose bits the step-by-step search could leave
// different from the tree's: NaN (never compares) and -0 (equal to +0).
inline bool unsettledValue(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return d != d || bits == kNegativeZeroBits;
}

// How many objects ahead the tree's strided reads fetch their values.
constexpr std::int64_t kTreePrefetchAhead = 64;

// Entries of objects already in the tree are dropped this often.
constexpr std::int64_t kCompactEvery = 32;

std::int64_t dropTaken(std::vector<std::int32_t>& rest, std::vector<double>& toTree,
                       std::vector<std::int32_t>& nearest, std::int64_t count)
{
    std::int64_t kept = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        if (toTree[i] != toTree[i])
            continue;
        rest[kept] = rest[i];
        toTree[kept] = toTree[i];
        nearest[kept] = nearest[i];
        ++kept;
    }
    return kept;
}

// Prim's method over the packed vector: object 1 first, then always the
// object closest to the tree. Row u of the pairs with smaller objects is
// contiguous; the pairs with larger objects lie one in each later row.
// Returns false as soon as an unsettled value is read (each pair is read
// once).
bool spanningTree(const double* d, std::int64_t n, std::vector<TreeEdge>& edges)
{
    // Objects not yet in the tree, increasing, with their least value to
    // the tree and the tree object it is to. An object taken into the tree
    // keeps its entry, with NaN as its value (never less, never chosen),
    // until kCompactEvery of them are dropped at once.
    std::vector<std::int32_t> rest(n - 1);
    std::vector<double> toTree(n - 1, kInfinity);
    std::vector<std::int32_t> nearest(n - 1, 1);
    for (std::int64_t i = 0; i < n - 1; ++i)
        rest[i] = static_cast<std::int32_t>(i + 2);
    edges.clear();
    edges.reserve(n - 1);
    std::int64_t count = n - 1;
    std::int64_t u = 1;
    for (std::int64_t taken = 0; taken < n - 1; ++taken) {
        const double* rowU = d + packed::largerFirstRowStart(u);
        bool unsettled = false;
        double least = kInfinity;
        std::int64_t chosen = -1;
        auto consider = [&](std::int64_t i, double value) {
            unsettled |= unsettledValue(value);
            if (value < toTree[i]) {
                toTree[i] = value;
                nearest[i] = static_cast<std::int32_t>(u);
            }
            if (toTree[i] < least) {
                least = toTree[i];
                chosen = i;
            }
        };
        std::int64_t i = 0;
        for (; i < count && rest[i] < u; ++i)
            consider(i, rowU[rest[i]]);
        if (i < count && rest[i] == u)
            ++i; // u's own entry, not dropped yet
        for (; i < count; ++i) {
            if (i + kTreePrefetchAhead < count)
                MEXCLUSTER_PREFETCH_READ(d + packed::largerFirstRowStart(rest[i + kTreePrefetchAhead]) + u);
            consider(i, d[packed::largerFirstRowStart(rest[i]) + u]);
        }
        if (unsettled)
            return false;
        if (chosen < 0) {
            // Every value to the tree is +Inf: the first object left.
            chosen = 0;
            while (toTree[chosen] != toTree[chosen])
                ++chosen;
        }
        edges.push_back(TreeEdge{toTree[chosen], nearest[chosen], rest[chosen]});
        u = rest[chosen];
        toTree[chosen] = std::numeric_limits<double>::quiet_NaN();
        if ((taken + 1) % kCompactEvery == 0)
            count = dropTaken(rest, toTree, nearest, count);
    }
    return true;
}

// The clusters as the merges make them: a union-find forest over the
// objects, each root knowing its cluster's representative (lowest object)
// and member list; and the results written merge by merge.
class SingleLinkageMerges {
public:
    SingleLinkageMerges(std::int32_t* merge, std::int64_t n)
        : merge_(merge), parent_(n + 1), lowest_(n + 1), firstMember_(n + 1), lastMember_(n + 1),
          nextMember_(n + 1, 0), label_(n + 1), blocks_(n)
    {
        for (std::int64_t j = 1; j <= n; ++j) {
            const auto object = static_cast<std::int32_t>(j);
            parent_[j] = lowest_[j] = firstMember_[j] = lastMember_[j] = object;
            label_[j] = -object;
        }
    }

    std::int32_t root(std::int32_t object)
    {
        while (parent_[object] != object) {
            parent_[object] = parent_[parent_[object]];
            object = parent_[object];
        }
        return object;
    }

    std::int32_t representative(std::int32_t root) const { return lowest_[root]; }

    // Some member of root's cluster and the one of rootOther's at exactly h?
    bool joinedAt(const PairReader& pairs, std::int32_t root, std::int32_t rootOther, double h) const
    {
        for (std::int32_t u = firstMember_[root]; u != 0; u = nextMember_[u])
            for (std::int32_t v = firstMember_[rootOther]; v != 0; v = nextMember_[v])
                if (pairs(u, v) == h)
                    return true;
        return false;
    }

    // Merge step of the clusters with roots ra and rb at height h; the one
    // with the lower representative (a) keeps its label's place first.
    void join(std::int32_t ra, std::int32_t rb, double h)
    {
        if (lowest_[ra] > lowest_[rb])
            std::swap(ra, rb);
        const std::int32_t a = lowest_[ra];
        const std::int32_t b = lowest_[rb];
        ++step_;
        merge_[2 * step_ - 2] = label_[a];
        merge_[2 * step_ - 1] = label_[b];
        label_[a] = static_cast<std::int32_t>(step_);
        blocks_.placeBehind(a, b, h);
        parent_[rb] = ra;
        nextMember_[lastMember_[ra]] = firstMember_[rb];
        lastMember_[ra] = lastMember_[rb];
    }

    const BlockChain& blocks() const { return blocks_; }

private:
    std::int32_t* merge_;
    std::vector<std::int32_t> parent_;
    std::vector<std::int32_t> lowest_; // representative, at each root
    std::vector<std::int32_t> firstMember_, lastMember_, nextMember_;
    std::vector<std::int32_t> label_; // merge label, by representative
    BlockChain blocks_;
    std::int64_t step_ = 0;
};

// Symmetric adjacency of the clusters of one level, one bit a pair.
class ClusterGraph {
public:
    explicit ClusterGraph(std::int64_t count)
        : words_((count + 63) / 64), bits_(static_cast<std::size_t>(count * words_), 0)
    {
    }

    void link(std::int64_t i, std::int64_t j)
    {
        set(i, j);
        set(j, i);
    }

    // Highest neighbour of i, or -1.
    std::int64_t highestNeighbour(std::int64_t i) const
    {
        const std::uint64_t* row = bits_.data() + i * words_;
        for (std::int64_t w = words_ - 1; w >= 0; --w)
            if (row[w] != 0)
                return w * 64 + highestBit(row[w]);
        return -1;
    }

    // l's neighbours become k's; l leaves the graph.
    void contract(std::int64_t k, std::int64_t l)
    {
        std::uint64_t* rowL = bits_.data() + l * words_;
        for (std::int64_t w = 0; w < words_; ++w) {
            for (std::uint64_t word = rowL[w]; word != 0; word &= word - 1) {
                const std::int64_t q = w * 64 + lowestBit(word);
                clear(q, l);
                if (q != k)
                    link(k, q);
            }
            rowL[w] = 0;
        }
    }

private:
    // Index of the lowest and of the highest set bit of a nonzero word.
    static int lowestBit(std::uint64_t x)
    {
        static constexpr int kIndex[64] = {0,  1,  48, 2,  57, 49, 28, 3,  61, 58, 50, 42, 38, 29, 17, 4,
                                           62, 55, 59, 36, 53, 51, 43, 22, 45, 39, 33, 30, 24, 18, 12, 5,
                                           63, 47, 56, 27, 60, 41, 37, 16, 54, 35, 52, 21, 44, 32, 23, 11,
                                           46, 26, 40, 15, 34, 20, 31, 10, 25, 14, 19, 9,  13, 8,  7,  6};
        constexpr std::uint64_t kDeBruijn = 0x03f79d71b4cb0a89ull;
        return kIndex[((x & (~x + 1)) * kDeBruijn) >> 58];
    }
    static int highestBit(std::uint64_t x)
    {
        int index = 0;
        for (int shift = 32; shift > 0; shift /= 2) {
            if (x >> shift) {
                x >>= shift;
                index += shift;
            }
        }
        return index;
    }
    void set(std::int64_t i, std::int64_t j) { bits_[i * words_ + j / 64] |= std::uint64_t{1} << (j % 64); }
    void clear(std::int64_t i, std::int64_t j)
    {
        bits_[i * words_ + j / 64] &= ~(std::uint64_t{1} << (j % 64));
    }

    std::int64_t words_;
    std::vector<std::uint64_t> bits_;
};

// The clusters that a level's edges join, as their roots in increasing
// order of representative.
std::vector<std::int32_t> levelClusters(const TreeEdge* first, const TreeEdge* last,
                                        SingleLinkageMerges& clusters)
{
    std::vector<std::int32_t> roots;
    for (const TreeEdge* e = first; e != last; ++e) {
        roots.push_back(clusters.root(e->u));
        roots.push_back(clusters.root(e->v));
    }
    std::sort(roots.begin(), roots.end(), [&clusters](std::int32_t x, std::int32_t y) {
        return clusters.representative(x) < clusters.representative(y);
    });
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

// The level's parts (the clusters its edges connect, by a small union-find
// over the cluster numbers), as lists of cluster numbers in increasing
// order, one part after another.
std::vector<std::vector<std::int64_t>> levelParts(const TreeEdge* first, const TreeEdge* last,
                                                  const std::vector<std::int32_t>& roots,
                                                  SingleLinkageMerges& clusters)
{
    const std::int64_t count = static_cast<std::int64_t>(roots.size());
    auto indexOf = [&](std::int32_t object) {
        const std::int32_t rep = clusters.representative(clusters.root(object));
        return std::lower_bound(
                   roots.begin(), roots.end(), rep,
                   [&clusters](std::int32_t x, std::int32_t r) { return clusters.representative(x) < r; }) -
               roots.begin();
    };
    std::vector<std::int64_t> part(count);
    for (std::int64_t i = 0; i < count; ++i)
        part[i] = i;
    auto partOf = [&part](std::int64_t i) {
        while (part[i] != i)
            i = part[i] = part[part[i]];
        return i;
    };
    for (const TreeEdge* e = first; e != last; ++e)
        part[partOf(indexOf(e->u))] = partOf(indexOf(e->v));
    std::vector<std::vector<std::int64_t>> parts;
    std::vector<std::int64_t> slot(count, -1); // list of each part's root
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t& list = slot[partOf(i)];
        if (list < 0) {
            list = static_cast<std::int64_t>(parts.size());
            parts.emplace_back();
        }
        parts[list].push_back(i);
    }
    return parts;
}

// The merges of one level of several tree edges at value h. Clusters are
// numbered by increasing representative; two are linked when an object
// pair between them is at h (only clusters in one part can be). The search
// takes the last linked pair: the highest cluster with a higher neighbour,
// and its highest neighbour; the merged cluster keeps the lower number and
// every link of both.
void mergeLevel(const PairReader& pairs, const TreeEdge* first, const TreeEdge* last,
                SingleLinkageMerges& clusters)
{
    const std::vector<std::int32_t> roots = levelClusters(first, last, clusters);
    const std::int64_t count = static_cast<std::int64_t>(roots.size());
    const double h = first->value;
    ClusterGraph graph(count);
    for (const std::vector<std::int64_t>& part : levelParts(first, last, roots, clusters))
        for (std::size_t x = 0; x < part.size(); ++x)
            for (std::size_t y = x + 1; y < part.size(); ++y)
                if (clusters.joinedAt(pairs, roots[part[x]], roots[part[y]], h))
                    graph.link(part[x], part[y]);
    for (std::int64_t k = count - 1; k >= 0;) {
        const std::int64_t l = graph.highestNeighbour(k);
        if (l <= k) {
            --k;
            continue;
        }
        clusters.join(roots[k], roots[l], h);
        graph.contract(k, l);
    }
}

// The packed vector's value of the pair (u, v).
double packedPair(const void* context, std::int32_t u, std::int32_t v)
{
    const double* d = static_cast<const double*>(context);
    return u > v ? d[packed::largerFirstRowStart(u) + v] : d[packed::largerFirstRowStart(v) + u];
}

} // namespace

void sortTreeEdges(std::vector<TreeEdge>& edges)
{
    std::sort(edges.begin(), edges.end(),
              [](const TreeEdge& x, const TreeEdge& y) { return x.value < y.value; });
}

std::int64_t tiedEdgeCount(const std::vector<TreeEdge>& edges)
{
    std::int64_t tied = 0;
    for (std::size_t i = 0; i < edges.size(); ++i)
        if ((i > 0 && edges[i - 1].value == edges[i].value) ||
            (i + 1 < edges.size() && edges[i + 1].value == edges[i].value))
            ++tied;
    return tied;
}

void replaySpanningTree(std::int32_t* order, double* banner, std::int32_t* merge,
                        const std::vector<TreeEdge>& edges, std::int64_t n, PairReader pairs)
{
    SingleLinkageMerges clusters(merge, n);
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t end = i + 1;
        while (end < edges.size() && edges[end].value == edges[i].value)
            ++end;
        if (end == i + 1)
            clusters.join(clusters.root(edges[i].u), clusters.root(edges[i].v), edges[i].value);
        else
            mergeLevel(pairs, edges.data() + i, edges.data() + end, clusters);
        i = end;
    }
    clusters.blocks().write(order, banner);
}

bool singleLinkageFromSpanningTree(std::int32_t* order, double* banner, std::int32_t* merge,
                                   const double* dissimilarities, std::int64_t n, std::int64_t tiedEdgeLimit)
{
    std::vector<TreeEdge> edges;
    if (!spanningTree(dissimilarities, n, edges))
        return false;
    sortTreeEdges(edges);
    if (tiedEdgeCount(edges) > tiedEdgeLimit)
        return false;
    replaySpanningTree(order, banner, merge, edges, n, PairReader{packedPair, dissimilarities});
    return true;
}

} // namespace hier
