// SPDX-License-Identifier: BSD-3-Clause
// Monothetic divisive clustering of binary data: checks and filling of
// missing values, then splitting of every cluster by the one variable most
// associated with all others, pass after pass (after Kaufman and Rousseeuw's
// monothetic analysis).
//
// The 2 x 2 tables behind every association are counted with population
// counts over packed bits, 64 objects a word: with the count of ones of
// each variable and the count of objects where both are 1, the four cells
// follow by subtraction, in exact integer arithmetic. A visit of a cluster
// of m objects then costs p m to pack its values and about c^2 / 2 * m / 64
// word operations for its c variables that vary in it (the others add
// nothing to any sum); filling costs p n plus one such count per pair of an
// incomplete and a complete variable.
#include "mono/monothetic_clustering.hpp"

#include "common/compiler.hpp"

#include <cstddef>
#include <limits>
#include <vector>

namespace mono {
namespace {

// Only exact 0.0 and 1.0 are values; everything else (NaN included) is missing.
bool isPresent(double v)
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

std::int64_t magnitude(std::int64_t t)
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
std::int64_t saturatingAdd(std::int64_t sum, std::int64_t term)
{
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    return sum > top - term ? top : sum + term;
}

// Object check: false when some object has every value missing (always so
// when p = 0). Counts the missing values of all objects into totalMissing.
bool objectsUsable(WorkingData& x, std::int64_t n, std::int64_t p, std::int64_t& totalMissing)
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
bool variablesUsable(WorkingData& x, std::int64_t n, std::int64_t p, std::vector<std::int64_t>& missing)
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

using Word = unsigned long long;
constexpr std::int64_t kWordBits = 64;

// For every variable, one bit an object of a set of objects: bit e of
// variable j says whether the e-th object's value of j is exactly 1.
class PackedColumns {
public:
    PackedColumns(std::int64_t p, std::int64_t maxObjects)
        : stride_((maxObjects + kWordBits - 1) / kWordBits), bits_(static_cast<std::size_t>(p * stride_))
    {
    }
    // The objects order[lo - 1 .. hi - 1] (object numbers), in that order;
    // returns the words a variable takes for them.
    std::int64_t load(const WorkingData& x, const double* order, std::int64_t lo, std::int64_t hi,
                      std::int64_t p)
    {
        const std::int64_t words = (hi - lo + 1 + kWordBits - 1) / kWordBits;
        for (std::int64_t j = 1; j <= p; ++j)
            for (std::int64_t w = 0; w < words; ++w)
                column(j)[w] = 0;
        for (std::int64_t q = lo; q <= hi; ++q) {
            const double* values = x.object(static_cast<std::int64_t>(order[q - 1]));
            const std::int64_t e = q - lo;
            const Word bit = Word{1} << (e % kWordBits);
            for (std::int64_t j = 1; j <= p; ++j)
                if (values[j - 1] == 1.0)
                    column(j)[e / kWordBits] |= bit;
        }
        return words;
    }
    Word* column(std::int64_t j) { return bits_.data() + (j - 1) * stride_; }
    const Word* column(std::int64_t j) const { return bits_.data() + (j - 1) * stride_; }
    std::int64_t stride() const { return stride_; }

private:
    std::int64_t stride_;
    std::vector<Word> bits_;
};

// The association a d - b c of two variables over `objects` objects from
// their counts of ones and the count of objects where both are 1: d = both,
// b = onesSecond - both, c = onesFirst - both, a = the rest.
std::int64_t associationFromCounts(std::int64_t objects, std::int64_t onesFirst, std::int64_t onesSecond,
                                   std::int64_t both)
{
    CrossTable table;
    table.d = both;
    table.b = onesSecond - both;
    table.c = onesFirst - both;
    table.a = objects - onesFirst - onesSecond + both;
    return table.association();
}

// ones[j] = the ones of variable j over `words` words of the packed columns.
MEXCLUSTER_WIDE_VECTORS void countOnes(std::vector<std::int64_t>& ones, const PackedColumns& bits,
                                       std::int64_t words, std::int64_t p)
{
    for (std::int64_t j = 1; j <= p; ++j) {
        const Word* column = bits.column(j);
        std::int64_t count = 0;
        for (std::int64_t w = 0; w < words; ++w)
            count += MEXCLUSTER_POPCOUNT64(column[w]);
        ones[j] = count;
    }
}

// For variable j: the complete variable k with the largest |ad - bc| over
// all n objects (ties to the higher k) and whether that association is
// negative. A missing value of j counts as "not 1", as in the checks.
MEXCLUSTER_WIDE_VECTORS void bestSource(std::int64_t j, const PackedColumns& bits,
                                        const std::vector<std::int64_t>& ones,
                                        const std::vector<std::int64_t>& missing, std::int64_t n,
                                        std::int64_t p, std::int64_t words, std::int64_t& source,
                                        bool& complement)
{
    std::int64_t best = -1;
    const Word* first = bits.column(j);
    for (std::int64_t k = 1; k <= p; ++k) {
        if (missing[k] != 0)
            continue;
        const Word* second = bits.column(k);
        std::int64_t both = 0;
        for (std::int64_t w = 0; w < words; ++w)
            both += MEXCLUSTER_POPCOUNT64(first[w] & second[w]);
        const std::int64_t association = associationFromCounts(n, ones[j], ones[k], both);
        if (magnitude(association) >= best) {
            best = magnitude(association);
            source = k;
            complement = association < 0;
        }
    }
}

// Filling: every missing value of variable j is taken from the complete
// variable k most associated with j (largest |ad - bc|, ties to the higher
// k), copied when the association is positive or zero, complemented when it
// is negative. Complete variables serve as sources and never change, so the
// filling order does not matter and the bits packed before the filling
// serve every variable.
void fillMissing(WorkingData& x, std::int64_t n, std::int64_t p, const std::vector<std::int64_t>& missing)
{
    std::vector<double> everyObject(static_cast<std::size_t>(n));
    for (std::int64_t i = 1; i <= n; ++i)
        everyObject[static_cast<std::size_t>(i - 1)] = static_cast<double>(i);
    PackedColumns bits(p, n);
    const std::int64_t words = bits.load(x, everyObject.data(), 1, n, p);
    std::vector<std::int64_t> ones(static_cast<std::size_t>(p + 1), 0);
    countOnes(ones, bits, words, p);
    for (std::int64_t j = 1; j <= p; ++j) {
        if (missing[j] == 0)
            continue;
        std::int64_t source = 0;
        bool complement = false;
        bestSource(j, bits, ones, missing, n, p, words, source, complement);
        for (std::int64_t i = 1; i <= n; ++i)
            if (!isPresent(x(i, j)))
                x(i, j) = complement ? 1.0 - x(i, source) : x(i, source);
    }
}

// Object check, variable checks and filling. False when the data are refused.
bool checkAndFill(WorkingData& x, std::int64_t n, std::int64_t p)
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

// Scratch of the visits, sized for the whole set once.
struct VisitScratch {
    PackedColumns bits;
    std::vector<std::int64_t> ones;       // ones[j], 1-based
    std::vector<std::int64_t> candidates; // variables that vary in the cluster, increasing
    std::vector<std::int64_t> sums;       // association sum of each candidate

    VisitScratch(std::int64_t n, std::int64_t p)
        : bits(p, n), ones(static_cast<std::size_t>(p + 1)), candidates(static_cast<std::size_t>(p)),
          sums(static_cast<std::size_t>(p))
    {
    }
};

// sums[c] = S(candidates[c]) = the sum over the other variables k of
// |ad - bc| over the cluster's m objects. A variable constant in the cluster
// adds nothing (its b and d, or its a and c, are 0), so only the pairs of
// candidates are counted, each once for both of its sums. The terms are
// never negative, so the saturating sums do not depend on their order.
MEXCLUSTER_WIDE_VECTORS void associationSums(VisitScratch& scratch, std::int64_t count, std::int64_t m,
                                             std::int64_t words)
{
    for (std::int64_t c = 0; c < count; ++c)
        scratch.sums[c] = 0;
    for (std::int64_t c = 0; c < count; ++c) {
        const std::int64_t j = scratch.candidates[c];
        const Word* first = scratch.bits.column(j);
        for (std::int64_t e = c + 1; e < count; ++e) {
            const std::int64_t k = scratch.candidates[e];
            const Word* second = scratch.bits.column(k);
            std::int64_t both = 0;
            for (std::int64_t w = 0; w < words; ++w)
                both += MEXCLUSTER_POPCOUNT64(first[w] & second[w]);
            const std::int64_t term =
                magnitude(associationFromCounts(m, scratch.ones[j], scratch.ones[k], both));
            scratch.sums[c] = saturatingAdd(scratch.sums[c], term);
            scratch.sums[e] = saturatingAdd(scratch.sums[e], term);
        }
    }
}

// The candidate variable of the cluster at positions lo..hi (one that has
// both values in it) with the largest association sum, lowest number on
// ties; 0 when no variable varies in it.
std::int64_t splittingVariable(const WorkingData& x, const double* order, std::int64_t lo, std::int64_t hi,
                               std::int64_t p, VisitScratch& scratch)
{
    const std::int64_t m = hi - lo + 1;
    const std::int64_t words = scratch.bits.load(x, order, lo, hi, p);
    countOnes(scratch.ones, scratch.bits, words, p);
    std::int64_t count = 0;
    for (std::int64_t j = 1; j <= p; ++j)
        if (scratch.ones[j] > 0 && scratch.ones[j] < m)
            scratch.candidates[count++] = j;
    associationSums(scratch, count, m, words);
    std::int64_t best = -1, chosen = 0;
    for (std::int64_t c = 0; c < count; ++c)
        if (scratch.sums[c] > best) {
            best = scratch.sums[c];
            chosen = scratch.candidates[c];
        }
    return chosen;
}

// Splits the cluster at positions lo..hi by variable j: a stable partition
// of its objects in order, those sharing the first object's value of j
// first. Returns mid, the first position of the second group.
std::int64_t splitCluster(const WorkingData& x, double* order, std::vector<double>& secondGroup,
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
std::int64_t nextInPass(const std::vector<std::int64_t>& size, std::int64_t n, std::int64_t hi,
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
std::int64_t firstOpen(const std::vector<std::int64_t>& size, std::int64_t n)
{
    for (std::int64_t q = 1; q <= n; q += magnitude(size[q]))
        if (size[q] >= 2)
            return q;
    return 0;
}

// The passes over the clusters. size[q] holds the size of the cluster that
// starts at position q, negative once it is final, 0 inside a cluster.
void splitClusters(const WorkingData& x, std::int64_t n, std::int64_t p, double* order, double* variable,
                   double* step)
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
    VisitScratch scratch(n, p);
    size[1] = n;
    std::int64_t pass = 1;
    std::int64_t lo = 1; // the whole set is visited whatever its size

    while (lo != 0) {
        const std::int64_t hi = lo + size[lo] - 1;
        const std::int64_t chosen = splittingVariable(x, order, lo, hi, p, scratch);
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

} // namespace

void monotheticClustering(double* order, double* variable, double* step, std::int32_t n, std::int32_t p,
                          const double* data)
{
    if (n < 0 || p < 0)
        return;
    WorkingData x(data, n, p);
    if (!checkAndFill(x, n, p))
        return;
    splitClusters(x, n, p, order, variable, step);
}

} // namespace mono
