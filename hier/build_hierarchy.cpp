// SPDX-License-Identifier: BSD-3-Clause
// Agglomerative nesting and divisive analysis over a packed dissimilarity
// vector, with the choices, ties and floating-point operations of the plain
// step-by-step methods.
// Agglomerative: each row of the packed vector keeps its closest pair, so a
// typical run costs O(n^2) (worst case O(n^3) rescans), updates in place in
// the working copy; scratch O(n).
// Divisive: O(size^3) per split as before, but each split gathers its
// block's dissimilarities once (size^2 doubles of scratch) and sums them
// column-wise; O(n^2) merge phase.
// Indices are 1-based as in the method descriptions.
#include "hier/build_hierarchy.hpp"

#include "common/packed_dissimilarities.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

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
// work[packedRowStart(l) + k]. For each live row the search keeps the least
// non-NaN value and the last k holding it (k = 0: every entry is NaN, and
// the value is +Inf). A row marked stale keeps only a lower bound on its
// entries and is rescanned when that bound could win.
struct RowBest {
    double value;
    std::int64_t column; // k of the chosen pair; 0 for none
    bool exact;
};

// How many rows ahead the strided column updates fetch their slots.
constexpr std::int64_t kAhead = 32;

// Rescans row l over the live k < l (live[0..count)), in increasing k with
// the same >= test as the full scan, so the last least value wins.
inline RowBest scanRow(const double* work, std::int64_t l, const std::int64_t* live, std::int64_t count)
{
    const double* row = work + packedRowStart(l);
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
    // linkage store only when the value changes, as the literal update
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

// The literal method picks, at every step, the last pair (k ascending, then
// l ascending) of least value among the live pairs, from a start of +Inf;
// when every live pair is NaN it keeps (1, j0). Here each row keeps its own
// best (value, k); the step's pair is the row of least value, then largest
// k, then largest l, which is the same pair. A merge of a < b changes only
// row a (rescanned while its entries are updated in increasing q), entry a
// of every row l > a, and removes column b from the rows l > b; each of
// those rows is adjusted in O(1) or marked stale.
template <std::int32_t Method>
void agglomerate(std::int32_t* order, double* banner, std::int32_t* merge, double* work, std::int64_t n)
{
    std::vector<std::int64_t> clusterSize(n + 1, 1);
    std::vector<std::int32_t> label(n + 1, 0); // merge label of each live representative
    // Live representatives, increasing, then kAhead copies of n as padding
    // for the prefetch reads past the end.
    std::vector<std::int64_t> live(n + kAhead, n);
    std::vector<RowBest> best(n + 1, RowBest{kInfinity, 0, true});
    for (std::int64_t j = 1; j <= n; ++j) {
        order[j - 1] = static_cast<std::int32_t>(j);
        label[j] = static_cast<std::int32_t>(-j);
        live[j - 1] = j;
    }
    // Every object is live at the start: row l is the contiguous run of
    // pairs (1, l)..(l - 1, l).
    for (std::int64_t l = 2; l <= n; ++l) {
        const double* row = work + packedRowStart(l);
        double h = kInfinity;
        std::int64_t column = 0;
        for (std::int64_t k = 1; k < l; ++k) {
            if (h >= row[k]) {
                h = row[k];
                column = k;
            }
        }
        best[l] = RowBest{h, column, true};
    }
    std::int64_t count = n;
    LinkageStep<Method> update;

    for (std::int64_t s = 1; s <= n - 1; ++s) {
        // Least value, then the largest k, then the largest l. A stale row
        // is rescanned when its bound could reach the best found so far.
        double bestValue = kInfinity;
        std::int64_t a = -1;
        std::int64_t b = 0;
        for (std::int64_t i = 1; i < count; ++i) {
            const std::int64_t l = live[i];
            RowBest& r = best[l];
            if (!r.exact) {
                if (!(r.value <= bestValue))
                    continue;
                r = scanRow(work, l, live.data(), i);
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
            b = live[1];
        }
        const double h = work[packedRowStart(b) + a];

        merge[2 * s - 2] = label[a];
        merge[2 * s - 1] = label[b];
        label[a] = static_cast<std::int32_t>(s);

        std::int32_t* const orderEnd = order + n;
        const std::int64_t pa = std::find(order, orderEnd, static_cast<std::int32_t>(a)) - order + 1;
        const std::int64_t pb = std::find(order, orderEnd, static_cast<std::int32_t>(b)) - order + 1;
        banner[pb - 1] = h;
        const std::int64_t p = pa + clusterSize[a];
        if (p != pb) {
            const std::int64_t end = pb + clusterSize[b]; // one past b's block
            std::rotate(order + (p - 1), order + (pb - 1), order + (end - 1));
            std::rotate(banner + (p - 1), banner + (pb - 1), banner + (end - 1));
        }

        update.start(s, static_cast<double>(clusterSize[a]), static_cast<double>(clusterSize[b]), h);
        double* const rowA = work + packedRowStart(a);
        double* const rowB = work + packedRowStart(b);
        double rowAValue = kInfinity;
        std::int64_t rowAColumn = 0;
        std::int64_t i = 0;
        // q < a: row a and row b, both contiguous.
        for (; live[i] < a; ++i) {
            const std::int64_t q = live[i];
            const double x = update.apply(rowA[q], rowB[q], clusterSize[q]);
            if (rowAValue >= x) {
                rowAValue = x;
                rowAColumn = q;
            }
        }
        if (a >= 2)
            best[a] = RowBest{rowAValue, rowAColumn, true};
        ++i; // a itself
        std::int64_t bIndex = i;
        // a < q < b: entry a of row q, and row b.
        for (; live[i] < b; ++i) {
            const std::int64_t q = live[i];
            __builtin_prefetch(work + packedRowStart(live[i + kAhead]) + a, 1);
            const double x = update.apply(work[packedRowStart(q) + a], rowB[q], clusterSize[q]);
            entryChanged(best[q], a, x);
        }
        bIndex = i;
        ++i; // b itself
        // q > b: entries a and b of row q.
        for (; i < count; ++i) {
            const std::int64_t q = live[i];
            double* const rowQ = work + packedRowStart(q);
            const std::int64_t ahead = live[i + kAhead];
            __builtin_prefetch(work + packedRowStart(ahead) + a, 1);
            __builtin_prefetch(work + packedRowStart(ahead) + b, 1);
            const double x = update.apply(rowQ[a], rowQ[b], clusterSize[q]);
            RowBest& r = best[q];
            if (r.column == b)
                r.exact = false;
            entryChanged(r, a, x);
        }

        clusterSize[a] = clusterSize[a] + clusterSize[b];
        clusterSize[b] = 0;
        live.erase(live.begin() + bIndex);
        --count;
    }
}

} // namespace

void agglomerativeNesting(std::int32_t* order, double* banner, std::int32_t* merge, double* work,
                          std::int64_t n, std::int32_t linkageMethod)
{
    switch (linkageMethod) {
    case kAverageLinkage:
        agglomerate<kAverageLinkage>(order, banner, merge, work, n);
        break;
    case kSingleLinkage:
        agglomerate<kSingleLinkage>(order, banner, merge, work, n);
        break;
    case kCompleteLinkage:
        agglomerate<kCompleteLinkage>(order, banner, merge, work, n);
        break;
    case kWardLinkage:
        agglomerate<kWardLinkage>(order, banner, merge, work, n);
        break;
    case kWeightedAverageLinkage:
        agglomerate<kWeightedAverageLinkage>(order, banner, merge, work, n);
        break;
    default:
        agglomerate<0>(order, banner, merge, work, n);
        break;
    }
}

namespace {

#if defined(__GNUC__) && !defined(__clang__)
#define HIER_VECTORISED __attribute__((optimize("tree-loop-vectorize")))
#else
#define HIER_VECTORISED
#endif

// acc[c] = acc[c] + r[c] for c < count: one accumulator a column, so every
// sum still takes its terms one at a time in the order of the rows given.
// Vectorising these loops adds whole columns side by side and changes no
// result; -O2 alone leaves them scalar.
HIER_VECTORISED inline void addRow(double* __restrict acc, const double* __restrict r, std::int64_t count)
{
    for (std::int64_t c = 0; c < count; ++c)
        acc[c] = acc[c] + r[c];
}

HIER_VECTORISED inline void addTwoRows(double* __restrict acc, const double* __restrict r1,
                                       const double* __restrict r2, std::int64_t count)
{
    for (std::int64_t c = 0; c < count; ++c)
        acc[c] = (acc[c] + r1[c]) + r2[c];
}

// The members of the block being split, numbered 0..size-1 by their
// positions when the split starts, with their dissimilarities. Row r holds
// member r against the columns; columns are permuted so that the members
// still in the main group come first, and the sums of a growth pass run over
// those columns only (each column is its own sum, so the permutation changes
// no result).
class SplitBlock {
public:
    SplitBlock(const double* work, std::int64_t n, std::int64_t matrixLimit)
        : work_(work), id_(n + 1, 0), matrixLimit_(matrixLimit)
    {
    }

    double dissimilarity(std::int32_t u, std::int32_t v) const
    {
        if (u == v)
            return work_[0];
        return u > v ? work_[packedRowStart(u) + v] : work_[packedRowStart(v) + u];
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
        for (std::int64_t c = 0; c < columns; ++c)
            acc[c] = 0.0;
        std::int64_t m = 0;
        for (; m + 1 < count; m += 2)
            addTwoRows(acc, row(objects[m], columns, 0), row(objects[m + 1], columns, 1), columns);
        if (m < count)
            addRow(acc, row(objects[m], columns, 0), columns);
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
        const std::int64_t other = atColumn_[last];
        atColumn_[last] = id_[object];
        atColumn_[from] = other;
        column_[id_[object]] = last;
        column_[other] = from;
    }

private:
    const double* row(std::int32_t object, std::int64_t columns, int slot)
    {
        const std::int64_t r = id_[object];
        if (stored_)
            return matrix_.data() + r * size_;
        double* buffer = buffer_.data() + slot * size_;
        for (std::int64_t c = 0; c < columns; ++c)
            buffer[c] = dissimilarity(object, member_[atColumn_[c]]);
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
    std::int64_t size_ = 0;
    bool stored_ = true;
};

} // namespace

// The steps and comparisons of the literal method, with each split's
// dissimilarities gathered once into a block matrix and the sums of a pass
// taken for all candidates at once (column by column, each in the literal
// order of its terms).
void divisiveAnalysis(std::int32_t* order, double* banner, std::int32_t* merge, const double* work,
                      std::int64_t n, std::int64_t blockMatrixLimit)
{
    auto ord = [order](std::int64_t p) -> std::int32_t& { return order[p - 1]; };
    auto ban = [banner](std::int64_t p) -> double& { return banner[p - 1]; };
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

    SplitBlock block(work, n, blockMatrixLimit);
    std::vector<double> sumMain(n);
    std::vector<double> sumSplinter(n);

    std::int64_t ja = 1;
    std::int64_t c = 1;
    for (;;) {
        const std::int64_t jb = ja + clusterSize[ja] - 1;
        if (clusterSize[ja] == 2) {
            clusterSize[ja] = 1;
            clusterSize[jb] = 1;
            ban(jb) = block.dissimilarity(ord(ja), ord(jb));
        } else {
            const std::int64_t size = jb - ja + 1;
            const double diameter = block.gather(&ord(ja), size);

            // Seed: the last position of largest sum. The classic start of
            // -1 finds none when every sum is below -1 or NaN; -Inf picks
            // the same position whenever that start finds one, and jb stands
            // when every sum is NaN.
            block.sumRows(sumMain.data(), &ord(ja), size, size);
            double best = -kInfinity;
            std::int64_t ls = jb;
            for (std::int64_t l = ja; l <= jb; ++l) {
                const double sum = sumMain[block.columnOf(ord(l))];
                if (best <= sum) {
                    best = sum;
                    ls = l;
                }
            }
            clusterSize[ja] = clusterSize[ja] - 1;
            clusterSize[jb] = 1;
            block.dropColumn(ord(ls), size);
            if (ls != jb)
                moveRight(ls, jb);

            // Growth of the splinter group jma + 1..jb; the main group's
            // members hold the columns 0..jma - ja.
            std::int64_t jma = jb - 1;
            std::int64_t jmb = jma + 1;
            double g = 0.0;
            for (;;) {
                g = g + 1.0;
                const std::int64_t columns = jma - ja + 1;
                block.sumRows(sumMain.data(), &ord(ja), columns, columns);
                block.sumRows(sumSplinter.data(), &ord(jma + 1), jb - jma, columns);
                double bestDiff = -1.0;
                std::int64_t lw = 0;
                for (std::int64_t l = ja; l <= jma; ++l) {
                    const std::int64_t col = block.columnOf(ord(l));
                    const double da = sumMain[col] / static_cast<double>(jma - ja);
                    const double db = sumSplinter[col] / g;
                    const double diff = da - db;
                    if (bestDiff < diff) {
                        bestDiff = diff;
                        lw = l;
                    }
                }
                jmb = jma + 1;
                if (!(bestDiff > 0.0))
                    break; // bestDiff > 0 > -1 means lw was set
                block.dropColumn(ord(lw), columns);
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

            ban(jmb) = c == 1 ? cs : diameter;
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

void buildHierarchy(std::int32_t* order, double* banner, double* coefficient, std::int32_t* merge,
                    double* workDissimilarities, std::int64_t n, const double* dissimilarities,
                    std::int32_t linkageMethod, std::int32_t hierarchyMode)
{
    const std::int64_t slots = packedSlotCount(n);
    std::memcpy(workDissimilarities, dissimilarities, static_cast<std::size_t>(slots) * sizeof(double));
    if (hierarchyMode == 1)
        agglomerativeNesting(order, banner, merge, workDissimilarities, n, linkageMethod);
    else
        divisiveAnalysis(order, banner, merge, workDissimilarities, n);
    *coefficient = bannerCoefficient(n, banner);
}
