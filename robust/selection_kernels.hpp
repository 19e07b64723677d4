// SPDX-License-Identifier: BSD-3-Clause
// Order statistics shared by the robust estimators: a sorted copy, the k-th
// smallest value and the weighted high median.
//
// Arrays are 1-based: n values occupy elements 1..n of a block of n + 1
// elements, and element 0 is never touched. Counts and weights are 64-bit,
// so that the band counts of a column of millions of values fit.
//
// sortInto, selectKth and weightedHighMedian are the plain routines. The
// estimators use faster ones with the same results: sortValues,
// selectKthInPlace and WeightedMedianFinder. Their results are values fixed
// by the multiset of the data, so they agree bit for bit with the plain
// routines whenever values that compare equal have equal bits, that is when
// the data hold no NaN and not both -0.0 and +0.0.
#pragma once

#include "common/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace robust {

// Longest column the estimators accept: n*n and twice the weight sums of
// their searches stay below 2^63.
constexpr std::int64_t kMaxSampleLength = 2147483647;

// b[1..n] = a[1..n] in ascending order (iterative quicksort, middle pivot,
// the shorter part first). a is unchanged. n >= 1.
// Example: (2, 1, 2, 1, 2) gives (1, 1, 2, 2, 2).
void sortInto(const double* a, std::int64_t n, double* b);

// The k-th smallest of a[1..n] (k = 1 is the minimum), by partitioning a
// copy. a is unchanged. n >= 1, 1 <= k <= n.
// Example: (2, 1, 2, 1, 2) gives 1 for k = 2 and 2 for k = 3.
double selectKth(const double* a, std::int64_t n, std::int64_t k);

// The smallest a[i] whose weight together with the weights of all smaller
// values is more than half of the total weight, by repeated halving of the
// candidates. Weights are >= 1 and their total at most n*kMaxSampleLength.
// a and w are used as working storage; their contents afterwards are
// unspecified. n >= 1.
// Example: values (3, 7) with weights (1, 1) give 7.
double weightedHighMedian(double* a, std::int64_t* w, std::int64_t n);

// b[1..n] = a[1..n] in ascending order by a radix sort on the bit patterns
// (std::sort for short samples); a is working storage. No NaN. Equal values
// may come out in any order, so the array is sortInto's unless a holds both
// -0.0 and +0.0. n >= 1.
//
// With threads > 1 and at least two blocks of minimumPerBlock values, each
// digit's pass counts and moves contiguous blocks of the array on threads
// of their own, every block's values to the places the one-thread pass
// gives them (the blocks' shares of each digit in block order), so the
// array is the same bit for bit.
constexpr std::int64_t kSortValuesPerThread = std::int64_t{1} << 17;
void sortValues(double* a, std::int64_t n, double* b, int threads = 1,
                std::int64_t minimumPerBlock = kSortValuesPerThread);

// selectKth without its copy: the same partitions, made on a[1..n] itself,
// so the same value with the same bits. a is left permuted.
double selectKthInPlace(double* a, std::int64_t n, std::int64_t k);

struct WeightedValue {
    double value;
    std::int64_t weight;
};

// The weighted high median of candidates that a source makes on the fly,
// so that a pass never stores all of them. A sample of the candidates gives
// two bounds that enclose the median with high probability; one pass sums
// the weights below and above them and keeps only the few candidates
// between them, and the search goes on in those. Expected time: one pass
// over the candidates and O(sqrt) beyond it.
//
// A Source has slots 1..slots(), each holding one candidate or none, and
// visit(first, last, stride, f) calls f(value, weight) for slots first,
// first + stride, ... up to last, in order; weight 0 marks a slot without
// a candidate (its value, any double but NaN, is ignored), so that a source
// need not branch on it. visit may be called from several threads at once
// for disjoint slots. Weights of candidates >= 1, with a total as for
// weightedHighMedian. Values: no NaN, and not both -0.0 and +0.0; the
// result is then exactly weightedHighMedian's for the same candidates.
//
// With threads > 1 the pass over all candidates is split into contiguous
// blocks of at least minimumSlotsPerBlock slots; each block sums its own
// weights and keeps its own candidates, and the blocks are joined in slot
// order, so the candidates kept and every sum (integers) are those of one
// thread.
class WeightedMedianFinder {
public:
    // Fewer slots than this a block do not repay a thread.
    static constexpr std::int64_t kSlotsPerThread = 32768;

    explicit WeightedMedianFinder(int threads = 1, std::int64_t minimumSlotsPerBlock = kSlotsPerThread)
        : threads_(threads), minimumSlotsPerBlock_(minimumSlotsPerBlock)
    {
    }

    // false when the source holds no candidate.
    template <class Source>
    bool find(const Source& source, double& median);

private:
    // At most this many candidates go to a quickselect at once.
    static constexpr std::int64_t kDirect = 4096;
    // The sample that places the bounds holds about kSampleRootFactor *
    // sqrt(candidates) of them, kept between kMinSample and kMaxSample:
    // enough for the bounds to enclose the median nearly always, few
    // enough that sorting the sample costs little beside the pass.
    static constexpr std::int64_t kMinSample = 64;
    static constexpr std::int64_t kMaxSample = 8192;
    static constexpr double kSampleRootFactor = 4.0;
    // The bounds are the sample quantiles kBoundMargin / sqrt(sample size)
    // below and above the one sought: four standard errors of a sample
    // median (0.5 / sqrt(sample size)) on either side.
    static constexpr double kBoundMargin = 2.0;
    // A quickselect range this short is sorted and scanned instead.
    static constexpr std::int64_t kSortedRange = 16;
    static std::int64_t sampleSizeFor(std::int64_t count);

    struct Bounds {
        double low, high;
    };
    enum class Side { Below, AtLow, Inner, AtHigh, Above };
    // Weights of the candidates below low, equal to low, strictly between
    // the bounds (these are kept), equal to high (when high != low) and
    // above high. The sums are branch-free; keeping one is rare.
    struct Split {
        std::int64_t below = 0, atLow = 0, inner = 0, atHigh = 0, above = 0;
        void add(double v, std::int64_t w, const Bounds& b, std::vector<WeightedValue>& kept)
        {
            const bool isBelow = v < b.low;
            const bool isAbove = v > b.high;
            const bool isLow = v == b.low;
            const bool isHigh = v == b.high && !isLow;
            below += isBelow ? w : 0;
            above += isAbove ? w : 0;
            atLow += isLow ? w : 0;
            atHigh += isHigh ? w : 0;
            if (!isBelow && !isAbove && !isLow && !isHigh && w > 0) {
                kept.push_back({v, w});
                inner += w;
            }
        }
        // Where the median lies; moves rest past the weights below it.
        Side side(std::int64_t& rest, std::int64_t total) const
        {
            if (2 * (rest + below) > total)
                return Side::Below;
            rest += below;
            if (2 * (rest + atLow) > total)
                return Side::AtLow;
            rest += atLow;
            if (2 * (rest + inner) > total)
                return Side::Inner;
            rest += inner;
            if (2 * (rest + atHigh) > total)
                return Side::AtHigh;
            rest += atHigh;
            return Side::Above;
        }
    };
    Bounds boundsFromSample(double fraction, bool narrow);
    // The split of every candidate around the bounds; current_ gets the
    // inner ones in slot order.
    template <class Source>
    Split splitAll(const Source& source, const Bounds& bounds);
    // find when the candidates are few or the sample cannot bound them:
    // every candidate goes to solve (sampledAll: the sample holds them all).
    template <class Source>
    bool findAmongAll(const Source& source, bool sampledAll, double& median);
    // find for many candidates: one pass keeps those between two bounds
    // from the sample, and the search goes on in the side that holds the
    // median.
    template <class Source>
    double findWithinSampleBounds(const Source& source);
    double quickselect(std::vector<WeightedValue>& candidates, std::int64_t rest, std::int64_t total);
    double solve(std::int64_t rest, std::int64_t total, std::int64_t candidateWeight);

    int threads_;
    std::int64_t minimumSlotsPerBlock_;
    std::vector<WeightedValue> sample_, current_, next_;
};

// weightedHighMedian's result by WeightedMedianFinder, for the values and
// weights of two arrays (1-based, n >= 1, read only).
double weightedHighMedianOf(const double* a, const std::int64_t* w, std::int64_t n);

// Keeps the candidates a source visits (weight > 0) in `to`, in order.
inline auto keepCandidatesIn(std::vector<WeightedValue>& to)
{
    return [&to](double v, std::int64_t w) {
        if (w > 0)
            to.push_back({v, w});
    };
}

template <class Source>
bool WeightedMedianFinder::find(const Source& source, double& median)
{
    const std::int64_t slots = source.slots();
    const std::int64_t stride = slots > kDirect ? slots / sampleSizeFor(slots) : 1;
    sample_.clear();
    sample_.reserve(static_cast<std::size_t>(slots / stride + 1));
    source.visit(1, slots, stride, keepCandidatesIn(sample_));
    if (stride == 1 || sample_.size() < 2)
        return findAmongAll(source, stride == 1, median);
    median = findWithinSampleBounds(source);
    return true;
}

template <class Source>
bool WeightedMedianFinder::findAmongAll(const Source& source, bool sampledAll, double& median)
{
    current_.clear();
    if (sampledAll)
        current_.swap(sample_);
    else
        source.visit(1, source.slots(), 1, keepCandidatesIn(current_));
    if (current_.empty())
        return false;
    std::int64_t total = 0;
    for (const WeightedValue& c : current_)
        total += c.weight;
    median = solve(0, total, total);
    return true;
}

template <class Source>
double WeightedMedianFinder::findWithinSampleBounds(const Source& source)
{
    std::sort(sample_.begin(), sample_.end(),
              [](const WeightedValue& a, const WeightedValue& b) { return a.value < b.value; });
    const Bounds bounds = boundsFromSample(0.5, false);
    const Split split = splitAll(source, bounds);
    const std::int64_t total = split.below + split.atLow + split.inner + split.atHigh + split.above;
    std::int64_t rest = 0;
    switch (split.side(rest, total)) {
    case Side::Below:
        current_.clear();
        source.visit(1, source.slots(), 1, [&](double v, std::int64_t w) {
            if (v < bounds.low && w > 0)
                current_.push_back({v, w});
        });
        return solve(rest, total, split.below);
    case Side::AtLow:
        return bounds.low;
    case Side::Inner:
        return solve(rest, total, split.inner);
    case Side::AtHigh:
        return bounds.high;
    case Side::Above:
        break;
    }
    current_.clear();
    source.visit(1, source.slots(), 1, [&](double v, std::int64_t w) {
        if (v > bounds.high && w > 0)
            current_.push_back({v, w});
    });
    return solve(rest, total, split.above);
}

template <class Source>
WeightedMedianFinder::Split WeightedMedianFinder::splitAll(const Source& source, const Bounds& bounds)
{
    const std::int64_t slots = source.slots();
    const int blocks = parallel::blockCount(slots, minimumSlotsPerBlock_, threads_);
    current_.clear();
    if (blocks <= 1) {
        Split split;
        source.visit(1, slots, 1, [&](double v, std::int64_t w) { split.add(v, w, bounds, current_); });
        return split;
    }
    std::vector<Split> splits(static_cast<std::size_t>(blocks));
    std::vector<std::vector<WeightedValue>> kept(static_cast<std::size_t>(blocks));
    parallel::forBlocks(1, slots + 1, blocks, [&](int b, std::int64_t begin, std::int64_t end) {
        // The sums in a local, stored once: neighbouring blocks' splits
        // share cache lines.
        Split split;
        std::vector<WeightedValue>& keep = kept[static_cast<std::size_t>(b)];
        source.visit(begin, end - 1, 1, [&](double v, std::int64_t w) { split.add(v, w, bounds, keep); });
        splits[static_cast<std::size_t>(b)] = split;
    });
    Split joined;
    for (int b = 0; b < blocks; ++b) {
        const Split& split = splits[static_cast<std::size_t>(b)];
        joined.below += split.below;
        joined.atLow += split.atLow;
        joined.inner += split.inner;
        joined.atHigh += split.atHigh;
        joined.above += split.above;
        current_.insert(current_.end(), kept[static_cast<std::size_t>(b)].begin(),
                        kept[static_cast<std::size_t>(b)].end());
    }
    return joined;
}

} // namespace robust
