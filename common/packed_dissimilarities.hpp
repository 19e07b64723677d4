// SPDX-License-Identifier: BSD-3-Clause
// Packed storage of the dissimilarities between n objects: one leading slot
// for the self-dissimilarity (0.0), then every unordered pair once, ordered
// by the larger object number and within it by the smaller one:
// (2,1), (3,1), (3,2), (4,1), ...
//
// Slot numbers are 1-based and computed in 64-bit arithmetic: the 32-bit
// form overflows from n = 46 343 and would address outside the vector.
#pragma once

#include <cstdint>

// Where the pairs of object i >= 2 with the smaller objects begin: (i, j),
// j < i, lies at 0-based position packedRowStart(i) + j, so the row of i
// is contiguous. In a vector without the leading slot it lies one earlier.
inline std::int64_t packedRowStart(std::int64_t i)
{
    return (i - 2) * (i - 1) / 2;
}

// 1-based slot of the pair (i, j); pairSlot(i, i) is the leading slot 1.
// Checks nothing.
inline std::int64_t pairSlot(std::int64_t i, std::int64_t j)
{
    if (i > j)
        return packedRowStart(i) + j + 1;
    if (i == j)
        return 1;
    return packedRowStart(j) + i + 1;
}

// Number of slots for n objects: 1 + n(n - 1)/2.
inline std::int64_t packedSlotCount(std::int64_t n)
{
    return 1 + n * (n - 1) / 2;
}

// A read-only view of a packed vector; objects are numbered 1..n.
struct PackedDissimilarities {
    const double* slots; // slot s lies at slots[s - 1]
    std::int64_t n;

    double operator()(std::int64_t i, std::int64_t j) const { return slots[pairSlot(i, j) - 1]; }
};
