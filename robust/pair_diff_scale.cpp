// SPDX-License-Identifier: BSD-3-Clause
// Pairwise-difference scale estimator (the Qn estimator of Rousseeuw and
// Croux), with the band search of Croux and Rousseeuw (1992) over the
// implicit matrix of differences of the sorted sample.
#include "robust/pair_diff_scale.hpp"

#include "robust/selection_kernels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace robust {

namespace {

double correctionFactor(std::int64_t n)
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

// The row middles of the band, one candidate a row (rows 2..n, slot i - 1),
// weighted by the row's band width. An empty row gives weight 0 and the
// value of a column kept inside the row, so no branch depends on the rows.
struct RowMiddles {
    const double* y;
    const std::int64_t* left;
    const std::int64_t* right;
    std::int64_t n;
    std::int64_t slots() const { return n - 1; }
    template <class F>
    void visit(std::int64_t first, std::int64_t stride, F f) const
    {
        for (std::int64_t i = first + 1; i <= n; i += stride) {
            const std::int64_t width = std::max<std::int64_t>(right[i] - left[i] + 1, 0);
            const std::int64_t m = std::min(std::max<std::int64_t>(left[i] + width / 2, 1), n);
            f(y[i] - y[n + 1 - m], width);
        }
    }
};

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

// Per row i, the entries below trial (below[i]) and, plus one, those not
// above it (notAbove[i]); sumP and sumQ add up below and notAbove - 1. The
// rows are ordered, so these are plain counts, and both pointers only move
// forward as the rows go up from n to 1. A row whose value equals the one
// before has the same entries. With many ties the plain steps are
// predictable and fast.
void countTiedRows(const double* y, std::int64_t n, double trial, std::int64_t* below, std::int64_t* notAbove,
                   std::int64_t& sumP, std::int64_t& sumQ)
{
    std::int64_t p = 0, q = 0;
    for (std::int64_t i = n; i >= 1; --i) {
        const double yi = y[i];
        if (i == n || yi != y[i + 1]) {
            while (p < n && yi - y[n - p] < trial)
                ++p;
            if (q < p)
                q = p;
            while (q < n && !(yi - y[n - q] > trial))
                ++q;
        }
        below[i] = p;
        notAbove[i] = q + 1;
        sumP += p;
        sumQ += q;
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

// countTiedRows for columns with few ties. The rows go in kLanes runs of
// consecutive rows walked side by side, each run starting from counts
// found by bisection, so that no walk waits on another. The counts are the
// same whatever the start.
void countRows(const double* y, std::int64_t n, double trial, std::int64_t* below, std::int64_t* notAbove,
               std::int64_t& sumP, std::int64_t& sumQ)
{
    constexpr int kLanes = 4;
    const std::int64_t runLength = n >= 64 * kLanes ? n / kLanes : 0;
    std::int64_t p[kLanes], q[kLanes], top[kLanes];
    for (int s = 0; s < kLanes; ++s) {
        top[s] = n - s * runLength;
        p[s] = runLength > 0 ? bisectCount<true>(y, n, y[top[s]], trial) : 0;
        q[s] = runLength > 0 ? bisectCount<false>(y, n, y[top[s]], trial) : 0;
    }
    for (std::int64_t r = 0; r < runLength; ++r) {
#pragma GCC unroll 4
        for (int s = 0; s < kLanes; ++s) {
            const std::int64_t i = top[s] - r;
            stepRow(y, n, trial, i, r == 0, p[s], q[s]);
            below[i] = p[s];
            notAbove[i] = q[s] + 1;
            sumP += p[s];
            sumQ += q[s];
        }
    }
    // The rows below the last run, or every row of a short column.
    std::int64_t pl = p[kLanes - 1], ql = q[kLanes - 1];
    const std::int64_t first = runLength > 0 ? top[kLanes - 1] - runLength : n;
    for (std::int64_t i = first; i >= 1; --i) {
        stepRow(y, n, trial, i, i == n, pl, ql);
        below[i] = pl;
        notAbove[i] = ql + 1;
        sumP += pl;
        sumQ += ql;
    }
}

} // namespace

void pairDiffScale(double* result, const double* x, std::int64_t n)
{
    // No pair to select from; and a column of no values is never read.
    if (n < 2) {
        *result = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // NaN has no place in the order the search relies on, and Inf - Inf
    // makes one: such samples have no defined scale.
    bool negativeZero = false, positiveZero = false;
    for (std::int64_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i])) {
            *result = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        if (x[i] == 0.0) {
            if (std::signbit(x[i]))
                negativeZero = true;
            else
                positiveZero = true;
        }
    }
    // With both zeros in the sample, where each ends up in the sorted copy
    // decides the sign of a zero difference, and so of a zero result: then
    // the plain quicksort and weighted high median make every choice.
    // Otherwise equal values have equal bits and the faster kernels give
    // the same results.
    const bool plainKernels = negativeZero && positiveZero;

    std::vector<double> y(n + 1), work(n + 1);
    for (std::int64_t i = 1; i <= n; ++i)
        work[i] = x[i - 1];
    if (plainKernels)
        sortInto(work.data(), n, y.data());
    else
        sortValues(work.data(), n, y.data());
    std::int64_t tiedRows = 0;
    for (std::int64_t i = 1; i < n; ++i)
        tiedRows += y[i] == y[i + 1];
    const bool manyTies = 2 * tiedRows > n;
    // Entry (i, j) of the implicit matrix; it grows along rows and down columns.
    auto entry = [&](std::int64_t i, std::int64_t j) { return y[i] - y[n + 1 - j]; };

    const std::int64_t h = n / 2 + 1;
    const std::int64_t k = h * (h - 1) / 2;
    const std::int64_t target = k + n * (n + 1) / 2;

    std::vector<std::int64_t> left(n + 1), right(n + 1), below(n + 1), notAbove(n + 1);
    std::vector<std::int64_t> weight(plainKernels ? n + 1 : 0);
    for (std::int64_t i = 1; i <= n; ++i) {
        left[i] = n - i + 2;
        right[i] = n;
    }
    std::int64_t nL = n * (n + 1) / 2; // entries left of the band
    std::int64_t nR = n * n;           // entries up to its right edge
    WeightedMedianFinder finder;

    while (nR - nL > n) {
        double trial = 0.0;
        if (plainKernels) {
            std::int64_t c = 1;
            for (std::int64_t i = 2; i <= n; ++i) {
                if (left[i] <= right[i]) {
                    weight[c] = right[i] - left[i] + 1;
                    const std::int64_t m = left[i] + weight[c] / 2;
                    work[c] = entry(i, m);
                    ++c;
                }
            }
            trial = weightedHighMedian(work.data(), weight.data(), c - 1);
        } else {
            // The band holds more than n entries, so some row is not empty.
            finder.find(RowMiddles{y.data(), left.data(), right.data(), n}, trial);
        }

        std::int64_t sumP = 0, sumQ = 0;
        if (manyTies)
            countTiedRows(y.data(), n, trial, below.data(), notAbove.data(), sumP, sumQ);
        else
            countRows(y.data(), n, trial, below.data(), notAbove.data(), sumP, sumQ);

        if (target <= sumP) {
            right.swap(below);
            nR = sumP;
        } else if (target > sumQ) {
            left.swap(notAbove);
            nL = sumQ;
        } else {
            *result = (2.2219 * correctionFactor(n)) * trial;
            return;
        }
    }

    // The rows are ordered, so the band holds exactly nR - nL <= n entries
    // and fits the work array. The selection is selectKth's, in place.
    std::int64_t c = 1;
    for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t m = left[i]; m <= right[i]; ++m)
            work[c++] = entry(i, m);
    const double raw = selectKthInPlace(work.data(), c - 1, target - nL);
    *result = (2.2219 * correctionFactor(n)) * raw;
}

} // namespace robust
