#include "halden/dsp/resampling/FirFilter.h"

#include "halden/dsp/FusedMultiplyAdd.h"
#include "halden/dsp/VectorOperations.h"
#include "platform/Cpu.h"

#include <immintrin.h>

#include <algorithm>
#include <ranges>

namespace Halden
{
namespace
{
constexpr double negligibleTap = 1e-14; // a half-band filter's zeros are only zero to rounding
constexpr std::size_t vectorBytes = 32;
constexpr int foldedTapCount = 64; // the odd phase of the resampling wrappers' 129-tap half-band filters
// Three output vectors of a folded kernel at a time: with their two sums each and the samples handed on, a group fits
// in the vector registers, where four spill.
constexpr int foldedVectors = 3;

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
    return fusedMultiplyAdd (tap, sample, sum);
}
KORVEX_TARGET_AVX2 KORVEX_INLINE double multiplyAdd (double tap, double sample, double sum)
{
    return fusedMultiplyAdd (tap, sample, sum);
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

/** Makes the compiler keep a vector in a register from here on, in the order of these calls, where it would rather load
    it again at each use, or load a whole group's vectors early and spill them. */
template <typename V>
KORVEX_INLINE void keepInRegister (V& x)
{
#if defined(__GNUC__)
    __asm__ volatile("" : "+x"(x));
#else
    (void) x;
#endif
}

/** Single precision keeps the taps that one residue's pairs meet, the residue's own and those lanes, 2 lanes and 3
   lanes on, as one row of its table: loaded once for the residue into both halves of a vector, each is broadcast from
   there as it comes, where a table of whole vectors takes a load for each tap. Loads are what the folded kernel waits
   on. */
constexpr int tapsInFloatRow = foldedTapCount / 2 / lanes<float>;

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 loadTapRow (const float* tapTable, int r)
{
    auto row = _mm256_broadcast_ps (reinterpret_cast<const __m128*> (tapTable + r * tapsInFloatRow));
    keepInRegister (row); // or the compiler broadcasts each tap from memory again
    return row;
}

/** Double precision's table holds whole vectors, taken tap by tap: there is no row. */
KORVEX_TARGET_AVX2 KORVEX_INLINE const double* loadTapRow (const double* tapTable, int)
{
    return tapTable;
}

/** Tap q of a row, across a vector; the lane is a constant wherever the steps are unrolled. */
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 broadcastTap (__m256 row, int q)
{
    switch (q)
    {
        case 0: return _mm256_permute_ps (row, 0x00);
        case 1: return _mm256_permute_ps (row, 0x55);
        case 2: return _mm256_permute_ps (row, 0xaa);
        default: return _mm256_permute_ps (row, 0xff);
    }
}

// A symmetric kernel of the half-band phases' length adds the two samples that meet one tap before it multiplies, which
// halves the multiplies. Every output takes its pairs in one order, in a vector or alone: taps r, r + lanes, r + 2
// lanes, ... of the older half, for r = 0 to lanes - 1, into two sums by turns, which it adds at the end; two sums for
// each output vector keep enough multiply-adds in flight. In a group, each sample vector is loaded once for each
// residue r and handed on in registers from one tap to the next of that residue: an older one to the output vector
// before, a newer one to the output vector after.
template <int vectors, typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void sumFoldedGroup (const T* tapTable, const T* samples, Vector<T> (&sums)[vectors])
{
    constexpr int steps = foldedTapCount / 2 / lanes<T>, newest = foldedTapCount - 1;
    Vector<T> other[vectors];

    for (int v = 0; v < vectors; ++v)
        sums[v] = other[v] = broadcast (T {});

#pragma GCC unroll 8
    for (int r = 0; r < lanes<T>; ++r)
    {
        Vector<T> older[vectors], newer[vectors];
        [[maybe_unused]] const auto tapRow = loadTapRow (tapTable, r);

        for (int v = 0; v < vectors; ++v)
        {
            older[v] = load (samples + v * lanes<T> + r);
            newer[v] = load (samples + v * lanes<T> + newest - r);
            keepInRegister (older[v]);
            keepInRegister (newer[v]);
        }

#pragma GCC unroll 8
        for (int q = 0; q < steps; ++q)
        {
            const int k = q * lanes<T> + r;
            Vector<T>* into = q % 2 == 0 ? sums : other;

            if constexpr (std::is_same_v<T, float>)
            {
                const auto tap = broadcastTap (tapRow, q);

                for (int v = 0; v < vectors; ++v)
                    into[v] = _mm256_fmadd_ps (tap, add (older[v], newer[v]), into[v]);
            }
            else
            {
                for (int v = 0; v < vectors; ++v)
                    into[v] = multiplyAdd (tapTable + k * lanes<T>, add (older[v], newer[v]), into[v]);
            }

            if (q + 1 == steps)
                break;

            // The next tap of this residue meets, in each output vector, what its neighbours met at this one.
            for (int v = 0; v + 1 < vectors; ++v)
                older[v] = older[v + 1];

            for (int v = vectors - 1; v > 0; --v)
                newer[v] = newer[v - 1];

            older[vectors - 1] = load (samples + (vectors - 1) * lanes<T> + k + lanes<T>);
            newer[0] = load (samples + newest - k - lanes<T>);
            keepInRegister (older[vectors - 1]);
            keepInRegister (newer[0]);
        }
    }

    for (int v = 0; v < vectors; ++v)
        sums[v] = add (sums[v], other[v]);
}

/** The folded sums of a group of output vectors from at, handed to use (at, sum) one vector at a time. */
template <int vectors, typename T, typename Use>
KORVEX_TARGET_AVX2 KORVEX_INLINE void useFoldedGroup (const T* tapTable, const T* window, int at, Use& use)
{
    Vector<T> sums[vectors];
    sumFoldedGroup (tapTable, window + at, sums);

    for (int v = 0; v < vectors; ++v)
        use (at + v * lanes<T>, sums[v]);
}

/** Hands use (at, sum) the folded sums of every whole vector of outputs from the window's start, and returns how many
    outputs they hold. */
template <typename T, typename Use>
KORVEX_TARGET_AVX2 KORVEX_INLINE int useFoldedVectors (const T* tapTable, const T* window, int n, Use&& use)
{
    constexpr int group = foldedVectors * lanes<T>;
    int i = 0;

    for (; i + group <= n; i += group)
        useFoldedGroup<foldedVectors> (tapTable, window, i, use);

    // The vectors left over go as one group, so that their sums' latencies overlap.
    if (n - i >= 2 * lanes<T>)
    {
        useFoldedGroup<2> (tapTable, window, i, use);
        i += 2 * lanes<T>;
    }

    if (n - i >= lanes<T>)
    {
        useFoldedGroup<1> (tapTable, window, i, use);
        i += lanes<T>;
    }

    return i;
}

template <typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE T sumFoldedOne (const std::vector<T>& taps, const T* samples)
{
    constexpr int steps = foldedTapCount / 2 / lanes<T>, newest = foldedTapCount - 1;
    T sums[2] {};

    for (int r = 0; r < lanes<T>; ++r)
    {
        for (int q = 0; q < steps; ++q)
        {
            const int k = q * lanes<T> + r;
            T& into = sums[q % 2];
            into = multiplyAdd (taps[static_cast<std::size_t> (k)], samples[k] + samples[newest - k], into);
        }
    }

    return sums[0] + sums[1];
}

/** The n outputs from the window's start, in groups of vectors and then one by one. With a first filter, each output
    is its sum plus the folded one, as in processSum. */
template <typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void correlateFolded (const std::vector<T>* first, const T* windowA,
                                                       const std::vector<T>& taps, const T* tapTable, const T* window,
                                                       T* output, int n)
{
    const auto finish = [first, windowA, output] (int at, Vector<T> sum) KORVEX_TARGET_AVX2
    {
        if (first != nullptr)
        {
            Vector<T> sums[1];
            sumGroup<1> (*first, windowA + at, sums);
            sum = add (sums[0], sum);
        }

        store (output + at, sum);
    };

    int i = useFoldedVectors (tapTable, window, n, finish);

    for (; i < n; ++i)
    {
        const T sum = sumFoldedOne (taps, window + i);
        output[i] = first != nullptr ? sumOne (*first, windowA + i) + sum : sum;
    }
}

/** As correlateFolded with a first filter of a single tap, as a half-band filter's even phase is: each output is the
    tap's product plus the folded sum. */
template <typename T>
KORVEX_TARGET_AVX2 KORVEX_INLINE void correlateFoldedAfterTap (T firstTap, const T* windowA, const std::vector<T>& taps,
                                                               const T* tapTable, const T* window, T* output, int n)
{
    const auto tap = broadcast (firstTap);
    const auto finish = [tap, windowA, output] (int at, Vector<T> sum) KORVEX_TARGET_AVX2
    { store (output + at, add (multiplyAdd (tap, windowA + at, broadcast (T {})), sum)); };

    int i = useFoldedVectors (tapTable, window, n, finish);

    for (; i < n; ++i)
        output[i] = multiplyAdd (firstTap, windowA[i], T {}) + sumFoldedOne (taps, window + i);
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
    time. A kernel with a table of taps is symmetric, and folded. */
template <typename T>
KORVEX_TARGET_AVX2 void correlateAvx2 (const std::vector<T>& taps, const T* tapTable, const T* window, T* output, int n)
{
    constexpr int group = 8 * lanes<T>;
    int i = 0;

    if (tapTable != nullptr)
    {
        correlateFolded<T> (nullptr, nullptr, taps, tapTable, window, output, n);
        return;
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

    if (tableB != nullptr && a.size() == 1)
    {
        correlateFoldedAfterTap (a.front(), windowA, b, tableB, windowB, output, n);
        return;
    }

    if (tableB != nullptr)
    {
        correlateFolded (&a, windowA, b, tableB, windowB, output, n);
        return;
    }

    for (; i + group <= n; i += group)
        correlateSumGroup<8> (a, windowA + i, b, windowB + i, output + i);

    for (; i + lanes<T> <= n; i += lanes<T>)
        correlateSumGroup<1> (a, windowA + i, b, windowB + i, output + i);

    for (; i < n; ++i)
        output[i] = sumOne (a, windowA + i) + sumOne (b, windowB + i);
}

// Stores four or eight outputs of each phase as pairs, converted to the output's type.
KORVEX_TARGET_AVX2 KORVEX_INLINE void storePairs (double* to, __m256d even, __m256d odd)
{
    // Each 128-bit half of the interleaved vectors is a pair, stored as it is.
    const auto low = _mm256_unpacklo_pd (even, odd), high = _mm256_unpackhi_pd (even, odd);
    _mm_storeu_pd (to, _mm256_castpd256_pd128 (low));
    _mm_storeu_pd (to + 2, _mm256_castpd256_pd128 (high));
    _mm_storeu_pd (to + 4, _mm256_extractf128_pd (low, 1));
    _mm_storeu_pd (to + 6, _mm256_extractf128_pd (high, 1));
}
KORVEX_TARGET_AVX2 KORVEX_INLINE void storePairs (float* to, __m256d even, __m256d odd)
{
    const auto evens = _mm256_cvtpd_ps (even), odds = _mm256_cvtpd_ps (odd);
    _mm_storeu_ps (to, _mm_unpacklo_ps (evens, odds));
    _mm_storeu_ps (to + 4, _mm_unpackhi_ps (evens, odds));
}
KORVEX_TARGET_AVX2 KORVEX_INLINE void storePairs (float* to, __m256 even, __m256 odd)
{
    const auto low = _mm256_unpacklo_ps (even, odd), high = _mm256_unpackhi_ps (even, odd);
    _mm_storeu_ps (to, _mm256_castps256_ps128 (low));
    _mm_storeu_ps (to + 4, _mm256_castps256_ps128 (high));
    _mm_storeu_ps (to + 8, _mm256_extractf128_ps (low, 1));
    _mm_storeu_ps (to + 12, _mm256_extractf128_ps (high, 1));
}
KORVEX_TARGET_AVX2 KORVEX_INLINE void storePairs (double* to, __m256 even, __m256 odd)
{
    // Interleaved in single precision, each 128-bit half of pairs widens as it is.
    const auto low = _mm256_unpacklo_ps (even, odd), high = _mm256_unpackhi_ps (even, odd);
    _mm256_storeu_pd (to, _mm256_cvtps_pd (_mm256_castps256_ps128 (low)));
    _mm256_storeu_pd (to + 4, _mm256_cvtps_pd (_mm256_castps256_ps128 (high)));
    _mm256_storeu_pd (to + 8, _mm256_cvtps_pd (_mm256_extractf128_ps (low, 1)));
    _mm256_storeu_pd (to + 12, _mm256_cvtps_pd (_mm256_extractf128_ps (high, 1)));
}

/** The single tap's products and the folded sums, straight into pairs. */
template <typename T, typename Output>
KORVEX_TARGET_AVX2 void correlatePairsAvx2 (T evenTap, const T* evenWindow, const std::vector<T>& oddTaps,
                                            const T* oddTable, const T* oddWindow, Output* pairs, int n)
{
    const auto tap = broadcast (evenTap);
    const auto toPairs = [tap, evenWindow, pairs] (int at, Vector<T> oddSum) KORVEX_TARGET_AVX2
    { storePairs (pairs + 2 * at, multiplyAdd (tap, evenWindow + at, broadcast (T {})), oddSum); };

    int i = useFoldedVectors (oddTable, oddWindow, n, toPairs);

    for (; i < n; ++i)
    {
        pairs[2 * i] = static_cast<Output> (multiplyAdd (evenTap, evenWindow[i], T {}));
        pairs[2 * i + 1] = static_cast<Output> (sumFoldedOne (oddTaps, oddWindow + i));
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

    // Only the older half of a symmetric kernel goes into the table: the other half meets the same taps.
    if (reversedTaps.size() != foldedTapCount
        || ! std::ranges::equal (reversedTaps, std::views::reverse (reversedTaps)))
        return;

    if constexpr (std::is_same_v<T, float>)
    {
        for (int r = 0; r < lanes<float>; ++r)
            for (int q = 0; q < tapsInFloatRow; ++q)
                broadcastTaps.push_back (reversedTaps[static_cast<std::size_t> (q * lanes<float> + r)]);
    }
    else
    {
        for (const T tap : std::span (reversedTaps).first (foldedTapCount / 2))
            broadcastTaps.insert (broadcastTaps.end(), vectorBytes / sizeof (T), tap);
    }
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

template <typename T>
bool FirFilter<T>::canProcessPairs (const FirFilter& even, const FirFilter& odd)
{
    return platform::hasAvx2() && even.reversedTaps.size() == 1 && odd.getBroadcastTaps() != nullptr;
}

template <typename T>
template <typename Output>
void FirFilter<T>::processPairs (const FirFilter& even, const T* evenWindow, const FirFilter& odd, const T* oddWindow,
                                 Output* pairs, int n)
{
    correlatePairsAvx2 (even.reversedTaps.front(), evenWindow, odd.reversedTaps, odd.getBroadcastTaps(), oddWindow,
                        pairs, n);
}

template class FirFilter<float>;
template class FirFilter<double>;
template void FirFilter<float>::processPairs (const FirFilter&, const float*, const FirFilter&, const float*, float*,
                                              int);
template void FirFilter<float>::processPairs (const FirFilter&, const float*, const FirFilter&, const float*, double*,
                                              int);
template void FirFilter<double>::processPairs (const FirFilter&, const double*, const FirFilter&, const double*, float*,
                                               int);
template void FirFilter<double>::processPairs (const FirFilter&, const double*, const FirFilter&, const double*,
                                               double*, int);
} // namespace Halden
