// SPDX-License-Identifier: BSD-3-Clause
// The dissimilarity of one pair of objects, with exactly the operations and
// the order mixdiss uses for each of its pairs, so that another routine
// (assigning objects to their nearest medoid, say) gets the same bits as a
// mixdiss call on the same data.
//
// The variables are described once (their missing codes and flags, their
// type codes and the metric); the mode, all-numeric or mixed, depends on the
// type codes alone and is decided once for all pairs by `allNumericMode`.
// An object is given by a pointer to its value of variable 1 and the step
// between its consecutive values: n for row i of an n-row column-major
// matrix (values at i - 1, i - 1 + n, ...), 1 for contiguous values.
//
// Both modes are symmetric: the pair (a, b) gives the same bits as (b, a),
// because every difference only enters squared or as an absolute value.
#pragma once

#include <cmath>
#include <cstdint>

namespace dissim {

// The value a pair gets when no variable is usable for it.
constexpr double kNoUsableVariable = -1.0;

// Metric code selecting Euclidean distance in the all-numeric mode; every
// other code selects Manhattan distance.
constexpr std::int32_t kEuclideanMetric = 1;

// Type codes of the mixed mode: 1 or less (or NaN) is binary, exactly 2 is
// nominal, any other code above 1 is numeric.
constexpr double kBinaryTypeLimit = 1.0;
constexpr double kNominalType = 2.0;

// Type code that every variable carries, on average, in the all-numeric mode.
constexpr double kNumericType = 4.0;

// The p variables of a data set, each array holding p values.
struct Variables {
    std::int32_t count = 0; // p
    const double* missingCode = nullptr;
    const double* missingFlag = nullptr;
    const double* variableType = nullptr;
    std::int32_t metric = kEuclideanMetric;
};

// One object's values: value of variable v (1-based) at first[(v - 1) * stride].
struct ObjectValues {
    const double* first = nullptr;
    std::int64_t stride = 1;

    double operator()(std::int64_t v) const { return first[(v - 1) * stride]; }
};

// True when the type codes, added up as doubles in variable order from 0.0,
// give exactly 4p: the all-numeric mode. Only the sum counts (3 and 5 select
// it too); with p = 0 the sum 0 equals 4 * 0.
inline bool allNumericMode(std::int32_t p, const double* variableType)
{
    double typeSum = 0.0;
    for (std::int64_t v = 1; v <= p; ++v)
        typeSum = typeSum + variableType[v - 1];
    return typeSum == kNumericType * p;
}

// The flag tests below are separate branches on purpose: GCC 12 folds
// "flag > 0 || (flag <= 0 && ...)" into "flag > 0 || ...", which is wrong
// for a NaN flag (neither comparison holds, so the variable is unusable).

// All-numeric mode: a positive flag says the variable has no missing value;
// a flag of 0 or less says that the code marks its missing values; a NaN
// flag makes it unusable.
inline bool usableNumeric(double flag, double xa, double xb, double code)
{
    if (flag > 0.0)
        return true;
    if (flag <= 0.0)
        return xa != code && xb != code;
    return false;
}

// Mixed mode, nominal and numeric variables: as the all-numeric rule, except
// that a flag of exactly 0 makes the variable unusable for every pair.
inline bool usableMixed(double flag, double xa, double xb, double code)
{
    if (flag > 0.0)
        return true;
    if (flag < 0.0)
        return xa != code && xb != code;
    return false;
}

// Binary variables: only exact 0 and 1 are values; anything else is how a
// missing binary value shows.
inline bool isBinaryValue(double x)
{
    return x == 0.0 || x == 1.0;
}

// All-numeric mode: the sum of squared (Euclidean) or absolute (Manhattan)
// differences over the usable variables, in variable order from 0.0; then,
// with c usable variables, sqrt(sum * (p / c)) or sum * (p / c), the
// quotient truncated to an integer (3 variables with 2 usable give 1).
inline double numericPairDissimilarity(const Variables& vars, ObjectValues a, ObjectValues b)
{
    const bool euclidean = vars.metric == kEuclideanMetric;
    double sum = 0.0;
    std::int32_t usable = 0;
    for (std::int64_t v = 1; v <= vars.count; ++v) {
        const double xa = a(v);
        const double xb = b(v);
        if (!usableNumeric(vars.missingFlag[v - 1], xa, xb, vars.missingCode[v - 1]))
            continue;
        ++usable;
        const double difference = xa - xb;
        if (euclidean)
            sum = sum + difference * difference;
        else
            sum = sum + std::fabs(difference);
    }
    if (usable == 0)
        return kNoUsableVariable;
    const double enlargement = static_cast<double>(vars.count / usable);
    return euclidean ? std::sqrt(sum * enlargement) : sum * enlargement;
}

// Mixed mode: the mean per-variable dissimilarity over the variables usable
// for the pair, sum / c in floating division. Nominal variables add 1 when
// the values differ, numeric ones their plain absolute difference; binary
// ones are asymmetric: they take part only when both values are 0 or 1, add
// 1 when the values differ, and a 0-0 pair is not counted in c.
inline double mixedPairDissimilarity(const Variables& vars, ObjectValues a, ObjectValues b)
{
    double sum = 0.0;
    std::int32_t usable = 0;
    for (std::int64_t v = 1; v <= vars.count; ++v) {
        const double xa = a(v);
        const double xb = b(v);
        const double type = vars.variableType[v - 1];
        if (type > kBinaryTypeLimit) {
            if (!usableMixed(vars.missingFlag[v - 1], xa, xb, vars.missingCode[v - 1]))
                continue;
            ++usable;
            if (type == kNominalType) {
                if (xa != xb)
                    sum = sum + 1.0;
            } else {
                sum = sum + std::fabs(xa - xb);
            }
        } else {
            // A NaN type code lands here too.
            if (!isBinaryValue(xa) || !isBinaryValue(xb))
                continue;
            const bool bothZero = xa == 0.0 && xb == 0.0;
            if (!bothZero)
                ++usable;
            if (xa != xb)
                sum = sum + 1.0;
        }
    }
    if (usable == 0)
        return kNoUsableVariable;
    return sum / usable;
}

// The pair's value in the mode chosen by allNumericMode(vars.count,
// vars.variableType).
inline double pairDissimilarity(const Variables& vars, bool allNumeric, ObjectValues a, ObjectValues b)
{
    return allNumeric ? numericPairDissimilarity(vars, a, b) : mixedPairDissimilarity(vars, a, b);
}

} // namespace dissim
