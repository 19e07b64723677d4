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

#include "mono/monothetic_steps.hpp"

#include "common/compiler.hpp"

#include <cstddef>
#include <vector>

namespace mono {
namespace {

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

} // namespace

void monotheticClustering(double* order, double* variable, double* step, std::int32_t n, std::int32_t p,
                          const double* data)
{
    if (n < 0 || p < 0)
        return;
    WorkingData x(data, n, p);
    if (!checkAndFill(x, n, p, fillMissing))
        return;
    if (n < 2) {
        // No variable varies in a single object (or none): no visit splits,
        // and no scratch sized by p is taken for it.
        splitClusters(x, n, order, variable, step,
                      [](const double*, std::int64_t, std::int64_t) { return std::int64_t{0}; });
        return;
    }
    VisitScratch scratch(n, p);
    splitClusters(x, n, order, variable, step, [&](const double* current, std::int64_t lo, std::int64_t hi) {
        return splittingVariable(x, current, lo, hi, p, scratch);
    });
}

} // namespace mono
