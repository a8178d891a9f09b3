#pragma once

#include "platform/Cpu.h"

#include <immintrin.h>

#include <algorithm>

/** The two sums of every tap that a line is read at, written once over lanes: one number of either type, or the four
    doubles and eight floats of the AVX registers. No form has a multiply-add: each rounds every step alike. */
namespace Halden::TapLanes
{
template <typename Number>
struct OneLane
{
    using Real = Number;
    using Mask = bool;

    static Real set (double value) { return static_cast<Real> (value); }
    static Real add (Real a, Real b) { return a + b; }
    static Real sub (Real a, Real b) { return a - b; }
    static Real mul (Real a, Real b) { return a * b; }
    static Real max (Real a, Real b) { return std::max (a, b); }
    static Mask isGreater (Real a, Real b) { return a > b; }
    static Real select (Mask mask, Real ifSet, Real otherwise) { return mask ? ifSet : otherwise; }
};

struct FourDoubles
{
    using Real = __m256d;
    using Mask = __m256d;

    KORVEX_TARGET_AVX_ONLY static Real set (double value) { return _mm256_set1_pd (value); }
    KORVEX_TARGET_AVX_ONLY static Real sub (Real a, Real b) { return _mm256_sub_pd (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real mul (Real a, Real b) { return _mm256_mul_pd (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real max (Real a, Real b) { return _mm256_max_pd (a, b); }
    KORVEX_TARGET_AVX_ONLY static Mask isGreater (Real a, Real b) { return _mm256_cmp_pd (a, b, _CMP_GT_OQ); }
    KORVEX_TARGET_AVX_ONLY static Real select (Mask mask, Real ifSet, Real otherwise)
    {
        return _mm256_or_pd (_mm256_and_pd (mask, ifSet), _mm256_andnot_pd (mask, otherwise));
    }
};

struct EightFloats
{
    using Real = __m256;

    KORVEX_TARGET_AVX_ONLY static Real set (float value) { return _mm256_set1_ps (value); }
    KORVEX_TARGET_AVX_ONLY static Real add (Real a, Real b) { return _mm256_add_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real sub (Real a, Real b) { return _mm256_sub_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real mul (Real a, Real b) { return _mm256_mul_ps (a, b); }
};

/** Whether every age that the modulation gives may be kept from falling back, or is known to lie beyond a sample. */
enum class AgeRange
{
    kept,
    beyondOne
};

/** The age of a tap that the modulation moves back from the delay, by the span times its value, as it is heard: an age
    of 0 or less, or not a number, falls back to the delay, and one below a sample is read at one. */
template <typename Lanes, AgeRange range = AgeRange::kept>
KORVEX_INLINE typename Lanes::Real findTapAge (typename Lanes::Real value, typename Lanes::Real delay,
                                               typename Lanes::Real span)
{
    using L = Lanes;
    const auto age = L::sub (delay, L::mul (span, value));

    if constexpr (range == AgeRange::beyondOne)
        return age;
    else
        return L::select (L::isGreater (age, L::set (0)), L::max (age, L::set (1)), delay);
}

/** A tap between a sample and the next younger one, with the weight of the older. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real interpolate (typename Lanes::Real newer, typename Lanes::Real older,
                                                typename Lanes::Real weight)
{
    using L = Lanes;
    return L::add (L::mul (L::sub (older, newer), weight), newer);
}
} // namespace Halden::TapLanes
