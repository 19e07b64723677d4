// SPDX-License-Identifier: BSD-3-Clause
// Agglomerative nesting and divisive analysis over a packed dissimilarity
// vector, with the choices, ties and floating-point operations of the plain
// step-by-step methods.
// Agglomerative: each row of the packed vector keeps its closest pair, so a
// typical run costs O(n^2) (worst case O(n^3) rescans), updates in place in
// the working copy (the caller's, or scratch when the caller does not want
// it); scratch O(n). Single linkage without a working copy to return takes
// the spanning-tree path of single_linkage_tree.cpp.
// Divisive: O(size^3) per split; each split gathers its block's
// dissimilarities once (size^2 doubles of scratch) and sums them column by
// column, from partial sums kept every few rows, on threads for large
// blocks; O(n^2) merge phase.
// Object numbers and positions are 1-based, with scratch arrays of n + 1
// elements whose element 0 is not used.
#include "hier/build_hierarchy.hpp"

#include "common/compiler.hpp"
#include "common/pair_orders.hpp"
#include "common/parallel.hpp"
#include "hier/block_chain.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace hier {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

std::int32_t resolveMergeLabel(const std::int32_t* merge, std::int32_t object, std::int64_t step)
{
    std::int32_t label = -object;
    for (std::int64_t t = 1; t <= step - 1; ++t) {
        if (merge[2 * t - 2] == label || merge[2 * t - 1] == label)
            label = static_cast<std::int32_t>(t);
    }
    return label;
}

double bannerCoefficient(std::int64_t n, const double* banner)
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

namespace {

// Per-row bookkeeping of the agglomerative search. Row l holds the pairs
// (k, l) of live k < l; in the packed vector they lie together at
// work[packed::largerFirstRowStart(l) + k]. For each live row the search keeps the least
// non-NaN value and the last k holding it (k = 0: every entry is NaN, and
// the value is +Inf). A row marked stale keeps only a lower bound on its
// entries and is rescanned when that bound could win.
struct RowBest {
    double value;
    std::int64_t column; // k of the chosen pair; 0 for none
    bool exact;
};

// Pairs a thread scans at the least when the first row bests are split.
constexpr std::int64_t kThreadedScanPairs = std::int64_t{1} << 18;

// How many rows ahead the strided column updates fetch their slots.
constexpr std::int64_t kPrefetchAhead = 32;

// Rescans row l over the live k < l (live[0..count)), in increasing k with
// the same >= test as the full scan, so the last least value wins.
inline RowBest scanRow(const double* work, std::int64_t l, const std::int64_t* live, std::int64_t count)
{
    const double* row = work + packed::largerFirstRowStart(l);
    double h = kInfinity;
    std::int64_t column = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t k = live[i];
        const double d = row[k];
        if (h >= d) {
            h = d;
            column = k;
        }
    }
    return {h, column, true};
}

// Entry (a, l) of row l (a < l) now holds v.
inline void entryChanged(RowBest& r, std::int64_t a, double v)
{
    if (v < r.value) {
        // Below every other live entry (they are all >= the bound).
        r.value = v;
        r.column = a;
        r.exact = true;
    } else if (v == r.value) {
        if (r.exact && a >= r.column) {
            r.value = v;
            r.column = a;
        }
    } else if (a == r.column) {
        r.exact = false; // rose or became NaN: the bound still holds
    }
}

// The merged-cluster value from x (to a's side) and y (to b's side) for one
// step, whose sizes sa, sb and height z are fixed. Ward's factors depend on
// the size of q's cluster only, so they are kept per size for small sizes
// (the same divisions, done once a step instead of once a cluster).
template <std::int32_t Method>
struct LinkageStep {
    double sa, sb, ca, cb, z;

    struct WardFactors {
        double fa, fb, fc;
        std::int64_t step; // step the factors were made for; 0 = none
    };
    // Sizes up to this many objects keep their factors in the table.
    static constexpr std::int64_t kTabled = 256;
    std::vector<WardFactors> ward;
    std::int64_t step = 0;

    LinkageStep()
    {
        if constexpr (Method == kWardLinkage)
            ward.assign(kTabled + 1, WardFactors{0.0, 0.0, 0.0, 0});
    }

    void start(std::int64_t s, double sizeA, double sizeB, double height)
    {
        step = s;
        sa = sizeA;
        sb = sizeB;
        ca = sa / (sa + sb);
        cb = sb / (sa + sb);
        z = height;
    }

    WardFactors factors(double sq) const
    {
        const double t = (sa + sb) + sq;
        const double fa = (sa + sq) / t;
        const double fb = (sb + sq) / t;
        const double fc = -sq / t;
        return {fa, fb, fc, step};
    }

    // Updates slot (x) from y and returns its new value. Single and complete
    // linkage store only when the value changes, as the plain update
    // does, which leaves most cache lines clean.
    double apply(double& slot, double y, std::int64_t sizeQ)
    {
        const double x = slot;
        if constexpr (Method == kSingleLinkage) {
            if (x > y) {
                slot = y;
                return y;
            }
            return x;
        } else if constexpr (Method == kCompleteLinkage) {
            if (x < y) {
                slot = y;
                return y;
            }
            return x;
        } else if constexpr (Method == kAverageLinkage || Method == kWardLinkage ||
                             Method == kWeightedAverageLinkage) {
            const double v = value(x, y, sizeQ);
            slot = v;
            return v;
        } else {
            (void)y, (void)sizeQ;
            return x; // no update: the merged cluster keeps a's dissimilarities
        }
    }

    double value(double x, double y, std::int64_t sizeQ)
    {
        if constexpr (Method == kAverageLinkage) {
            (void)sizeQ;
            return ca * x + cb * y;
        } else if constexpr (Method == kWardLinkage) {
            WardFactors f;
            if (sizeQ <= kTabled) {
                WardFactors& cached = ward[sizeQ];
                if (cached.step != step)
                    cached = factors(static_cast<double>(sizeQ));
                f = cached;
            } else {
                f = factors(static_cast<double>(sizeQ));
            }
            return std::sqrt(f.fa * x * x + f.fb * y * y + f.fc * z * z);
        } else {
            (void)sizeQ;
            return (x + y) / 2.0;
        }
    }
};

// The plain method picks, at every step, the last pair (k ascending, then
// l ascending) of least value among the live pairs, from a start of +Inf;
// when every live pair is NaN it keeps the first two live objects. Here each
// row keeps its own best (value, k); the step's pair is the row of least
// value, then largest k, then largest l, which is the same pair. A merge of
// a < b changes only row a (rescanned while its entries are updated in
// increasing q), entry a of every row l > a, and removes column b from the
// rows l > b; each of those rows is adjusted in O(1) or marked stale.
template <std::int32_t Method>
class AgglomerativeRun {
public:
    AgglomerativeRun(std::int32_t* order, double* banner, std::int32_t* merge, double* work, std::int64_t n)
        : order_(order), banner_(banner), merge_(merge), work_(work), n_(n), clusterSize_(n + 1, 1),
          label_(n + 1, 0), live_(n + kPrefetchAhead, n), best_(n + 1, RowBest{kInfinity, 0, true}),
          count_(n), blocks_(n)
    {
    }

    void run(int threads)
    {
        start(threads);
        for (std::int64_t s = 1; s <= n_ - 1; ++s) {
            std::int64_t a = 0;
            std::int64_t b = 0;
            closestPair(a, b);
            const double h = work_[packed::largerFirstRowStart(b) + a];
            merge_[2 * s - 2] = label_[a];
            merge_[2 * s - 1] = label_[b];
            label_[a] = static_cast<std::int32_t>(s);
            blocks_.placeBehind(a, b, h);
            update_.start(s, static_cast<double>(clusterSize_[a]), static_cast<double>(clusterSize_[b]), h);
            const std::int64_t bIndex = updateDissimilarities(a, b);
            clusterSize_[a] = clusterSize_[a] + clusterSize_[b];
            clusterSize_[b] = 0;
            live_.erase(live_.begin() + bIndex);
            --count_;
        }
        blocks_.write(order_, banner_);
    }

private:
    // Every object is its own cluster, labelled -j; row l is the contiguous
    // run of pairs (1, l)..(l - 1, l), each row's best its own scan (rows
    // split over threads: each row is one thread's).
    void start(int threads)
    {
        for (std::int64_t j = 1; j <= n_; ++j) {
            label_[j] = static_cast<std::int32_t>(-j);
            live_[j - 1] = j;
        }
        const std::int64_t minimumRows = std::max<std::int64_t>(2, kThreadedScanPairs / n_);
        parallel::forBlocks(2, n_ + 1, parallel::blockCount(n_ - 1, minimumRows, threads),
                            [this](int, std::int64_t first, std::int64_t last) {
                                for (std::int64_t l = first; l < last; ++l)
                                    best_[l] = firstRowBest(l);
                            });
    }

    RowBest firstRowBest(std::int64_t l) const
    {
        const double* row = work_ + packed::largerFirstRowStart(l);
        double h = kInfinity;
        std::int64_t column = 0;
        for (std::int64_t k = 1; k < l; ++k) {
            if (h >= row[k]) {
                h = row[k];
                column = k;
            }
        }
        return RowBest{h, column, true};
    }

    // Least value, then the largest k, then the largest l. A stale row is
    // rescanned when its bound could reach the best found so far.
    void closestPair(std::int64_t& a, std::int64_t& b)
    {
        double bestValue = kInfinity;
        a = -1;
        b = 0;
        for (std::int64_t i = 1; i < count_; ++i) {
            const std::int64_t l = live_[i];
            RowBest& r = best_[l];
            if (!r.exact) {
                if (!(r.value <= bestValue))
                    continue;
                r = scanRow(work_, l, live_.data(), i);
            }
            if (r.value < bestValue || (r.value == bestValue && r.column >= a)) {
                bestValue = r.value;
                a = r.column;
                b = l;
            }
        }
        if (a == 0) {
            // Every live pair is NaN: the pair of the first two live objects.
            a = 1;
            b = live_[1];
        }
    }

    // The merged cluster's value to every other live q, in increasing q,
    // keeping the row bests current. Returns the index of b in live_.
    std::int64_t updateDissimilarities(std::int64_t a, std::int64_t b)
    {
        double* const rowA = work_ + packed::largerFirstRowStart(a);
        double* const rowB = work_ + packed::largerFirstRowStart(b);
        double rowAValue = kInfinity;
        std::int64_t rowAColumn = 0;
        std::int64_t i = 0;
        // q < a: row a and row b, both contiguous.
        for (; live_[i] < a; ++i) {
            const std::int64_t q = live_[i];
            const double x = update_.apply(rowA[q], rowB[q], clusterSize_[q]);
            if (rowAValue >= x) {
                rowAValue = x;
                rowAColumn = q;
            }
        }
        if (a >= 2)
            best_[a] = RowBest{rowAValue, rowAColumn, true};
        ++i; // a itself
        // a < q < b: entry a of row q, and row b.
        for (; live_[i] < b; ++i) {
            const std::int64_t q = live_[i];
            MEXCLUSTER_PREFETCH_WRITE(work_ + packed::largerFirstRowStart(live_[i + kPrefetchAhead]) + a);
            const double x =
                update_.apply(work_[packed::largerFirstRowStart(q) + a], rowB[q], clusterSize_[q]);
            entryChanged(best_[q], a, x);
        }
        const std::int64_t bIndex = i;
        ++i; // b itself
        // q > b: entries a and b of row q.
        for (; i < count_; ++i) {
            const std::int64_t q = live_[i];
            double* const rowQ = work_ + packed::largerFirstRowStart(q);
            const std::int64_t ahead = live_[i + kPrefetchAhead];
            MEXCLUSTER_PREFETCH_WRITE(work_ + packed::largerFirstRowStart(ahead) + a);
            MEXCLUSTER_PREFETCH_WRITE(work_ + packed::largerFirstRowStart(ahead) + b);
            const double x = update_.apply(rowQ[a], rowQ[b], clusterSize_[q]);
            RowBest& r = best_[q];
            if (r.column == b)
                r.exact = false;
            entryChanged(r, a, x);
        }
        return bIndex;
    }

    std::int32_t* order_;
    double* banner_;
    std::int32_t* merge_;
    double* work_;
    std::int64_t n_;
    std::vector<std::int64_t> clusterSize_;
    std::vector<std::int32_t> label_; // merge label of each live representative
    // Live representatives, increasing, then kPrefetchAhead copies of n as
    // padding for the prefetch reads past the end.
    std::vector<std::int64_t> live_;
    std::vector<RowBest> best_;
    std::int64_t count_; // live representatives
    LinkageStep<Method> update_;
    BlockChain blocks_;
};

template <std::int32_t Method>
void agglomerate(std::int32_t* order, double* banner, std::int32_t* merge, double* work, std::int64_t n,
                 int threads)
{
    AgglomerativeRun<Method>(order, banner, merge, work, n).run(threads);
}

} // namespace

void agglomerativeNesting(std::int32_t* order, double* banner, std::int32_t* merge, double* work,
                          std::int64_t n, std::int32_t linkageMethod, int threads)
{
    switch (linkageMethod) {
    case kAverageLinkage:
        agglomerate<kAverageLinkage>(order, banner, merge, work, n, threads);
        break;
    case kSingleLinkage:
        agglomerate<kSingleLinkage>(order, banner, merge, work, n, threads);
        break;
    case kCompleteLinkage:
        agglomerate<kCompleteLinkage>(order, banner, merge, work, n, threads);
        break;
    case kWardLinkage:
        agglomerate<kWardLinkage>(order, banner, merge, work, n, threads);
        break;
    case kWeightedAverageLinkage:
        agglomerate<kWeightedAverageLinkage>(order, banner, merge, work, n, threads);
        break;
    default:
        agglomerate<0>(order, banner, merge, work, n, threads);
        break;
    }
}

namespace {

// acc[c] = acc[c] + r[c] for c < count: one accumulator a column, so every
// sum still takes its terms one at a time in the order of the rows given.
// Vectorising these loops (the source's build options ask for it) adds
// whole columns side by side and changes no result.
inline void addRow(double* __restrict acc, const double* __restrict r, std::int64_t count)
{
    for (std::int64_t c = 0; c < count; ++c)
        acc[c] = acc[c] + r[c];
}

inline void addTwoRows(double* __restrict acc, const double* __restrict r1, const double* __restrict r2,
                       std::int64_t count)
{
    for (std::int64_t c = 0; c < count; ++c)
        acc[c] = (acc[c] + r1[c]) + r2[c];
}

// Rows between two kept partial sums of a growth pass (even, so that the
// rows added two at a time meet every boundary).
constexpr std::int64_t kCheckpointRows = 32;

// The members of the block being split, numbered 0..size-1 by their
// positions when the split starts, with their dissimilarities. Row r holds
// member r against the columns; columns are permuted so that the members
// still in the main group come first, and the sums of a growth pass run over
// those columns only (each column is its own sum, so the permutation changes
// no result).
class SplitBlock {
public:
    SplitBlock(const double* work, std::int64_t n, std::int64_t matrixLimit, std::int64_t termsPerThread)
        : work_(work), id_(n + 1, 0), matrixLimit_(matrixLimit), termsPerThread_(termsPerThread)
    {
    }

    double dissimilarity(std::int32_t u, std::int32_t v) const
    {
        if (u == v)
            return work_[0];
        return u > v ? work_[packed::largerFirstRowStart(u) + v] : work_[packed::largerFirstRowStart(v) + u];
    }

    // Takes the objects at positions of order[0..size) as members 0..size-1;
    // returns the block's diameter (largest pair value, from 0, strictly
    // greater replacing: any pair order gives the same value).
    double gather(const std::int32_t* objects, std::int64_t size)
    {
        size_ = size;
        stored_ = size <= matrixLimit_;
        if (stored_ && static_cast<std::int64_t>(matrix_.size()) < size * size) {
            // Without room for the matrix the rows are gathered instead: the
            // results are the same, only slower.
            try {
                matrix_.resize(size * size);
            } catch (const std::bad_alloc&) {
                stored_ = false;
            }
        }
        startCheckpoints(size);
        member_.assign(objects, objects + size);
        column_.resize(size);
        atColumn_.resize(size);
        for (std::int64_t r = 0; r < size; ++r) {
            id_[objects[r]] = r;
            column_[r] = r;
            atColumn_[r] = r;
        }
        double diameter = 0.0;
        if (stored_) {
            double* m = matrix_.data();
            for (std::int64_t r = 0; r < size; ++r) {
                m[r * size + r] = work_[0];
                for (std::int64_t t = 0; t < r; ++t) {
                    const double v = dissimilarity(member_[r], member_[t]);
                    m[r * size + t] = v;
                    m[t * size + r] = v;
                    if (diameter < v)
                        diameter = v;
                }
            }
        } else {
            buffer_.resize(2 * size);
            for (std::int64_t r = 0; r < size; ++r)
                for (std::int64_t t = 0; t < r; ++t) {
                    const double v = dissimilarity(member_[r], member_[t]);
                    if (diameter < v)
                        diameter = v;
                }
        }
        return diameter;
    }

    std::int64_t columnOf(std::int32_t object) const { return column_[id_[object]]; }

    // acc[c] = sum over the objects at objects[0..count) of their values
    // against column c, for the first columns columns, in that order.
    void sumRows(double* acc, const std::int32_t* objects, std::int64_t count, std::int64_t columns)
    {
        sumRowsOver(acc, objects, count, 0, columns);
    }

    // The sums of the main group's rows and of the splinter group's rows
    // against the first columns columns. With the block kept as a matrix and
    // enough terms, the columns are split over threads: each column's sum is
    // still taken by one thread, row after row.
    void sumGroups(double* mainAcc, const std::int32_t* mainObjects, std::int64_t mainCount,
                   double* splinterAcc, const std::int32_t* splinterObjects, std::int64_t splinterCount,
                   std::int64_t columns, parallel::Team* team)
    {
        Checkpoints* mainSums = checkpointed_ ? &mainCheckpoints_ : nullptr;
        Checkpoints* splinterSums = checkpointed_ ? &splinterCheckpoints_ : nullptr;
        auto sumColumns = [&](int, std::int64_t first, std::int64_t last) {
            sumRowsOver(mainAcc, mainObjects, mainCount, first, last, mainSums);
            sumRowsOver(splinterAcc, splinterObjects, splinterCount, first, last, splinterSums);
        };
        // The rows this pass reads: those behind each group's last usable
        // partial sum.
        auto rowsToRead = [](const Checkpoints* partial, std::int64_t count) {
            if (partial == nullptr)
                return count;
            return count - std::min(partial->unchangedRows, count) / kCheckpointRows * kCheckpointRows;
        };
        const std::int64_t terms =
            (rowsToRead(mainSums, mainCount) + rowsToRead(splinterSums, splinterCount)) * columns;
        if (team == nullptr || !stored_ || terms < 2 * termsPerThread_)
            sumColumns(0, 0, columns);
        else
            team->forBlocks(0, columns, parallel::blockCount(terms, termsPerThread_, team->size()),
                            sumColumns);
        mainCheckpoints_.unchangedRows = mainCount;
        splinterCheckpoints_.unchangedRows = splinterCount;
    }

    // The groups' rows from these indices on are not those of the last
    // sumGroups (an object left the main group, or joined the splinter).
    void rowsChanged(std::int64_t mainFrom, std::int64_t splinterFrom)
    {
        mainCheckpoints_.unchangedRows = std::min(mainCheckpoints_.unchangedRows, mainFrom);
        splinterCheckpoints_.unchangedRows = std::min(splinterCheckpoints_.unchangedRows, splinterFrom);
    }

    // The object left the main group, whose columns were 0..columns-1: its
    // column goes last, behind those that remain.
    void dropColumn(std::int32_t object, std::int64_t columns)
    {
        const std::int64_t from = column_[id_[object]];
        const std::int64_t last = columns - 1;
        if (from == last)
            return;
        if (stored_) {
            double* m = matrix_.data();
            for (std::int64_t r = 0; r < size_; ++r)
                std::swap(m[r * size_ + from], m[r * size_ + last]);
        }
        if (checkpointed_) {
            for (Checkpoints* group : {&mainCheckpoints_, &splinterCheckpoints_})
                for (std::int64_t k = 0; k < size_ / kCheckpointRows; ++k)
                    std::swap(group->sums[k * size_ + from], group->sums[k * size_ + last]);
        }
        const std::int64_t other = atColumn_[last];
        atColumn_[last] = id_[object];
        atColumn_[from] = other;
        column_[id_[object]] = last;
        column_[other] = from;
    }

private:
    // The partial sums of a group's rows after every kCheckpointRows rows,
    // per column: sums[(k - 1) * size + c] is the sum of rows [0, k *
    // kCheckpointRows) against column c. While the group's first rows stay
    // those of the last pass, the next pass starts from the last partial sum
    // before the first changed row and adds the terms that follow it, one
    // at a time in row order: the same operations on the same values, so the
    // same bits, with the unchanged rows not read again.
    struct Checkpoints {
        std::vector<double> sums;
        std::int64_t unchangedRows = 0;
    };

    // Room for the partial sums of a new block (the matrix path only; without
    // the room every pass adds all its rows).
    void startCheckpoints(std::int64_t size)
    {
        mainCheckpoints_.unchangedRows = 0;
        splinterCheckpoints_.unchangedRows = 0;
        checkpointed_ = false;
        if (!stored_)
            return;
        const std::size_t needed = static_cast<std::size_t>(size / kCheckpointRows * size);
        try {
            for (Checkpoints* group : {&mainCheckpoints_, &splinterCheckpoints_})
                if (group->sums.size() < needed)
                    group->sums.resize(needed);
            checkpointed_ = true;
        } catch (const std::bad_alloc&) {
        }
    }

    // acc[c] for c in [first, last): the sums of sumRows over those columns,
    // from and into the group's partial sums when it has them. Only the
    // matrix path runs on several threads at once (each on its own
    // columns); the gathered rows share one buffer.
    void sumRowsOver(double* acc, const std::int32_t* objects, std::int64_t count, std::int64_t first,
                     std::int64_t last, Checkpoints* partial = nullptr)
    {
        const std::int64_t width = last - first;
        std::int64_t m = 0;
        if (partial != nullptr)
            m = std::min(partial->unchangedRows, count) / kCheckpointRows * kCheckpointRows;
        if (m == 0) {
            for (std::int64_t c = first; c < last; ++c)
                acc[c] = 0.0;
        } else {
            const double* from = partial->sums.data() + (m / kCheckpointRows - 1) * size_;
            for (std::int64_t c = first; c < last; ++c)
                acc[c] = from[c];
        }
        for (; m + 1 < count; m += 2) {
            addTwoRows(acc + first, row(objects[m], first, last, 0), row(objects[m + 1], first, last, 1),
                       width);
            if (partial != nullptr && (m + 2) % kCheckpointRows == 0) {
                double* to = partial->sums.data() + ((m + 2) / kCheckpointRows - 1) * size_;
                for (std::int64_t c = first; c < last; ++c)
                    to[c] = acc[c];
            }
        }
        if (m < count)
            addRow(acc + first, row(objects[m], first, last, 0), width);
    }

    // Values of object against the columns [first, last).
    const double* row(std::int32_t object, std::int64_t first, std::int64_t last, int slot)
    {
        const std::int64_t r = id_[object];
        if (stored_)
            return matrix_.data() + r * size_ + first;
        double* buffer = buffer_.data() + slot * size_;
        for (std::int64_t c = first; c < last; ++c)
            buffer[c - first] = dissimilarity(object, member_[atColumn_[c]]);
        return buffer;
    }

    const double* work_;
    std::vector<std::int64_t> id_; // object -> member number
    std::vector<std::int32_t> member_;
    std::vector<std::int64_t> column_;   // member -> column
    std::vector<std::int64_t> atColumn_; // column -> member
    std::vector<double> matrix_;
    std::vector<double> buffer_;
    std::int64_t matrixLimit_;
    std::int64_t termsPerThread_;
    std::int64_t size_ = 0;
    bool stored_ = true;
    Checkpoints mainCheckpoints_;
    Checkpoints splinterCheckpoints_;
    bool checkpointed_ = false;
};

// One divisive run: the order, banner and block sizes by position, split
// after split, then the merge steps read from the banner.
class DivisiveRun {
public:
    DivisiveRun(std::int32_t* order, double* banner, std::int32_t* merge, const double* work, std::int64_t n,
                int threads, const DivisiveTuning& tuning)
        : order_(order), banner_(banner), merge_(merge), work_(work), n_(n), clusterSize_(n + 1, 0),
          block_(work, n, tuning.blockMatrixLimit, tuning.termsPerThread), sumMain_(n), sumSplinter_(n)
    {
        // Threads only where the first pass is large enough to split.
        if (threads > 1 && n * n >= 2 * tuning.termsPerThread)
            team_ = std::make_unique<parallel::Team>(threads);
    }

    void run()
    {
        for (std::int64_t j = 1; j <= n_; ++j) {
            clusterSize_[j] = 0;
            ban(j) = 0.0;
            ord(j) = static_cast<std::int32_t>(j);
        }
        clusterSize_[1] = n_;
        largestValue_ = largestDissimilarity();

        std::int64_t blockStart = 1;
        for (std::int64_t splitCount = 1;; ++splitCount) {
            const std::int64_t blockEnd = blockStart + clusterSize_[blockStart] - 1;
            if (clusterSize_[blockStart] == 2)
                splitPair(blockStart, blockEnd);
            else
                splitBlock(blockStart, blockEnd, splitCount == 1);
            if (splitCount + 1 == n_)
                break; // every object stands alone
            blockStart = nextBlock(blockStart, blockEnd);
        }
        mergeStepsFromBanner();
    }

private:
    std::int32_t& ord(std::int64_t p) { return order_[p - 1]; }
    double& ban(std::int64_t p) { return banner_[p - 1]; }

    // The largest value among all slots, from 0, replaced on strictly
    // greater: the level of the first split.
    double largestDissimilarity() const
    {
        double largest = 0.0;
        const std::int64_t slots = packed::slotCount(n_);
        for (std::int64_t s = 1; s <= slots; ++s) {
            if (largest < work_[s - 1])
                largest = work_[s - 1];
        }
        return largest;
    }

    // Moves the object at position from to position to (from < to), shifting
    // the ones in between one place down.
    void moveRight(std::int64_t from, std::int64_t to)
    {
        const std::int32_t taken = ord(from);
        for (std::int64_t m = from; m < to; ++m)
            ord(m) = ord(m + 1);
        ord(to) = taken;
    }

    // A block of two parts into two single objects at their dissimilarity.
    void splitPair(std::int64_t blockStart, std::int64_t blockEnd)
    {
        clusterSize_[blockStart] = 1;
        clusterSize_[blockEnd] = 1;
        ban(blockEnd) = block_.dissimilarity(ord(blockStart), ord(blockEnd));
    }

    void splitBlock(std::int64_t blockStart, std::int64_t blockEnd, bool wholeSet)
    {
        const std::int64_t size = blockEnd - blockStart + 1;
        const double diameter = block_.gather(&ord(blockStart), size);
        startSplinter(blockStart, blockEnd);
        const std::int64_t mainEnd = growSplinter(blockStart, blockEnd);
        const std::int64_t secondStart = putSmallerFirstInFront(blockStart, blockEnd, mainEnd);
        ban(secondStart) = wholeSet ? largestValue_ : diameter;
    }

    // The seed of the splinter group is the last position of largest sum of
    // dissimilarities to the block; it moves to the block's end. The classic
    // start of -1 finds none when every sum is below -1 or NaN; -Inf picks
    // the same position whenever that start finds one, and the block's end
    // stands when every sum is NaN.
    void startSplinter(std::int64_t blockStart, std::int64_t blockEnd)
    {
        const std::int64_t size = blockEnd - blockStart + 1;
        block_.sumRows(sumMain_.data(), &ord(blockStart), size, size);
        double best = -kInfinity;
        std::int64_t seed = blockEnd;
        for (std::int64_t l = blockStart; l <= blockEnd; ++l) {
            const double sum = sumMain_[block_.columnOf(ord(l))];
            if (best <= sum) {
                best = sum;
                seed = l;
            }
        }
        clusterSize_[blockStart] = clusterSize_[blockStart] - 1;
        clusterSize_[blockEnd] = 1;
        block_.dropColumn(ord(seed), size);
        if (seed != blockEnd)
            moveRight(seed, blockEnd);
    }

    // Moves objects from the main group to the splinter group while one is
    // on average closer to it: the first of largest positive difference
    // between its mean dissimilarity to the rest of the main group and to
    // the splinter group. The main group's members hold the block's columns
    // 0..mainEnd - blockStart. Returns the main group's last position.
    std::int64_t growSplinter(std::int64_t blockStart, std::int64_t blockEnd)
    {
        std::int64_t mainEnd = blockEnd - 1;
        double splinterCount = 0.0;
        for (;;) {
            splinterCount = splinterCount + 1.0;
            const std::int64_t columns = mainEnd - blockStart + 1;
            block_.sumGroups(sumMain_.data(), &ord(blockStart), columns, sumSplinter_.data(),
                             &ord(mainEnd + 1), blockEnd - mainEnd, columns, team_.get());
            double bestDiff = -1.0;
            std::int64_t leaving = 0;
            for (std::int64_t l = blockStart; l <= mainEnd; ++l) {
                const std::int64_t column = block_.columnOf(ord(l));
                const double toMain = sumMain_[column] / static_cast<double>(mainEnd - blockStart);
                const double toSplinter = sumSplinter_[column] / splinterCount;
                const double diff = toMain - toSplinter;
                if (bestDiff < diff) {
                    bestDiff = diff;
                    leaving = l;
                }
            }
            if (!(bestDiff > 0.0))
                return mainEnd; // bestDiff > 0 > -1 means leaving was set
            const std::int64_t joined = moveToSplinter(leaving, mainEnd, blockEnd, columns);
            // The main group's rows change from the one that left, the
            // splinter group's (now starting at mainEnd) from the one that
            // joined.
            block_.rowsChanged(leaving - blockStart, joined - mainEnd);
            clusterSize_[blockStart] = clusterSize_[blockStart] - 1;
            clusterSize_[mainEnd] = clusterSize_[mainEnd + 1] + 1;
            clusterSize_[mainEnd + 1] = 0;
            mainEnd = mainEnd - 1;
            if (mainEnd == blockStart)
                return mainEnd; // one object left in the main group
        }
    }

    // The object at leaving goes to the main group's end, the splinter
    // group's new first position, and then down the splinter group to its
    // place in increasing object number. Returns that place.
    std::int64_t moveToSplinter(std::int64_t leaving, std::int64_t mainEnd, std::int64_t blockEnd,
                                std::int64_t columns)
    {
        block_.dropColumn(ord(leaving), columns);
        if (leaving != mainEnd)
            moveRight(leaving, mainEnd);
        std::int64_t place = mainEnd;
        for (std::int64_t j = mainEnd + 1; j <= blockEnd; ++j) {
            if (ord(j - 1) < ord(j))
                break;
            std::swap(ord(j - 1), ord(j));
            place = j;
        }
        return place;
    }

    // The part holding the smaller first object goes in front, each part
    // keeping its order and its size at its first position. Returns the
    // second part's first position.
    std::int64_t putSmallerFirstInFront(std::int64_t blockStart, std::int64_t blockEnd, std::int64_t mainEnd)
    {
        const std::int64_t splinterStart = mainEnd + 1;
        if (ord(blockStart) < ord(splinterStart))
            return splinterStart;
        std::rotate(&ord(blockStart), &ord(splinterStart), &ord(blockStart) + (blockEnd + 1 - blockStart));
        const std::int64_t splinterSize = clusterSize_[splinterStart];
        const std::int64_t mainSize = clusterSize_[blockStart];
        clusterSize_[blockStart] = splinterSize;
        clusterSize_[splinterStart] = 0;
        const std::int64_t secondStart = blockStart + blockEnd - mainEnd;
        clusterSize_[secondStart] = mainSize;
        return secondStart;
    }

    // The block split next: the second part of the block just split when it
    // holds more than one object, else onward, wrapping past position n.
    // Every block has at least one object, and one block at least two.
    std::int64_t nextBlock(std::int64_t blockStart, std::int64_t blockEnd) const
    {
        std::int64_t next = blockEnd == n_ ? 1 : blockStart + clusterSize_[blockStart];
        for (;;) {
            if (next > n_)
                next = 1;
            if (clusterSize_[next] > 1)
                return next;
            next = next + clusterSize_[next];
        }
    }

    // Lowest split first, the last position among equals, each split joining
    // the clusters on its two sides. A split level of NaN never compares, so
    // when only NaN levels are left the last unmerged position is taken.
    void mergeStepsFromBanner()
    {
        for (std::int64_t s = 1; s <= n_ - 1; ++s) {
            double lowest = largestValue_;
            std::int64_t chosen = 0;
            std::int64_t lastOpen = 0;
            for (std::int64_t p = 2; p <= n_; ++p) {
                if (clusterSize_[p] < 0)
                    continue;
                lastOpen = p;
                if (lowest >= ban(p)) {
                    lowest = ban(p);
                    chosen = p;
                }
            }
            if (chosen == 0)
                chosen = lastOpen;
            clusterSize_[chosen] = -1;
            merge_[2 * s - 2] = resolveMergeLabel(merge_, ord(chosen - 1), s);
            merge_[2 * s - 1] = resolveMergeLabel(merge_, ord(chosen), s);
        }
    }

    std::int32_t* order_;
    double* banner_;
    std::int32_t* merge_;
    const double* work_;
    std::int64_t n_;
    std::unique_ptr<parallel::Team> team_; // none: one thread
    // clusterSize_[p]: size of the block starting at position p, 0 inside a
    // block; -1 in the merge phase once p's split became a merge step.
    std::vector<std::int64_t> clusterSize_;
    SplitBlock block_;
    std::vector<double> sumMain_;
    std::vector<double> sumSplinter_;
    double largestValue_ = 0.0;
};

} // namespace

void divisiveAnalysis(std::int32_t* order, double* banner, std::int32_t* merge, const double* work,
                      std::int64_t n, int threads, const DivisiveTuning& tuning)
{
    DivisiveRun(order, banner, merge, work, n, threads, tuning).run();
}

namespace {

// Scratch for the working copy when the caller does not take it, left
// unfilled (the copy fills it). Huge pages are not asked for: where the
// system grants them only on request, a request may wait while memory is
// compacted (0.3 s to 3 s seen on a busy machine for the 100 MB of
// n = 5 000, against 0.07 s for ordinary pages touched on one thread).
class ScratchCopy {
public:
    explicit ScratchCopy(std::int64_t count)
        : data_(static_cast<double*>(
              std::malloc(static_cast<std::size_t>(count > 0 ? count : 1) * sizeof(double))))
    {
        if (data_ == nullptr)
            throw std::bad_alloc();
    }
    ~ScratchCopy() { std::free(data_); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    double* data() const { return data_; }

private:
    double* data_;
};

// Values a thread copies at the least when the working copy is made.
constexpr std::int64_t kCopiedPerThread = std::int64_t{1} << 18;

// The working copy, in contiguous blocks over threads: first touching the
// pages of a large block (the kernel zero-fills each) is most of its cost,
// and the threads take their pages side by side.
void copySlots(double* to, const double* from, std::int64_t slots, int threads)
{
    parallel::forBlocks(0, slots, parallel::blockCount(slots, kCopiedPerThread, threads),
                        [=](int, std::int64_t first, std::int64_t last) {
                            std::memcpy(to + first, from + first,
                                        static_cast<std::size_t>(last - first) * sizeof(double));
                        });
}

} // namespace

void buildHierarchy(const HierarchyOutputs& outputs, std::int64_t n, const double* dissimilarities,
                    std::int32_t linkageMethod, std::int32_t hierarchyMode, int threads)
{
    const std::int64_t slots = packed::slotCount(n);
    if (hierarchyMode != kAgglomerativeMode) {
        // The divisive branch only reads the values.
        if (outputs.workDissimilarities != nullptr)
            copySlots(outputs.workDissimilarities, dissimilarities, slots, threads);
        divisiveAnalysis(outputs.order, outputs.banner, outputs.merge, dissimilarities, n, threads);
    } else if (outputs.workDissimilarities != nullptr) {
        copySlots(outputs.workDissimilarities, dissimilarities, slots, threads);
        agglomerativeNesting(outputs.order, outputs.banner, outputs.merge, outputs.workDissimilarities, n,
                             linkageMethod, threads);
    } else if (linkageMethod != kSingleLinkage ||
               !singleLinkageFromSpanningTree(outputs.order, outputs.banner, outputs.merge, dissimilarities,
                                              n, n / kTiedEdgeShare)) {
        ScratchCopy work(slots);
        copySlots(work.data(), dissimilarities, slots, threads);
        agglomerativeNesting(outputs.order, outputs.banner, outputs.merge, work.data(), n, linkageMethod,
                             threads);
    }
    *outputs.coefficient = bannerCoefficient(n, outputs.banner);
}

} // namespace hier
