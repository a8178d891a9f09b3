#pragma once

#include "platform/Cpu.h"

#include <immintrin.h>

namespace support
{
/** One rounding, by the instruction itself: some C libraries' fma rounds twice. */
KORVEX_TARGET_AVX2 inline float fusedMultiplyAdd (float a, float b, float c)
{
    return _mm_cvtss_f32 (_mm_fmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c)));
}

KORVEX_TARGET_AVX2 inline double fusedMultiplyAdd (double a, double b, double c)
{
    return _mm_cvtsd_f64 (_mm_fmadd_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c)));
}
} // namespace support
