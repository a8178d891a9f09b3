#pragma once

#include "halden/dsp/DoubleLanes.h"
#include "platform/Cpu.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

/** The two sums of every tap that a line is read at, written once over lanes: one number of either type, the two
    doubles and four floats that every x86-64 processor has, or the four doubles and eight floats of the AVX registers.
    No form has a multiply-add: each rounds every step alike, and a whole age and its weight are taken apart alike. */
namespace Halden::TapLanes
{
template <typename Number>
struct OneLane
{
    using Real = Number;
    using Mask = bool;
    static constexpr int width = 1;

    static Real load (const float* values) { return static_cast<Real> (*values); }
    static void store (Real value, float* output) { *output = static_cast<float> (value); }
    static Real set (double value) { return static_cast<Real> (value); }
    static Real add (Real a, Real b) { return a + b; }
    static Real sub (Real a, Real b) { return a - b; }
    static Real mul (Real a, Real b) { return a * b; }
    static Real min (Real a, Real b) { return std::min (a, b); }
    static Real max (Real a, Real b) { return std::max (a, b); }
    static Mask isGreater (Real a, Real b) { return a > b; }
    static Mask isNan (Real a) { return std::isnan (a); }
    static Mask either (Mask a, Mask b) { return a || b; }
    static bool isAny (Mask mask) { return mask; }
    static Real select (Mask mask, Real ifSet, Real otherwise) { return mask ? ifSet : otherwise; }

    /** An age's whole part, and the rest in float. */
    static void split (Real age, int* whole, float* weight)
    {
        *whole = static_cast<int> (age);
        *weight = static_cast<float> (age - *whole);
    }
};

/** The exponentials' two lanes, which take an age apart too. */
struct TwoDoubles : DoubleLanes::Sse2Lanes
{
    /** The whole parts of ages within the range of int are exact as doubles: the rest is the same as one lane's. */
    static void split (Real ages, int* wholes, float* weights)
    {
        const __m128i truncated = _mm_cvttpd_epi32 (ages);
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (wholes), truncated);
        const __m128 rests = _mm_cvtpd_ps (_mm_sub_pd (ages, _mm_cvtepi32_pd (truncated)));
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (weights), _mm_castps_si128 (rests));
    }
};

struct FourFloats
{
    using Real = __m128;
    static constexpr int width = 4;

    static Real load (const float* values) { return _mm_loadu_ps (values); }
    static void store (Real values, float* output) { _mm_storeu_ps (output, values); }
    static Real set (float value) { return _mm_set1_ps (value); }
    static Real add (Real a, Real b) { return _mm_add_ps (a, b); }
    static Real sub (Real a, Real b) { return _mm_sub_ps (a, b); }
    static Real mul (Real a, Real b) { return _mm_mul_ps (a, b); }
    static Real min (Real a, Real b) { return _mm_min_ps (a, b); }
    static Real max (Real a, Real b) { return _mm_max_ps (a, b); }
    static Real isNan (Real a) { return _mm_cmpunord_ps (a, a); }
    static Real either (Real a, Real b) { return _mm_or_ps (a, b); }
    static bool isAny (Real mask) { return _mm_movemask_ps (mask) != 0; }
};

struct FourDoubles
{
    using Real = __m256d;
    using Mask = __m256d;
    static constexpr int width = 4;

    KORVEX_TARGET_AVX_ONLY static Real load (const float* values) { return _mm256_cvtps_pd (_mm_loadu_ps (values)); }
    KORVEX_TARGET_AVX_ONLY static void store (Real values, float* output)
    {
        _mm_storeu_ps (output, _mm256_cvtpd_ps (values));
    }
    KORVEX_TARGET_AVX_ONLY static Real set (double value) { return _mm256_set1_pd (value); }
    KORVEX_TARGET_AVX_ONLY static Real sub (Real a, Real b) { return _mm256_sub_pd (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real mul (Real a, Real b) { return _mm256_mul_pd (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real max (Real a, Real b) { return _mm256_max_pd (a, b); }
    KORVEX_TARGET_AVX_ONLY static Mask isGreater (Real a, Real b) { return _mm256_cmp_pd (a, b, _CMP_GT_OQ); }
    KORVEX_TARGET_AVX_ONLY static Real select (Mask mask, Real ifSet, Real otherwise)
    {
        return _mm256_or_pd (_mm256_and_pd (mask, ifSet), _mm256_andnot_pd (mask, otherwise));
    }

    KORVEX_TARGET_AVX_ONLY static void split (Real ages, int* wholes, float* weights)
    {
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (wholes), _mm256_cvttpd_epi32 (ages));
        const __m256d truncated = _mm256_round_pd (ages, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        _mm_storeu_ps (weights, _mm256_cvtpd_ps (_mm256_sub_pd (ages, truncated)));
    }
};

struct EightFloats
{
    using Real = __m256;
    static constexpr int width = 8;

    KORVEX_TARGET_AVX_ONLY static Real load (const float* values) { return _mm256_loadu_ps (values); }
    KORVEX_TARGET_AVX_ONLY static void store (Real values, float* output) { _mm256_storeu_ps (output, values); }
    KORVEX_TARGET_AVX_ONLY static Real set (float value) { return _mm256_set1_ps (value); }
    KORVEX_TARGET_AVX_ONLY static Real add (Real a, Real b) { return _mm256_add_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real sub (Real a, Real b) { return _mm256_sub_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real mul (Real a, Real b) { return _mm256_mul_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real min (Real a, Real b) { return _mm256_min_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real max (Real a, Real b) { return _mm256_max_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static Real isNan (Real a) { return _mm256_cmp_ps (a, a, _CMP_UNORD_Q); }
    KORVEX_TARGET_AVX_ONLY static Real either (Real a, Real b) { return _mm256_or_ps (a, b); }
    KORVEX_TARGET_AVX_ONLY static bool isAny (Real mask) { return _mm256_movemask_ps (mask) != 0; }
};

/** The lanes of each kernel: doubles for the ages, floats for the samples. The AVX ones serve only functions built for
    AVX without fused multiply-adds. */
struct PortableLanes
{
    using Doubles = TwoDoubles;
    using Floats = FourFloats;
};

struct AvxLanes
{
    using Doubles = FourDoubles;
    using Floats = EightFloats;
};

/** The age of a tap that the modulation moves back from the delay, by the span times its value. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real moveTapBack (typename Lanes::Real value, typename Lanes::Real delay,
                                                typename Lanes::Real span)
{
    return Lanes::sub (delay, Lanes::mul (span, value));
}

/** The same as it is heard: an age of 0 or less, or not a number, falls back to the delay, and one below a sample is
    read at one. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real findTapAge (typename Lanes::Real value, typename Lanes::Real delay,
                                               typename Lanes::Real span)
{
    using L = Lanes;
    const auto age = moveTapBack<L> (value, delay, span);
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
