// SPDX-License-Identifier: BSD-3-Clause
// Medcouple (Brys, Hubert and Struyf, 2004), with the O(n log n) band
// search over the implicit matrix of kernel values that the pairwise-
// difference scale estimator uses over differences.
#include "robust/medcouple.hpp"

#include "common/parallel.hpp"
#include "robust/band_cycle_watch.hpp"
#include "robust/selection_kernels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace robust {

double medcoupleKernel(double a, double b, std::int64_t i, std::int64_t j, std::int64_t k, double eps)
{
    if (2.0 * eps > std::fabs(a - b)) {
        const std::int64_t s = i + j;
        if (s == k)
            return 0.0;
        return s < k ? 1.0 : -1.0;
    }
    return (a + b) / (a - b);
}

namespace {

constexpr double kEps = kMedcoupleTolerance;

bool holdsNonFinite(const double* x, std::int64_t n)
{
    for (std::int64_t i = 0; i < n; ++i)
        if (!std::isfinite(x[i]))
            return true;
    return false;
}

// The sample centred at its median and scaled, in descending order, or the
// result when the sample ends the routine before the search.
struct ScaledSample {
    std::vector<double> z; // 1-based: (i-th largest value - median) / s
    bool finished = false;
    double result = 0.0; // when finished
    bool manyTies = false;
};

// z: minus the values in descending order of the sample. Where -0.0 and
// +0.0 end up among equal values changes no kernel value (a zero only ever
// meets a nonzero value in a sum or difference, or a tie), and no kernel
// value is -0.0: any sort gives the same medcouple. work is scratch.
ScaledSample centreAndScale(const double* x, std::int64_t n, std::vector<double>& work,
                            const Threading& threading)
{
    ScaledSample sample;
    std::vector<double>& z = sample.z;
    z.resize(n + 1);
    for (std::int64_t i = 1; i <= n; ++i)
        work[i] = -x[i - 1];
    sortValues(work.data(), n, z.data(), threading.threads,
               std::max(threading.minimumRowsPerBlock, kSortValuesPerThread));
    std::int64_t tiedValues = 0;
    for (std::int64_t t = 1; t < n; ++t)
        tiedValues += z[t] == z[t + 1];
    sample.manyTies = 2 * tiedValues > n;

    const double med = n % 2 == 1 ? z[n / 2 + 1] : (z[n / 2] + z[n / 2 + 1]) / 2.0;
    // The median equal to the maximum (a column of equal values included),
    // or to the minimum: the comparisons are exact.
    if (med == z[1] || med == z[n]) {
        sample.finished = true;
        sample.result = med == z[1] ? -1.0 : 1.0;
        return sample;
    }
    for (std::int64_t i = 1; i <= n; ++i)
        z[i] = z[i] - med;
    // Twice the largest distance of a value from the median.
    const double s = z[n] < -z[1] ? -2.0 * z[1] : 2.0 * z[n];
    for (std::int64_t i = 1; i <= n; ++i) {
        z[i] = -z[i] / s;
        if (std::isnan(z[i])) { // a spread beyond the double range: Inf / Inf
            sample.finished = true;
            sample.result = std::numeric_limits<double>::quiet_NaN();
            return sample;
        }
    }
    return sample;
}

// plus holds the values above the median and those tied with it (within
// the tolerance), minus the tied ones and those below, both in descending
// order and 1-based; the tied values belong to both halves, at the end of
// plus and at the start of minus.
struct Halves {
    std::vector<double> plus, minus;
    std::int64_t h1 = 0, h2 = 0; // their sizes
    // Entry (c, l) of the implicit kernel matrix: column c of plus, row l
    // of minus. It falls along rows and down columns, up to the rounding
    // among values within the tolerance of the median.
    double kernel(std::int64_t c, std::int64_t l) const
    {
        return medcoupleKernel(plus[c], minus[l], c, l, h1 + 1, kEps);
    }
};

Halves splitHalves(const std::vector<double>& z, std::int64_t n)
{
    Halves halves;
    halves.plus.resize(n + 1);
    halves.minus.resize(n + 1);
    std::int64_t i = 1;
    while (i <= n && z[i] > kEps) {
        halves.plus[i] = z[i];
        ++i;
    }
    std::int64_t j = 1;
    while (i <= n && z[i] > -kEps) {
        halves.plus[i] = z[i];
        halves.minus[j] = z[i];
        ++i;
        ++j;
    }
    halves.h1 = i - 1;
    while (i <= n) {
        halves.minus[j] = z[i];
        ++i;
        ++j;
    }
    halves.h2 = j - 1;
    return halves;
}

// The walks of the count passes: from column j, step right while the
// kernel value of row l exceeds trial (walkRight) or left while it is below
// it (walkLeft), and return where the walk stops. Wide evaluates four
// columns at once and moves past the leading ones that pass, so it stops
// at the first column that fails, exactly where a walk of single steps
// stops, whatever the order of the values; the divisions overlap. That
// pays where few values are tied; with many ties the single steps are
// predictable and cheaper.
template <bool Wide>
std::int64_t walkRight(const double* plus, double b, std::int64_t l, std::int64_t h1, double trial,
                       std::int64_t j)
{
    const std::int64_t k = h1 + 1;
    while (Wide && h1 - j >= 3) {
        const bool c0 = medcoupleKernel(plus[j], b, j, l, k, kEps) > trial;
        const bool c1 = medcoupleKernel(plus[j + 1], b, j + 1, l, k, kEps) > trial;
        const bool c2 = medcoupleKernel(plus[j + 2], b, j + 2, l, k, kEps) > trial;
        const bool c3 = medcoupleKernel(plus[j + 3], b, j + 3, l, k, kEps) > trial;
        const std::int64_t step = std::int64_t{c0} + (c0 & c1) + (c0 & c1 & c2) + (c0 & c1 & c2 & c3);
        j += step;
        if (step < 4)
            return j;
    }
    while (j <= h1 && medcoupleKernel(plus[j], b, j, l, k, kEps) > trial)
        ++j;
    return j;
}

template <bool Wide>
std::int64_t walkLeft(const double* plus, double b, std::int64_t l, std::int64_t h1, double trial,
                      std::int64_t j)
{
    const std::int64_t k = h1 + 1;
    while (Wide && j >= 4) {
        const bool c0 = medcoupleKernel(plus[j], b, j, l, k, kEps) < trial;
        const bool c1 = medcoupleKernel(plus[j - 1], b, j - 1, l, k, kEps) < trial;
        const bool c2 = medcoupleKernel(plus[j - 2], b, j - 2, l, k, kEps) < trial;
        const bool c3 = medcoupleKernel(plus[j - 3], b, j - 3, l, k, kEps) < trial;
        const std::int64_t step = std::int64_t{c0} + (c0 & c1) + (c0 & c1 & c2) + (c0 & c1 & c2 & c3);
        j -= step;
        if (step < 4)
            return j;
    }
    while (j >= 1 && medcoupleKernel(plus[j], b, j, l, k, kEps) < trial)
        --j;
    return j;
}

// Per row l, the entries above the trial value (above[l]) and, plus one,
// those not below it (notBelow[l]); the totals add up above and
// notBelow - 1 over the rows.
struct KernelCounts {
    std::vector<std::int64_t> above, notBelow;
    std::int64_t aboveTotal = 0, notBelowTotal = 0;
};

// The walks as they stand: with disordered kernel values their counts
// depend on the path, so each row starts where the row before stopped.
// When two rows hold equal values and the pair at the walk's column is no
// tie, that entry is the same value, which stopped the walk before and
// stops it again, so it is not evaluated twice; the first row of the range
// is always walked.

// Rows last down to first: the walk to the right from column j, the column
// where row last + 1 stopped (1 for the bottom row). Adds the counts to
// *total and returns where row first stops.
std::int64_t countAbove(const Halves& halves, double trial, bool manyTies, std::int64_t first,
                        std::int64_t last, std::int64_t j, std::int64_t* above, std::int64_t* total)
{
    const double* plus = halves.plus.data();
    const double* minus = halves.minus.data();
    const std::int64_t h1 = halves.h1;
    std::int64_t sum = 0; // a local: *total may share a cache line with another thread's
    for (std::int64_t l = last; l >= first; --l) {
        if (l == last || j > h1 || minus[l] != minus[l + 1] || 2.0 * kEps > std::fabs(plus[j] - minus[l]))
            j = manyTies ? walkRight<false>(plus, minus[l], l, h1, trial, j)
                         : walkRight<true>(plus, minus[l], l, h1, trial, j);
        above[l] = j - 1;
        sum += j - 1;
    }
    *total += sum;
    return j;
}

// Rows first up to last: the walk to the left from column j, the column
// where row first - 1 stopped (h1 for row 1). Adds the counts to *total and
// returns where row last stops.
std::int64_t countNotBelow(const Halves& halves, double trial, bool manyTies, std::int64_t first,
                           std::int64_t last, std::int64_t j, std::int64_t* notBelow, std::int64_t* total)
{
    const double* plus = halves.plus.data();
    const double* minus = halves.minus.data();
    const std::int64_t h1 = halves.h1;
    std::int64_t sum = 0;
    for (std::int64_t l = first; l <= last; ++l) {
        if (l == first || j < 1 || minus[l] != minus[l - 1] || 2.0 * kEps > std::fabs(plus[j] - minus[l]))
            j = manyTies ? walkLeft<false>(plus, minus[l], l, h1, trial, j)
                         : walkLeft<true>(plus, minus[l], l, h1, trial, j);
        notBelow[l] = j + 1;
        sum += j;
    }
    *total += sum;
    return j;
}

// Where the walk to the right of row l stops when its kernel values are in
// order: the first column whose value is not above trial (h1 + 1 if none).
std::int64_t bisectAboveStop(const Halves& halves, double trial, std::int64_t l)
{
    std::int64_t lo = 1, hi = halves.h1 + 1;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (halves.kernel(mid, l) > trial)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Where the walk to the left of row l stops when its kernel values are in
// order: the last column whose value is not below trial (0 if none).
std::int64_t bisectNotBelowStop(const Halves& halves, double trial, std::int64_t l)
{
    std::int64_t lo = 0, hi = halves.h1;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (halves.kernel(mid, l) < trial)
            hi = mid - 1;
        else
            lo = mid;
    }
    return lo;
}

// One pass's walks over blocks of rows. Walking down (rows h2..1, the
// block of the highest rows first) or up (rows 1..h2, the lowest first),
// a block starts from the stop that bisection predicts for the row before
// it; once all are done, the blocks are checked in walking order, and a
// block whose start differs from the real stop of the block before it is
// walked again from that stop. The counts are then the one-thread walk's.
struct BlockWalks {
    std::vector<std::int64_t> start, stop, total;
    explicit BlockWalks(int blocks)
        : start(static_cast<std::size_t>(blocks)), stop(static_cast<std::size_t>(blocks)),
          total(static_cast<std::size_t>(blocks))
    {
    }
};

// countAbove and countNotBelow over the same rows first..last, one row of
// each a step, so that the two walks' divisions overlap; the rows and the
// columns each walk visits are those of the two functions.
struct BothWalks {
    std::int64_t aboveStop, notBelowStop;
};

BothWalks countBoth(const Halves& halves, double trial, bool manyTies, std::int64_t first, std::int64_t last,
                    BothWalks start, KernelCounts& counts, std::int64_t* aboveTotal,
                    std::int64_t* notBelowTotal)
{
    const double* plus = halves.plus.data();
    const double* minus = halves.minus.data();
    const std::int64_t h1 = halves.h1;
    std::int64_t* above = counts.above.data();
    std::int64_t* notBelow = counts.notBelow.data();
    std::int64_t right = start.aboveStop, left = start.notBelowStop;
    // Sums in locals: the totals may share a cache line with another
    // thread's, and the count arrays may alias them.
    std::int64_t aboveSum = 0, notBelowSum = 0;
    for (std::int64_t step = 0; step <= last - first; ++step) {
        const std::int64_t down = last - step, up = first + step;
        if (down == last || right > h1 || minus[down] != minus[down + 1] ||
            2.0 * kEps > std::fabs(plus[right] - minus[down]))
            right = manyTies ? walkRight<false>(plus, minus[down], down, h1, trial, right)
                             : walkRight<true>(plus, minus[down], down, h1, trial, right);
        above[down] = right - 1;
        aboveSum += right - 1;
        if (up == first || left < 1 || minus[up] != minus[up - 1] ||
            2.0 * kEps > std::fabs(plus[left] - minus[up]))
            left = manyTies ? walkLeft<false>(plus, minus[up], up, h1, trial, left)
                            : walkLeft<true>(plus, minus[up], up, h1, trial, left);
        notBelow[up] = left + 1;
        notBelowSum += left;
    }
    *aboveTotal += aboveSum;
    *notBelowTotal += notBelowSum;
    return {right, left};
}

// KernelCounts of every row: both walks over blocks of rows, then each
// block checked against the real stop of the block before it in that
// walk's order and walked again where they differ.
void countAllRows(const Halves& halves, double trial, bool manyTies, const Threading& threading,
                  KernelCounts& counts)
{
    const std::int64_t h2 = halves.h2;
    const int blocks = parallel::blockCount(h2, threading.minimumRowsPerBlock, threading.threads);
    BlockWalks down(blocks), up(blocks);
    parallel::forBlocks(1, h2 + 1, blocks, [&](int b, std::int64_t begin, std::int64_t end) {
        const std::size_t at = static_cast<std::size_t>(b);
        down.start[at] = end > h2 ? 1 : bisectAboveStop(halves, trial, end);
        up.start[at] = begin == 1 ? halves.h1 : bisectNotBelowStop(halves, trial, begin - 1);
        const BothWalks stops =
            countBoth(halves, trial, manyTies, begin, end - 1, {down.start[at], up.start[at]}, counts,
                      &down.total[at], &up.total[at]);
        down.stop[at] = stops.aboveStop;
        up.stop[at] = stops.notBelowStop;
    });
    auto firstRow = [&](int b) { return parallel::blockBegin(1, h2 + 1, blocks, b); };
    for (int b = blocks - 2; b >= 0; --b) {
        const std::size_t at = static_cast<std::size_t>(b);
        if (down.start[at] == down.stop[at + 1])
            continue;
        down.start[at] = down.stop[at + 1];
        down.total[at] = 0;
        down.stop[at] = countAbove(halves, trial, manyTies, firstRow(b), firstRow(b + 1) - 1, down.start[at],
                                   counts.above.data(), &down.total[at]);
    }
    for (int b = 1; b < blocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b);
        if (up.start[at] == up.stop[at - 1])
            continue;
        up.start[at] = up.stop[at - 1];
        up.total[at] = 0;
        up.stop[at] = countNotBelow(halves, trial, manyTies, firstRow(b), firstRow(b + 1) - 1, up.start[at],
                                    counts.notBelow.data(), &up.total[at]);
    }
    counts.aboveTotal = counts.notBelowTotal = 0;
    for (int b = 0; b < blocks; ++b) {
        counts.aboveTotal += down.total[static_cast<std::size_t>(b)];
        counts.notBelowTotal += up.total[static_cast<std::size_t>(b)];
    }
}

// Row middles of the kernel band, one candidate a row l (slot l), weighted
// by the row's band width. An empty row gives weight 0 and the kernel value
// of a column kept inside the row, so no branch depends on the rows.
struct KernelRowMiddles {
    const Halves* halves;
    const std::int64_t* left;
    const std::int64_t* right;
    std::int64_t slots() const { return halves->h2; }
    template <class F>
    void visit(std::int64_t first, std::int64_t last, std::int64_t stride, F f) const
    {
        const std::int64_t h1 = halves->h1;
        for (std::int64_t l = first; l <= last; l += stride) {
            const std::int64_t width = std::max<std::int64_t>(right[l] - left[l] + 1, 0);
            const std::int64_t m = std::min(std::max<std::int64_t>(left[l] + width / 2, 1), h1);
            f(halves->kernel(m, l), width);
        }
    }
};

// The band of candidates: per row l its first and last column, the entries
// before it (the larger ones) and those up to its end.
struct KernelBand {
    std::vector<std::int64_t> left, right;
    std::int64_t entriesBefore, entriesThroughEnd;
    std::int64_t width() const { return entriesThroughEnd - entriesBefore; }
};

// Every row spans all h1 columns. Element 0 stays 0, as in the count
// arrays it trades places with, so that equal bands compare equal.
KernelBand initialBand(std::int64_t h1, std::int64_t h2)
{
    KernelBand band{std::vector<std::int64_t>(h2 + 1), std::vector<std::int64_t>(h2 + 1), 0, h1 * h2};
    for (std::int64_t l = 1; l <= h2; ++l) {
        band.left[l] = 1;
        band.right[l] = h1;
    }
    return band;
}

// Moves the band to the side of trial that holds the target entry; true
// when the target entry is trial itself.
bool narrowBand(KernelBand& band, KernelCounts& counts, std::int64_t target)
{
    if (target <= counts.aboveTotal) {
        band.right.swap(counts.above);
        band.entriesThroughEnd = counts.aboveTotal;
        return false;
    }
    if (target > counts.notBelowTotal) {
        band.left.swap(counts.notBelow);
        band.entriesBefore = counts.notBelowTotal;
        return false;
    }
    return true;
}

// The entry of rank target - entriesBefore in the band, counted from the
// largest. With ordered kernel values the band holds nr - nl <= n entries;
// a disordered one may hold more or fewer, so the collection is sized for
// what it really holds and the rank kept within it. An emptied band gives
// the last trial value.
double selectInBand(const Halves& halves, const KernelBand& band, std::int64_t target, double lastTrial,
                    std::vector<double>& work)
{
    const std::int64_t n = static_cast<std::int64_t>(work.size()) - 1;
    std::int64_t count = 0;
    for (std::int64_t l = 1; l <= halves.h2; ++l)
        if (band.left[l] <= band.right[l])
            count += band.right[l] - band.left[l] + 1;
    if (count == 0)
        return lastTrial;
    std::vector<double> spill(count > n ? count + 1 : 0);
    double* values = count > n ? spill.data() : work.data();
    std::int64_t slot = 1;
    for (std::int64_t l = 1; l <= halves.h2; ++l)
        for (std::int64_t m = band.left[l]; m <= band.right[l]; ++m)
            values[slot++] = -halves.kernel(m, l);
    const std::int64_t rank = std::min(target - band.entriesBefore, count);
    return -selectKthInPlace(values, count, rank);
}

} // namespace

void medcouple(double* result, const double* x, std::int64_t n)
{
    medcouple(result, x, n, Threading{});
}

void medcoupleColumns(double* out, const double* x, std::int64_t rows, std::int64_t cols,
                      const Threading& threading)
{
    forEachColumn(rows, cols, threading, [&](std::int64_t j, const Threading& inner) {
        medcouple(out + j, x + j * rows, rows, inner);
    });
}

void medcouple(double* result, const double* x, std::int64_t n, const Threading& threading)
{
    if (n < 3) {
        *result = 0.0;
        return;
    }
    if (holdsNonFinite(x, n)) {
        *result = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    std::vector<double> work(n + 1);
    const ScaledSample sample = centreAndScale(x, n, work, threading);
    if (sample.finished) {
        *result = sample.result;
        return;
    }
    const Halves halves = splitHalves(sample.z, n);
    const std::int64_t h1 = halves.h1, h2 = halves.h2;

    // The middle entry counted from the largest (the lower of the two
    // middle ones for an even count).
    const std::int64_t target = h1 * h2 / 2 + 1;
    KernelBand band = initialBand(h1, h2);
    KernelCounts counts{std::vector<std::int64_t>(h2 + 1), std::vector<std::int64_t>(h2 + 1)};
    double trial = 0.0;
    BandCycleWatch watch;
    WeightedMedianFinder finder(threading.threads, threading.minimumRowsPerBlock);
    while (band.width() > n) {
        // No row left in the band: counts and band disagree (disordered
        // kernel); finish from the band.
        if (!finder.find(KernelRowMiddles{&halves, band.left.data(), band.right.data()}, trial))
            break;
        countAllRows(halves, trial, sample.manyTies, threading, counts);
        const std::int64_t width = band.width();
        if (narrowBand(band, counts, target)) {
            *result = trial;
            return;
        }
        if (watch.repeated(band.left, band.right, band.entriesBefore, band.entriesThroughEnd, width))
            break;
    }
    *result = selectInBand(halves, band, target, trial, work);
}

} // namespace robust
