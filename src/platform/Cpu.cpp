/*
 * Finds out once which instruction sets the processor offers, and lets callers choose between fast
 * and portable kernels. A switch can turn both answers off at run time, so they should be asked
 * for again, not stored.
 */
#include "platform/Cpu.h"

#include <atomic>
#include <immintrin.h>

#ifdef _MSC_VER
#include <intrin.h>
#endif

namespace platform
{
namespace
{
struct Features
{
    // Each flag stands for a group: avx2 also requires FMA, and aes also requires SSE4.1.
    bool avx2, aes;
};

Features askProcessor()
{
#ifdef _MSC_VER
    enum
    {
        eax,
        ebx,
        ecx,
        edx
    };
    int basic[4], extended[4];
    __cpuid (basic, 1);
    __cpuidex (extended, 7, 0);

    const auto has = [] (int flags, int bit) { return (flags >> bit & 1) != 0; };
    // The first test must come first: _xgetbv is an invalid instruction unless the system has
    // enabled it.
    const bool systemSavesAvxState = has (basic[ecx], 27) && (_xgetbv (0) & 6) == 6;

    return { systemSavesAvxState && has (extended[ebx], 5) && has (basic[ecx], 12) && has (basic[ecx], 29),
             has (basic[ecx], 25) && has (basic[ecx], 19) };
#else
    __builtin_cpu_init();
    return { __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"),
             __builtin_cpu_supports ("aes") && __builtin_cpu_supports ("sse4.1") };
#endif
}

// Set during static initialization; an initializer in another file that runs earlier sees both
// flags as false.
const Features features = askProcessor();
std::atomic<bool> portableOnly { false };
} // namespace

bool hasAvx2()
{
    return features.avx2 && ! portableOnly.load (std::memory_order_relaxed);
}

bool hasAesInstructions()
{
    return features.aes && ! portableOnly.load (std::memory_order_relaxed);
}

void setPortableKernelsOnly (bool shouldUsePortableKernels)
{
    portableOnly = shouldUsePortableKernels;
}
void relaxWhilePolling()
{
    _mm_pause();
}
} // namespace platform
