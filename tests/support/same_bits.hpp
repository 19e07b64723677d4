// SPDX-License-Identifier: BSD-3-Clause
// Bit-for-bit comparison of results, the one definition every test uses.
//
// sameBits: the two values have identical bit patterns (so +0 and -0
// differ, and a NaN equals only a NaN with the same payload and sign).
// sameBitsOrBothNaN: as sameBits, except that any two NaNs count as equal;
// for results whose NaN payload the method does not define (a NaN made by
// 0/0 in one routine and by a copied NaN input in its twin).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

template <class T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline bool sameBitsOrBothNaN(double a, double b)
{
    return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

inline bool sameBitsOrBothNaN(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameBitsOrBothNaN(a[i], b[i]))
            return false;
    return true;
}

} // namespace testsupport
