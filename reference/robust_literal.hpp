// SPDX-License-Identifier: BSD-3-Clause
// Both robust estimators written out step by step, kept as the oracle of
// the optimised routines: the band searches with every kernel value or
// difference evaluated where the method evaluates it, over the plain
// selection kernels (a middle-pivot quicksort, Hoare selection on a copy,
// the weighted high median by repeated halving).
#pragma once

#include "robust/band_cycle_watch.hpp"
#include "robust/medcouple.hpp"
#include "robust/pair_diff_scale.hpp"
#include "robust/selection_kernels.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace literal {

// The plain selection kernels are the production ones: they are the
// literal routines, and the optimised kernels are tested against them.
using robust::selectKth;
using robust::sortInto;
using robust::weightedHighMedian;

// One function, its steps in the method's order, so that it can be read
// against the method from top to bottom; split into pieces, the order of
// the evaluations the fast routine must reproduce would be harder to see.
inline void pairDiffScale(double* result, const double* x, std::int64_t n)
{
    // No pair to select from; and a column of no values is never read.
    if (n < 2) {
        *result = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // NaN has no place in the order the search relies on, and Inf - Inf
    // makes one: such samples have no defined scale.
    for (std::int64_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i])) {
            *result = std::numeric_limits<double>::quiet_NaN();
            return;
        }
    }

    std::vector<double> y(n + 1);
    {
        std::vector<double> sample(n + 1);
        for (std::int64_t i = 1; i <= n; ++i)
            sample[i] = x[i - 1];
        sortInto(sample.data(), n, y.data());
    }
    // Entry (i, j) of the implicit matrix; it grows along rows and down columns.
    auto entry = [&](std::int64_t i, std::int64_t j) { return y[i] - y[n + 1 - j]; };

    const std::int64_t h = n / 2 + 1;
    const std::int64_t k = h * (h - 1) / 2;
    const std::int64_t target = k + n * (n + 1) / 2;

    std::vector<double> work(n + 1);
    std::vector<std::int64_t> left(n + 1), right(n + 1), weight(n + 1), below(n + 1), notAbove(n + 1);
    for (std::int64_t i = 1; i <= n; ++i) {
        left[i] = n - i + 2;
        right[i] = n;
    }
    std::int64_t nL = n * (n + 1) / 2; // entries left of the band
    std::int64_t nR = n * n;           // entries up to its right edge

    while (nR - nL > n) {
        std::int64_t c = 1;
        for (std::int64_t i = 2; i <= n; ++i) {
            if (left[i] <= right[i]) {
                weight[c] = right[i] - left[i] + 1;
                const std::int64_t m = left[i] + weight[c] / 2;
                work[c] = entry(i, m);
                ++c;
            }
        }
        const double trial = weightedHighMedian(work.data(), weight.data(), c - 1);

        // Entries of each row below trial, and (less one) not above it; both
        // pointers only move one way because the rows are ordered.
        std::int64_t j = 0;
        for (std::int64_t i = n; i >= 1; --i) {
            while (j < n && entry(i, j + 1) < trial)
                ++j;
            below[i] = j;
        }
        j = n + 1;
        for (std::int64_t i = 1; i <= n; ++i) {
            // entry(i, 1) <= 0 <= trial stops the scan; j > 1 keeps it in the row anyway.
            while (j > 1 && entry(i, j - 1) > trial)
                --j;
            notAbove[i] = j;
        }
        std::int64_t sumP = 0, sumQ = 0;
        for (std::int64_t i = 1; i <= n; ++i) {
            sumP += below[i];
            sumQ += notAbove[i] - 1;
        }

        if (target <= sumP) {
            for (std::int64_t i = 1; i <= n; ++i)
                right[i] = below[i];
            nR = sumP;
        } else if (target > sumQ) {
            for (std::int64_t i = 1; i <= n; ++i)
                left[i] = notAbove[i];
            nL = sumQ;
        } else {
            *result = (robust::kConsistencyConstant * robust::pairDiffScaleCorrection(n)) * trial;
            return;
        }
    }

    // The rows are ordered, so the band holds exactly nR - nL <= n entries
    // and fits the work array.
    std::int64_t c = 1;
    for (std::int64_t i = 2; i <= n; ++i)
        for (std::int64_t m = left[i]; m <= right[i]; ++m)
            work[c++] = entry(i, m);
    const double raw = selectKth(work.data(), c - 1, target - nL);
    *result = (robust::kConsistencyConstant * robust::pairDiffScaleCorrection(n)) * raw;
}

using robust::medcoupleKernel;

// One function for the same reason as pairDiffScale above.
inline void medcouple(double* result, const double* x, std::int64_t n)
{
    if (n < 3) {
        *result = 0.0;
        return;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::int64_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i])) {
            *result = nan;
            return;
        }
    }
    const double eps = robust::kMedcoupleTolerance;

    // z: minus the values in descending order of the sample.
    std::vector<double> z(n + 1);
    {
        std::vector<double> negated(n + 1);
        for (std::int64_t i = 1; i <= n; ++i)
            negated[i] = -x[i - 1];
        sortInto(negated.data(), n, z.data());
    }
    const double med = n % 2 == 1 ? z[n / 2 + 1] : (z[n / 2] + z[n / 2 + 1]) / 2.0;
    if (med == z[1]) {
        *result = -1.0;
        return;
    }
    if (med == z[n]) {
        *result = 1.0;
        return;
    }
    for (std::int64_t i = 1; i <= n; ++i)
        z[i] = z[i] - med;
    const double s = z[n] < -z[1] ? -2.0 * z[1] : 2.0 * z[n];
    for (std::int64_t i = 1; i <= n; ++i) {
        z[i] = -z[i] / s;
        if (std::isnan(z[i])) { // a spread beyond the double range: Inf / Inf
            *result = nan;
            return;
        }
    }

    // Halves: plus holds the values above the median and those tied with it,
    // minus the tied ones and those below, both in descending order.
    std::vector<double> plus(n + 1), minus(n + 1);
    std::int64_t i = 1;
    while (i <= n && z[i] > eps) {
        plus[i] = z[i];
        ++i;
    }
    std::int64_t j = 1;
    while (i <= n && z[i] > -eps) {
        plus[i] = z[i];
        minus[j] = z[i];
        ++i;
        ++j;
    }
    const std::int64_t h1 = i - 1;
    while (i <= n) {
        minus[j] = z[i];
        ++i;
        ++j;
    }
    const std::int64_t h2 = j - 1;

    // Entry (c, l) of the implicit kernel matrix: column c of plus, row l of
    // minus. It falls along rows and down columns, up to the rounding among
    // values within the tolerance of the median.
    auto kernel = [&](std::int64_t c, std::int64_t l) {
        return medcoupleKernel(plus[c], minus[l], c, l, h1 + 1, eps);
    };

    const std::int64_t target = h1 * h2 / 2 + 1; // counted from the largest
    std::vector<double> work(n + 1);
    std::vector<std::int64_t> left(h2 + 1), right(h2 + 1), weight(h2 + 1), above(h2 + 1), notBelow(h2 + 1);
    for (std::int64_t l = 1; l <= h2; ++l) {
        left[l] = 1;
        right[l] = h1;
    }
    std::int64_t nl = 0;       // entries before the band (the larger ones)
    std::int64_t nr = h1 * h2; // entries up to its end
    double trial = 0.0;
    robust::BandCycleWatch watch;

    while (nr - nl > n) {
        std::int64_t c = 1;
        for (std::int64_t l = 1; l <= h2; ++l) {
            if (left[l] <= right[l]) {
                weight[c] = right[l] - left[l] + 1;
                const std::int64_t m = left[l] + weight[c] / 2;
                work[c] = kernel(m, l);
                ++c;
            }
        }
        if (c == 1)
            break; // counts and band disagree (disordered kernel): finish from the band
        trial = weightedHighMedian(work.data(), weight.data(), c - 1);

        j = 1;
        for (std::int64_t l = h2; l >= 1; --l) {
            while (j <= h1 && kernel(j, l) > trial)
                ++j;
            above[l] = j - 1;
        }
        j = h1;
        for (std::int64_t l = 1; l <= h2; ++l) {
            while (j >= 1 && kernel(j, l) < trial)
                --j;
            notBelow[l] = j + 1;
        }
        std::int64_t sumP = 0, sumQ = 0;
        for (std::int64_t l = 1; l <= h2; ++l) {
            sumP += above[l];
            sumQ += notBelow[l] - 1;
        }

        const std::int64_t width = nr - nl;
        if (target <= sumP) {
            for (std::int64_t l = 1; l <= h2; ++l)
                right[l] = above[l];
            nr = sumP;
        } else if (target > sumQ) {
            for (std::int64_t l = 1; l <= h2; ++l)
                left[l] = notBelow[l];
            nl = sumQ;
        } else {
            *result = trial;
            return;
        }
        if (watch.repeated(left, right, nl, nr, width))
            break;
    }

    // Collect the band. With ordered kernel values it holds nr - nl <= n
    // entries; a disordered one may hold more or fewer, so the collection is
    // sized for what it really holds and the rank kept within it.
    std::int64_t count = 0;
    for (std::int64_t l = 1; l <= h2; ++l)
        if (left[l] <= right[l])
            count += right[l] - left[l] + 1;
    if (count == 0) {
        *result = trial; // an emptied band: its last trial value
        return;
    }
    std::vector<double> spill(count > n ? count + 1 : 0);
    double* band = count > n ? spill.data() : work.data();
    std::int64_t c = 1;
    for (std::int64_t l = 1; l <= h2; ++l)
        for (std::int64_t m = left[l]; m <= right[l]; ++m)
            band[c++] = -kernel(m, l);
    std::int64_t rank = target - nl;
    if (rank > count)
        rank = count;
    *result = -selectKth(band, count, rank);
}

} // namespace literal
