#pragma once

#include "platform/Cpu.h"

#include <immintrin.h>

#include <span>

/** The operations on doubles that the block kernels are written in, in two forms: two lanes for every x86-64 processor,
    four for those with AVX2. A kernel written once over Lanes compiles into both, and with no fused multiply-adds
    (its file built without contraction) both round every step alike; only mulAdd is fused in the wider form, for a
    kernel whose two forms need not round alike. */
namespace Halden::DoubleLanes
{
/** Two doubles at a time, for every x86-64 processor. */
struct Sse2Lanes
{
    using Real = __m128d;
    using Bits = __m128i;
    static constexpr int width = 2;

    static Real load (const float* input)
    {
        return _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (input))));
    }

    static void store (Real values, float* output) { storeFloats (toFloats (values), output); }

    /** The lanes as floats, in the low lanes of a register of four floats. */
    using Floats = __m128;
    static Floats toFloats (Real values) { return _mm_cvtpd_ps (values); }
    static void storeFloats (Floats values, float* output)
    {
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (output), _mm_castps_si128 (values));
    }
    static Floats setFloats (float value) { return _mm_set1_ps (value); }
    static Floats mulFloats (Floats a, Floats b) { return _mm_mul_ps (a, b); }
    /** 0, 1, ... from the first lane. */
    static Real laneNumbers() { return _mm_set_pd (1, 0); }

    static Real set (double value) { return _mm_set1_pd (value); }
    static Real add (Real a, Real b) { return _mm_add_pd (a, b); }
    static Real sub (Real a, Real b) { return _mm_sub_pd (a, b); }
    static Real mul (Real a, Real b) { return _mm_mul_pd (a, b); }
    static Real mulAdd (Real a, Real b, Real c) { return add (mul (a, b), c); }
    static Real div (Real a, Real b) { return _mm_div_pd (a, b); }
    static Real min (Real a, Real b) { return _mm_min_pd (a, b); }
    static Real max (Real a, Real b) { return _mm_max_pd (a, b); }
    static Real isGreater (Real a, Real b) { return _mm_cmpgt_pd (a, b); }
    static Real isLess (Real a, Real b) { return _mm_cmplt_pd (a, b); }
    static Real isNotLess (Real a, Real b) { return _mm_cmpnlt_pd (a, b); }
    static Real isNan (Real a) { return _mm_cmpunord_pd (a, a); }
    /** Where a is not at most b: greater, or either not a number. */
    static Real isNotAtMost (Real a, Real b) { return _mm_cmpnle_pd (a, b); }
    static Real either (Real a, Real b) { return _mm_or_pd (a, b); }
    static Real abs (Real a) { return _mm_andnot_pd (_mm_set1_pd (-0.0), a); }
    /** One bit for each lane whose mask is set, the first lane's lowest. */
    static int maskBits (Real mask) { return _mm_movemask_pd (mask); }
    static Real select (Real mask, Real ifSet, Real otherwise)
    {
        return _mm_or_pd (_mm_and_pd (mask, ifSet), _mm_andnot_pd (mask, otherwise));
    }

    static Bits bitsOf (Real a) { return _mm_castpd_si128 (a); }
    static Real realOf (Bits a) { return _mm_castsi128_pd (a); }
    static Bits setBits (long long value) { return _mm_set1_epi64x (value); }
    static Bits addBits (Bits a, Bits b) { return _mm_add_epi64 (a, b); }
    static Bits subBits (Bits a, Bits b) { return _mm_sub_epi64 (a, b); }
    static Bits orBits (Bits a, Bits b) { return _mm_or_si128 (a, b); }
    static Bits andBits (Bits a, Bits b) { return _mm_and_si128 (a, b); }
    static Bits xorBits (Bits a, Bits b) { return _mm_xor_si128 (a, b); }
    template <int n>
    static Bits shiftLeft (Bits a)
    {
        return _mm_slli_epi64 (a, n);
    }
    template <int n>
    static Bits shiftRight (Bits a)
    {
        return _mm_srli_epi64 (a, n);
    }
};

/** Four at a time, the same operations in wider registers. */
struct Avx2Lanes
{
    using Real = __m256d;
    using Bits = __m256i;
    static constexpr int width = 4;

    KORVEX_TARGET_AVX2 static Real load (const float* input) { return _mm256_cvtps_pd (_mm_loadu_ps (input)); }
    KORVEX_TARGET_AVX2 static void store (Real values, float* output) { storeFloats (toFloats (values), output); }

    using Floats = __m128;
    KORVEX_TARGET_AVX2 static Floats toFloats (Real values) { return _mm256_cvtpd_ps (values); }
    KORVEX_TARGET_AVX2 static void storeFloats (Floats values, float* output) { _mm_storeu_ps (output, values); }
    KORVEX_TARGET_AVX2 static Floats setFloats (float value) { return _mm_set1_ps (value); }
    KORVEX_TARGET_AVX2 static Floats mulFloats (Floats a, Floats b) { return _mm_mul_ps (a, b); }
    KORVEX_TARGET_AVX2 static Real laneNumbers() { return _mm256_set_pd (3, 2, 1, 0); }

    KORVEX_TARGET_AVX2 static Real set (double value) { return _mm256_set1_pd (value); }
    KORVEX_TARGET_AVX2 static Real add (Real a, Real b) { return _mm256_add_pd (a, b); }
    KORVEX_TARGET_AVX2 static Real sub (Real a, Real b) { return _mm256_sub_pd (a, b); }
    KORVEX_TARGET_AVX2 static Real mul (Real a, Real b) { return _mm256_mul_pd (a, b); }
    /** a b + c, rounded once: the only operation that rounds otherwise than its two-lane form. */
    KORVEX_TARGET_AVX2 static Real mulAdd (Real a, Real b, Real c) { return _mm256_fmadd_pd (a, b, c); }
    KORVEX_TARGET_AVX2 static Real div (Real a, Real b) { return _mm256_div_pd (a, b); }
    KORVEX_TARGET_AVX2 static Real min (Real a, Real b) { return _mm256_min_pd (a, b); }
    KORVEX_TARGET_AVX2 static Real max (Real a, Real b) { return _mm256_max_pd (a, b); }
    KORVEX_TARGET_AVX2 static Real isGreater (Real a, Real b) { return _mm256_cmp_pd (a, b, _CMP_GT_OS); }
    KORVEX_TARGET_AVX2 static Real isLess (Real a, Real b) { return _mm256_cmp_pd (a, b, _CMP_LT_OS); }
    KORVEX_TARGET_AVX2 static Real isNotLess (Real a, Real b) { return _mm256_cmp_pd (a, b, _CMP_NLT_US); }
    KORVEX_TARGET_AVX2 static Real isNan (Real a) { return _mm256_cmp_pd (a, a, _CMP_UNORD_Q); }
    KORVEX_TARGET_AVX2 static Real isNotAtMost (Real a, Real b) { return _mm256_cmp_pd (a, b, _CMP_NLE_US); }
    KORVEX_TARGET_AVX2 static Real either (Real a, Real b) { return _mm256_or_pd (a, b); }
    KORVEX_TARGET_AVX2 static Real abs (Real a) { return _mm256_andnot_pd (_mm256_set1_pd (-0.0), a); }
    KORVEX_TARGET_AVX2 static int maskBits (Real mask) { return _mm256_movemask_pd (mask); }
    KORVEX_TARGET_AVX2 static Real select (Real mask, Real ifSet, Real otherwise)
    {
        return _mm256_blendv_pd (otherwise, ifSet, mask);
    }

    KORVEX_TARGET_AVX2 static Bits bitsOf (Real a) { return _mm256_castpd_si256 (a); }
    KORVEX_TARGET_AVX2 static Real realOf (Bits a) { return _mm256_castsi256_pd (a); }
    KORVEX_TARGET_AVX2 static Bits setBits (long long value) { return _mm256_set1_epi64x (value); }
    KORVEX_TARGET_AVX2 static Bits addBits (Bits a, Bits b) { return _mm256_add_epi64 (a, b); }
    KORVEX_TARGET_AVX2 static Bits subBits (Bits a, Bits b) { return _mm256_sub_epi64 (a, b); }
    KORVEX_TARGET_AVX2 static Bits orBits (Bits a, Bits b) { return _mm256_or_si256 (a, b); }
    KORVEX_TARGET_AVX2 static Bits andBits (Bits a, Bits b) { return _mm256_and_si256 (a, b); }
    KORVEX_TARGET_AVX2 static Bits xorBits (Bits a, Bits b) { return _mm256_xor_si256 (a, b); }
    template <int n>
    KORVEX_TARGET_AVX2 static Bits shiftLeft (Bits a)
    {
        return _mm256_slli_epi64 (a, n);
    }
    template <int n>
    KORVEX_TARGET_AVX2 static Bits shiftRight (Bits a)
    {
        return _mm256_srli_epi64 (a, n);
    }
};

/** Horner's rule over the coefficients from the constant term up. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real evaluate (std::span<const double> coefficients, typename Lanes::Real x)
{
    auto sum = Lanes::set (coefficients.back());

    for (auto c = coefficients.rbegin() + 1; c != coefficients.rend(); ++c)
        sum = Lanes::add (Lanes::mul (sum, x), Lanes::set (*c));

    return sum;
}

/** The same by mulAdd: fused in the wider form. */
template <typename Lanes>
KORVEX_INLINE typename Lanes::Real evaluateFused (std::span<const double> coefficients, typename Lanes::Real x)
{
    auto sum = Lanes::set (coefficients.back());

    for (auto c = coefficients.rbegin() + 1; c != coefficients.rend(); ++c)
        sum = Lanes::mulAdd (sum, x, Lanes::set (*c));

    return sum;
}
} // namespace Halden::DoubleLanes
