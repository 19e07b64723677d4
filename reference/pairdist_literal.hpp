// SPDX-License-Identifier: BSD-3-Clause
// The plain, literal form of pairdist's distances, the oracle the routine in
// dissim/ is compared with bit for bit: each pair on its own, each formula
// written out as defined, every preparation done again here (means, ranks by
// counting, the Cholesky factor), sharing no code with the module.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace literal {

using Matrix = std::vector<double>; // column-major

inline double at(const Matrix& x, std::int64_t n, std::int64_t i, std::int64_t k)
{
    return x[static_cast<std::size_t>(i + n * k)];
}

// The blocked pairwise sum of the values v[0..count).
inline double blockedSum(const std::vector<double>& v, std::size_t from, std::size_t count)
{
    if (count < 8) {
        double s = 0.0;
        for (std::size_t t = 0; t < count; ++t)
            s = s + v[from + t];
        return s;
    }
    if (count > 128) {
        std::size_t half = count / 2 - (count / 2) % 8;
        return blockedSum(v, from, half) + blockedSum(v, from + half, count - half);
    }
    double r[8];
    for (std::size_t s = 0; s < 8; ++s)
        r[s] = v[from + s];
    const std::size_t full = count - count % 8;
    for (std::size_t t = 8; t < full; ++t)
        r[t % 8] = r[t % 8] + v[from + t];
    double s = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
    for (std::size_t t = full; t < count; ++t)
        s = s + v[from + t];
    return s;
}

// The two-lane inner product of a and b.
inline double twoLane(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::size_t q = a.size();
    double even = 0.0, odd = 0.0;
    for (std::size_t k = 0; k < q - q % 2; ++k)
        if (k % 2 == 0)
            even = even + a[k] * b[k];
        else
            odd = odd + a[k] * b[k];
    double s = even + odd;
    if (q % 2 == 1)
        s = s + a[q - 1] * b[q - 1];
    return s;
}

inline std::vector<double> row(const Matrix& x, std::int64_t n, std::int64_t p, std::int64_t i)
{
    std::vector<double> r(static_cast<std::size_t>(p));
    for (std::int64_t k = 0; k < p; ++k)
        r[static_cast<std::size_t>(k)] = at(x, n, i, k);
    return r;
}

// Mean ranks by counting: less + (equal + 1)/2.
inline std::vector<double> ranksOf(const std::vector<double>& r)
{
    std::vector<double> out(r.size());
    for (std::size_t a = 0; a < r.size(); ++a) {
        std::int64_t less = 0, equal = 0;
        for (std::size_t b = 0; b < r.size(); ++b) {
            less += r[b] < r[a] ? 1 : 0;
            equal += r[b] == r[a] ? 1 : 0;
        }
        out[a] = static_cast<double>(2 * less + equal + 1) / 2.0;
    }
    return out;
}

inline bool hasNaN(const std::vector<double>& r)
{
    for (double v : r)
        if (v != v)
            return true;
    return false;
}

// Rows prepared for cosine (7), correlation (8) and Spearman (9).
inline std::vector<double> innerRow(const Matrix& x, std::int64_t n, std::int64_t p, std::int64_t i,
                                    int metric)
{
    std::vector<double> r = row(x, n, p, i);
    if (metric == 9 && !hasNaN(r))
        r = ranksOf(r);
    if (metric != 7) {
        const double mean = blockedSum(r, 0, r.size()) / static_cast<double>(p);
        for (double& v : r)
            v = v - mean;
    }
    return r;
}

// Column variances (or covariances) over the rows without NaN.
inline double completeCovariance(const Matrix& x, std::int64_t n, std::int64_t p, std::int64_t k,
                                 std::int64_t l)
{
    double c = 0.0, sk = 0.0, sl = 0.0;
    for (std::int64_t i = 0; i < n; ++i)
        if (!hasNaN(row(x, n, p, i))) {
            c = c + 1.0;
            sk = sk + at(x, n, i, k);
            sl = sl + at(x, n, i, l);
        }
    const double mk = sk / c, ml = sl / c;
    double s = 0.0;
    for (std::int64_t i = 0; i < n; ++i)
        if (!hasNaN(row(x, n, p, i)))
            s = s + (at(x, n, i, k) - mk) * (at(x, n, i, l) - ml);
    return s / (c - 1.0);
}

// y = L^-1 x for every row, L the lower Cholesky factor of c (p x p,
// column-major); false when c is not positive definite.
inline bool whiten(Matrix& y, const Matrix& x, std::int64_t n, std::int64_t p, const Matrix& c)
{
    Matrix l(static_cast<std::size_t>(p * p), 0.0); // column-major too
    for (std::int64_t k = 0; k < p; ++k) {
        double d = at(c, p, k, k);
        for (std::int64_t m = 0; m < k; ++m)
            d = d - at(l, p, k, m) * at(l, p, k, m);
        if (!(d > 0.0) || !std::isfinite(d))
            return false;
        l[static_cast<std::size_t>(k + p * k)] = std::sqrt(d);
        for (std::int64_t i = k + 1; i < p; ++i) {
            double s = at(c, p, i, k);
            for (std::int64_t m = 0; m < k; ++m)
                s = s - at(l, p, i, m) * at(l, p, k, m);
            l[static_cast<std::size_t>(i + p * k)] = s / at(l, p, k, k);
        }
    }
    y.assign(x.size(), 0.0);
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t k = 0; k < p; ++k) {
            double s = at(x, n, i, k);
            for (std::int64_t m = 0; m < k; ++m)
                s = s - at(l, p, k, m) * at(y, n, i, m);
            y[static_cast<std::size_t>(i + n * k)] = s / at(l, p, k, k);
        }
    return true;
}

// Standardised Euclidean: the two-lane sum of (d*d)/v.
inline double standardisedPair(const std::vector<double>& a, const std::vector<double>& b,
                               const std::vector<double>& v)
{
    // Terms times 1 in twoLane are the terms themselves.
    std::vector<double> terms(a.size()), ones(a.size(), 1.0);
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double d = a[k] - b[k];
        terms[k] = (d * d) / v[k];
    }
    return std::sqrt(twoLane(terms, ones));
}

// One pair by metrics 1, 2, 4, 5 (exponent r), 6, 10 (whitened rows), 11, 12.
inline double plainPair(const std::vector<double>& a, const std::vector<double>& b, int metric, double r)
{
    const std::size_t q = a.size();
    double s = 0.0, nonzero = 0.0;
    for (std::size_t k = 0; k < q; ++k) {
        const double d = a[k] - b[k];
        if (metric == 1 || metric == 2 || metric == 10)
            s = s + d * d;
        else if (metric == 4)
            s = s + std::fabs(d);
        else if (metric == 5 && !std::isinf(r))
            s = s + std::pow(std::fabs(d), r);
        else if (metric == 5 || metric == 6) {
            if (s == s && (std::fabs(d) > s || d != d))
                s = std::fabs(d);
        } else if (metric == 11)
            s = s + (a[k] != b[k] ? 1.0 : 0.0);
        else if (metric == 12 && (a[k] != 0.0 || b[k] != 0.0)) {
            nonzero = nonzero + 1.0;
            s = s + (a[k] != b[k] ? 1.0 : 0.0);
        }
    }
    if (metric == 1 || metric == 10)
        return std::sqrt(s);
    if (metric == 5 && !std::isinf(r))
        return std::pow(s, 1.0 / r);
    if (metric == 11)
        return s / static_cast<double>(q);
    if (metric == 12)
        return nonzero == 0.0 ? 0.0 : s / nonzero;
    return s;
}

// pdist of the n x p column-major x by metric 1..12 with parameter
// (empty: the default). Returns false when Mahalanobis's covariance is not
// positive definite.
inline bool pairwiseDistances(std::vector<double>& out, const Matrix& x, std::int64_t n, std::int64_t p,
                              int metric, const std::vector<double>& parameter)
{
    out.clear();
    if (n < 2)
        return true;
    Matrix y = x;
    std::vector<double> v(static_cast<std::size_t>(p));
    const double r = metric == 5 && !parameter.empty() ? parameter[0] : 2.0;
    if (metric == 3)
        for (std::int64_t k = 0; k < p; ++k)
            v[static_cast<std::size_t>(k)] =
                parameter.empty() ? completeCovariance(x, n, p, k, k) : parameter[k] * parameter[k];
    if (metric == 10) {
        Matrix c(static_cast<std::size_t>(p * p));
        for (std::int64_t k = 0; k < p; ++k)
            for (std::int64_t l = 0; l < p; ++l)
                c[static_cast<std::size_t>(k + p * l)] = parameter.empty()
                                                             ? completeCovariance(x, n, p, k, l)
                                                             : parameter[static_cast<std::size_t>(k + p * l)];
        if (!whiten(y, x, n, p, c))
            return false;
    }
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = i + 1; j < n; ++j) {
            if (hasNaN(row(x, n, p, i)) || hasNaN(row(x, n, p, j))) {
                out.push_back(std::numeric_limits<double>::quiet_NaN());
            } else if (metric == 3) {
                out.push_back(standardisedPair(row(x, n, p, i), row(x, n, p, j), v));
            } else if (metric >= 7 && metric <= 9) {
                const std::vector<double> a = innerRow(x, n, p, i, metric), b = innerRow(x, n, p, j, metric);
                double d = 1.0 - twoLane(a, b) / (std::sqrt(twoLane(a, a)) * std::sqrt(twoLane(b, b)));
                if (d < 0.0)
                    d = 0.0;
                if (d > 2.0)
                    d = 2.0;
                out.push_back(d);
            } else {
                out.push_back(plainPair(row(y, n, p, i), row(y, n, p, j), metric, r));
            }
        }
    return true;
}

} // namespace literal
