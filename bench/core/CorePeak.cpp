/*
 * Measures how many single-precision multiply-adds one thread completes in a second with AVX2 and
 * FMA.
 */
#include "Benchmark.h"

#include "platform/Cpu.h"

#include <immintrin.h>

namespace
{
constexpr int lanes = 8, chains = 12; // Enough independent sums to hide the latency of two multiply-add units.
constexpr long rounds = 50'000'000;

KORVEX_TARGET_AVX2 void multiplyAndAdd()
{
    // Each sum tends to 1, since 1 * 0.999 + 0.001 is 1 again, so it neither overflows nor sinks
    // to denormals.
    const auto factor = _mm256_set1_ps (0.999f), term = _mm256_set1_ps (0.001f);
    __m256 sums[chains];

    for (int chain = 0; chain < chains; ++chain)
        sums[chain] = _mm256_set1_ps ((float) chain + 2);

    for (long round = 0; round < rounds; ++round)
    {
#pragma GCC unroll 12
        for (auto& sum : sums)
            sum = _mm256_fmadd_ps (sum, factor, term);
    }

    auto total = _mm256_setzero_ps();

#pragma GCC unroll 12
    for (const auto& sum : sums)
        total = _mm256_add_ps (total, sum);

    // The total depends on each chain, so none can be dropped as unused.
    bench::keep (total);
}

void measureCorePeak()
{
    // One run is 8 * 12 * 50 million = 4.8e9 multiply-adds: 0.05 s gives 96. Without AVX2 nothing
    // is reported.
    if (platform::hasAvx2())
        bench::report ("core-peak", 1e-9 * lanes * chains * rounds / bench::measureCpuSeconds (multiplyAndAdd),
                       "GMAC/s");
}

const bench::Benchmark corePeak ("core-peak", measureCorePeak);
} // namespace
