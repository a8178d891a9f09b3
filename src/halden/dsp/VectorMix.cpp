/*
 * Mixes two arrays with a gain each, in 256-bit registers where the processor allows it. Each
 * vectorMixFastest asks platform::hasAvx2 once, lets a kernel mix the whole registers, and goes on
 * in plain arithmetic from the count that the kernel returns. Without AVX2 that count is zero and
 * the plain loop mixes everything. The kernels round each product and then the sum, never fused,
 * to match the plain loop on the samples after them.
 */
#include "halden/dsp/VectorMix.h"

#include "halden/dsp/VectorOperations.h"
#include "platform/Cpu.h"

#include <immintrin.h>

namespace Halden
{
namespace
{
// Each returns how many samples it mixed, a whole number of registers; the plain loop does the rest.
KORVEX_TARGET_AVX_ONLY int mixEights (float gainA, float gainB, const float* a, const float* b, float* out, int n)
{
    const auto gainsA = _mm256_set1_ps (gainA), gainsB = _mm256_set1_ps (gainB);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        // Both inputs are read before the output is written at the same place, so out may be a or
        // b. The loads and stores need no alignment.
        const auto partA = _mm256_mul_ps (gainsA, _mm256_loadu_ps (a + i));
        const auto partB = _mm256_mul_ps (gainsB, _mm256_loadu_ps (b + i));
        _mm256_storeu_ps (out + i, _mm256_add_ps (partA, partB));
    }

    return i;
}

KORVEX_TARGET_AVX_ONLY int mixEightsWidening (float gainA, float gainB, const float* a, const float* b, double* out,
                                              int n)
{
    const auto gainsA = _mm256_set1_ps (gainA), gainsB = _mm256_set1_ps (gainB);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const auto partA = _mm256_mul_ps (gainsA, _mm256_loadu_ps (a + i));
        const auto partB = _mm256_mul_ps (gainsB, _mm256_loadu_ps (b + i));
        // The sum is rounded to float before it is widened, as in the plain loop; widening the
        // products first would give other values.
        const auto sums = _mm256_add_ps (partA, partB);
        _mm256_storeu_pd (out + i, _mm256_cvtps_pd (_mm256_castps256_ps128 (sums)));
        // Eight floats fill two registers of doubles: the lower four went to out + i, the upper
        // four go here.
        _mm256_storeu_pd (out + i + 4, _mm256_cvtps_pd (_mm256_extractf128_ps (sums, 1)));
    }

    return i;
}

KORVEX_TARGET_AVX_ONLY int mixFours (double gainA, double gainB, const double* a, const double* b, double* out, int n)
{
    const auto gainsA = _mm256_set1_pd (gainA), gainsB = _mm256_set1_pd (gainB);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const auto partA = _mm256_mul_pd (gainsA, _mm256_loadu_pd (a + i));
        const auto partB = _mm256_mul_pd (gainsB, _mm256_loadu_pd (b + i));
        _mm256_storeu_pd (out + i, _mm256_add_pd (partA, partB));
    }

    return i;
}
} // namespace

void vectorMixFastest (float gainA, float gainB, const float* a, const float* b, float* out, int n)
{
    // With n = 21 the kernel returns 16 and the plain loop mixes the last 5.
    const int done = platform::hasAvx2() ? mixEights (gainA, gainB, a, b, out, n) : 0;
    vectorMix (gainA, gainB, a + done, b + done, out + done, n - done);
}

void vectorMixFastest (double gainA, double gainB, const double* a, const double* b, double* out, int n)
{
    const int done = platform::hasAvx2() ? mixFours (gainA, gainB, a, b, out, n) : 0;
    vectorMix (gainA, gainB, a + done, b + done, out + done, n - done);
}

void vectorMixFastest (float gainA, float gainB, const float* a, const float* b, double* out, int n)
{
    const int done = platform::hasAvx2() ? mixEightsWidening (gainA, gainB, a, b, out, n) : 0;

    for (int i = done; i < n; ++i)
        out[i] = static_cast<double> (gainA * a[i] + gainB * b[i]);
}
} // namespace Halden
