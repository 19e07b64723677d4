// SPDX-License-Identifier: BSD-3-Clause
// An exact sum of doubles: every term is added without rounding into a
// fixed-point integer that spans the whole double range, two such sums merge
// exactly, and the total is rounded once, to nearest with ties to even, at
// the end. The result therefore depends on the terms alone, never on their
// order or on how they were grouped: parts of a sum taken on other threads,
// processes or machines and merged give the bits of one sum over all terms.
//
// The fixed point: a finite double is m * 2^(e) with a whole m < 2^53 and
// e >= -1074, so every finite double, and every sum of them, is a whole
// multiple of 2^-1074. The accumulator holds that multiple in 68 signed
// 64-bit limbs of 32 bits each (limb i weighs 2^(32 i - 1074)), 2176 bits:
// above the largest double there is room for 2^63 terms. A term adds its
// 53 bits into at most three limbs; the limbs' spare 31 bits take the
// carries of 2^30 terms, after which (and before a merge or the rounding)
// the carries are propagated.
//
// Special terms, counted apart from the limbs: a NaN term makes the sum NaN;
// +Inf and -Inf terms together make it NaN, either alone that infinity, as a
// plain sum would give them. A finite total whose rounding leaves the double
// range is +Inf or -Inf. A total of exactly zero is +0.0 (a plain sum from
// 0.0 gives +0.0 too unless every term is -0.0).
//
// State: a flat array of kExactSumStateSize 64-bit integers (state()), which
// a caller may copy, move between processes and rebuild an accumulator from
// (fromState); merging reads only that array. The layout: limbs 0..67, then
// the NaN, +Inf and -Inf counts, then the terms added since the last carry.
//
// Example: 1e308 + 1e308 + (-1e308) + 1e-300 + (-1e-300) rounds to exactly
// 1e308, in any order; a plain sum in that order gives Inf.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace exactsum {

inline constexpr int kLimbs = 68;
inline constexpr int kLimbBits = 32;
inline constexpr int kNaNCount = kLimbs;
inline constexpr int kPlusInfCount = kLimbs + 1;
inline constexpr int kMinusInfCount = kLimbs + 2;
inline constexpr int kPendingTerms = kLimbs + 3;
inline constexpr int kExactSumStateSize = kLimbs + 4;

class ExactSum {
public:
    ExactSum() { clear(); }

    void clear() { std::memset(state_, 0, sizeof state_); }

    // Adds one term exactly.
    void add(double x)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        const bool negative = (bits >> 63) != 0;
        if (biased == 0x7ff) {
            const bool isNaN = (bits & kFractionMask) != 0;
            ++state_[isNaN ? kNaNCount : negative ? kMinusInfCount : kPlusInfCount];
            return;
        }
        std::uint64_t mantissa = bits & kFractionMask;
        if (biased != 0)
            mantissa |= std::uint64_t{1} << 52;
        if (mantissa == 0)
            return;
        // x = mantissa * 2^(shift - 1074): shift whole bits above the unit.
        const int shift = biased == 0 ? 0 : biased - 1;
        addShifted(mantissa, shift, negative);
        if (++state_[kPendingTerms] >= kTermsBeforeCarry)
            carry();
    }

    // Adds every term of another accumulator exactly.
    void merge(const ExactSum& other) { merge(other.state_); }

    // As merge, from the state array of another accumulator.
    void merge(const std::int64_t* otherState)
    {
        ExactSum other = fromState(otherState);
        other.carry();
        carry();
        for (int i = 0; i < kLimbs; ++i)
            state_[i] += other.state_[i];
        for (int i = kNaNCount; i <= kMinusInfCount; ++i)
            state_[i] += other.state_[i];
        carry();
    }

    // The sum of all terms, rounded once to nearest, ties to even.
    double rounded() const
    {
        if (state_[kNaNCount] > 0 || (state_[kPlusInfCount] > 0 && state_[kMinusInfCount] > 0))
            return std::numeric_limits<double>::quiet_NaN();
        if (state_[kPlusInfCount] > 0)
            return std::numeric_limits<double>::infinity();
        if (state_[kMinusInfCount] > 0)
            return -std::numeric_limits<double>::infinity();
        ExactSum magnitude = *this;
        magnitude.carry();
        const bool negative = magnitude.state_[kLimbs - 1] < 0;
        if (negative) {
            for (int i = 0; i < kLimbs; ++i)
                magnitude.state_[i] = -magnitude.state_[i];
            magnitude.carry();
        }
        const double value = magnitude.roundedMagnitude();
        return negative ? -value : value;
    }

    const std::int64_t* state() const { return state_; }

    static ExactSum fromState(const std::int64_t* state)
    {
        ExactSum s;
        std::memcpy(s.state_, state, sizeof s.state_);
        return s;
    }

private:
    static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    static constexpr std::uint64_t kLimbMask = 0xffffffffu;
    static constexpr std::int64_t kTermsBeforeCarry = std::int64_t{1} << 30;

    void addShifted(std::uint64_t mantissa, int shift, bool negative)
    {
        const int limb = shift / kLimbBits;
        const int offset = shift % kLimbBits;
        const std::uint64_t low = (mantissa & kLimbMask) << offset;
        const std::uint64_t middle = ((mantissa >> kLimbBits) << offset) + (low >> kLimbBits);
        const std::int64_t digits[3] = {static_cast<std::int64_t>(low & kLimbMask),
                                        static_cast<std::int64_t>(middle & kLimbMask),
                                        static_cast<std::int64_t>(middle >> kLimbBits)};
        for (int t = 0; t < 3; ++t)
            state_[limb + t] += negative ? -digits[t] : digits[t];
    }

    // Every limb but the top one into [0, 2^32), its carry into the next;
    // the top limb keeps the sign.
    void carry()
    {
        for (int i = 0; i + 1 < kLimbs; ++i) {
            const std::int64_t low =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(state_[i]) & kLimbMask);
            state_[i + 1] += (state_[i] - low) / (std::int64_t{1} << kLimbBits);
            state_[i] = low;
        }
        state_[kPendingTerms] = 0;
    }

    // Bit `position` of a carried, non-negative accumulator.
    bool bit(int position) const
    {
        const auto limb = static_cast<std::uint64_t>(state_[position / kLimbBits]);
        return ((limb >> (position % kLimbBits)) & 1u) != 0;
    }

    // The carried, non-negative total rounded to nearest, ties to even.
    double roundedMagnitude() const
    {
        int top = kLimbs - 1;
        while (top >= 0 && state_[top] == 0)
            --top;
        if (top < 0)
            return 0.0;
        int high = top * kLimbBits + (kLimbBits - 1);
        while (!bit(high))
            --high;
        // Below 2^53 units the total is a double as it stands.
        if (high < 53) {
            std::uint64_t whole = 0;
            for (int b = high; b >= 0; --b)
                whole = (whole << 1) | static_cast<std::uint64_t>(bit(b));
            return std::ldexp(static_cast<double>(whole), -1074);
        }
        const int lowest = high - 52;
        std::uint64_t mantissa = 0;
        for (int b = high; b >= lowest; --b)
            mantissa = (mantissa << 1) | static_cast<std::uint64_t>(bit(b));
        const bool half = bit(lowest - 1);
        bool below = false;
        for (int b = lowest - 2; b >= 0 && !below; --b)
            below = bit(b);
        if (half && (below || (mantissa & 1u) != 0))
            ++mantissa; // 2^53 still converts exactly and scales to the next power of two
        return std::ldexp(static_cast<double>(mantissa), lowest - 1074);
    }

    std::int64_t state_[kExactSumStateSize];
};

} // namespace exactsum
