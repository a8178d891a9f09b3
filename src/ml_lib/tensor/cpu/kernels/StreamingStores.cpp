/*
 * Fills, copies and combines float arrays with stores that bypass the caches, four values at a
 * time. A caller asks shouldStream about the whole result, runs the row routines, and calls
 * finishStreaming before it announces that its part is done. Values that do not fill an aligned
 * vector go through ordinary stores.
 */
#include "ml_lib/tensor/cpu/kernels/StreamingStores.h"

#include <cstdint>
#include <xmmintrin.h>

namespace tl_kernels
{
namespace
{
constexpr std::size_t streamingBytes = 4 << 20; // well beyond what a core's own caches hold
constexpr std::int64_t lanes = 4;

bool isAligned (const float* address)
{
    return reinterpret_cast<std::uintptr_t> (address) % (lanes * sizeof (float)) == 0;
}

/** z = f (x, y), with the same arithmetic in both forms of f. */
template <typename Vector, typename Scalar>
void streamMap (std::int64_t n, float* z, const float* x, const float* y, Vector vector, Scalar scalar)
{
    // _mm_stream_ps faults unless its address is a multiple of 16, so single values lead up to
    // one. With z 8 bytes past such an address and n = 11, two single values are followed by two
    // vectors and one last value. x and y need no alignment.
    std::int64_t i = 0;

    for (; i < n && ! isAligned (z + i); ++i)
        z[i] = scalar (x[i], y[i]);

    for (; i + lanes <= n; i += lanes)
        _mm_stream_ps (z + i, vector (_mm_loadu_ps (x + i), _mm_loadu_ps (y + i)));

    for (; i < n; ++i)
        z[i] = scalar (x[i], y[i]);
}
} // namespace

bool shouldStream (const tl_tensor* result)
{
    return tl_nbytes (result) >= streamingBytes;
}

void streamZero (std::int64_t n, float* y)
{
    std::int64_t i = 0;

    for (; i < n && ! isAligned (y + i); ++i)
        y[i] = 0;

    for (; i + lanes <= n; i += lanes)
        _mm_stream_ps (y + i, _mm_setzero_ps());

    for (; i < n; ++i)
        y[i] = 0;
}

void streamCopy (std::int64_t n, float* y, const float* x)
{
    streamMap (
        n, y, x, x, [] (__m128 a, __m128) { return a; }, [] (float a, float) { return a; });
}

void streamAdd (std::int64_t n, float* z, const float* x, const float* y)
{
    streamMap (
        n, z, x, y, [] (__m128 a, __m128 b) { return _mm_add_ps (a, b); }, [] (float a, float b) { return a + b; });
}

void streamTanhBack (std::int64_t n, float* z, const float* x, const float* y)
{
    const auto one = _mm_set1_ps (1);
    streamMap (
        n, z, x, y, [one] (__m128 a, __m128 b) { return _mm_mul_ps (_mm_sub_ps (one, _mm_mul_ps (a, a)), b); },
        [] (float a, float b) { return (1 - a * a) * b; });
}

void finishStreaming()
{
    _mm_sfence();
}
} // namespace tl_kernels
