#include "halden/dsp/resampling/Polyphase.h"

#include "platform/Cpu.h"

#include <immintrin.h>

namespace Halden
{
namespace
{
// Plain loops, which the compiler turns into shuffles in both forms; a conversion gives the same value in any width.
template <typename From, typename To>
KORVEX_INLINE void split (const From* __restrict pairs, To* __restrict even, To* __restrict odd, int first, int n)
{
    for (int i = first; i < n; ++i)
    {
        even[i] = static_cast<To> (pairs[2 * i]);
        odd[i] = static_cast<To> (pairs[2 * i - 1]);
    }
}

template <typename From, typename To>
KORVEX_INLINE void join (const From* __restrict even, const From* __restrict odd, To* __restrict pairs, int n)
{
    for (int i = 0; i < n; ++i)
    {
        pairs[2 * i] = static_cast<To> (even[i]);
        pairs[2 * i + 1] = static_cast<To> (odd[i]);
    }
}

template <typename From, typename To>
KORVEX_TARGET_AVX2 void splitAvx2 (const From* pairs, To* even, To* odd, int first, int n)
{
    split (pairs, even, odd, first, n);
}

// The down-sampling of doubles into floats: eight pairs, each an odd sample and the even one after it, narrowed four at
// a time, and then the two phases picked out of each half of the vectors, in one shuffle each.
template <>
KORVEX_TARGET_AVX2 void splitAvx2 (const double* pairs, float* even, float* odd, int first, int n)
{
    constexpr int group = 8;
    int i = first;

    for (; i + group <= n; i += group)
    {
        const double* from = pairs + 2 * i - 1;
        const auto low =
            _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_loadu_pd (from + 8)), _mm256_cvtpd_ps (_mm256_loadu_pd (from)));
        const auto high = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_loadu_pd (from + 12)),
                                           _mm256_cvtpd_ps (_mm256_loadu_pd (from + 4)));
        _mm256_storeu_ps (odd + i, _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm256_storeu_ps (even + i, _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    split (pairs, even, odd, i, n);
}

template <typename From, typename To>
KORVEX_TARGET_AVX2 void joinAvx2 (const From* even, const From* odd, To* pairs, int n)
{
    join (even, odd, pairs, n);
}
} // namespace

template <typename From, typename To>
void splitPairs (const From* pairs, To* even, To* odd, int first, int n)
{
    if (platform::hasAvx2())
        splitAvx2 (pairs, even, odd, first, n);
    else
        split (pairs, even, odd, first, n);
}

template <typename From, typename To>
void joinPairs (const From* even, const From* odd, To* pairs, int n)
{
    if (platform::hasAvx2())
        joinAvx2 (even, odd, pairs, n);
    else
        join (even, odd, pairs, n);
}

template void splitPairs (const float*, float*, float*, int, int);
template void splitPairs (const double*, float*, float*, int, int);
template void splitPairs (const float*, double*, double*, int, int);
template void splitPairs (const double*, double*, double*, int, int);
template void joinPairs (const float*, const float*, float*, int);
template void joinPairs (const float*, const float*, double*, int);
template void joinPairs (const double*, const double*, float*, int);
template void joinPairs (const double*, const double*, double*, int);
} // namespace Halden
