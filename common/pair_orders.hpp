// SPDX-License-Identifier: BSD-3-Clause
// The two pair orders of a packed dissimilarity vector, and the slot
// arithmetic of each. Both vectors hold 1 + n(n - 1)/2 doubles for n
// objects numbered 1..n: one leading slot for the self-dissimilarity (0.0),
// then every unordered pair once.
//
//   larger-first order   (2,1), (3,1), (3,2), (4,1), ...: by the larger
//                        object, within it by the smaller one; the row of
//                        object i (its pairs with 1..i-1) is contiguous.
//                        Read by medoidpart and hiertree; written
//                        by mixdiss without the leading slot.
//   smaller-first order  (1,2), (1,3), ..., (1,n), (2,3), ...: by the smaller
//                        object, within it by the larger one. Read by
//                        fuzzypart. Without the leading slot this is the
//                        order of MATLAB's pdist and squareform.
//
// The two agree only for n <= 3. Slot numbers are 1-based and computed in
// 64-bit arithmetic: the 32-bit forms overflow from n = 46 343 (larger-first)
// and n = 65 537 (smaller-first) and would address outside the vector. No
// function checks its arguments.
#pragma once

#include <cstdint>

namespace packed {

// Number of slots for n objects in either order: 1 + n(n - 1)/2.
inline std::int64_t slotCount(std::int64_t n)
{
    return 1 + n * (n - 1) / 2;
}

// Larger-first order: where the pairs of object i >= 2 with the smaller
// objects begin. (i, j), j < i, lies at 0-based position
// largerFirstRowStart(i) + j; in a vector without the leading slot it lies
// one earlier.
inline std::int64_t largerFirstRowStart(std::int64_t i)
{
    return (i - 2) * (i - 1) / 2;
}

// Larger-first order: 1-based slot of the pair (i, j), in either argument
// order; largerFirstSlot(i, i) is the leading slot 1.
inline std::int64_t largerFirstSlot(std::int64_t i, std::int64_t j)
{
    if (i > j)
        return largerFirstRowStart(i) + j + 1;
    if (i == j)
        return 1;
    return largerFirstRowStart(j) + i + 1;
}

// Smaller-first order: 1-based slot of the pair i != j among n objects, in
// either argument order: 1 + (a - 1) n - a(a + 1)/2 + b with a the smaller
// and b the larger object. a(a + 1) is even, so the halving is exact.
inline std::int64_t smallerFirstSlot(std::int64_t i, std::int64_t j, std::int64_t n)
{
    const std::int64_t a = i < j ? i : j;
    const std::int64_t b = i < j ? j : i;
    return 1 + (a - 1) * n - a * (a + 1) / 2 + b;
}

// A read-only view of a vector in larger-first order.
struct LargerFirstView {
    const double* slots; // slot s lies at slots[s - 1]
    std::int64_t n;

    double operator()(std::int64_t i, std::int64_t j) const { return slots[largerFirstSlot(i, j) - 1]; }
};

} // namespace packed
