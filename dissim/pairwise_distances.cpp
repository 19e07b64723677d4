// SPDX-License-Identifier: BSD-3-Clause
// Distances between rows by twelve metrics (see pairwise_distances.hpp for
// the definitions and the order of every operation).
//
// The pair loop takes one row i and a run of its partners j at a time and
// goes through the columns in order, updating one accumulator per partner:
// the loop over the partners vectorises, while each pair's sum still takes
// its terms in column order, as the definitions say.
#include "dissim/pairwise_distances.hpp"

#include "common/parallel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace dissim {

namespace {

// Turns the rows of a column-major matrix into pairwise distances in two stages. prepareDistances
// picks the pair formula, flags the rows that hold a NaN and, where the metric needs it, replaces
// the data by whitened, ranked, centred or copied rows with their norms or weights. The pair loop
// then only reads that PreparedDistances: a range of output slots is mapped back to rows, cut into
// short runs of partners, accumulated column by column and finished into distances. Preparation
// must have returned ready before a pair is computed, and the NaN rule is applied last, over
// whatever the formula gave.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Partners handled together: their accumulators stay in the first cache level.
constexpr std::int64_t kRun = 256;

// Rows holding a NaN, for the rule that makes all their pairs NaN.
std::vector<unsigned char> rowsWithNaN(const double* x, std::int64_t n, std::int64_t p)
{
    // Only NaN is flagged. An infinite value passes through to the formulas, where Inf - Inf may
    // still produce a NaN of its own.
    std::vector<unsigned char> flag(static_cast<std::size_t>(n), 0);
    for (std::int64_t k = 0; k < p; ++k)
        for (std::int64_t i = 0; i < n; ++i)
            if (std::isnan(x[i + n * k]))
                flag[static_cast<std::size_t>(i)] = 1;
    return flag;
}

// Means of the columns over the complete rows, in row order.
std::vector<double> completeRowMeans(const double* x, std::int64_t n, std::int64_t p,
                                     const std::vector<unsigned char>& skip, double count)
{
    std::vector<double> mean(static_cast<std::size_t>(p), 0.0);
    for (std::int64_t k = 0; k < p; ++k) {
        double s = 0.0;
        for (std::int64_t i = 0; i < n; ++i)
            if (!skip[static_cast<std::size_t>(i)])
                s += x[i + n * k];
        // With no complete row, count is 0 and the mean becomes 0/0, a NaN, rather than an error.
        mean[static_cast<std::size_t>(k)] = s / count;
    }
    return mean;
}

// (sum over complete rows of (x_ik - m_k)*(x_il - m_l))/(c - 1).
double completeRowCovariance(const double* x, std::int64_t n, const std::vector<unsigned char>& skip,
                             const std::vector<double>& mean, std::int64_t k, std::int64_t l, double count)
{
    double s = 0.0;
    for (std::int64_t i = 0; i < n; ++i)
        if (!skip[static_cast<std::size_t>(i)])
            s += (x[i + n * k] - mean[static_cast<std::size_t>(k)]) *
                 (x[i + n * l] - mean[static_cast<std::size_t>(l)]);
    // The divisor is 0 when one row is complete. Every pair then has a row with a NaN, so the
    // standardised Euclidean result is NaN anyway, while Mahalanobis fails the radicand test of
    // choleskyFactor.
    return s / (count - 1.0);
}

double completeRowCount(const std::vector<unsigned char>& skip)
{
    return static_cast<double>(std::count(skip.begin(), skip.end(), 0));
}

// The variances are the diagonal of the covariance, so column k is passed twice to the same
// routine. For a column 1, 2, 3 the mean is 2, the squared deviations add to 2, and the variance
// is 2/(3 - 1) = 1.
std::vector<double> varianceOfCompleteRows(const double* x, std::int64_t n, std::int64_t p,
                                           const std::vector<unsigned char>& skip)
{
    std::vector<double> v(static_cast<std::size_t>(p), 0.0);
    const double c = completeRowCount(skip);
    const std::vector<double> mean = completeRowMeans(x, n, p, skip, c);
    for (std::int64_t k = 0; k < p; ++k)
        v[static_cast<std::size_t>(k)] = completeRowCovariance(x, n, skip, mean, k, k, c);
    return v;
}

std::vector<double> covarianceOfCompleteRows(const double* x, std::int64_t n, std::int64_t p,
                                             const std::vector<unsigned char>& skip)
{
    std::vector<double> c(static_cast<std::size_t>(p * p));
    const double count = completeRowCount(skip);
    const std::vector<double> mean = completeRowMeans(x, n, p, skip, count);
    // Both triangles are computed, each entry with its own pass over the rows. Swapping k and m
    // only swaps the factors of each product, so the two triangles agree exactly.
    for (std::int64_t k = 0; k < p; ++k)
        for (std::int64_t m = 0; m < p; ++m)
            c[static_cast<std::size_t>(k + p * m)] = completeRowCovariance(x, n, skip, mean, k, m, count);
    return c;
}

// Fills the divisors of the weighted squares. Given scales are squared here, once, so that the
// pair loop divides by V_k in both cases; given only tells whether scales exist, and p of them are
// read. A weight of 0 makes equal coordinates contribute 0/0, a NaN, and unequal ones infinity.
void prepareVariances(PreparedDistances& out, const double* x, const double* scale, std::int64_t given)
{
    const std::int64_t p = out.q;
    if (given > 0) {
        out.weights.assign(static_cast<std::size_t>(p), 0.0);
        for (std::int64_t k = 0; k < p; ++k)
            out.weights[static_cast<std::size_t>(k)] = scale[k] * scale[k];
        return;
    }
    out.weights = varianceOfCompleteRows(x, out.n, p, out.rowHasNaN);
}

// Lower Cholesky factor of the p x p covariance, row-major in l; false when
// a radicand is not positive.
bool choleskyFactor(std::vector<double>& l, const std::vector<double>& c, std::int64_t p)
{
    l.assign(static_cast<std::size_t>(p * p), 0.0);
    // Column k needs the finished columns before it, so the outer loop must run upwards. For C =
    // (4 2; 2 3) the first column is 2, 1, the next radicand is 3 - 1*1 = 2, and the last diagonal
    // is sqrt(2). Only the lower triangle of c is read.
    for (std::int64_t k = 0; k < p; ++k) {
        double radicand = c[static_cast<std::size_t>(k + p * k)];
        for (std::int64_t m = 0; m < k; ++m)
            radicand -= l[static_cast<std::size_t>(k * p + m)] * l[static_cast<std::size_t>(k * p + m)];
        // Written as a negated comparison so that a NaN radicand is rejected too, since radicand
        // <= 0 would be false for it. An infinite radicand is caught by the second test. On
        // failure l is left partly filled and must not be used.
        if (!(radicand > 0.0) || !std::isfinite(radicand))
            return false;
        const double diagonal = std::sqrt(radicand);
        l[static_cast<std::size_t>(k * p + k)] = diagonal;
        for (std::int64_t i = k + 1; i < p; ++i) {
            double s = c[static_cast<std::size_t>(i + p * k)];
            for (std::int64_t m = 0; m < k; ++m)
                s -= l[static_cast<std::size_t>(i * p + m)] * l[static_cast<std::size_t>(k * p + m)];
            l[static_cast<std::size_t>(i * p + k)] = s / diagonal;
        }
    }
    return true;
}

// Replaces each row x_i by the solution y_i of L y_i = x_i, after which the plain Euclidean
// formula between the new rows gives the Mahalanobis distance. That is why formulaOf has no case
// of its own for this metric.
bool prepareMahalanobis(PreparedDistances& out, const double* x, const double* covariance, std::int64_t given)
{
    const std::int64_t n = out.n;
    const std::int64_t p = out.q;
    std::vector<double> c;
    if (given > 0)
        c.assign(covariance, covariance + p * p);
    else
        c = covarianceOfCompleteRows(x, n, p, out.rowHasNaN);
    std::vector<double> l;
    // Leaves before owned or columns is touched, so out still points at the caller's data when the
    // factor does not exist.
    if (!choleskyFactor(l, c, p))
        return false;
    out.owned.assign(static_cast<std::size_t>(n * p), 0.0);
    double* y = out.owned.data();
    // Forward substitution: y at column k uses y at the columns m < k of the same row, so k must
    // increase. A row with a NaN is solved like the others, as its distances are overwritten at
    // the end of distanceRun.
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t k = 0; k < p; ++k) {
            double s = x[i + n * k];
            for (std::int64_t m = 0; m < k; ++m)
                s -= l[static_cast<std::size_t>(k * p + m)] * y[i + n * m];
            y[i + n * k] = s / l[static_cast<std::size_t>(k * p + k)];
        }
    // columns now points into owned, so owned must not be resized or reassigned afterwards. A
    // plain copy of the struct would still point into the storage of the one it was copied from.
    out.columns = y;
    return true;
}

// Rows centred (correlation), ranked (Spearman) or copied (cosine) into
// owned storage, and the norms sqrt(P(x_i, x_i)).
void prepareInner(PreparedDistances& out, const double* x, DistanceMetric metric)
{
    const std::int64_t n = out.n;
    const std::int64_t p = out.q;
    if (p == 0) {
        // No coordinates: every norm is the empty sum's root, 0.
        out.norms.assign(static_cast<std::size_t>(n), 0.0);
        return;
    }
    // The data is copied because ranking and centring overwrite it in place, and the caller's
    // matrix must stay unchanged.
    out.owned.assign(x, x + n * p);
    double* y = out.owned.data();
    if (metric == DistanceMetric::spearman) {
        std::vector<double> ranks(static_cast<std::size_t>(p));
        for (std::int64_t i = 0; i < n; ++i) {
            // A NaN compares false with everything, which breaks the ordering the sort in
            // meanRanks requires. The row keeps its raw values, and its distances become NaN
            // later.
            if (out.rowHasNaN[static_cast<std::size_t>(i)])
                continue;
            meanRanks(ranks.data(), x + i, p, n);
            for (std::int64_t k = 0; k < p; ++k)
                y[i + n * k] = ranks[static_cast<std::size_t>(k)];
        }
    }
    // Runs after the ranking, so Spearman centres the ranks and not the data. The whole mean is
    // taken before the first coordinate of the row is changed.
    if (metric != DistanceMetric::cosine)
        for (std::int64_t i = 0; i < n; ++i) {
            const double mean = pairwiseSum(y + i, p, n) / static_cast<double>(p);
            for (std::int64_t k = 0; k < p; ++k)
                y[i + n * k] = y[i + n * k] - mean;
        }
    // The norms are taken from the final coordinates, in the same two-lane order as the products
    // of the pair loop. Under cosine a row of zeros has norm 0, so its distances to finite rows
    // come out as 0/0, a NaN.
    out.norms.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        out.norms[static_cast<std::size_t>(i)] = std::sqrt(twoLaneInnerProduct(y + i, y + i, p, n));
    out.columns = y;
}

// The accumulator update of each formula for one column: a the partner's
// value, b row i's, w the column's weight.
struct RunState {
    // The arrays have a fixed size, so a run must never exceed kRun partners; both callers of
    // distanceRun cut their ranges to that length. Together the arrays take 2 * 256 * 8 = 4096
    // bytes.
    double sum[kRun];
    double odd[kRun]; // two-lane sums: the odd lane; jaccard: the count of nonzero
};

// Formulas whose sum runs in two lanes.
constexpr bool twoLanes(PairFormula f)
{
    return f == PairFormula::inner || f == PairFormula::weightedSquares;
}

// Adds one column's term to the accumulators of len partners. The formula is a template argument,
// so its choice is settled at compile time and not tested for each partner. oddLane matters only
// to the two-lane formulas; the others write to sum, or use odd for a purpose of their own.
template <PairFormula F>
inline void updateRun(RunState& s, const double* partner, double own, std::int64_t len, double weight,
                      double exponent, bool oddLane)
{
    double* lane = oddLane ? s.odd : s.sum;
    for (std::int64_t t = 0; t < len; ++t) {
        const double a = partner[t];
        if constexpr (F == PairFormula::sumOfSquares) {
            const double d = a - own;
            s.sum[t] += d * d;
        } else if constexpr (F == PairFormula::weightedSquares) {
            const double d = a - own;
            lane[t] += (d * d) / weight;
        } else if constexpr (F == PairFormula::absolute) {
            s.sum[t] += std::fabs(a - own);
        } else if constexpr (F == PairFormula::power) {
            s.sum[t] += std::pow(std::fabs(a - own), exponent);
        } else if constexpr (F == PairFormula::maximum) {
            // The largest difference, and apart from it whether one was no
            // number (Inf - Inf): both select without a branch.
            const double v = std::fabs(a - own);
            // A NaN v fails this comparison and leaves the maximum as it was, so the maximum alone
            // would lose it; the flag in odd keeps it for finishPair.
            s.sum[t] = v > s.sum[t] ? v : s.sum[t];
            s.odd[t] = v != v ? 1.0 : s.odd[t];
        } else if constexpr (F == PairFormula::inner) {
            lane[t] += a * own;
        } else if constexpr (F == PairFormula::mismatch) {
            s.sum[t] += a != own ? 1.0 : 0.0;
        } else {
            // For rows (1, 0, 2) and (1, 3, 0) all three columns have a nonzero value and two of
            // them differ, so sum ends at 2, odd at 3, and the distance is 2/3.
            const bool nonzero = a != 0.0 || own != 0.0;
            s.sum[t] += a != own && nonzero ? 1.0 : 0.0;
            s.odd[t] += nonzero ? 1.0 : 0.0;
        }
    }
}

// A pair's distance from its accumulators.
template <PairFormula F>
inline double finishPair(const RunState& s, std::int64_t t, const PreparedDistances& pd, std::int64_t i,
                         std::int64_t j, std::int64_t q, std::int64_t paired)
{
    // The root is left out only for the squared Euclidean metric, which otherwise shares this
    // formula with the Euclidean and Mahalanobis distances.
    if constexpr (F == PairFormula::sumOfSquares)
        return pd.root ? std::sqrt(s.sum[t]) : s.sum[t];
    else if constexpr (F == PairFormula::weightedSquares)
        return std::sqrt(paired == q ? s.sum[t] + s.odd[t] : s.sum[t]);
    else if constexpr (F == PairFormula::power)
        return std::pow(s.sum[t], pd.inverseExponent);
    else if constexpr (F == PairFormula::inner) {
        // For an even q the lanes are still apart and are joined here. For an odd q distanceRun
        // has already joined them before adding the last term, so sum is complete.
        const double product = paired == q ? s.sum[t] + s.odd[t] : s.sum[t];
        const double d =
            1.0 - product / (pd.norms[static_cast<std::size_t>(i)] * pd.norms[static_cast<std::size_t>(j)]);
        // Rounding may carry 1 - cos past [0, 2], where the true value lies.
        return d < 0.0 ? 0.0 : d > 2.0 ? 2.0 : d;
    } else if constexpr (F == PairFormula::mismatch)
        return s.sum[t] / static_cast<double>(q);
    else if constexpr (F == PairFormula::jaccard)
        return s.odd[t] == 0.0 ? 0.0 : s.sum[t] / s.odd[t];
    else if constexpr (F == PairFormula::maximum)
        return s.odd[t] != 0.0 ? kNaN : s.sum[t];
    else
        return s.sum[t];
}

// The distances of row i to partners j0, ..., j0 + len - 1 into out.
template <PairFormula F>
void distanceRun(double* out, const PreparedDistances& pd, std::int64_t i, std::int64_t j0, std::int64_t len)
{
    RunState s;
    std::fill(s.sum, s.sum + len, 0.0);
    std::fill(s.odd, s.odd + len, 0.0);
    const std::int64_t n = pd.n;
    const std::int64_t q = pd.q;
    // For q = 5 paired is 4: columns 0 and 2 go to sum, 1 and 3 to odd, then at k = 4 the lanes
    // are joined and column 4 is added to the total. For an even q the loop never reaches k ==
    // paired.
    const std::int64_t paired = q - q % 2;
    for (std::int64_t k = 0; k < q; ++k) {
        const double* column = pd.columns + n * k;
        const double weight =
            F == PairFormula::weightedSquares ? pd.weights[static_cast<std::size_t>(k)] : 1.0;
        if (twoLanes(F) && k == paired) {
            // The last product of an odd count joins the two lanes' total.
            for (std::int64_t t = 0; t < len; ++t)
                s.sum[t] = s.sum[t] + s.odd[t];
            std::fill(s.odd, s.odd + len, 0.0);
        }
        updateRun<F>(s, column + j0, column[i], len, weight, pd.exponent,
                     twoLanes(F) && k % 2 == 1 && k < paired);
    }
    for (std::int64_t t = 0; t < len; ++t)
        out[t] = finishPair<F>(s, t, pd, i, j0 + t, q, paired);
    // The NaN rule apart, so that the loop above stays free of branches.
    if (pd.anyRowHasNaN)
        for (std::int64_t t = 0; t < len; ++t)
            if (pd.rowHasNaN[static_cast<std::size_t>(i)] || pd.rowHasNaN[static_cast<std::size_t>(j0 + t)])
                out[t] = kNaN;
}

// The default covers Euclidean, squared Euclidean and Mahalanobis, which differ only in the root
// flag and the prepared columns. For Minkowski this is a first choice, which prepareDistances
// changes when the exponent is infinite.
PairFormula formulaOf(DistanceMetric metric)
{
    switch (metric) {
    case DistanceMetric::standardisedEuclidean:
        return PairFormula::weightedSquares;
    case DistanceMetric::cityBlock:
        return PairFormula::absolute;
    case DistanceMetric::minkowski:
        return PairFormula::power;
    case DistanceMetric::chebychev:
        return PairFormula::maximum;
    case DistanceMetric::cosine:
    case DistanceMetric::correlation:
    case DistanceMetric::spearman:
        return PairFormula::inner;
    case DistanceMetric::hamming:
        return PairFormula::mismatch;
    case DistanceMetric::jaccard:
        return PairFormula::jaccard;
    default:
        return PairFormula::sumOfSquares;
    }
}

// First 0-based row whose pdist run of n - 1 - i slots holds slot.
std::int64_t rowOfSlot(std::int64_t slot, std::int64_t n)
{
    // Binary search for the last row whose first slot is not past slot. For n = 5 the rows start
    // at slots 0, 4, 7 and 9; for slot 6 the search tries row 2 (7 > 6), then row 1 (4 <= 6), and
    // returns 1. It needs n >= 2.
    std::int64_t low = 0;
    std::int64_t high = n - 2;
    while (low < high) {
        // Rounded up, because low = mid would otherwise repeat forever once high is low + 1.
        const std::int64_t mid = (low + high + 1) / 2;
        if (mid * n - mid * (mid + 1) / 2 <= slot)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// The slots [begin, end) of the pdist vector, row by row in runs of kRun.
template <PairFormula F>
void distanceSlots(double* out, const PreparedDistances& pd, std::int64_t begin, std::int64_t end)
{
    const std::int64_t n = pd.n;
    // A block may begin in the middle of a row. With n = 5 and begin = 5 the row is 1 and starts
    // at slot 4, so the first partner is 1 + 1 + (5 - 4) = 3, all 0-based.
    std::int64_t i = rowOfSlot(begin, n);
    std::int64_t slot = begin;
    while (slot < end) {
        const std::int64_t rowStart = i * n - i * (i + 1) / 2;
        const std::int64_t rowEnd = std::min(end, rowStart + (n - 1 - i));
        for (std::int64_t s = slot; s < rowEnd; s += kRun) {
            const std::int64_t len = std::min(kRun, rowEnd - s);
            distanceRun<F>(out + s, pd, i, i + 1 + (s - rowStart), len);
        }
        // From here on slot is the first slot of the next row, so only the first row needs the
        // search.
        slot = rowEnd;
        ++i;
    }
}

template <PairFormula F>
void distanceSlotsInBlocks(double* out, const PreparedDistances& pd, int blocks)
{
    const std::int64_t slots = pd.n * (pd.n - 1) / 2;
    // Blocks are cut by slots and not by rows, since later rows have fewer partners and equal
    // shares of rows would be unequal work. A cut inside a row does not alter a result, as each
    // pair has its own accumulator.
    parallel::forBlocks(0, slots, std::max(1, blocks), [&](int, std::int64_t begin, std::int64_t end) {
        distanceSlots<F>(out, pd, begin, end);
    });
}

} // namespace

double pairwiseSum(const double* v, std::int64_t count, std::int64_t stride)
{
    if (count < 8) {
        double s = 0.0;
        for (std::int64_t t = 0; t < count; ++t)
            s += v[t * stride];
        return s;
    }
    if (count <= 128) {
        double r[8];
        for (int s = 0; s < 8; ++s)
            r[s] = v[s * stride];
        std::int64_t t = 8;
        // Only whole groups of eight are taken here; the up to seven terms left over are added
        // after the partial sums are combined. Changing either order changes the rounding.
        for (; t < count - count % 8; t += 8)
            for (int s = 0; s < 8; ++s)
                r[s] += v[(t + s) * stride];
        double sum = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
        for (; t < count; ++t)
            sum += v[t * stride];
        return sum;
    }
    // The first part is kept a multiple of 8. For 300 terms half is 150, cut to 144, leaving 156;
    // these split again into 72 + 72 and 72 + 84, all short enough for the eight partial sums.
    std::int64_t half = count / 2;
    half -= half % 8;
    return pairwiseSum(v, half, stride) + pairwiseSum(v + half * stride, count - half, stride);
}

// Must keep the same order of additions as distanceRun does for the inner formula, because these
// values become the norms its products are divided by. For three terms 1, 4, 9 the lanes hold 1
// and 4, and the result is (1 + 4) + 9 = 14.
double twoLaneInnerProduct(const double* a, const double* b, std::int64_t count, std::int64_t stride)
{
    double even = 0.0;
    double odd = 0.0;
    const std::int64_t paired = count - count % 2;
    for (std::int64_t t = 0; t < paired; t += 2) {
        even += a[t * stride] * b[t * stride];
        odd += a[(t + 1) * stride] * b[(t + 1) * stride];
    }
    double s = even + odd;
    if (paired < count)
        s += a[paired * stride] * b[paired * stride];
    return s;
}

// Sorts positions instead of values, so each rank can be written back to where its value stood.
// For values 3, 1, 3 the order is 1, 0, 2; the two threes hold places 2 and 3 and both get 2.5,
// giving ranks 2.5, 1, 2.5. The values must not contain a NaN.
void meanRanks(double* ranks, const double* v, std::int64_t count, std::int64_t stride)
{
    std::vector<std::int64_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), std::int64_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int64_t a, std::int64_t b) { return v[a * stride] < v[b * stride]; });
    std::int64_t first = 0;
    while (first < count) {
        std::int64_t last = first;
        while (last + 1 < count && v[order[static_cast<std::size_t>(last + 1)] * stride] ==
                                       v[order[static_cast<std::size_t>(first)] * stride])
            ++last;
        const double rank = static_cast<double>((first + 1) + (last + 1)) / 2.0;
        for (std::int64_t t = first; t <= last; ++t)
            ranks[order[static_cast<std::size_t>(t)]] = rank;
        first = last + 1;
    }
}

PrepareStatus prepareDistances(PreparedDistances& out, DistanceMetric metric, const double* x, std::int64_t n,
                               std::int64_t p, const double* parameter, std::int64_t parameterCount)
{
    out.formula = formulaOf(metric);
    out.root = metric != DistanceMetric::squaredEuclidean;
    out.n = n;
    out.q = p;
    // The data is referenced, not copied. For metrics that prepare no rows of their own, x must
    // stay alive and unchanged as long as out is used.
    out.columns = x;
    out.rowHasNaN = rowsWithNaN(x, n, p);
    out.anyRowHasNaN = std::find(out.rowHasNaN.begin(), out.rowHasNaN.end(), 1) != out.rowHasNaN.end();
    // With fewer than two rows there are no pairs, so nothing more is prepared. Mahalanobis
    // therefore reports ready here without looking at its covariance.
    if (n < 2)
        return PrepareStatus::ready;
    if (metric == DistanceMetric::minkowski) {
        out.exponent = parameterCount > 0 ? parameter[0] : 2.0;
        out.inverseExponent = 1.0 / out.exponent;
        // pow with an infinite exponent would give only 0, 1 or infinity for each term, so the
        // limit is computed as the largest difference instead.
        if (std::isinf(out.exponent))
            out.formula = PairFormula::maximum;
    } else if (metric == DistanceMetric::standardisedEuclidean) {
        prepareVariances(out, x, parameter, parameterCount);
    } else if (metric == DistanceMetric::mahalanobis) {
        if (!prepareMahalanobis(out, x, parameter, parameterCount))
            return PrepareStatus::notPositiveDefinite;
    } else if (out.formula == PairFormula::inner) {
        prepareInner(out, x, metric);
    }
    return PrepareStatus::ready;
}

// Borrows the whole preparation of the standardised Euclidean metric and then swaps in the
// caller's variances without squaring them.
PrepareStatus prepareDistancesWithVariances(PreparedDistances& out, const double* x, std::int64_t n,
                                            std::int64_t p, const double* variances)
{
    // Unit scales make no variances of their own; the given ones replace them.
    const std::vector<double> ones(static_cast<std::size_t>(p), 1.0);
    const PrepareStatus status =
        prepareDistances(out, DistanceMetric::standardisedEuclidean, x, n, p, ones.data(), p);
    // Has to follow prepareDistances, which writes the squares of the unit scales to the same
    // vector.
    out.weights.assign(variances, variances + p);
    return status;
}

// Uses the routine behind the default of prepareDistances, so handing the result to
// prepareDistancesWithVariances gives the same bits as that default.
std::vector<double> fittedVariances(const double* x, std::int64_t n, std::int64_t p)
{
    return varianceOfCompleteRows(x, n, p, rowsWithNaN(x, n, p));
}

// The result has the column-major layout prepareDistances expects as Mahalanobis's parameter, and
// passing it back reproduces the default factor.
std::vector<double> fittedCovariance(const double* x, std::int64_t n, std::int64_t p)
{
    return covarianceOfCompleteRows(x, n, p, rowsWithNaN(x, n, p));
}

void distancesToRows(double* out, const PreparedDistances& prepared, std::int64_t i, std::int64_t j0,
                     std::int64_t len)
{
    // Cut to kRun because the accumulators hold no more. Where the cuts fall does not affect the
    // values, since partners never share an accumulator.
    for (std::int64_t t = 0; t < len; t += kRun) {
        const std::int64_t run = std::min(kRun, len - t);
        switch (prepared.formula) {
        case PairFormula::sumOfSquares:
            distanceRun<PairFormula::sumOfSquares>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::weightedSquares:
            distanceRun<PairFormula::weightedSquares>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::absolute:
            distanceRun<PairFormula::absolute>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::power:
            distanceRun<PairFormula::power>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::maximum:
            distanceRun<PairFormula::maximum>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::inner:
            distanceRun<PairFormula::inner>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::mismatch:
            distanceRun<PairFormula::mismatch>(out + t, prepared, i, j0 + t, run);
            break;
        case PairFormula::jaccard:
            distanceRun<PairFormula::jaccard>(out + t, prepared, i, j0 + t, run);
            break;
        }
    }
}

void pairwiseDistances(double* out, const PreparedDistances& prepared, int threads)
{
    // About a quarter of a million column terms a block before a thread pays.
    const std::int64_t perBlock =
        std::max<std::int64_t>(1, (std::int64_t{1} << 18) / std::max<std::int64_t>(prepared.q, 1));
    pairwiseDistancesInBlocks(out, prepared,
                              parallel::blockCount(prepared.n * (prepared.n - 1) / 2, perBlock, threads));
}

void pairwiseDistancesInBlocks(double* out, const PreparedDistances& prepared, int blocks)
{
    // Must come before the dispatch, as rowOfSlot starts its search at n - 2 and needs at least
    // one pair.
    if (prepared.n < 2)
        return;
    // The formula is chosen once for the whole call, and each case enters a loop compiled for that
    // formula alone. A new PairFormula needs a case here and in distancesToRows, besides its
    // branches in updateRun and finishPair.
    switch (prepared.formula) {
    case PairFormula::sumOfSquares:
        return distanceSlotsInBlocks<PairFormula::sumOfSquares>(out, prepared, blocks);
    case PairFormula::weightedSquares:
        return distanceSlotsInBlocks<PairFormula::weightedSquares>(out, prepared, blocks);
    case PairFormula::absolute:
        return distanceSlotsInBlocks<PairFormula::absolute>(out, prepared, blocks);
    case PairFormula::power:
        return distanceSlotsInBlocks<PairFormula::power>(out, prepared, blocks);
    case PairFormula::maximum:
        return distanceSlotsInBlocks<PairFormula::maximum>(out, prepared, blocks);
    case PairFormula::inner:
        return distanceSlotsInBlocks<PairFormula::inner>(out, prepared, blocks);
    case PairFormula::mismatch:
        return distanceSlotsInBlocks<PairFormula::mismatch>(out, prepared, blocks);
    case PairFormula::jaccard:
        return distanceSlotsInBlocks<PairFormula::jaccard>(out, prepared, blocks);
    }
}

} // namespace dissim
