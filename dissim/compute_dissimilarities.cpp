// SPDX-License-Identifier: BSD-3-Clause
#include "dissim/compute_dissimilarities.hpp"

#include "common/compiler.hpp"
#include "common/pair_orders.hpp"
#include "common/parallel.hpp"
#include "dissim/pair_dissimilarity.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dissim {
namespace {

// All-numeric mode, worked row by row.
//
// The pairs of object i are the contiguous output run (i-1)(i-2)/2 ..
// (i-1)(i-2)/2 + i - 2, one per j = 1..i-1, and column v of the data is
// contiguous in j. So the pairs of a row are worked in blocks of j with one
// accumulator each: variable by variable in increasing v, every accumulator
// sees exactly the terms of the pair-by-pair loop (numericPairDissimilarity)
// in the same order, and the loop over j is free of dependences (the
// compiler vectorises it without reordering any sum). Which variables count
// is decided once per call from the flags; a variable with a code is tested
// per value. The source is compiled with vectorising options that change no
// result (see CMakeLists.txt).

// How a variable's usability is decided: always (positive flag), or unless
// either value equals the code (flag 0 or less). A NaN flag is never usable
// and such a variable is left out altogether.
enum class Rule : unsigned char { always, unlessCode };

struct NumericVariable {
    const double* column; // x(1, v), contiguous in the object number
    double code;
    Rule rule;
};

// Pairs worked together in one block of accumulators.
constexpr std::int64_t kBlockLength = 256;

template <bool Euclidean>
inline double term(double xi, double xj)
{
    const double d = xi - xj;
    if (Euclidean)
        return d * d;
    return std::fabs(d);
}

// dst[e] = sqrt(sums[e] * q). The compiler keeps sqrt scalar (it may have
// to set errno); the vector square root gives the same correctly rounded
// values.
inline void scaledRoots(double* dst, const double* sums, double q, std::int64_t len)
{
    std::int64_t e = 0;
#ifdef __SSE2__
    const __m128d qq = _mm_set1_pd(q);
    for (; e + 2 <= len; e += 2)
        _mm_storeu_pd(dst + e, _mm_sqrt_pd(_mm_mul_pd(_mm_loadu_pd(sums + e), qq)));
#endif
    for (; e < len; ++e)
        dst[e] = std::sqrt(sums[e] * q);
}

// Rows firstRow..lastRow when every variable is usable for every pair: the
// usable count, and so the enlargement q = p / c, is the same for all pairs.
template <bool Euclidean>
MEXCLUSTER_WIDE_VECTORS void completeRows(double* out, std::int64_t firstRow, std::int64_t lastRow,
                                          const std::vector<NumericVariable>& vars, double q)
{
    const std::int64_t count = static_cast<std::int64_t>(vars.size());
    double acc[kBlockLength];
    for (std::int64_t i = std::max<std::int64_t>(firstRow, 2); i <= lastRow; ++i) {
        double* row = out + packed::largerFirstRowStart(i); // pair (i, j) at row[j - 1]
        for (std::int64_t j0 = 0; j0 < i - 1; j0 += kBlockLength) {
            const std::int64_t len = std::min(kBlockLength, i - 1 - j0);
            for (std::int64_t e = 0; e < len; ++e)
                acc[e] = 0.0;
            // Four variables a pass keep the accumulators in registers; each
            // still adds its terms one by one in increasing v.
            std::int64_t v = 0;
            for (; v + 4 <= count; v += 4) {
                const double* c0 = vars[v].column;
                const double* c1 = vars[v + 1].column;
                const double* c2 = vars[v + 2].column;
                const double* c3 = vars[v + 3].column;
                const double x0 = c0[i - 1], x1 = c1[i - 1], x2 = c2[i - 1], x3 = c3[i - 1];
                c0 += j0;
                c1 += j0;
                c2 += j0;
                c3 += j0;
                for (std::int64_t e = 0; e < len; ++e) {
                    double a = acc[e];
                    a = a + term<Euclidean>(x0, c0[e]);
                    a = a + term<Euclidean>(x1, c1[e]);
                    a = a + term<Euclidean>(x2, c2[e]);
                    a = a + term<Euclidean>(x3, c3[e]);
                    acc[e] = a;
                }
            }
            for (; v < count; ++v) {
                const double* c0 = vars[v].column;
                const double x0 = c0[i - 1];
                c0 += j0;
                for (std::int64_t e = 0; e < len; ++e)
                    acc[e] = acc[e] + term<Euclidean>(x0, c0[e]);
            }
            if (Euclidean)
                scaledRoots(row + j0, acc, q, len);
            else
                for (std::int64_t e = 0; e < len; ++e)
                    row[j0 + e] = acc[e] * q;
        }
    }
}

// Rows firstRow..lastRow when some variable marks missing values by a code:
// the usable count varies by pair. enlargement[c] is p / c as a double for
// c = 1..p; `always` counts the variables usable for every pair.
template <bool Euclidean>
MEXCLUSTER_WIDE_VECTORS void rowsWithCodes(double* out, std::int64_t firstRow, std::int64_t lastRow,
                                           const std::vector<NumericVariable>& vars, std::int32_t always,
                                           const std::vector<double>& enlargement)
{
    double acc[kBlockLength];
    std::int64_t usable[kBlockLength]; // as wide as a double: one vector lane each
    for (std::int64_t i = std::max<std::int64_t>(firstRow, 2); i <= lastRow; ++i) {
        double* row = out + packed::largerFirstRowStart(i);
        for (std::int64_t j0 = 0; j0 < i - 1; j0 += kBlockLength) {
            const std::int64_t len = std::min(kBlockLength, i - 1 - j0);
            for (std::int64_t e = 0; e < len; ++e) {
                acc[e] = 0.0;
                usable[e] = always;
            }
            for (const NumericVariable& var : vars) {
                const double xi = var.column[i - 1];
                const double* cj = var.column + j0;
                if (var.rule == Rule::always) {
                    for (std::int64_t e = 0; e < len; ++e)
                        acc[e] = acc[e] + term<Euclidean>(xi, cj[e]);
                    continue;
                }
                if (xi == var.code)
                    continue; // missing in object i: no pair of this row uses it
                const double code = var.code;
                // Two passes: GCC vectorises each alone, not the two together.
                for (std::int64_t e = 0; e < len; ++e) {
                    const double before = acc[e];
                    const double added = before + term<Euclidean>(xi, cj[e]);
                    acc[e] = cj[e] != code ? added : before;
                }
                for (std::int64_t e = 0; e < len; ++e)
                    usable[e] = cj[e] == code ? usable[e] : usable[e] + 1;
            }
            double* dst = row + j0;
            for (std::int64_t e = 0; e < len; ++e) {
                const std::int64_t c = usable[e];
                if (c == 0)
                    dst[e] = kNoUsableVariable;
                else if (Euclidean)
                    dst[e] = std::sqrt(acc[e] * enlargement[c]);
                else
                    dst[e] = acc[e] * enlargement[c];
            }
        }
    }
}

// The numeric variables that can be usable, in variable order, with the
// count of those usable for every pair.
std::vector<NumericVariable> numericVariables(const Variables& vars, const double* data, std::int64_t rows,
                                              std::int32_t& always)
{
    std::vector<NumericVariable> usable;
    always = 0;
    for (std::int64_t v = 1; v <= vars.count; ++v) {
        const double flag = vars.missingFlag[v - 1];
        const double* column = data + rows * (v - 1);
        if (flag > 0.0) {
            usable.push_back({column, 0.0, Rule::always});
            ++always;
        } else if (flag <= 0.0) {
            usable.push_back({column, vars.missingCode[v - 1], Rule::unlessCode});
        }
    }
    return usable;
}

// The rows of the pairs, split into `blocks` contiguous runs of rows with
// about the same number of pairs each: run b is rows
// rowBoundary(b) .. rowBoundary(b + 1) - 1, from 2 to n.
struct RowSplit {
    std::int64_t n;
    int blocks;

    // The first row whose pairs begin at or after pair b * total / blocks.
    std::int64_t rowBoundary(int b) const
    {
        if (b >= blocks)
            return n + 1;
        const std::int64_t total = dissimilarityCount(n);
        // b * total could overflow 64 bits only beyond 2^33 blocks.
        const std::int64_t target = total / blocks * b + total % blocks * b / blocks;
        std::int64_t lo = 2, hi = n + 1; // packed::largerFirstRowStart(n + 1) = total >= target
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (packed::largerFirstRowStart(mid) >= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
};

// Runs rows(first, last) for each run of rows of the split, run b on
// thread b. Every pair is written by exactly one thread and its value
// depends on its two objects alone, so the split changes no bit.
template <class Rows>
void forRowRuns(std::int64_t n, int blocks, Rows&& rows)
{
    const RowSplit split{n, blocks};
    parallel::forBlocks(0, blocks, blocks, [&](int, std::int64_t begin, std::int64_t end) {
        for (std::int64_t b = begin; b < end; ++b)
            rows(split.rowBoundary(static_cast<int>(b)), split.rowBoundary(static_cast<int>(b) + 1) - 1);
    });
}

void numericDissimilarities(double* out, std::int64_t rows, const Variables& vars, const double* data,
                            int blocks)
{
    std::int32_t always = 0;
    const std::vector<NumericVariable> usable = numericVariables(vars, data, rows, always);
    const bool euclidean = vars.metric == kEuclideanMetric;
    const std::int32_t p = vars.count;

    if (usable.empty()) {
        const std::int64_t pairs = dissimilarityCount(rows);
        for (std::int64_t s = 0; s < pairs; ++s)
            out[s] = kNoUsableVariable;
        return;
    }
    if (static_cast<std::int32_t>(usable.size()) == always) {
        const double q = static_cast<double>(p / always); // truncated: 3 / 2 is 1
        forRowRuns(rows, blocks, [&](std::int64_t first, std::int64_t last) {
            if (euclidean)
                completeRows<true>(out, first, last, usable, q);
            else
                completeRows<false>(out, first, last, usable, q);
        });
        return;
    }
    std::vector<double> enlargement(static_cast<std::size_t>(p) + 1, 0.0);
    for (std::int32_t c = 1; c <= p; ++c)
        enlargement[c] = static_cast<double>(p / c);
    forRowRuns(rows, blocks, [&](std::int64_t first, std::int64_t last) {
        if (euclidean)
            rowsWithCodes<true>(out, first, last, usable, always, enlargement);
        else
            rowsWithCodes<false>(out, first, last, usable, always, enlargement);
    });
}

// Mixed mode: every pair through the per-pair rule, in output order.
void mixedDissimilarities(double* out, std::int64_t rows, const Variables& vars, const double* data,
                          int blocks)
{
    forRowRuns(rows, blocks, [&](std::int64_t first, std::int64_t last) {
        for (std::int64_t i = std::max<std::int64_t>(first, 2); i <= last; ++i) {
            double* row = out + packed::largerFirstRowStart(i);
            const ObjectValues objectI{data + (i - 1), rows};
            for (std::int64_t j = 1; j <= i - 1; ++j)
                row[j - 1] = mixedPairDissimilarity(vars, objectI, ObjectValues{data + (j - 1), rows});
        }
    });
}

// Pairs a thread takes at least: about 2^18 variable terms, well above the
// cost of starting the thread.
std::int64_t minimumPairsPerBlock(std::int32_t p)
{
    constexpr std::int64_t kTermsPerBlock = 1 << 18;
    return std::max<std::int64_t>(1024, kTermsPerBlock / std::max<std::int32_t>(p, 1));
}

} // namespace

void computeDissimilaritiesInBlocks(double* out, std::int32_t n, std::int32_t p, const double* data,
                                    const double* missingCode, const double* missingFlag,
                                    const double* variableType, std::int32_t metric, int blocks)
{
    const std::int64_t rows = n;
    blocks = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(blocks, rows)));
    const Variables vars{p, missingCode, missingFlag, variableType, metric};
    if (allNumericMode(p, variableType))
        numericDissimilarities(out, rows, vars, data, blocks);
    else
        mixedDissimilarities(out, rows, vars, data, blocks);
}

void computeDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                            const double* missingCode, const double* missingFlag, const double* variableType,
                            std::int32_t metric, int threads)
{
    const int blocks = parallel::blockCount(dissimilarityCount(n), minimumPairsPerBlock(p), threads);
    computeDissimilaritiesInBlocks(out, n, p, data, missingCode, missingFlag, variableType, metric, blocks);
}

} // namespace dissim
