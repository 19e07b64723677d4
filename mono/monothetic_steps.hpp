// SPDX-License-Identifier: BSD-3-Clause
// The steps of monothetic clustering that do not count association tables:
// the working copy of the data, the object and variable checks, the 2 x 2
// table with its saturating sums, the split of a cluster and the walk from
// cluster to cluster, pass after pass. monotheticClustering supplies its
// counting of the tables to checkAndFill and splitClusters (the plain
// counting in the tests supplies its own), so both run the same walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace mono {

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

// Object check, variable checks and filling; fill(x, n, p, missing) fills
// the missing values once the checks passed. False when the data are
// refused.
template <class Fill>
inline bool checkAndFill(WorkingData& x, std::int64_t n, std::int64_t p, Fill&& fill)
{
    std::int64_t totalMissing = 0;
    if (!objectsUsable(x, n, p, totalMissing))
        return false;
    if (totalMissing == 0)
        return true;
    std::vector<std::int64_t> missing(static_cast<std::size_t>(p + 1), 0);
    if (!variablesUsable(x, n, p, missing))
        return false;
    fill(x, n, p, missing);
    return true;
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
// choose(order, lo, hi) gives the splitting variable of the cluster at
// positions lo..hi (the candidate with the largest association sum, lowest
// number on ties), 0 when no variable varies in it.
template <class Choose>
inline void splitClusters(const WorkingData& x, std::int64_t n, double* order, double* variable, double* step,
                          Choose&& choose)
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
        const std::int64_t chosen = choose(static_cast<const double*>(order), lo, hi);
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

} // namespace mono
