// SPDX-License-Identifier: BSD-3-Clause
// x^y for x >= 0 and finite y, from IEEE additions, subtractions,
// multiplications and divisions alone (with frexp and ldexp, which are
// exact), so that it has the same bits with every compiler, C library and
// platform: C libraries compute pow to within about a unit in the last
// place, and their last bits differ (MinGW's runtime and glibc disagree
// for many arguments). The value is exp(y log x) worked out in
// double-double arithmetic, about 100 bits, then rounded once: it is the
// correctly rounded power except where the exact value lies within about
// 2^-100 relative of a rounding boundary.
//
// Example: power(0.25, 1.5) == 0.125, power(2.0, 0.5) == sqrt(2.0).
#pragma once

#include <cmath>
#include <limits>

namespace fuzzy {
namespace powerdetail {

// An unevaluated sum hi + lo with |lo| <= ulp(hi)/2.
struct Twin {
    double hi;
    double lo;
};

inline Twin quickSum(double a, double b) // |a| >= |b|
{
    const double s = a + b;
    return {s, b - (s - a)};
}

inline Twin exactSum(double a, double b)
{
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// a * b exactly, by Dekker's splitting into halves of 26 bits.
inline Twin exactProduct(double a, double b)
{
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ta = kSplit * a, tb = kSplit * b;
    const double ah = ta - (ta - a), bh = tb - (tb - b);
    const double al = a - ah, bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline Twin add(Twin a, Twin b)
{
    const Twin s = exactSum(a.hi, b.hi);
    const Twin t = exactSum(a.lo, b.lo);
    Twin u = quickSum(s.hi, s.lo + t.hi);
    return quickSum(u.hi, u.lo + t.lo);
}

inline Twin multiply(Twin a, Twin b)
{
    const Twin p = exactProduct(a.hi, b.hi);
    return quickSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline Twin divide(Twin a, Twin b)
{
    const double q1 = a.hi / b.hi;
    const Twin r = add(a, multiply(b, {-q1, 0.0}));
    const double q2 = r.hi / b.hi;
    const Twin r2 = add(r, multiply(b, {-q2, 0.0}));
    const double q3 = r2.hi / b.hi;
    return add(quickSum(q1, q2), {q3, 0.0});
}

constexpr Twin kLog2 = {0.6931471805599453, 2.3190468138462996e-17};

// log x for finite x > 0: x = 2^e m with m in [sqrt(1/2), sqrt(2)), and
// log m = 2 atanh(s), s = (m - 1)/(m + 1), summed until the terms vanish.
inline Twin logarithm(double x)
{
    int e = 0;
    double m = std::frexp(x, &e); // m in [1/2, 1)
    if (m < 0.70710678118654752) {
        m = 2.0 * m;
        e = e - 1;
    }
    const Twin s = divide({m - 1.0, 0.0}, exactSum(m, 1.0)); // m - 1 is exact
    const Twin s2 = multiply(s, s);
    Twin term = s;
    Twin sum = s;
    for (int k = 3; k < 80; k += 2) {
        term = multiply(term, s2);
        const Twin next = divide(term, {static_cast<double>(k), 0.0});
        if (std::fabs(next.hi) < 1e-36 * std::fabs(sum.hi))
            break;
        sum = add(sum, next);
    }
    const Twin series = add(sum, sum);
    return add(multiply(kLog2, {static_cast<double>(e), 0.0}), series);
}

// exp t rounded to a double: t = j log 2 + r, |r| <= log(2)/2, exp r by
// its series, then scaled by 2^j.
inline double exponential(Twin t)
{
    if (t.hi > 709.8)
        return std::numeric_limits<double>::infinity();
    if (t.hi < -745.2)
        return 0.0;
    const double j = std::floor(t.hi / kLog2.hi + 0.5);
    const Twin r = add(t, multiply(kLog2, {-j, 0.0}));
    Twin term = {1.0, 0.0};
    Twin sum = {1.0, 0.0};
    for (int k = 1; k < 60; ++k) {
        term = divide(multiply(term, r), {static_cast<double>(k), 0.0});
        if (std::fabs(term.hi) < 1e-36)
            break;
        sum = add(sum, term);
    }
    return std::ldexp(sum.hi + sum.lo, static_cast<int>(j));
}

} // namespace powerdetail

// x^y for x >= 0 (or NaN) and finite y; NaN in, NaN out; 0^y is 0 for
// y > 0 and Inf for y < 0, Inf^y the reverse; x^0 = 1.
inline double power(double x, double y)
{
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    if (y == 0.0 || x == 1.0)
        return 1.0;
    if (x == 0.0)
        return y > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    if (std::isinf(x))
        return y > 0.0 ? x : 0.0;
    const powerdetail::Twin logx = powerdetail::logarithm(x);
    const powerdetail::Twin t = powerdetail::multiply(logx, {y, 0.0});
    // y log x beyond the double range makes the pair's low part (and so the
    // high one) NaN: x^y is then far above or below the doubles.
    if (std::isnan(t.hi))
        return (x > 1.0) == (y > 0.0) ? std::numeric_limits<double>::infinity() : 0.0;
    return powerdetail::exponential(t);
}

} // namespace fuzzy
