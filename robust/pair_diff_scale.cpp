// Pairwise-difference scale estimator (the Qn estimator of Rousseeuw and
// Croux), with the band search of Croux and Rousseeuw (1992) over the
// implicit matrix of differences of the sorted sample.
#include "robust/pair_diff_scale.hpp"

#include "robust/selection_kernels.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace robust {

namespace {

double correctionFactor(std::int64_t n)
{
    switch (n) {
    case 2: return 0.399;
    case 3: return 0.994;
    case 4: return 0.512;
    case 5: return 0.844;
    case 6: return 0.611;
    case 7: return 0.857;
    case 8: return 0.669;
    case 9: return 0.872;
    default: break;
    }
    const double dn = static_cast<double>(n);
    return n % 2 == 1 ? dn / (dn + 1.4) : dn / (dn + 3.8);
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
            *result = (2.2219 * correctionFactor(n)) * trial;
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
    *result = (2.2219 * correctionFactor(n)) * raw;
}

} // namespace robust
