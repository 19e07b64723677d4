// SPDX-License-Identifier: BSD-3-Clause
#include "dissim/compute_dissimilarities.hpp"

#include "common/packed_dissimilarities.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The flag tests are written as separate branches on purpose: GCC 12 folds
// "flag > 0 || (flag <= 0 && ...)" into "flag > 0 || ...", which is wrong
// for a NaN flag (neither comparison holds, so the variable is unusable).

// Mixed mode, nominal and numeric variables: a flag of exactly 0 is never
// usable.
bool usableMixed(double flag, double xi, double xj, double code)
{
    if (flag > 0.0)
        return true;
    if (flag < 0.0)
        return xi != code && xj != code;
    return false;
}

// All variables numeric: squared or absolute differences over the usable
// variables, enlarged by the integer quotient p / c for the missing ones.
//
// The pairs of object i are the contiguous output run (i-1)(i-2)/2 ..
// (i-1)(i-2)/2 + i - 2, one per j = 1..i-1, and column v of the data is
// contiguous in j. So the pairs of a row are worked in blocks of j with one
// accumulator each: variable by variable in increasing v, every accumulator
// sees exactly the terms of the pair-by-pair loop in the same order, and the
// loop over j is free of dependences (the compiler vectorises it without
// reordering any sum). Which variables count is decided once per call from
// the flags; a variable with a code is tested per value.

// GCC vectorises the loops over j at -O2 only with this cost model; no
// option here may change a result (sqrt of a value that is never negative
// does not need errno). Other compilers get the plain loops.
#if defined(__GNUC__) && !defined(__clang__)
#define MIXDISS_VECTORISED                                                                                   \
    __attribute__((                                                                                          \
        optimize("tree-vectorize", "vect-cost-model=dynamic", "no-math-errno", "no-trapping-math")))
#define MIXDISS_CLONED                                                                                       \
    __attribute__((                                                                                          \
        optimize("tree-vectorize", "vect-cost-model=dynamic", "no-math-errno", "no-trapping-math"),          \
        target_clones("avx2", "default")))
#else
#define MIXDISS_CLONED
#define MIXDISS_VECTORISED
#endif

enum class Rule : unsigned char { always, unlessCode };

struct NumericVariable {
    const double* column; // x(1, v), contiguous in the object number
    double code;
    Rule rule;
};

constexpr std::int64_t blockLength = 256;

template <bool Euclidean>
MIXDISS_VECTORISED inline double term(double xi, double xj)
{
    const double d = xi - xj;
    if (Euclidean)
        return d * d;
    return std::fabs(d);
}

// dst[e] = sqrt(sums[e] * q). The compiler keeps sqrt scalar (it may have
// to set errno); the vector square root gives the same correctly rounded
// values.
MIXDISS_VECTORISED inline void scaledRoots(double* dst, const double* sums, double q, std::int64_t len)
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

// Every variable usable for every pair: c is the same for all pairs.
template <bool Euclidean>
MIXDISS_CLONED void completeRows(double* out, std::int64_t n, const std::vector<NumericVariable>& vars,
                                 double q)
{
    const std::int64_t count = static_cast<std::int64_t>(vars.size());
    double acc[blockLength];
    for (std::int64_t i = 2; i <= n; ++i) {
        double* row = out + packedRowStart(i); // pair (i, j) at row[j - 1]
        for (std::int64_t j0 = 0; j0 < i - 1; j0 += blockLength) {
            const std::int64_t len = std::min(blockLength, i - 1 - j0);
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

// Some variable marks missing values by a code: c varies by pair.
// quotient[c] is p / c as a double for c = 1..p.
template <bool Euclidean>
MIXDISS_CLONED void rowsWithCodes(double* out, std::int64_t n, const std::vector<NumericVariable>& vars,
                                  std::int32_t always, const std::vector<double>& quotient)
{
    double acc[blockLength];
    std::int64_t usable[blockLength]; // as wide as a double: one vector lane each
    for (std::int64_t i = 2; i <= n; ++i) {
        double* row = out + packedRowStart(i);
        for (std::int64_t j0 = 0; j0 < i - 1; j0 += blockLength) {
            const std::int64_t len = std::min(blockLength, i - 1 - j0);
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
                if (!(xi != var.code))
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
                    dst[e] = -1.0;
                else if (Euclidean)
                    dst[e] = std::sqrt(acc[e] * quotient[c]);
                else
                    dst[e] = acc[e] * quotient[c];
            }
        }
    }
}

void numericDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                            const double* missingCode, const double* missingFlag, std::int32_t metric)
{
    const std::int64_t rows = n;
    std::vector<NumericVariable> vars;
    std::int32_t always = 0;
    for (std::int64_t v = 1; v <= p; ++v) {
        const double flag = missingFlag[v - 1];
        const double* column = data + rows * (v - 1);
        if (flag > 0.0) {
            vars.push_back({column, 0.0, Rule::always});
            ++always;
        } else if (flag <= 0.0) {
            vars.push_back({column, missingCode[v - 1], Rule::unlessCode});
        }
        // A NaN flag: never usable.
    }
    const bool euclidean = metric == 1;

    if (vars.empty()) {
        const std::int64_t pairs = dissimilarityCount(rows);
        for (std::int64_t s = 0; s < pairs; ++s)
            out[s] = -1.0;
        return;
    }
    if (static_cast<std::int32_t>(vars.size()) == always) {
        const double q = static_cast<double>(p / always); // truncated: 3 / 2 is 1
        if (euclidean)
            completeRows<true>(out, rows, vars, q);
        else
            completeRows<false>(out, rows, vars, q);
        return;
    }
    std::vector<double> quotient(static_cast<std::size_t>(p) + 1, 0.0);
    for (std::int32_t c = 1; c <= p; ++c)
        quotient[c] = static_cast<double>(p / c);
    if (euclidean)
        rowsWithCodes<true>(out, rows, vars, always, quotient);
    else
        rowsWithCodes<false>(out, rows, vars, always, quotient);
}

// Mixed variables: mean per-variable dissimilarity over the usable ones.
void mixedDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                          const double* missingCode, const double* missingFlag, const double* variableType)
{
    const std::int64_t rows = n;
    std::int64_t slot = 0;
    for (std::int64_t i = 2; i <= rows; ++i) {
        for (std::int64_t j = 1; j <= i - 1; ++j) {
            double sum = 0.0;
            std::int32_t c = 0;
            for (std::int64_t v = 1; v <= p; ++v) {
                const double xi = data[(i - 1) + rows * (v - 1)];
                const double xj = data[(j - 1) + rows * (v - 1)];
                const double type = variableType[v - 1];
                if (type > 1.0) {
                    // Nominal or numeric.
                    if (!usableMixed(missingFlag[v - 1], xi, xj, missingCode[v - 1]))
                        continue;
                    ++c;
                    if (type == 2.0) {
                        if (xi != xj)
                            sum = sum + 1.0;
                    } else {
                        sum = sum + std::fabs(xi - xj);
                    }
                } else {
                    // Binary, asymmetric; a NaN type lands here too. Values
                    // other than 0 and 1 are how a missing one shows.
                    const bool binaryI = xi == 0.0 || xi == 1.0;
                    const bool binaryJ = xj == 0.0 || xj == 1.0;
                    if (!binaryI || !binaryJ)
                        continue;
                    if (!(xi == 0.0 && xj == 0.0))
                        ++c;
                    if (xi != xj)
                        sum = sum + 1.0;
                }
            }
            out[slot] = c <= 0.5 ? -1.0 : sum / c;
            ++slot;
        }
    }
}

} // namespace

void computeDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                            const double* missingCode, const double* missingFlag, const double* variableType,
                            std::int32_t metric)
{
    // Only the sum of the type codes chooses the mode.
    double typeSum = 0.0;
    for (std::int64_t v = 1; v <= p; ++v)
        typeSum = typeSum + variableType[v - 1];
    if (typeSum == 4.0 * p)
        numericDissimilarities(out, n, p, data, missingCode, missingFlag, metric);
    else
        mixedDissimilarities(out, n, p, data, missingCode, missingFlag, variableType);
}
