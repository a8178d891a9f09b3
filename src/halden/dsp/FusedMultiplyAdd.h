#pragma once

#include "platform/Cpu.h"

#include <immintrin.h>

namespace Halden
{
/** a b + c rounded once, by the processor's own instruction, for the AVX2 kernels alone: never the C library's fma,
    which on some systems rounds twice. The compiler may still put several of them in one vector. */
KORVEX_TARGET_AVX2 inline float fusedMultiplyAdd (float a, float b, float c)
{
#if defined(_MSC_VER) && ! defined(__clang__)
    return _mm_cvtss_f32 (_mm_fmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c)));
#else
    return __builtin_fmaf (a, b, c);
#endif
}

KORVEX_TARGET_AVX2 inline double fusedMultiplyAdd (double a, double b, double c)
{
#if defined(_MSC_VER) && ! defined(__clang__)
    return _mm_cvtsd_f64 (_mm_fmadd_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c)));
#else
    return __builtin_fma (a, b, c);
#endif
}

/** a b + c: rounded once where fused, in an AVX2 kernel; otherwise the product and then the sum. */
template <bool fused, typename T>
KORVEX_INLINE T multiplyAdd (T a, T b, T c)
{
    if constexpr (fused)
        return fusedMultiplyAdd (a, b, c);
    else
        return a * b + c;
}
} // namespace Halden
