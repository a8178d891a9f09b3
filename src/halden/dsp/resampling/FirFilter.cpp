#include "halden/dsp/resampling/FirFilter.h"

#include "halden/dsp/VectorOperations.h"
#include "platform/Cpu.h"

#include <immintrin.h>

#include <algorithm>
#include <utility>

namespace Halden
{
namespace
{
constexpr double negligibleTap = 1e-14; // a half-band filter's zeros are only zero to rounding
constexpr std::size_t vectorBytes = 32;
constexpr int blockedTapCount = 64; // the odd phase of the resampling wrappers' 129-tap half-band filters
constexpr int blockedVectors = 8;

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
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 add (__m256 a, __m256 b)
{
    return _mm256_add_ps (a, b);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256d add (__m256d a, __m256d b)
{
    return _mm256_add_pd (a, b);
}

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 multiplyAdd (const float* alignedTap, __m256 samples, __m256 sum)
{
    return _mm256_fmadd_ps (_mm256_load_ps (alignedTap), samples, sum);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256d multiplyAdd (const double* alignedTap, __m256d samples, __m256d sum)
{
    return _mm256_fmadd_pd (_mm256_load_pd (alignedTap), samples, sum);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 load (const float* samples)
{
    return _mm256_loadu_ps (samples);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256d load (const double* samples)
{
    return _mm256_loadu_pd (samples);
}

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 multiplyAdd (__m256 tap, const float* samples, __m256 sum)
{
    return _mm256_fmadd_ps (tap, _mm256_loadu_ps (samples), sum);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256d multiplyAdd (__m256d tap, const double* samples, __m256d sum)
{
    return _mm256_fmadd_pd (tap, _mm256_loadu_pd (samples), sum);
}

// One output at a time, for the few at the end that fill no vector: a fused multiply-add rounds once in any width.
KORVEX_TARGET_AVX2 KORVEX_INLINE float multiplyAdd (float tap, float sample, float sum)
{
    return _mm_cvtss_f32 (_mm_fmadd_ss (_mm_set_ss (tap), _mm_set_ss (sample), _mm_set_ss (sum)));
}
KORVEX_TARGET_AVX2 KORVEX_INLINE double multiplyAdd (double tap, double sample, double sum)
{
    return _mm_cvtsd_f64 (_mm_fmadd_sd (_mm_set_sd (tap), _mm_set_sd (sample), _mm_set_sd (sum)));
}

template <typename T>
using Vector = decltype (broadcast (T {}));

template <typename T>
constexpr int lanes = static_cast<int> (sizeof (Vector<T>) / sizeof (T));

/** Keeps a group of vectors of outputs in registers while the taps go by; each output still adds its products in tap
    order, whatever the size of the group. */
template <int vectors, typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void sumGroup (const std::vector<T>& taps, const T* samples,
                                                Vector<T> (&sums)[vectors])
{
    for (auto& sum : sums)
        sum = broadcast (T {});

    for (const T value : taps)
    {
        const auto tap = broadcast (value);

        for (int v = 0; v < vectors; ++v)
            sums[v] = multiplyAdd (tap, samples + v * lanes<T>, sums[v]);

        ++samples;
    }
}

template <typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE T sumOne (const std::vector<T>& taps, const T* samples)
{
    T sum {};

    for (const T tap : taps)
        sum = multiplyAdd (tap, *samples++, sum);

    return sum;
}

// A group of output vectors that reads each vector of samples once, for every tap that meets it: the samples at
// offset q * lanes + r from the group's start meet tap (q - v) * lanes + r of output vector v. The taps come from a
// table of vectors, and q, r and v are all unrolled, so that the sums stay in registers. Each sum still takes its
// products in tap order.
template <int q, int r, int taps, int vectors, typename T, int... vs>
KORVEX_TARGET_AVX2 KORVEX_INLINE void meetSamples (const T* tapTable, const T* samples, Vector<T> (&sums)[vectors],
                                                   std::integer_sequence<int, vs...>)
{
    constexpr int first = std::max (0, q - taps / lanes<T> + 1);
    const auto x = load (samples + q * lanes<T> + r);
    ((sums[first + vs] = multiplyAdd (tapTable + ((q - first - vs) * lanes<T> + r) * lanes<T>, x, sums[first + vs])),
     ...);
}

template <int q, int taps, int vectors, typename T, int... rs>
KORVEX_TARGET_AVX2 KORVEX_INLINE void
meetVectorOfSamples (const T* tapTable, const T* samples, Vector<T> (&sums)[vectors], std::integer_sequence<int, rs...>)
{
    constexpr int first = std::max (0, q - taps / lanes<T> + 1), last = std::min (vectors - 1, q);
    (meetSamples<q, rs, taps, vectors> (tapTable, samples, sums, std::make_integer_sequence<int, last - first + 1> {}),
     ...);
}

template <int taps, int vectors, typename T, int... qs>
KORVEX_TARGET_AVX2 KORVEX_INLINE void sumBlockedGroup (const T* tapTable, const T* samples, Vector<T> (&sums)[vectors],
                                                       std::integer_sequence<int, qs...>)
{
    for (auto& sum : sums)
        sum = broadcast (T {});

    (meetVectorOfSamples<qs, taps, vectors> (tapTable, samples, sums, std::make_integer_sequence<int, lanes<T>> {}),
     ...);
}

template <typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void sumBlockedGroup (const T* tapTable, const T* samples,
                                                       Vector<T> (&sums)[blockedVectors])
{
    constexpr int sampleVectors = blockedVectors + blockedTapCount / lanes<T> - 1;
    sumBlockedGroup<blockedTapCount, blockedVectors> (tapTable, samples, sums,
                                                      std::make_integer_sequence<int, sampleVectors> {});
}

template <int vectors, typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void correlateGroup (const std::vector<T>& taps, const T* window, T* output)
{
    Vector<T> sums[vectors];
    sumGroup<vectors> (taps, window, sums);

    for (int v = 0; v < vectors; ++v)
        store (output + v * lanes<T>, sums[v]);
}

/** The second filter's group first, in registers; then the first's, one vector at a time, which for a half-band
    filter's even phase is a single tap. */
template <int vectors, typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void correlateSumGroup (const std::vector<T>& a, const T* windowA,
                                                         const std::vector<T>& b, const T* windowB, T* output)
{
    Vector<T> sums[vectors];
    sumGroup<vectors> (b, windowB, sums);

    for (int v = 0; v < vectors; ++v)
    {
        Vector<T> first[1];
        sumGroup<1> (a, windowA + v * lanes<T>, first);
        store (output + v * lanes<T>, add (first[0], sums[v]));
    }
}

/** Eight vectors at a time hide the latency of the multiply-adds; the rest goes one vector, then one output, at a
    time. */
template <typename T>
KORVEX_TARGET_AVX2 void correlateAvx2 (const std::vector<T>& taps, const T* tapTable, const T* window, T* output, int n)
{
    constexpr int group = 8 * lanes<T>;
    int i = 0;

    if (tapTable != nullptr)
    {
        for (; i + group <= n; i += group)
        {
            Vector<T> sums[blockedVectors];
            sumBlockedGroup (tapTable, window + i, sums);

            for (int v = 0; v < blockedVectors; ++v)
                store (output + i + v * lanes<T>, sums[v]);
        }
    }

    for (; i + group <= n; i += group)
        correlateGroup<8> (taps, window + i, output + i);

    for (; i + lanes<T> <= n; i += lanes<T>)
        correlateGroup<1> (taps, window + i, output + i);

    for (; i < n; ++i)
        output[i] = sumOne (taps, window + i);
}

template <typename T>
KORVEX_TARGET_AVX2 void correlateSumAvx2 (const std::vector<T>& a, const T* windowA, const std::vector<T>& b,
                                          const T* tableB, const T* windowB, T* output, int n)
{
    constexpr int group = 8 * lanes<T>;
    int i = 0;

    if (tableB != nullptr)
    {
        for (; i + group <= n; i += group)
        {
            Vector<T> sums[blockedVectors];
            sumBlockedGroup (tableB, windowB + i, sums);

            for (int v = 0; v < blockedVectors; ++v)
            {
                Vector<T> first[1];
                sumGroup<1> (a, windowA + i + v * lanes<T>, first);
                store (output + i + v * lanes<T>, add (first[0], sums[v]));
            }
        }
    }

    for (; i + group <= n; i += group)
        correlateSumGroup<8> (a, windowA + i, b, windowB + i, output + i);

    for (; i + lanes<T> <= n; i += lanes<T>)
        correlateSumGroup<1> (a, windowA + i, b, windowB + i, output + i);

    for (; i < n; ++i)
        output[i] = sumOne (a, windowA + i) + sumOne (b, windowB + i);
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
FirFilter<T>::FirFilter (std::span<const T> kernel)
{
    const auto counts = [] (T tap) { return std::abs (tap) > negligibleTap; };
    const auto last = std::find_if (kernel.rbegin(), kernel.rend(), counts);
    const auto beforeFirst = std::make_reverse_iterator (std::ranges::find_if (kernel, counts));

    if (last != kernel.rend())
    {
        reversedTaps.assign (last, beforeFirst);
        history = static_cast<int> (kernel.rend() - last) - 1;
    }

    if (reversedTaps.size() == blockedTapCount)
        for (const T tap : reversedTaps)
            broadcastTaps.insert (broadcastTaps.end(), vectorBytes / sizeof (T), tap);
}

template <typename T>
void FirFilter<T>::process (const T* window, T* output, int n) const
{
    if (platform::hasAvx2())
        correlateAvx2 (reversedTaps, getBroadcastTaps(), window, output, n);
    else
        correlate (reversedTaps, window, output, n);
}

template <typename T>
void FirFilter<T>::processSum (const FirFilter& a, const T* windowA, const FirFilter& b, const T* windowB, T* output,
                               T* scratch, int n)
{
    if (platform::hasAvx2())
    {
        correlateSumAvx2 (a.reversedTaps, windowA, b.reversedTaps, b.getBroadcastTaps(), windowB, output, n);
    }
    else
    {
        correlate (a.reversedTaps, windowA, output, n);
        correlate (b.reversedTaps, windowB, scratch, n);
        addVectors (output, output, scratch, n);
    }
}

template class FirFilter<float>;
template class FirFilter<double>;
} // namespace Halden
