// SPDX-License-Identifier: BSD-3-Clause
// Distances between the rows of an n x p data matrix by one of twelve
// metrics, in pdist order: (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
//
// Every metric is defined here down to the order of its operations, so that
// the bits are the same on every platform and thread count. Notation: x_i
// and x_j are rows i and j, d_k = x_ik - x_jk, and a bare sum starts from 0
// and adds in increasing column index k = 1..q (q the columns the formula
// reads). A pair where either row holds a NaN is NaN, whatever the metric.
//
//  1 euclidean             sqrt(sum d_k*d_k)
//  2 squared euclidean     sum d_k*d_k
//  3 standardised eucl.    sqrt(T((d_k*d_k)/V_k)), V_k = S_k*S_k for a given
//                          scale vector S, else the variance of column k:
//                          m_k = (sum_i x_ik)/c, V_k = (sum_i (x_ik - m_k)*
//                          (x_ik - m_k))/(c - 1), sums over the c complete
//                          rows (rows without NaN) in row order
//  4 city block            sum |d_k|
//  5 minkowski, exponent r pow(sum pow(|d_k|, r), 1/r), 1/r computed once;
//                          r = Inf gives the Chebychev distance
//  6 chebychev             max_k |d_k| (a NaN difference, Inf - Inf, gives NaN)
//  7 cosine                1 - P(x_i, x_j)/(sqrt(P(x_i, x_i))*sqrt(P(x_j, x_j))),
//                          then 0 if below 0 and 2 if above 2 (rounding may
//                          carry it past the range of the true value)
//  8 correlation           cosine of the rows centred on their means:
//                          c_ik = x_ik - W(x_i)/p
//  9 spearman              correlation of the rows' ranks (ties: mean rank,
//                          (first + last)/2 of the tied positions, 1-based)
// 10 mahalanobis           euclidean between y_i = L^-1 x_i, with C = L L'
//                          the Cholesky factor of the covariance C (given, or
//                          that of the complete rows: C_kl = (sum_i (x_ik -
//                          m_k)*(x_il - m_l))/(c - 1)); L_kk = sqrt(C_kk -
//                          sum_{l<k} L_kl*L_kl), L_ik = (C_ik - sum_{l<k}
//                          L_il*L_kl)/L_kk for i > k; y_ik = (x_ik - sum_{l<k}
//                          L_kl*y_il)/L_kk
// 11 hamming               (number of k with x_ik != x_jk)/p
// 12 jaccard               (number of k with x_ik != x_jk and either nonzero)
//                          /(number of k with either nonzero); 0 when no
//                          coordinate is nonzero in either row
//
// T is a two-lane sum of its terms: a = sum over even 0-based k, b = sum
// over odd 0-based k, both over the first 2*floor(q/2) columns, then
// (a + b), then plus the last term when q is odd. P(u, v), the inner product
// of cosine, correlation and Spearman, is T(u_k*v_k). W, the row sum of the centring, is a
// blocked pairwise sum: below 8 terms the plain sum; up to 128 terms eight
// partial sums r_0..r_7 start from the first eight terms and take terms
// 8t + s in turn, are combined as ((r_0 + r_1) + (r_2 + r_3)) + ((r_4 + r_5)
// + (r_6 + r_7)), and the n mod 8 last terms are added in order; beyond 128
// terms the first h = floor(n/2) - (floor(n/2) mod 8) terms and the rest are
// summed so and added. These are the orders of scipy's pdist and numpy's
// mean; with C's pow for Minkowski, all but the standardised Euclidean's
// default variances and Mahalanobis agree with scipy's pdist bit for bit.
//
// Cost: O(n^2 q) for the pairs, divided among threads; the preparation
// O(n p) (O(n p log p) for ranks, O(n p^2 + p^3) for Mahalanobis). Scratch:
// none for metrics 1, 2, 4, 5, 6, 11, 12; an n x p copy for the others.
//
// Example: rows (0, 0) and (3, 4): euclidean {5}, squared {25}, city block
// {7}, chebychev {4}, hamming {1}, jaccard {1}.
#pragma once

#include <cstdint>
#include <vector>

namespace dissim {

enum class DistanceMetric : int {
    euclidean = 1,
    squaredEuclidean = 2,
    standardisedEuclidean = 3,
    cityBlock = 4,
    minkowski = 5,
    chebychev = 6,
    cosine = 7,
    correlation = 8,
    spearman = 9,
    mahalanobis = 10,
    hamming = 11,
    jaccard = 12,
};
inline constexpr int kDistanceMetricCount = 12;

// The pair formula the prepared coordinates are read with.
enum class PairFormula { sumOfSquares, weightedSquares, absolute, power, maximum, inner, mismatch, jaccard };

// What the pair loop reads, made once before any output exists.
struct PreparedDistances {
    PairFormula formula = PairFormula::sumOfSquares;
    bool root = true;                // sqrt of the sum (euclidean family)
    std::int64_t n = 0;              // objects
    std::int64_t q = 0;              // columns read
    const double* columns = nullptr; // n x q column-major
    std::vector<double> owned;       // storage of columns when prepared here
    std::vector<double> weights;     // V_k (weighted squares)
    std::vector<double> norms;       // sqrt(P(x_i, x_i)) (inner)
    std::vector<unsigned char> rowHasNaN;
    bool anyRowHasNaN = false;
    double exponent = 2.0;        // r (power)
    double inverseExponent = 0.5; // 1/r (power)
};

enum class PrepareStatus { ready, notPositiveDefinite };

// Prepares metric for the n x p column-major data x. parameter holds
// parameterCount values: for minkowski one exponent r > 0 (none: 2), for
// standardised euclidean p scales (none: the column variances), for
// mahalanobis a p x p symmetric covariance (none: that of the complete
// rows); the other metrics read none. Preconditions: the counts as stated
// (the gateway checks them). Returns notPositiveDefinite when a Cholesky
// radicand is not positive (or not a number). Throws std::bad_alloc.
PrepareStatus prepareDistances(PreparedDistances& out, DistanceMetric metric, const double* x, std::int64_t n,
                               std::int64_t p, const double* parameter, std::int64_t parameterCount);

// As prepareDistances for the standardised Euclidean distance, with the p
// variances V_k given as they are (not as scales to be squared).
PrepareStatus prepareDistancesWithVariances(PreparedDistances& out, const double* x, std::int64_t n,
                                            std::int64_t p, const double* variances);

// The parameters the default of a metric fits from the n x p data x: the
// column variances V_k of the standardised Euclidean distance, the p x p
// covariance (column-major) of Mahalanobis's, over the complete rows, by
// the operations stated above.
std::vector<double> fittedVariances(const double* x, std::int64_t n, std::int64_t p);
std::vector<double> fittedCovariance(const double* x, std::int64_t n, std::int64_t p);

// The distances of prepared row i to rows j0, ..., j0 + len - 1 (all above
// i) into out[0..len): the pair loop of pairwiseDistances, the same bits
// as those pairs' slots.
void distancesToRows(double* out, const PreparedDistances& prepared, std::int64_t i, std::int64_t j0,
                     std::int64_t len);

// Writes the n(n - 1)/2 distances of prepared into out in pdist order, on
// `threads` threads at most (small inputs stay on one); each pair is
// computed by one thread, so the bits do not depend on the count.
void pairwiseDistances(double* out, const PreparedDistances& prepared, int threads);
// As pairwiseDistances with the slots split into exactly `blocks` runs
// (1 or less: the calling thread alone), whatever the size: for the tests of
// the thread independence and for benchmarks.
void pairwiseDistancesInBlocks(double* out, const PreparedDistances& prepared, int blocks);

// The orders of the sums above, for the twin and the tests.
double pairwiseSum(const double* v, std::int64_t count, std::int64_t stride);
double twoLaneInnerProduct(const double* a, const double* b, std::int64_t count, std::int64_t stride);
// Mean ranks of the count values v[0], v[stride], ... into ranks[0..count).
void meanRanks(double* ranks, const double* v, std::int64_t count, std::int64_t stride);

} // namespace dissim
