// SPDX-License-Identifier: BSD-3-Clause
#include "robust/selection_kernels.hpp"

#include "common/parallel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace robust {

namespace {

// One Hoare partition of c[lo..hi] around the value v. Both scans stop at a
// value equal to v, and equal values are swapped too, so runs of ties are
// split between the sides. On return c[lo..j] <= v <= c[i..hi], i > j.
void partitionAround(double* c, double v, std::int64_t& i, std::int64_t& j)
{
    do {
        while (c[i] < v)
            ++i;
        while (v < c[j])
            --j;
        if (i <= j) {
            std::swap(c[i], c[j]);
            ++i;
            --j;
        }
    } while (i <= j);
}

} // namespace

void sortInto(const double* a, std::int64_t n, double* b)
{
    for (std::int64_t i = 1; i <= n; ++i)
        b[i] = a[i];
    if (n < 2)
        return;
    // Ranges still to partition. The longer part waits and the shorter one
    // goes on at once, so the depth stays near log2(n).
    std::vector<std::int64_t> firstStack(n + 1), lastStack(n + 1);
    std::int64_t top = 1;
    firstStack[1] = 1;
    lastStack[1] = n;
    while (top > 0) {
        std::int64_t lo = firstStack[top];
        std::int64_t hi = lastStack[top];
        --top;
        while (lo < hi) {
            const double v = b[(lo + hi) / 2];
            std::int64_t i = lo, j = hi;
            partitionAround(b, v, i, j);
            if (j - lo >= hi - i) {
                if (lo < j) {
                    ++top;
                    firstStack[top] = lo;
                    lastStack[top] = j;
                }
                lo = i;
            } else {
                if (i < hi) {
                    ++top;
                    firstStack[top] = i;
                    lastStack[top] = hi;
                }
                hi = j;
            }
        }
    }
}

double selectKth(const double* a, std::int64_t n, std::int64_t k)
{
    std::vector<double> copy(a, a + n + 1);
    std::int64_t lo = 1, hi = n;
    while (lo < hi) {
        const double v = copy[k];
        std::int64_t i = lo, j = hi;
        partitionAround(copy.data(), v, i, j);
        if (j < k)
            lo = i;
        if (k < i)
            hi = j;
    }
    return copy[k];
}

double weightedHighMedian(double* a, std::int64_t* w, std::int64_t n)
{
    std::int64_t total = 0;
    for (std::int64_t i = 1; i <= n; ++i)
        total += w[i];
    std::int64_t rest = 0; // weight of the discarded values below the candidates
    std::int64_t m = n;
    std::vector<double> candidates(n + 1);
    std::vector<std::int64_t> candidateWeights(n + 1);
    for (;;) {
        const double trial = selectKth(a, m, m / 2 + 1);
        std::int64_t below = 0, equal = 0;
        for (std::int64_t i = 1; i <= m; ++i) {
            if (a[i] < trial)
                below += w[i];
            else if (!(a[i] > trial))
                equal += w[i];
        }
        // -1: keep the values below trial, +1: those above.
        int keep;
        if (2 * rest + 2 * below > total) {
            keep = -1;
        } else if (2 * rest + 2 * below + 2 * equal > total) {
            return trial;
        } else {
            keep = 1;
            rest = rest + below + equal;
        }
        std::int64_t kept = 0;
        for (std::int64_t i = 1; i <= m; ++i) {
            if (keep < 0 ? a[i] < trial : a[i] > trial) {
                ++kept;
                candidates[kept] = a[i];
                candidateWeights[kept] = w[i];
            }
        }
        for (std::int64_t i = 1; i <= kept; ++i) {
            a[i] = candidates[i];
            w[i] = candidateWeights[i];
        }
        m = kept;
    }
}

namespace {

// Below this length std::sort beats the radix passes.
constexpr std::int64_t kRadixMinimum = 1024;

constexpr int kDigitBits = 11;
constexpr int kDigits = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;

// Unsigned key in the order of the doubles: flip every bit of a negative
// value, only the sign bit of the others (-0.0 then comes before +0.0).
inline std::uint64_t orderKey(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t mask = (bits >> 63) != 0 ? ~std::uint64_t{0} : std::uint64_t{1} << 63;
    return bits ^ mask;
}

inline std::size_t digitOf(std::uint64_t key, int d)
{
    return static_cast<std::size_t>((key >> (d * kDigitBits)) & kDigitMask);
}

} // namespace

namespace {

using DigitCounts = std::array<std::int64_t, kDigitMask + 1>;

// The radix passes on one thread: one counting pass for all digits, then a
// stable pass per digit that is not the same for every value.
void radixSortOnOneThread(double* a, std::int64_t n, double* b)
{
    std::vector<DigitCounts> counts(kDigits);
    for (auto& digitCount : counts)
        digitCount.fill(0);
    for (std::int64_t i = 1; i <= n; ++i) {
        const std::uint64_t key = orderKey(a[i]);
        for (int d = 0; d < kDigits; ++d)
            ++counts[d][digitOf(key, d)];
    }
    const std::uint64_t firstKey = orderKey(a[1]);
    double* from = a;
    double* to = b;
    for (int d = 0; d < kDigits; ++d) {
        auto& count = counts[d];
        if (count[digitOf(firstKey, d)] == n)
            continue; // every value has this digit
        std::int64_t next = 1;
        for (std::int64_t& bucket : count) {
            const std::int64_t here = bucket;
            bucket = next;
            next += here;
        }
        for (std::int64_t i = 1; i <= n; ++i) {
            const double v = from[i];
            to[count[digitOf(orderKey(v), d)]++] = v;
        }
        std::swap(from, to);
    }
    if (from != b)
        std::copy(from + 1, from + n + 1, b + 1);
}

// The same passes over blocks of the array on threads. A digit's pass
// counts each block's values per digit value, gives block k of digit value
// v the places after those of every digit value below v and of blocks
// 0..k-1 with value v, and moves each block's values in order: where the
// one-thread pass puts them.
void radixSortOnThreads(double* a, std::int64_t n, double* b, int blocks)
{
    const std::uint64_t firstKey = orderKey(a[1]);
    std::vector<unsigned char> allAlike(kDigits);
    {
        std::vector<std::vector<unsigned char>> differs(static_cast<std::size_t>(blocks),
                                                        std::vector<unsigned char>(kDigits, 0));
        parallel::forBlocks(1, n + 1, blocks, [&](int k, std::int64_t begin, std::int64_t end) {
            std::vector<unsigned char>& mine = differs[static_cast<std::size_t>(k)];
            for (std::int64_t i = begin; i < end; ++i) {
                const std::uint64_t key = orderKey(a[i]);
                for (int d = 0; d < kDigits; ++d)
                    mine[d] |= digitOf(key, d) != digitOf(firstKey, d);
            }
        });
        for (int d = 0; d < kDigits; ++d) {
            bool alike = true;
            for (const auto& mine : differs)
                alike = alike && mine[d] == 0;
            allAlike[d] = alike;
        }
    }
    std::vector<DigitCounts> counts(static_cast<std::size_t>(blocks));
    double* from = a;
    double* to = b;
    for (int d = 0; d < kDigits; ++d) {
        if (allAlike[d] != 0)
            continue; // every value has this digit
        parallel::forBlocks(1, n + 1, blocks, [&](int k, std::int64_t begin, std::int64_t end) {
            DigitCounts count;
            count.fill(0);
            for (std::int64_t i = begin; i < end; ++i)
                ++count[digitOf(orderKey(from[i]), d)];
            counts[static_cast<std::size_t>(k)] = count;
        });
        std::int64_t next = 1;
        for (std::size_t v = 0; v < kDigitMask + 1; ++v) {
            for (DigitCounts& count : counts) {
                const std::int64_t here = count[v];
                count[v] = next;
                next += here;
            }
        }
        parallel::forBlocks(1, n + 1, blocks, [&](int k, std::int64_t begin, std::int64_t end) {
            DigitCounts place = counts[static_cast<std::size_t>(k)];
            for (std::int64_t i = begin; i < end; ++i) {
                const double v = from[i];
                to[place[digitOf(orderKey(v), d)]++] = v;
            }
        });
        std::swap(from, to);
    }
    if (from != b)
        std::copy(from + 1, from + n + 1, b + 1);
}

} // namespace

void sortValues(double* a, std::int64_t n, double* b, int threads, std::int64_t minimumPerBlock)
{
    if (n < kRadixMinimum) {
        std::copy(a + 1, a + n + 1, b + 1);
        std::sort(b + 1, b + n + 1);
        return;
    }
    const int blocks = parallel::blockCount(n, minimumPerBlock, threads);
    if (blocks <= 1)
        radixSortOnOneThread(a, n, b);
    else
        radixSortOnThreads(a, n, b, blocks);
}

double selectKthInPlace(double* a, std::int64_t n, std::int64_t k)
{
    std::int64_t lo = 1, hi = n;
    while (lo < hi) {
        const double v = a[k];
        std::int64_t i = lo, j = hi;
        partitionAround(a, v, i, j);
        if (j < k)
            lo = i;
        if (k < i)
            hi = j;
    }
    return a[k];
}

std::int64_t WeightedMedianFinder::sampleSizeFor(std::int64_t count)
{
    // Keeps the candidates between the bounds near 4 / sqrt(sample size) of
    // them while sorting the sample stays cheap.
    const double root = std::sqrt(static_cast<double>(count));
    return std::min<std::int64_t>(
        kMaxSample, std::max<std::int64_t>(kMinSample, static_cast<std::int64_t>(kSampleRootFactor * root)));
}

namespace {

bool byValue(const WeightedValue& a, const WeightedValue& b)
{
    return a.value < b.value;
}

} // namespace

WeightedMedianFinder::Bounds WeightedMedianFinder::boundsFromSample(double fraction, bool narrow)
{
    // sample_ is sorted by value. The value where the sample's cumulative
    // weight first reaches q of its total; outside (0, 1) no bound at all.
    std::int64_t sampleWeight = 0;
    for (const WeightedValue& s : sample_)
        sampleWeight += s.weight;
    const double inf = std::numeric_limits<double>::infinity();
    auto quantile = [&](double q, double outside) {
        if (q <= 0.0 || q >= 1.0)
            return outside;
        const double reach = q * static_cast<double>(sampleWeight);
        std::int64_t cumulative = 0;
        for (const WeightedValue& s : sample_) {
            cumulative += s.weight;
            if (static_cast<double>(cumulative) >= reach)
                return s.value;
        }
        return sample_.back().value;
    };
    if (narrow) {
        // A sample value itself: the candidates equal to it leave every side.
        const double q = std::min(std::max(fraction, 0.0), 1.0);
        double v = quantile(q, q <= 0.0 ? sample_.front().value : sample_.back().value);
        return {v, v};
    }
    const double margin = kBoundMargin / std::sqrt(static_cast<double>(sample_.size()));
    return {quantile(fraction - margin, -inf), quantile(fraction + margin, inf)};
}

double WeightedMedianFinder::quickselect(std::vector<WeightedValue>& candidates, std::int64_t rest,
                                         std::int64_t total)
{
    // Weighted quickselect: split at a pivot into values below it, equal to
    // it and above it (branch-free swaps), and go on in the part that holds
    // the median. The pivot is a candidate, so every split discards some.
    WeightedValue* cand = candidates.data();
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(candidates.size());
    for (;;) {
        if (hi - lo <= kSortedRange) {
            std::sort(cand + lo, cand + hi, byValue);
            std::int64_t cumulative = rest;
            for (std::int64_t t = lo; t < hi; ++t) {
                cumulative += cand[t].weight;
                if (t + 1 < hi && cand[t + 1].value == cand[t].value)
                    continue; // the whole run of equal values counts
                if (2 * cumulative > total)
                    return cand[t].value;
            }
            return cand[hi - 1].value;
        }
        const double a = cand[lo].value, b = cand[lo + (hi - lo) / 2].value, d = cand[hi - 1].value;
        const double pivot = std::max(std::min(a, b), std::min(std::max(a, b), d));
        std::int64_t lessEnd = lo, lessWeight = 0;
        for (std::int64_t t = lo; t < hi; ++t) {
            const bool less = cand[t].value < pivot;
            lessWeight += less ? cand[t].weight : 0;
            std::swap(cand[t], cand[lessEnd]);
            lessEnd += less;
        }
        std::int64_t equalEnd = lessEnd, equalWeight = 0;
        for (std::int64_t t = lessEnd; t < hi; ++t) {
            const bool equal = !(cand[t].value > pivot);
            equalWeight += equal ? cand[t].weight : 0;
            std::swap(cand[t], cand[equalEnd]);
            equalEnd += equal;
        }
        if (2 * (rest + lessWeight) > total) {
            hi = lessEnd;
        } else if (2 * (rest + lessWeight + equalWeight) > total) {
            return pivot;
        } else {
            rest += lessWeight + equalWeight;
            lo = equalEnd;
        }
    }
}

double WeightedMedianFinder::solve(std::int64_t rest, std::int64_t total, std::int64_t candidateWeight)
{
    // current_ holds the candidates; rest is the weight of those discarded
    // below them. A round that keeps every candidate is followed by one
    // whose two bounds are the same sample value, which always discards it.
    bool narrow = false;
    for (;;) {
        const std::int64_t m = static_cast<std::int64_t>(current_.size());
        if (m <= kDirect)
            return quickselect(current_, rest, total);
        const std::int64_t stride = m / sampleSizeFor(m);
        sample_.clear();
        for (std::int64_t t = 0; t < m; t += stride)
            sample_.push_back(current_[t]);
        std::sort(sample_.begin(), sample_.end(), byValue);
        const double fraction = (0.5 * static_cast<double>(total) - static_cast<double>(rest)) /
                                static_cast<double>(candidateWeight);
        const Bounds bounds = boundsFromSample(fraction, narrow);

        Split split;
        next_.clear();
        for (const WeightedValue& c : current_)
            split.add(c.value, c.weight, bounds, next_);
        switch (split.side(rest, total)) {
        case Side::Below:
            next_.clear();
            for (const WeightedValue& c : current_)
                if (c.value < bounds.low)
                    next_.push_back(c);
            candidateWeight = split.below;
            break;
        case Side::AtLow:
            return bounds.low;
        case Side::Inner:
            candidateWeight = split.inner;
            break;
        case Side::AtHigh:
            return bounds.high;
        case Side::Above:
            next_.clear();
            for (const WeightedValue& c : current_)
                if (c.value > bounds.high)
                    next_.push_back(c);
            candidateWeight = split.above;
            break;
        }
        narrow = static_cast<std::int64_t>(next_.size()) == m;
        current_.swap(next_);
    }
}

namespace {

struct ArraySource {
    const double* a;
    const std::int64_t* w;
    std::int64_t n;
    std::int64_t slots() const { return n; }
    template <class F>
    void visit(std::int64_t first, std::int64_t last, std::int64_t stride, F f) const
    {
        for (std::int64_t i = first; i <= last; i += stride)
            f(a[i], w[i]);
    }
};

} // namespace

double weightedHighMedianOf(const double* a, const std::int64_t* w, std::int64_t n)
{
    WeightedMedianFinder finder;
    double median = 0.0;
    finder.find(ArraySource{a, w, n}, median);
    return median;
}

} // namespace robust
