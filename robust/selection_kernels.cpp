#include "robust/selection_kernels.hpp"

#include <utility>
#include <vector>

namespace robust {

namespace {

// One Hoare partition of c[lo..hi] around the value v. Both scans stop at a
// value equal to v, and equal values are swapped too, so runs of ties are
// split between the sides. On return c[lo..j] <= v <= c[i..hi], i > j.
void partitionAround(double* c, double v, std::int64_t& i, std::int64_t& j)
{
    do {
        while (c[i] < v)
            ++i;
        while (v < c[j])
            --j;
        if (i <= j) {
            std::swap(c[i], c[j]);
            ++i;
            --j;
        }
    } while (i <= j);
}

} // namespace

void sortInto(const double* a, std::int64_t n, double* b)
{
    for (std::int64_t i = 1; i <= n; ++i)
        b[i] = a[i];
    if (n < 2)
        return;
    // Ranges still to partition. The longer part waits and the shorter one
    // goes on at once, so the depth stays near log2(n).
    std::vector<std::int64_t> firstStack(n + 1), lastStack(n + 1);
    std::int64_t top = 1;
    firstStack[1] = 1;
    lastStack[1] = n;
    while (top > 0) {
        std::int64_t lo = firstStack[top];
        std::int64_t hi = lastStack[top];
        --top;
        while (lo < hi) {
            const double v = b[(lo + hi) / 2];
            std::int64_t i = lo, j = hi;
            partitionAround(b, v, i, j);
            if (j - lo >= hi - i) {
                if (lo < j) {
                    ++top;
                    firstStack[top] = lo;
                    lastStack[top] = j;
                }
                lo = i;
            } else {
                if (i < hi) {
                    ++top;
                    firstStack[top] = i;
                    lastStack[top] = hi;
                }
                hi = j;
            }
        }
    }
}

double selectKth(const double* a, std::int64_t n, std::int64_t k)
{
    std::vector<double> c(a, a + n + 1);
    std::int64_t lo = 1, hi = n;
    while (lo < hi) {
        const double v = c[k];
        std::int64_t i = lo, j = hi;
        partitionAround(c.data(), v, i, j);
        if (j < k)
            lo = i;
        if (k < i)
            hi = j;
    }
    return c[k];
}

double weightedHighMedian(double* a, std::int64_t* w, std::int64_t n)
{
    std::int64_t total = 0;
    for (std::int64_t i = 1; i <= n; ++i)
        total += w[i];
    std::int64_t rest = 0; // weight of the discarded values below the candidates
    std::int64_t m = n;
    std::vector<double> candidates(n + 1);
    std::vector<std::int64_t> candidateWeights(n + 1);
    for (;;) {
        const double trial = selectKth(a, m, m / 2 + 1);
        std::int64_t below = 0, equal = 0;
        for (std::int64_t i = 1; i <= m; ++i) {
            if (a[i] < trial)
                below += w[i];
            else if (!(a[i] > trial))
                equal += w[i];
        }
        // -1: keep the values below trial, +1: those above.
        int keep;
        if (2 * rest + 2 * below > total) {
            keep = -1;
        } else if (2 * rest + 2 * below + 2 * equal > total) {
            return trial;
        } else {
            keep = 1;
            rest = rest + below + equal;
        }
        std::int64_t c = 0;
        for (std::int64_t i = 1; i <= m; ++i) {
            if (keep < 0 ? a[i] < trial : a[i] > trial) {
                ++c;
                candidates[c] = a[i];
                candidateWeights[c] = w[i];
            }
        }
        for (std::int64_t i = 1; i <= c; ++i) {
            a[i] = candidates[i];
            w[i] = candidateWeights[i];
        }
        m = c;
    }
}

} // namespace robust
