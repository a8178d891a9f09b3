#pragma once

#include <cstdint>

#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <x86intrin.h>
#endif

namespace platform
{
/** The processor's time-stamp counter. A fraction of the steady clock's cost to read, and as steady in its rate on
    every processor that the plug-in runs on, but in ticks of no known length: it measures shares of a time that the
    clock measures. */
inline std::uint64_t readCycleCounter()
{
    return __rdtsc();
}
} // namespace platform
