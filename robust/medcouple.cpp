// SPDX-License-Identifier: BSD-3-Clause
// Medcouple (Brys, Hubert and Struyf, 2004), with the O(n log n) band
// search over the implicit matrix of kernel values that the pairwise-
// difference scale estimator uses over differences.
#include "robust/medcouple.hpp"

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

// Values within the tolerance of the median (but not equal to it) can break
// the order of the kernel matrix, and the band search can then go round in
// a cycle. The search is a function of the band alone, so a repeated band
// means a cycle. Brent's method finds it; it starts at the first pass that
// fails to narrow the band, so ordered samples never pay for it.
class CycleWatch {
public:
    // Call after each pass; true when the band has been seen before.
    bool repeated(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right,
                  std::int64_t nl, std::int64_t nr, std::int64_t previousWidth)
    {
        if (!watching_) {
            if (nr - nl < previousWidth)
                return false;
            watching_ = true;
            save(left, right, nl, nr);
            return false;
        }
        ++steps_;
        if (nl == savedNl_ && nr == savedNr_ && left == savedLeft_ && right == savedRight_)
            return true;
        if (steps_ == power_) {
            save(left, right, nl, nr);
            power_ *= 2;
            steps_ = 0;
        }
        return false;
    }

private:
    void save(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right, std::int64_t nl,
              std::int64_t nr)
    {
        savedLeft_ = left;
        savedRight_ = right;
        savedNl_ = nl;
        savedNr_ = nr;
    }

    bool watching_ = false;
    std::int64_t power_ = 1, steps_ = 0;
    std::vector<std::int64_t> savedLeft_, savedRight_;
    std::int64_t savedNl_ = 0, savedNr_ = 0;
};

// The walks of the count passes: from column j, step right while the
// kernel value of row l exceeds trial (walkRight) or left while it is below
// it (walkLeft), and return where the walk stops. Wide evaluates four
// columns at once and moves past the leading ones that pass, so it stops
// at the first column that fails, exactly where a walk of single steps
// stops, whatever the order of the values; the divisions overlap. That
// pays where few values are tied; with many ties the single steps are
// predictable and cheaper.
template <bool Wide>
std::int64_t walkRight(const double* plus, double b, std::int64_t l, std::int64_t h1, double eps,
                       double trial, std::int64_t j)
{
    const std::int64_t k = h1 + 1;
    while (Wide && h1 - j >= 3) {
        const bool c0 = medcoupleKernel(plus[j], b, j, l, k, eps) > trial;
        const bool c1 = medcoupleKernel(plus[j + 1], b, j + 1, l, k, eps) > trial;
        const bool c2 = medcoupleKernel(plus[j + 2], b, j + 2, l, k, eps) > trial;
        const bool c3 = medcoupleKernel(plus[j + 3], b, j + 3, l, k, eps) > trial;
        const std::int64_t step = std::int64_t{c0} + (c0 & c1) + (c0 & c1 & c2) + (c0 & c1 & c2 & c3);
        j += step;
        if (step < 4)
            return j;
    }
    while (j <= h1 && medcoupleKernel(plus[j], b, j, l, k, eps) > trial)
        ++j;
    return j;
}

template <bool Wide>
std::int64_t walkLeft(const double* plus, double b, std::int64_t l, std::int64_t h1, double eps, double trial,
                      std::int64_t j)
{
    const std::int64_t k = h1 + 1;
    while (Wide && j >= 4) {
        const bool c0 = medcoupleKernel(plus[j], b, j, l, k, eps) < trial;
        const bool c1 = medcoupleKernel(plus[j - 1], b, j - 1, l, k, eps) < trial;
        const bool c2 = medcoupleKernel(plus[j - 2], b, j - 2, l, k, eps) < trial;
        const bool c3 = medcoupleKernel(plus[j - 3], b, j - 3, l, k, eps) < trial;
        const std::int64_t step = std::int64_t{c0} + (c0 & c1) + (c0 & c1 & c2) + (c0 & c1 & c2 & c3);
        j -= step;
        if (step < 4)
            return j;
    }
    while (j >= 1 && medcoupleKernel(plus[j], b, j, l, k, eps) < trial)
        --j;
    return j;
}

// Row middles of the kernel band, one candidate a row l (slot l), weighted
// by the row's band width. An empty row gives weight 0 and the kernel value
// of a column kept inside the row, so no branch depends on the rows.
struct KernelRowMiddles {
    const double* plus;
    const double* minus;
    const std::int64_t* left;
    const std::int64_t* right;
    std::int64_t h1, h2;
    std::int64_t slots() const { return h2; }
    template <class F>
    void visit(std::int64_t first, std::int64_t stride, F f) const
    {
        for (std::int64_t l = first; l <= h2; l += stride) {
            const std::int64_t width = std::max<std::int64_t>(right[l] - left[l] + 1, 0);
            const std::int64_t m = std::min(std::max<std::int64_t>(left[l] + width / 2, 1), h1);
            f(medcoupleKernel(plus[m], minus[l], m, l, h1 + 1, kMedcoupleTolerance), width);
        }
    }
};

} // namespace

void medcouple(double* result, const double* x, std::int64_t n)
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
    const double eps = kMedcoupleTolerance;

    // z: minus the values in descending order of the sample. Where -0.0 and
    // +0.0 end up among equal values changes no kernel value (a zero only
    // ever meets a nonzero value in a sum or difference, or a tie), and no
    // kernel value is -0.0: any sort gives the same medcouple.
    std::vector<double> z(n + 1), work(n + 1);
    for (std::int64_t i = 1; i <= n; ++i)
        work[i] = -x[i - 1];
    sortValues(work.data(), n, z.data());
    std::int64_t tiedValues = 0;
    for (std::int64_t t = 1; t < n; ++t)
        tiedValues += z[t] == z[t + 1];
    const bool manyTies = 2 * tiedValues > n;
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
    std::vector<std::int64_t> left(h2 + 1), right(h2 + 1), above(h2 + 1), notBelow(h2 + 1);
    for (std::int64_t l = 1; l <= h2; ++l) {
        left[l] = 1;
        right[l] = h1;
    }
    std::int64_t nl = 0;       // entries before the band (the larger ones)
    std::int64_t nr = h1 * h2; // entries up to its end
    double trial = 0.0;
    CycleWatch watch;

    WeightedMedianFinder finder;

    while (nr - nl > n) {
        // No row left in the band: counts and band disagree (disordered
        // kernel); finish from the band.
        if (!finder.find(KernelRowMiddles{plus.data(), minus.data(), left.data(), right.data(), h1, h2},
                         trial))
            break;

        // The two walks as they stand: with disordered kernel values their
        // counts depend on the path. Each row starts by evaluating the entry
        // the row before stopped at; when the two rows hold equal values
        // and that pair is no tie, the entry is the same value, which
        // stopped the walk before and stops it again, so it is not
        // evaluated twice.
        std::int64_t sumP = 0, sumQ = 0;
        j = 1;
        for (std::int64_t l = h2; l >= 1; --l) {
            if (l == h2 || j > h1 || minus[l] != minus[l + 1] || 2.0 * eps > std::fabs(plus[j] - minus[l]))
                j = manyTies ? walkRight<false>(plus.data(), minus[l], l, h1, eps, trial, j)
                             : walkRight<true>(plus.data(), minus[l], l, h1, eps, trial, j);
            above[l] = j - 1;
            sumP += j - 1;
        }
        j = h1;
        for (std::int64_t l = 1; l <= h2; ++l) {
            if (l == 1 || j < 1 || minus[l] != minus[l - 1] || 2.0 * eps > std::fabs(plus[j] - minus[l]))
                j = manyTies ? walkLeft<false>(plus.data(), minus[l], l, h1, eps, trial, j)
                             : walkLeft<true>(plus.data(), minus[l], l, h1, eps, trial, j);
            notBelow[l] = j + 1;
            sumQ += j;
        }

        const std::int64_t width = nr - nl;
        if (target <= sumP) {
            right.swap(above);
            nr = sumP;
        } else if (target > sumQ) {
            left.swap(notBelow);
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
    *result = -selectKthInPlace(band, count, rank);
}

} // namespace robust
