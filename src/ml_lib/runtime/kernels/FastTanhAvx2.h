#pragma once

#include "ml_lib/runtime/kernels/FastTanh.h"
#include "platform/Cpu.h"

#include <immintrin.h>

/** fastTanh of eight values. Bit-exact only in a file compiled without contraction to fused multiply-adds. */
KORVEX_TARGET_AVX2 inline __m256 fastTanhAvx2 (__m256 x)
{
    // With the value as the second operand, a NaN passes through both bounds.
    x = _mm256_max_ps (_mm256_set1_ps (-FastTanh::limit), _mm256_min_ps (_mm256_set1_ps (FastTanh::limit), x));
    const auto square = _mm256_mul_ps (x, x);

    auto p = _mm256_set1_ps (FastTanh::numerator[0]);
    auto q = _mm256_add_ps (square, _mm256_set1_ps (FastTanh::denominator[0]));

    for (int i = 1; i < 4; ++i)
    {
        p = _mm256_add_ps (_mm256_mul_ps (p, square), _mm256_set1_ps (FastTanh::numerator[i]));
        q = _mm256_add_ps (_mm256_mul_ps (q, square), _mm256_set1_ps (FastTanh::denominator[i]));
    }

    return _mm256_div_ps (_mm256_mul_ps (x, p), q);
}
