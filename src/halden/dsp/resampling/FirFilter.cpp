#include "halden/dsp/resampling/FirFilter.h"

#include "halden/dsp/VectorOperations.h"
#include "platform/Cpu.h"

#include <immintrin.h>

#include <algorithm>

namespace Halden
{
namespace
{
constexpr int tileSize = 256;           // a whole number of the groups that the vector kernel works in
constexpr double negligibleTap = 1e-14; // a half-band filter's zeros are only zero to rounding

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 broadcast (float x)
{
    return _mm256_set1_ps (x);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256d broadcast (double x)
{
    return _mm256_set1_pd (x);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE void store (float* to, __m256 x)
{
    _mm256_storeu_ps (to, x);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE void store (double* to, __m256d x)
{
    _mm256_storeu_pd (to, x);
}

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 multiplyAdd (__m256 tap, const float* samples, __m256 sum)
{
    return _mm256_fmadd_ps (tap, _mm256_loadu_ps (samples), sum);
}

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256d multiplyAdd (__m256d tap, const double* samples, __m256d sum)
{
    return _mm256_fmadd_pd (tap, _mm256_loadu_pd (samples), sum);
}

/** Keeps four vectors of outputs in registers while the taps go by. It rounds n up to such a group. */
template <typename T>
KORVEX_TARGET_AVX2 void correlateAvx2 (const std::vector<T>& taps, const T* window, T* output, int n)
{
    constexpr int lanes = sizeof (__m256) / sizeof (T);

    for (int i = 0; i < n; i += 4 * lanes)
    {
        auto a = broadcast (T {}), b = a, c = a, d = a;
        const T* samples = window + i;

        for (const T value : taps)
        {
            const auto tap = broadcast (value);
            a = multiplyAdd (tap, samples, a);
            b = multiplyAdd (tap, samples + lanes, b);
            c = multiplyAdd (tap, samples + 2 * lanes, c);
            d = multiplyAdd (tap, samples + 3 * lanes, d);
            ++samples;
        }

        store (output + i, a);
        store (output + i + lanes, b);
        store (output + i + 2 * lanes, c);
        store (output + i + 3 * lanes, d);
    }
}

template <typename T>
void correlate (const std::vector<T>& taps, const T* window, T* output, int n)
{
    std::fill_n (output, n, T {});

    for (const T tap : taps)
        vectorAddScaled (tap, window++, output, n);
}
} // namespace

template <typename T>
FirFilter<T>::FirFilter (std::span<const T> kernel) : tileOutput (tileSize)
{
    const auto counts = [] (T tap) { return std::abs (tap) > negligibleTap; };
    const auto last = std::find_if (kernel.rbegin(), kernel.rend(), counts);
    const auto beforeFirst = std::make_reverse_iterator (std::ranges::find_if (kernel, counts));

    if (last != kernel.rend())
    {
        reversedTaps.assign (last, beforeFirst);
        historyLength = static_cast<int> (kernel.rend() - last) - 1;
    }

    window.resize (static_cast<std::size_t> (historyLength + tileSize));
}

template <typename T>
void FirFilter<T>::process (const T* input, T* output, int n)
{
    for (int done = 0; done < n; done += tileSize)
    {
        const int count = std::min (tileSize, n - done);
        std::copy_n (input + done, count, window.begin() + historyLength);

        if (platform::hasAvx2())
            correlateAvx2 (reversedTaps, window.data(), tileOutput.data(), count);
        else
            correlate (reversedTaps, window.data(), tileOutput.data(), count);

        std::copy_n (tileOutput.begin(), count, output + done);
        std::copy_n (window.begin() + count, historyLength, window.begin());
    }
}

template <typename T>
void FirFilter<T>::reset()
{
    std::ranges::fill (window, T {});
}

template class FirFilter<float>;
template class FirFilter<double>;
} // namespace Halden
