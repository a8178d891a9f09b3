#pragma once

// The plug-in is built for every x86-64 processor. A kernel that needs more is marked with one of these, and is called
// only after the matching question below. KORVEX_INLINE lets one body be compiled into both forms of a kernel.
#if defined(_MSC_VER) && ! defined(__clang__)
#define KORVEX_TARGET_AVX2
#define KORVEX_TARGET_AVX_ONLY
#define KORVEX_TARGET_AES
#define KORVEX_INLINE __forceinline
#else
#define KORVEX_TARGET_AVX2 __attribute__ ((target ("avx2,fma,f16c")))
// Without fused multiply-adds, so that each product is rounded before its sum; every processor that hasAvx2 has it.
#define KORVEX_TARGET_AVX_ONLY __attribute__ ((target ("avx")))
#define KORVEX_TARGET_AES __attribute__ ((target ("aes,sse4.1")))
#define KORVEX_INLINE inline __attribute__ ((always_inline))
#endif

// Put before a loop whose iterations touch different memory, so that it is vectorised without overlap checks.
#if defined(__clang__)
#define KORVEX_INDEPENDENT_ITERATIONS _Pragma ("clang loop vectorize(assume_safety)")
#elif defined(_MSC_VER)
#define KORVEX_INDEPENDENT_ITERATIONS __pragma (loop (ivdep))
#else
#define KORVEX_INDEPENDENT_ITERATIONS _Pragma ("GCC ivdep")
#endif

namespace platform
{
/** Whether AVX2, fused multiply-adds and half-precision conversions can all be used. Cheap enough for every block. */
bool hasAvx2();

bool hasAesInstructions();

/** Makes hasAvx2 and hasAesInstructions say no, so that the portable kernels can be tested on any machine. */
void setPortableKernelsOnly (bool shouldUsePortableKernels);

/** Tells the processor that this thread polls memory for another's write: it eases off for a few dozen cycles. */
void relaxWhilePolling();
} // namespace platform
