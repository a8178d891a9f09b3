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

/** Keeps a group of vectors of outputs in registers while the taps go by. Each output still adds its products in
    tap order, whatever the size of the group.
*/
template <int vectors, typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void correlateGroup (const std::vector<T>& taps, const T* samples, T* output)
{
    constexpr int lanes = sizeof (__m256) / sizeof (T);
    decltype (broadcast (T {})) sums[vectors];

    for (auto& sum : sums)
        sum = broadcast (T {});

    for (const T value : taps)
    {
        const auto tap = broadcast (value);

        for (int v = 0; v < vectors; ++v)
            sums[v] = multiplyAdd (tap, samples + v * lanes, sums[v]);

        ++samples;
    }

    for (int v = 0; v < vectors; ++v)
        store (output + v * lanes, sums[v]);
}

/** The outputs that the vector kernel writes at least: it rounds n up to a whole number of them. */
template <typename T>
constexpr int vectorGroup = 4 * static_cast<int> (sizeof (__m256) / sizeof (T));

/** Eight vectors at a time hide the latency of the multiply-adds; the rest goes four at a time. */
template <typename T>
KORVEX_TARGET_AVX2 void correlateAvx2 (const std::vector<T>& taps, const T* window, T* output, int n)
{
    int i = 0;

    for (; i + 2 * vectorGroup<T> <= n; i += 2 * vectorGroup<T>)
        correlateGroup<8> (taps, window + i, output + i);

    for (; i < n; i += vectorGroup<T>)
        correlateGroup<4> (taps, window + i, output + i);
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

        if (! platform::hasAvx2())
        {
            correlate (reversedTaps, window.data(), output + done, count);
        }
        else if (count % vectorGroup<T> == 0)
        {
            correlateAvx2 (reversedTaps, window.data(), output + done, count);
        }
        else
        {
            correlateAvx2 (reversedTaps, window.data(), tileOutput.data(), count);
            std::copy_n (tileOutput.begin(), count, output + done);
        }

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
