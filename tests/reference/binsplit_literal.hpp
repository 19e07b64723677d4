// SPDX-License-Identifier: BSD-3-Clause
// The plain form of monotheticClustering, kept as the oracle of the routine
// in mono/: every association sum counted object by object in a 2 x 2
// table, every variable against every other, as the method is described.
// The routine counts the same tables with population counts over packed
// bits and leaves out the terms that are zero; the two must agree bit for
// bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace literal {
namespace monothetic {

// Only exact 0.0 and 1.0 are values; everything else (NaN included) is missing.
inline bool isPresent(double v)
{
    return v == 0.0 || v == 1.0;
}

// Working copy of the data, addressed 1-based: x(i, j) of object i, variable j.
class WorkingData {
public:
    WorkingData(const double* data, std::int64_t n, std::int64_t p)
        : p_(p), values_(data, data + static_cast<std::size_t>(n * p))
    {
    }
    double& operator()(std::int64_t i, std::int64_t j)
    {
        return values_[static_cast<std::size_t>((i - 1) * p_ + (j - 1))];
    }
    // The p values of object i; variable j is element j - 1.
    const double* object(std::int64_t i) const { return values_.data() + (i - 1) * p_; }

private:
    std::int64_t p_;
    std::vector<double> values_;
};

inline std::int64_t magnitude(std::int64_t t)
{
    return t < 0 ? -t : t;
}

// The 2 x 2 table of two variables over a set of objects: a = neither is
// 1, b = only the second is 1, c = only the first, d = both; a value that
// is not 1 (0 or missing) counts as "not 1".
struct CrossTable {
    std::int64_t a = 0, b = 0, c = 0, d = 0;

    void add(bool firstOne, bool secondOne)
    {
        if (!firstOne && !secondOne)
            ++a;
        else if (!firstOne)
            ++b;
        else if (!secondOne)
            ++c;
        else
            ++d;
    }
    std::int64_t association() const { return a * d - b * c; }
};

// Association sums stay exact while they fit; beyond (data of more than
// about 2^34 values) they stop at the largest 64-bit value instead of
// wrapping. The terms are never negative, so the result is the smaller of
// that value and the exact sum, whatever the order of the terms.
inline std::int64_t saturatingAdd(std::int64_t sum, std::int64_t term)
{
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    return sum > top - term ? top : sum + term;
}

// Object check: false when some object has every value missing (always so
// when p = 0). Counts the missing values of all objects into totalMissing.
inline bool objectsUsable(WorkingData& x, std::int64_t n, std::int64_t p, std::int64_t& totalMissing)
{
    totalMissing = 0;
    for (std::int64_t i = 1; i <= n; ++i) {
        std::int64_t count = 0;
        for (std::int64_t j = 1; j <= p; ++j)
            if (!isPresent(x(i, j)))
                ++count;
        if (count == p)
            return false;
        totalMissing += count;
    }
    return true;
}

// Variable checks, when some value is missing: fills missing[j] with the
// missing count of variable j (1-based) and refuses (false) a variable
// missing at least half = (n + 1) / 2 of its values, a complete variable
// that is constant, or data without a complete variable.
inline bool variablesUsable(WorkingData& x, std::int64_t n, std::int64_t p,
                            std::vector<std::int64_t>& missing)
{
    const std::int64_t half = (n + 1) / 2;
    bool anyComplete = false;
    for (std::int64_t j = 1; j <= p; ++j) {
        std::int64_t zeros = 0, ones = 0;
        for (std::int64_t i = 1; i <= n; ++i) {
            if (x(i, j) == 0.0)
                ++zeros;
            else if (x(i, j) == 1.0)
                ++ones;
        }
        missing[j] = n - zeros - ones;
        if (missing[j] > 0) {
            if (missing[j] >= half)
                return false;
        } else {
            if (zeros == 0 || ones == 0)
                return false;
            anyComplete = true;
        }
    }
    return anyComplete;
}

// Filling: every missing value of variable j is taken from the complete
// variable k most associated with j (largest |ad - bc|, ties to the higher
// k), copied when the association is positive or zero, complemented when it
// is negative. Complete variables serve as sources and never change, so the
// filling order does not matter.
inline void fillMissing(WorkingData& x, std::int64_t n, std::int64_t p,
                        const std::vector<std::int64_t>& missing)
{
    for (std::int64_t j = 1; j <= p; ++j) {
        if (missing[j] == 0)
            continue;
        std::int64_t best = -1, source = 0;
        bool complement = false;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (missing[k] != 0)
                continue;
            CrossTable table;
            for (std::int64_t i = 1; i <= n; ++i)
                table.add(x(i, j) == 1.0, x(i, k) == 1.0);
            const std::int64_t association = table.association();
            if (magnitude(association) >= best) {
                best = magnitude(association);
                source = k;
                complement = association < 0;
            }
        }
        for (std::int64_t i = 1; i <= n; ++i)
            if (!isPresent(x(i, j)))
                x(i, j) = complement ? 1.0 - x(i, source) : x(i, source);
    }
}

// Object check, variable checks and filling. False when the data are refused.
inline bool checkAndFill(WorkingData& x, std::int64_t n, std::int64_t p)
{
    std::int64_t totalMissing = 0;
    if (!objectsUsable(x, n, p, totalMissing))
        return false;
    if (totalMissing == 0)
        return true;
    std::vector<std::int64_t> missing(static_cast<std::size_t>(p + 1), 0);
    if (!variablesUsable(x, n, p, missing))
        return false;
    fillMissing(x, n, p, missing);
    return true;
}

// The candidate variable of the cluster at positions lo..hi with the largest
// association sum, lowest number on ties; 0 when no variable varies in it.
inline std::int64_t splittingVariable(const WorkingData& x, const double* order, std::int64_t lo,
                                      std::int64_t hi, std::int64_t p)
{
    std::int64_t best = -1, chosen = 0;
    for (std::int64_t j = 1; j <= p; ++j) {
        bool hasZero = false, hasOne = false;
        for (std::int64_t q = lo; q <= hi; ++q) {
            if (x.object(static_cast<std::int64_t>(order[q - 1]))[j - 1] == 1.0)
                hasOne = true;
            else
                hasZero = true;
        }
        if (!hasZero || !hasOne)
            continue;
        std::int64_t sum = 0;
        for (std::int64_t k = 1; k <= p; ++k) {
            if (k == j)
                continue;
            CrossTable table;
            for (std::int64_t q = lo; q <= hi; ++q) {
                const double* v = x.object(static_cast<std::int64_t>(order[q - 1]));
                table.add(v[j - 1] == 1.0, v[k - 1] == 1.0);
            }
            sum = saturatingAdd(sum, magnitude(table.association()));
        }
        if (sum > best) {
            best = sum;
            chosen = j;
        }
    }
    return chosen;
}

// Splits the cluster at positions lo..hi by variable j: a stable partition
// of its objects in order, those sharing the first object's value of j
// first. Returns mid, the first position of the second group.
inline std::int64_t splitCluster(const WorkingData& x, double* order, std::vector<double>& secondGroup,
                                 std::int64_t lo, std::int64_t hi, std::int64_t j)
{
    const double firstValue = x.object(static_cast<std::int64_t>(order[lo - 1]))[j - 1];
    std::int64_t first = 0, second = 0;
    for (std::int64_t q = lo; q <= hi; ++q) {
        const double object = order[q - 1];
        if (x.object(static_cast<std::int64_t>(object))[j - 1] == firstValue)
            order[lo - 1 + first++] = object;
        else
            secondGroup[static_cast<std::size_t>(second++)] = object;
    }
    const std::int64_t mid = lo + first;
    for (std::int64_t e = 0; e < second; ++e)
        order[mid - 1 + e] = secondGroup[static_cast<std::size_t>(e)];
    return mid;
}

// The cluster visited after the one ending at hi, in the same pass: moving
// right from walkFrom by the absolute cluster sizes, the first cluster that
// is open (size 2 or more). 0 when the visited cluster reached the end of
// the list or the walk passes it: the pass ends.
inline std::int64_t nextInPass(const std::vector<std::int64_t>& size, std::int64_t n, std::int64_t hi,
                               std::int64_t walkFrom)
{
    if (hi == n)
        return 0;
    for (std::int64_t q = walkFrom;;) {
        q += magnitude(size[q]);
        if (q > n)
            return 0;
        if (size[q] >= 2)
            return q;
    }
}

// The leftmost open cluster, where a new pass begins; 0 when there is none.
inline std::int64_t firstOpen(const std::vector<std::int64_t>& size, std::int64_t n)
{
    for (std::int64_t q = 1; q <= n; q += magnitude(size[q]))
        if (size[q] >= 2)
            return q;
    return 0;
}

// The passes over the clusters. size[q] holds the size of the cluster that
// starts at position q, negative once it is final, 0 inside a cluster.
inline void splitClusters(const WorkingData& x, std::int64_t n, std::int64_t p, double* order,
                          double* variable, double* step)
{
    for (std::int64_t q = 1; q <= n; ++q) {
        order[q - 1] = static_cast<double>(q);
        variable[q - 1] = 0.0;
        step[q - 1] = 0.0;
    }
    if (n < 1)
        return;
    std::vector<std::int64_t> size(static_cast<std::size_t>(n + 1), 0);
    std::vector<double> secondGroup(static_cast<std::size_t>(n));
    size[1] = n;
    std::int64_t pass = 1;
    std::int64_t lo = 1; // the whole set is visited whatever its size

    while (lo != 0) {
        const std::int64_t hi = lo + size[lo] - 1;
        const std::int64_t chosen = splittingVariable(x, order, lo, hi, p);
        std::int64_t walkFrom = lo;
        if (chosen == 0) {
            size[lo] = -size[lo]; // final
        } else {
            const std::int64_t mid = splitCluster(x, order, secondGroup, lo, hi, chosen);
            variable[mid - 1] = static_cast<double>(chosen);
            step[mid - 1] = static_cast<double>(pass);
            size[lo] = mid - lo;
            size[mid] = hi - mid + 1;
            walkFrom = mid; // neither new group is visited again in this pass
        }
        lo = nextInPass(size, n, hi, walkFrom);
        if (lo == 0) {
            ++pass;
            lo = firstOpen(size, n);
        }
    }
}

} // namespace monothetic

inline void monotheticClustering(double* order, double* variable, double* step, std::int32_t n,
                                 std::int32_t p, const double* data)
{
    if (n < 0 || p < 0)
        return;
    monothetic::WorkingData x(data, n, p);
    if (!monothetic::checkAndFill(x, n, p))
        return;
    monothetic::splitClusters(x, n, p, order, variable, step);
}

} // namespace literal
