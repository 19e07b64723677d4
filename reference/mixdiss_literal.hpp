// SPDX-License-Identifier: BSD-3-Clause
// The plain, literal form of computeDissimilarities, kept as the oracle that
// the faster routine in dissim/ is compared with bit for bit: every pair,
// every variable, every test in the order the rules are written. The
// all-numeric mode is written out here, independently of the module; the
// mixed mode, which the module computes with its plain per-pair rule,
// calls that rule.
#pragma once

#include "dissim/pair_dissimilarity.hpp"

#include <cmath>
#include <cstdint>

namespace literal {

// The flag tests are written as separate branches on purpose: GCC 12 folds
// "flag > 0 || (flag <= 0 && ...)" into "flag > 0 || ...", which is wrong
// for a NaN flag (neither comparison holds, so the variable is unusable).

// All-numeric mode: a positive flag means no missing values; a flag of 0 or
// less means the code marks missing values.
inline bool usableNumeric(double flag, double xi, double xj, double code)
{
    if (flag > 0.0)
        return true;
    if (flag <= 0.0)
        return xi != code && xj != code;
    return false;
}

// All variables numeric: squared or absolute differences over the usable
// variables, enlarged by the integer quotient p / c for the missing ones.
inline void numericDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                                   const double* missingCode, const double* missingFlag, std::int32_t metric)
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
                if (!usableNumeric(missingFlag[v - 1], xi, xj, missingCode[v - 1]))
                    continue;
                ++c;
                const double d = xi - xj;
                if (metric == 1)
                    sum = sum + d * d;
                else
                    sum = sum + std::fabs(d);
            }
            if (c == 0) {
                out[slot] = -1.0;
            } else {
                const std::int32_t q = p / c; // truncated: 3 / 2 is 1
                out[slot] = metric == 1 ? std::sqrt(sum * q) : sum * q;
            }
            ++slot;
        }
    }
}

// Mixed variables: the module's own per-pair rule (a plain loop over the
// variables, not an optimised path), pair after pair in output order.
inline void mixedDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                                 const double* missingCode, const double* missingFlag,
                                 const double* variableType)
{
    const dissim::Variables vars{p, missingCode, missingFlag, variableType, 0};
    const std::int64_t rows = n;
    std::int64_t slot = 0;
    for (std::int64_t i = 2; i <= rows; ++i)
        for (std::int64_t j = 1; j <= i - 1; ++j) {
            out[slot] = dissim::mixedPairDissimilarity(vars, {data + (i - 1), rows}, {data + (j - 1), rows});
            ++slot;
        }
}

inline void computeDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                                   const double* missingCode, const double* missingFlag,
                                   const double* variableType, std::int32_t metric)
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

} // namespace literal
