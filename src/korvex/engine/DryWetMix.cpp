/*
 * Mixes as many samples as it can in fours and leaves the rest to vectorMix(): of 10 samples, 8
 * and 2.
 */
#include "korvex/engine/DryWetMix.h"

#include "halden/dsp/VectorOperations.h"
#include "platform/Cpu.h"

#include <immintrin.h>

namespace Halden
{
namespace
{
// Call it only after the processor check. It returns how many samples it has mixed, a multiple of
// four.
KORVEX_TARGET_AVX_ONLY int mixFours (double wetGain, double dryGain, const double* wet, const double* dry, double* out,
                                     int numSamples)
{
    const auto wetGains = _mm256_set1_pd (wetGain), dryGains = _mm256_set1_pd (dryGain);
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto wetPart = _mm256_mul_pd (wetGains, _mm256_loadu_pd (wet + i));
        const auto dryPart = _mm256_mul_pd (dryGains, _mm256_loadu_pd (dry + i));
        // Multiplying and adding stay separate steps, since a fused one would round only once and
        // change the samples.
        _mm256_storeu_pd (out + i, _mm256_add_pd (wetPart, dryPart));
    }

    return i;
}
} // namespace

void mixWetAndDry (double wetGain, double dryGain, const double* wet, const double* dry, double* out, int numSamples)
{
    const int done = platform::hasAvx2() ? mixFours (wetGain, dryGain, wet, dry, out, numSamples) : 0;
    vectorMix (wetGain, dryGain, wet + done, dry + done, out + done, numSamples - done);
}
} // namespace Halden
