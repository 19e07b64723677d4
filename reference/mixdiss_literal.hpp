// SPDX-License-Identifier: BSD-3-Clause
// The plain, literal form of computeDissimilarities, kept as the oracle that
// the faster routine in dissim/ is compared with bit for bit: every pair,
// every variable, every test in the order the rules are written. Both modes
// are written out here from the rules alone, sharing no code with the
// module.
#pragma once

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

// Mixed variables: the mean contribution over the variables counted for the
// pair. A type code of 1 or less, or one that is not a number, is binary
// and asymmetric: the variable takes part only when both values are 0 or 1,
// counts unless both are 0, and adds 1 when they differ. Code 2 is nominal
// (adds 1 when the values differ), any other code above 1 numeric (adds the
// plain absolute difference); both are usable when the flag is positive, or
// when it is negative and neither value is the code (a flag of 0 or NaN:
// never).
inline void mixedDissimilarities(double* out, std::int32_t n, std::int32_t p, const double* data,
                                 const double* missingCode, const double* missingFlag,
                                 const double* variableType)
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
                const double flag = missingFlag[v - 1];
                const double code = missingCode[v - 1];
                const bool binary = !(type > 1.0);
                if (binary) {
                    const bool bothValues = (xi == 0.0 || xi == 1.0) && (xj == 0.0 || xj == 1.0);
                    if (!bothValues)
                        continue;
                    if (!(xi == 0.0 && xj == 0.0))
                        ++c;
                    if (xi != xj)
                        sum = sum + 1.0;
                    continue;
                }
                bool usable = false;
                if (flag > 0.0)
                    usable = true;
                if (flag < 0.0)
                    usable = xi != code && xj != code;
                if (!usable)
                    continue;
                ++c;
                if (type == 2.0) {
                    if (xi != xj)
                        sum = sum + 1.0;
                } else {
                    sum = sum + std::fabs(xi - xj);
                }
            }
            out[slot] = c == 0 ? -1.0 : sum / c;
            ++slot;
        }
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
