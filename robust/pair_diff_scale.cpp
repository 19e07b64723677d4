// SPDX-License-Identifier: BSD-3-Clause
// Pairwise-difference scale estimator (the Qn estimator of Rousseeuw and
// Croux), with the band search of Croux and Rousseeuw (1992) over the
// implicit matrix of differences of the sorted sample.
#include "robust/pair_diff_scale.hpp"

#include "common/compiler.hpp"
#include "common/parallel.hpp"
#include "robust/selection_kernels.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>
#include <vector>

namespace robust {

double pairDiffScaleCorrection(std::int64_t n)
{
    switch (n) {
    case 2:
        return 0.399;
    case 3:
        return 0.994;
    case 4:
        return 0.512;
    case 5:
        return 0.844;
    case 6:
        return 0.611;
    case 7:
        return 0.857;
    case 8:
        return 0.669;
    case 9:
        return 0.872;
    default:
        break;
    }
    const double dn = static_cast<double>(n);
    return n % 2 == 1 ? dn / (dn + 1.4) : dn / (dn + 3.8);
}

namespace {

// What a sample's values allow: no estimate at all, only the plain kernels
// (both -0.0 and +0.0 present), or the fast ones.
enum class SampleKind { Undefined, BothZeros, Ordinary };

// NaN has no place in the order the search relies on, and Inf - Inf makes
// one: such samples have no defined scale. With both zeros in the sample,
// where each ends up in the sorted copy decides the sign of a zero
// difference, and so of a zero result: then the plain quicksort and
// weighted high median make every choice. Otherwise equal values have
// equal bits and the faster kernels give the same results.
SampleKind inspectSample(const double* x, std::int64_t n)
{
    bool negativeZero = false, positiveZero = false;
    for (std::int64_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]))
            return SampleKind::Undefined;
        if (x[i] == 0.0) {
            if (std::signbit(x[i]))
                negativeZero = true;
            else
                positiveZero = true;
        }
    }
    return negativeZero && positiveZero ? SampleKind::BothZeros : SampleKind::Ordinary;
}

double scaleEstimate(std::int64_t n, double raw)
{
    return (kConsistencyConstant * pairDiffScaleCorrection(n)) * raw;
}

// A column number of the implicit matrix, 1..n + 1: 32 bits (unsigned, as
// n + 1 may be 2^31) halve the memory the band and the counts stream
// through in every pass. Arithmetic on them is done in 64 bits.
using Column = std::uint32_t;

inline std::int64_t at(const std::vector<Column>& columns, std::int64_t i)
{
    return static_cast<std::int64_t>(columns[static_cast<std::size_t>(i)]);
}

// The band of candidates: per row i its first and last column, the entries
// of the implicit matrix to the left of the band (nL) and those up to its
// right edge (nR). The answer always lies in it: nL < target <= nR.
struct DifferenceBand {
    std::vector<Column> left, right;
    std::int64_t entriesLeft, entriesThroughRight;
    std::int64_t width() const { return entriesThroughRight - entriesLeft; }
};

// Row i starts at column n - i + 2, the first of its pairwise differences
// (row 1 holds none); everything left of that is <= 0.
void startBand(DifferenceBand& band, std::int64_t n)
{
    band.left.resize(n + 1);
    band.right.resize(n + 1);
    band.entriesLeft = n * (n + 1) / 2;
    band.entriesThroughRight = n * n;
    for (std::int64_t i = 1; i <= n; ++i) {
        band.left[i] = static_cast<Column>(n - i + 2);
        band.right[i] = static_cast<Column>(n);
    }
}

// Per row i, the entries below the trial value (below[i]) and, plus one,
// those not above it (notAbove[i]); the totals add up below and
// notAbove - 1 over the rows.
struct RowCounts {
    std::vector<Column> below, notAbove;
    std::int64_t belowTotal = 0, notAboveTotal = 0;
    void resize(std::int64_t n)
    {
        below.resize(n + 1);
        notAbove.resize(n + 1);
    }
};

// The totals of RowCounts over a range of rows.
struct RowTotals {
    std::int64_t below = 0, notAbove = 0;
};

// The trial value of a pass from the plain kernels: the weighted high
// median of the middle entry of every non-empty row, each weighted by its
// band width, gathered into work and weight.
double plainRowMiddleMedian(const std::vector<double>& y, std::int64_t n, const DifferenceBand& band,
                            std::vector<double>& work, std::vector<std::int64_t>& weight)
{
    std::int64_t slot = 1;
    for (std::int64_t i = 2; i <= n; ++i) {
        if (band.left[i] <= band.right[i]) {
            weight[slot] = at(band.right, i) - at(band.left, i) + 1;
            const std::int64_t m = at(band.left, i) + weight[slot] / 2;
            work[slot] = y[i] - y[n + 1 - m];
            ++slot;
        }
    }
    return weightedHighMedian(work.data(), weight.data(), slot - 1);
}

template <bool Below>
inline bool counted(double entry, double trial)
{
    return Below ? entry < trial : !(entry > trial);
}

// The count of row value yi's entries below trial (Below) or not above it,
// from a count known not to exceed it. The entries yi - y[n - count], ...
// grow along the row, so the counted ones form a prefix: four are tested
// at once and their number is the step, which spares a mispredicted branch
// for nearly every row.
template <bool Below>
std::int64_t advanceCount(const double* y, std::int64_t n, double yi, double trial, std::int64_t count)
{
    for (;;) {
        if (n - count < 4) {
            while (count < n && counted<Below>(yi - y[n - count], trial))
                ++count;
            return count;
        }
        const double* next = y + (n - count);
        const std::int64_t step = std::int64_t{counted<Below>(yi - next[0], trial)} +
                                  counted<Below>(yi - next[-1], trial) +
                                  counted<Below>(yi - next[-2], trial) + counted<Below>(yi - next[-3], trial);
        count += step;
        if (step < 4)
            return count;
    }
}

// The number of entries of row value yi below trial (Below) or not above
// it, by bisection: the counted entries form a prefix of the row.
template <bool Below>
std::int64_t bisectCount(const double* y, std::int64_t n, double yi, double trial)
{
    std::int64_t lo = 0, hi = n;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (counted<Below>(yi - y[n + 1 - mid], trial))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Rows first..last of RowCounts for columns with many ties, walked from
// row last down to row first. The rows are ordered, so these are plain
// counts, and both pointers only move forward as the rows go up. A row
// whose value equals the one before has the same entries. With many ties
// the plain steps are predictable and fast.
RowTotals countTiedRows(const double* y, std::int64_t n, double trial, std::int64_t first, std::int64_t last,
                        Column* below, Column* notAbove)
{
    RowTotals totals;
    std::int64_t p = last < n ? bisectCount<true>(y, n, y[last], trial) : 0;
    std::int64_t q = last < n ? bisectCount<false>(y, n, y[last], trial) : 0;
    for (std::int64_t i = last; i >= first; --i) {
        const double yi = y[i];
        if (i == last || yi != y[i + 1]) {
            while (p < n && yi - y[n - p] < trial)
                ++p;
            if (q < p)
                q = p;
            while (q < n && !(yi - y[n - q] > trial))
                ++q;
        }
        below[i] = static_cast<Column>(p);
        notAbove[i] = static_cast<Column>(q + 1);
        totals.below += p;
        totals.notAbove += q;
    }
    return totals;
}

// One row of countRows: p four columns a step; the entries not above trial
// are those below it and the run equal to it that follows, so with few
// ties q costs one test.
inline void stepRow(const double* y, std::int64_t n, double trial, std::int64_t i, bool fresh,
                    std::int64_t& p, std::int64_t& q)
{
    const double yi = y[i];
    if (fresh || yi != y[i + 1]) {
        p = advanceCount<true>(y, n, yi, trial, p);
        q = q < p ? p : q;
        while (q < n && !(yi - y[n - q] > trial))
            ++q;
    }
}

// Rows first..last of RowCounts for columns with few ties. The rows go in
// kLanes runs of consecutive rows walked side by side, each run starting
// from counts found by bisection, so that no walk waits on another. The
// counts are the same whatever the start.
RowTotals countRows(const double* y, std::int64_t n, double trial, std::int64_t first, std::int64_t last,
                    Column* below, Column* notAbove)
{
    RowTotals totals;
    constexpr int kLanes = 4;
    // Below this many rows a run, the bisections cost more than the
    // overlapped walks save.
    constexpr std::int64_t kMinRunLength = 64;
    const std::int64_t rows = last - first + 1;
    const std::int64_t runLength = rows >= kMinRunLength * kLanes ? rows / kLanes : 0;
    std::int64_t p[kLanes], q[kLanes], top[kLanes];
    for (int s = 0; s < kLanes; ++s) {
        top[s] = last - s * runLength;
        const bool bisect = runLength > 0 || top[s] < n;
        p[s] = bisect ? bisectCount<true>(y, n, y[top[s]], trial) : 0;
        q[s] = bisect ? bisectCount<false>(y, n, y[top[s]], trial) : 0;
    }
    for (std::int64_t r = 0; r < runLength; ++r) {
        MEXCLUSTER_UNROLL(4)
        for (int s = 0; s < kLanes; ++s) {
            const std::int64_t i = top[s] - r;
            stepRow(y, n, trial, i, r == 0, p[s], q[s]);
            below[i] = static_cast<Column>(p[s]);
            notAbove[i] = static_cast<Column>(q[s] + 1);
            totals.below += p[s];
            totals.notAbove += q[s];
        }
    }
    // The rows below the last run, or every row of a short range.
    std::int64_t pl = p[kLanes - 1], ql = q[kLanes - 1];
    const std::int64_t remaining = runLength > 0 ? top[kLanes - 1] - runLength : last;
    for (std::int64_t i = remaining; i >= first; --i) {
        stepRow(y, n, trial, i, i == last, pl, ql);
        below[i] = static_cast<Column>(pl);
        notAbove[i] = static_cast<Column>(ql + 1);
        totals.below += pl;
        totals.notAbove += ql;
    }
    return totals;
}

// RowCounts of every row, in blocks of rows over threads; each block starts
// from counts found by bisection, and the counts do not depend on where a
// walk starts, so neither do the totals.
void countAllRows(const double* y, std::int64_t n, double trial, bool manyTies, const Threading& threading,
                  RowCounts& counts)
{
    const int blocks = parallel::blockCount(n, threading.minimumRowsPerBlock, threading.threads);
    std::vector<RowTotals> totals(static_cast<std::size_t>(blocks));
    parallel::forBlocks(1, n + 1, blocks, [&](int b, std::int64_t begin, std::int64_t end) {
        totals[static_cast<std::size_t>(b)] =
            manyTies ? countTiedRows(y, n, trial, begin, end - 1, counts.below.data(), counts.notAbove.data())
                     : countRows(y, n, trial, begin, end - 1, counts.below.data(), counts.notAbove.data());
    });
    counts.belowTotal = counts.notAboveTotal = 0;
    for (const RowTotals& t : totals) {
        counts.belowTotal += t.below;
        counts.notAboveTotal += t.notAbove;
    }
}

// Moves the band to the side of trial that holds the target entry; true
// when the target entry is trial itself.
bool narrowBand(DifferenceBand& band, RowCounts& counts, std::int64_t target)
{
    if (target <= counts.belowTotal) {
        band.right.swap(counts.below);
        band.entriesThroughRight = counts.belowTotal;
        return false;
    }
    if (target > counts.notAboveTotal) {
        band.left.swap(counts.notAbove);
        band.entriesLeft = counts.notAboveTotal;
        return false;
    }
    return true;
}

// The rows are ordered, so the band holds exactly nR - nL <= n entries and
// fits the work array. The selection is selectKth's, in place.
double selectInBand(const std::vector<double>& y, std::int64_t n, const DifferenceBand& band,
                    std::vector<double>& work, std::int64_t target)
{
    std::int64_t slot = 1;
    for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t m = at(band.left, i); m <= at(band.right, i); ++m)
            work[slot++] = y[i] - y[n + 1 - m];
    return selectKthInPlace(work.data(), slot - 1, target - band.entriesLeft);
}

// The sorted sample and what the searches need to know of it.
struct SortedSample {
    std::vector<double> y; // 1-based, ascending
    std::vector<double> work;
    std::int64_t n;
    bool manyTies; // more than half the values equal the next one
};

void sortSample(const double* x, std::int64_t n, bool plainSort, const Threading& threading,
                SortedSample& sample)
{
    sample.n = n;
    sample.y.resize(n + 1);
    sample.work.resize(n + 1);
    std::vector<double>& work = sample.work;
    for (std::int64_t i = 1; i <= n; ++i)
        work[i] = x[i - 1];
    if (plainSort)
        sortInto(work.data(), n, sample.y.data());
    else
        sortValues(work.data(), n, sample.y.data(), threading.threads,
                   std::max(threading.minimumRowsPerBlock, kSortValuesPerThread));
    std::int64_t tiedRows = 0;
    for (std::int64_t i = 1; i < n; ++i)
        tiedRows += sample.y[i] == sample.y[i + 1];
    sample.manyTies = 2 * tiedRows > n;
}

// The working arrays of one estimate, kept from one column to the next by
// a thread that computes several, so that their pages are not given back
// and faulted in again for every column. Every element a search reads is
// written first.
struct ScaleScratch {
    SortedSample sample;
    DifferenceBand band;
    RowCounts low, high;
    std::vector<std::int64_t> weight;
    std::vector<double> drawn;
};

// The entry of rank target among the n^2, by the method's own passes: the
// trial of each pass is the weighted high median of the row middles, by
// the plain kernels. With both -0.0 and +0.0 in the sample the sign of a
// zero result depends on the path, so this path is the method's.
double searchByRowMiddles(ScaleScratch& scratch, std::int64_t target, const Threading& threading)
{
    SortedSample& sample = scratch.sample;
    const std::int64_t n = sample.n;
    DifferenceBand& band = scratch.band;
    startBand(band, n);
    RowCounts& counts = scratch.low;
    counts.resize(n);
    std::vector<std::int64_t>& weight = scratch.weight;
    weight.resize(n + 1);
    while (band.width() > n) {
        const double trial = plainRowMiddleMedian(sample.y, n, band, sample.work, weight);
        countAllRows(sample.y.data(), n, trial, sample.manyTies, threading, counts);
        if (narrowBand(band, counts, target))
            return trial;
    }
    return selectInBand(sample.y, n, band, sample.work, target);
}

// A systematic sample of the band's entries (every width/size-th in row
// order, from half a step in) gives two trial values, the sample quantiles
// kBracketMargin * sqrt(size) ranks below and above the target's place:
// they enclose the target entry with high probability, and the entries
// between them are a small share of the band.
// Sample sizes: a sixteenth of the sample, kept between these bounds, so
// that sorting the drawn entries costs little beside the count passes.
constexpr std::int64_t kSampleShare = 16;
constexpr std::int64_t kMinBracketSample = 1024;
constexpr std::int64_t kMaxBracketSample = std::int64_t{1} << 16;
constexpr double kBracketMargin = 2.0; // four standard deviations of a sample rank

struct TrialPair {
    double low, high;
};

TrialPair bracketingTrials(const SortedSample& sample, const DifferenceBand& band, std::int64_t target,
                           std::vector<double>& drawn)
{
    const std::int64_t n = sample.n;
    const double* y = sample.y.data();
    const std::int64_t width = band.width();
    const std::int64_t size =
        std::min(width, std::min(std::max(n / kSampleShare, kMinBracketSample), kMaxBracketSample));
    const double step = static_cast<double>(width) / static_cast<double>(size);
    drawn.clear();
    drawn.reserve(static_cast<std::size_t>(size));
    std::int64_t before = 0, taken = 0; // band entries in the rows before; sample entries drawn
    auto position = [&](std::int64_t s) {
        return std::min(static_cast<std::int64_t>((static_cast<double>(s) + 0.5) * step), width - 1);
    };
    std::int64_t next = position(0);
    for (std::int64_t i = 2; i <= n && taken < size; ++i) {
        const std::int64_t rowWidth = at(band.right, i) - at(band.left, i) + 1;
        if (rowWidth <= 0)
            continue;
        while (taken < size && next < before + rowWidth) {
            drawn.push_back(y[i] - y[n + 1 - (at(band.left, i) + (next - before))]);
            ++taken;
            next = position(taken);
        }
        before += rowWidth;
    }
    std::sort(drawn.begin(), drawn.end());
    const std::int64_t last = static_cast<std::int64_t>(drawn.size()) - 1;
    const double place = static_cast<double>(target - band.entriesLeft - 1) / step;
    const double margin = kBracketMargin * std::sqrt(static_cast<double>(drawn.size()));
    auto at = [&](double rank) {
        return drawn[static_cast<std::size_t>(std::min(std::max(rank, 0.0), static_cast<double>(last)))];
    };
    return {at(std::floor(place - margin)), at(std::ceil(place + margin))};
}

// The entry of rank target among the n^2. Without both zeros in the sample
// equal entries have equal bits, so the entry is one double whatever path
// finds it: each pass counts the entries below and not above two trial
// values that bracket it and keeps the band between them, which takes a
// few passes where the row middles' median, halving the band, takes
// log2(n) of them.
double searchByBracketing(ScaleScratch& scratch, std::int64_t target, const Threading& threading)
{
    SortedSample& sample = scratch.sample;
    const std::int64_t n = sample.n;
    const double* y = sample.y.data();
    DifferenceBand& band = scratch.band;
    startBand(band, n);
    RowCounts& low = scratch.low;
    RowCounts& high = scratch.high;
    low.resize(n);
    high.resize(n);
    std::vector<double>& drawn = scratch.drawn;
    while (band.width() > n) {
        // Both trials are entries of the band, so each pass leaves them out
        // of it: the band shrinks with every pass.
        const TrialPair trials = bracketingTrials(sample, band, target, drawn);
        countAllRows(y, n, trials.low, sample.manyTies, threading, low);
        if (target <= low.belowTotal) {
            band.right.swap(low.below);
            band.entriesThroughRight = low.belowTotal;
            continue;
        }
        if (target <= low.notAboveTotal)
            return trials.low;
        if (trials.high == trials.low) {
            band.left.swap(low.notAbove);
            band.entriesLeft = low.notAboveTotal;
            continue;
        }
        countAllRows(y, n, trials.high, sample.manyTies, threading, high);
        if (target <= high.notAboveTotal && target > high.belowTotal)
            return trials.high;
        if (target > high.notAboveTotal) {
            band.left.swap(high.notAbove);
            band.entriesLeft = high.notAboveTotal;
            continue;
        }
        band.left.swap(low.notAbove);
        band.entriesLeft = low.notAboveTotal;
        band.right.swap(high.below);
        band.entriesThroughRight = high.belowTotal;
    }
    return selectInBand(sample.y, n, band, sample.work, target);
}

} // namespace

namespace {

void estimateScale(double* result, const double* x, std::int64_t n, const Threading& threading,
                   ScaleScratch& scratch)
{
    // No pair to select from; and a column of no values is never read.
    const SampleKind kind = n < 2 ? SampleKind::Undefined : inspectSample(x, n);
    if (kind == SampleKind::Undefined) {
        *result = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    sortSample(x, n, kind == SampleKind::BothZeros, threading, scratch.sample);

    // The k-th smallest pairwise difference stands at this position of the
    // n^2 entries in ascending order: n(n + 1)/2 entries are never larger
    // than the smallest difference and precede it.
    const std::int64_t h = n / 2 + 1;
    const std::int64_t k = h * (h - 1) / 2;
    const std::int64_t target = k + n * (n + 1) / 2;
    const double raw = kind == SampleKind::BothZeros ? searchByRowMiddles(scratch, target, threading)
                                                     : searchByBracketing(scratch, target, threading);
    *result = scaleEstimate(n, raw);
}

} // namespace

void pairDiffScale(double* result, const double* x, std::int64_t n)
{
    pairDiffScale(result, x, n, Threading{});
}

void pairDiffScale(double* result, const double* x, std::int64_t n, const Threading& threading)
{
    ScaleScratch scratch;
    estimateScale(result, x, n, threading, scratch);
}

void pairDiffScaleColumns(double* out, const double* x, std::int64_t rows, std::int64_t cols,
                          const Threading& threading)
{
    forEachColumnBlock(rows, cols, threading,
                       [&](std::int64_t begin, std::int64_t end, const Threading& inner) {
                           ScaleScratch scratch;
                           for (std::int64_t j = begin; j < end; ++j)
                               estimateScale(out + j, x + j * rows, rows, inner, scratch);
                       });
}

} // namespace robust
