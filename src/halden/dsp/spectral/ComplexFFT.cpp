#include "halden/dsp/spectral/ComplexFFT.h"

#include "platform/Cpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <numbers>
#include <type_traits>
#include <utility>

namespace Halden
{
namespace
{
constexpr int radix = 4;
constexpr int twiddleRows = 6;   // the real and imaginary parts of w, w^2 and w^3
constexpr int arrayPadding = 24; // keeps the four arrays out of each other's cache sets

template <typename T>
using Split = SplitArrays<T>;

template <typename T>
struct Complex
{
    T re, im;
};

template <typename T>
KORVEX_INLINE Complex<T> operator+ (Complex<T> a, Complex<T> b)
{
    return { a.re + b.re, a.im + b.im };
}

template <typename T>
KORVEX_INLINE Complex<T> operator- (Complex<T> a, Complex<T> b)
{
    return { a.re - b.re, a.im - b.im };
}

/** Each product rounded before its sum, in every kernel and on every lane, so that both kernels give the same bits. */
template <typename T>
KORVEX_INLINE Complex<T> operator* (Complex<T> a, Complex<T> b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

template <typename T>
KORVEX_INLINE Complex<T> load (Split<T> from, std::ptrdiff_t index)
{
    return { from.re[index], from.im[index] };
}

template <typename T>
KORVEX_INLINE void store (Split<T> to, std::ptrdiff_t index, Complex<T> value)
{
    to.re[index] = value.re;
    to.im[index] = value.im;
}

template <typename T>
struct Twiddles
{
    Complex<T> first, second, third;
};

template <typename T>
KORVEX_INLINE Twiddles<T> loadTwiddles (const T* table, std::ptrdiff_t rowLength, std::ptrdiff_t index)
{
    const T* column = table + index;
    return { { column[0], column[rowLength] },
             { column[2 * rowLength], column[3 * rowLength] },
             { column[4 * rowLength], column[5 * rowLength] } };
}

template <typename V>
struct Quartet
{
    Complex<V> first, second, third, fourth;
};

/** The radix-4 butterfly's arithmetic, on one value or on a vector of them. */
template <typename V>
KORVEX_INLINE Quartet<V> combine (Complex<V> a, Complex<V> b, Complex<V> c, Complex<V> d, const Twiddles<V>& twiddles)
{
    const Complex<V> evenSum = a + c, evenDifference = a - c, oddSum = b + d;
    const Complex<V> oddDifferenceTimesI { d.im - b.im, b.re - d.re };

    return { evenSum + oddSum, twiddles.first * (evenDifference - oddDifferenceTimesI),
             twiddles.second * (evenSum - oddSum), twiddles.third * (evenDifference + oddDifferenceTimesI) };
}

/** lastTwoAreZero: c and d are zeros, which are not read. */
template <bool lastTwoAreZero = false, typename T>
KORVEX_INLINE void butterfly (Split<T> from, std::ptrdiff_t in, std::ptrdiff_t inStep, Split<T> to, std::ptrdiff_t out,
                              std::ptrdiff_t outStep, const Twiddles<T>& twiddles)
{
    constexpr Complex<T> zero {};
    const Complex<T> a = load (from, in), b = load (from, in + inStep);
    const Complex<T> c = lastTwoAreZero ? zero : load (from, in + 2 * inStep);
    const Complex<T> d = lastTwoAreZero ? zero : load (from, in + 3 * inStep);
    const auto result = combine (a, b, c, d, twiddles);

    store (to, out, result.first);
    store (to, out + outStep, result.second);
    store (to, out + 2 * outStep, result.third);
    store (to, out + 3 * outStep, result.fourth);
}

/** There is only one sequence yet, so this stage vectorises along it. secondHalfIsZero: the input's second half is
    zeros, which are not read, and the same sums are formed with them. */
template <bool secondHalfIsZero, typename T>
KORVEX_INLINE void firstStage (Split<T> from, Split<T> to, std::ptrdiff_t quarter, const T* table)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t p = 0; p < quarter; ++p)
        butterfly<secondHalfIsZero> (from, p, quarter, to, radix * p, 1, loadTwiddles (table, quarter, p));
}

/** Later stages vectorise across their interleaved sequences, of which there is a multiple of four. */
template <typename T>
KORVEX_INLINE void laterStage (Split<T> from, Split<T> to, std::ptrdiff_t quarter, std::ptrdiff_t sequences,
                               const T* table)
{
    for (std::ptrdiff_t p = 0; p < quarter; ++p)
    {
        const auto twiddles = loadTwiddles (table, quarter, p);

        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t q = 0; q < sequences; ++q)
            butterfly (from, sequences * p + q, sequences * quarter, to, radix * sequences * p + q, sequences,
                       twiddles);
    }
}

template <typename T>
KORVEX_INLINE void radixTwoStage (Split<T> from, Split<T> to, std::ptrdiff_t half)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t q = 0; q < half; ++q)
    {
        const Complex<T> a = load (from, q), b = load (from, q + half);
        store (to, q, a + b);
        store (to, q + half, a - b);
    }
}

#if ! defined(_MSC_VER) || defined(__clang__)
#define KORVEX_EIGHT_LANE_STAGES 1

/** Eight floats, one AVX vector: the operators on them are the scalar ones lane by lane, so the bits stay the same. */
using EightLanes = float __attribute__ ((vector_size (32)));
constexpr std::ptrdiff_t lanes = 8;

KORVEX_TARGET_AVX2 KORVEX_INLINE EightLanes loadLanes (const float* from)
{
    EightLanes value;
    std::memcpy (&value, from, sizeof (EightLanes));
    return value;
}

KORVEX_TARGET_AVX2 KORVEX_INLINE void storeLanes (float* to, EightLanes value)
{
    std::memcpy (to, &value, sizeof (EightLanes));
}

KORVEX_TARGET_AVX2 KORVEX_INLINE EightLanes broadcast (float value)
{
    return _mm256_set1_ps (value);
}

KORVEX_TARGET_AVX2 KORVEX_INLINE Complex<EightLanes> loadEight (Split<float> from, std::ptrdiff_t index)
{
    return { loadLanes (from.re + index), loadLanes (from.im + index) };
}

KORVEX_TARGET_AVX2 KORVEX_INLINE void storeEight (Split<float> to, std::ptrdiff_t index, Complex<EightLanes> value)
{
    storeLanes (to.re + index, value.re);
    storeLanes (to.im + index, value.im);
}

/** Stores lane i of a, b, c and d at 4 i, 4 i + 1, 4 i + 2 and 4 i + 3. */
KORVEX_TARGET_AVX2 KORVEX_INLINE void storeInterleaved (float* to, EightLanes a, EightLanes b, EightLanes c,
                                                        EightLanes d)
{
    const EightLanes abLow = __builtin_shufflevector (a, b, 0, 8, 1, 9, 4, 12, 5, 13);
    const EightLanes abHigh = __builtin_shufflevector (a, b, 2, 10, 3, 11, 6, 14, 7, 15);
    const EightLanes cdLow = __builtin_shufflevector (c, d, 0, 8, 1, 9, 4, 12, 5, 13);
    const EightLanes cdHigh = __builtin_shufflevector (c, d, 2, 10, 3, 11, 6, 14, 7, 15);
    // Each holds lanes i and i + 4 of all four, in its two halves.
    const EightLanes lanes04 = __builtin_shufflevector (abLow, cdLow, 0, 1, 8, 9, 4, 5, 12, 13);
    const EightLanes lanes15 = __builtin_shufflevector (abLow, cdLow, 2, 3, 10, 11, 6, 7, 14, 15);
    const EightLanes lanes26 = __builtin_shufflevector (abHigh, cdHigh, 0, 1, 8, 9, 4, 5, 12, 13);
    const EightLanes lanes37 = __builtin_shufflevector (abHigh, cdHigh, 2, 3, 10, 11, 6, 7, 14, 15);
    storeLanes (to, __builtin_shufflevector (lanes04, lanes15, 0, 1, 2, 3, 8, 9, 10, 11));
    storeLanes (to + 8, __builtin_shufflevector (lanes26, lanes37, 0, 1, 2, 3, 8, 9, 10, 11));
    storeLanes (to + 16, __builtin_shufflevector (lanes04, lanes15, 4, 5, 6, 7, 12, 13, 14, 15));
    storeLanes (to + 24, __builtin_shufflevector (lanes26, lanes37, 4, 5, 6, 7, 12, 13, 14, 15));
}

/** Four lanes of the value at a place and four of the next one's. */
KORVEX_TARGET_AVX2 KORVEX_INLINE EightLanes spreadPair (const float* at)
{
    double pair;
    std::memcpy (&pair, at, sizeof (pair));
    const auto low = _mm256_castps128_ps256 (_mm_castpd_ps (_mm_set_sd (pair)));
    return _mm256_permutevar8x32_ps (low, _mm256_setr_epi32 (0, 0, 0, 0, 1, 1, 1, 1));
}

/** The values at a place in each row of the twiddle table: eight neighbours, or (in pairs) four lanes of one and four
    of the next. */
template <bool inPairs = false>
KORVEX_TARGET_AVX2 KORVEX_INLINE Twiddles<EightLanes> loadEightTwiddles (const float* table, std::ptrdiff_t rowLength,
                                                                         std::ptrdiff_t index)
{
    const auto take = [column = table + index, rowLength] (int row) KORVEX_TARGET_AVX2
    {
        const float* at = column + row * rowLength;
        return inPairs ? spreadPair (at) : loadLanes (at);
    };

    return { { take (0), take (1) }, { take (2), take (3) }, { take (4), take (5) } };
}

KORVEX_TARGET_AVX2 KORVEX_INLINE Twiddles<EightLanes> broadcastTwiddles (const Twiddles<float>& twiddles)
{
    return { { broadcast (twiddles.first.re), broadcast (twiddles.first.im) },
             { broadcast (twiddles.second.re), broadcast (twiddles.second.im) },
             { broadcast (twiddles.third.re), broadcast (twiddles.third.im) } };
}

/** The first stage, eight positions at once, whose four outputs go to four neighbouring places each. */
template <bool secondHalfIsZero>
KORVEX_TARGET_AVX2 KORVEX_INLINE void firstStageOfEight (Split<float> from, Split<float> to, std::ptrdiff_t quarter,
                                                         const float* table)
{
    constexpr Complex<EightLanes> zero {};

    for (std::ptrdiff_t p = 0; p < quarter; p += lanes)
    {
        const auto a = loadEight (from, p), b = loadEight (from, p + quarter);
        const auto c = secondHalfIsZero ? zero : loadEight (from, p + 2 * quarter);
        const auto d = secondHalfIsZero ? zero : loadEight (from, p + 3 * quarter);
        const auto result = combine (a, b, c, d, loadEightTwiddles (table, quarter, p));

        storeInterleaved (to.re + radix * p, result.first.re, result.second.re, result.third.re, result.fourth.re);
        storeInterleaved (to.im + radix * p, result.first.im, result.second.im, result.third.im, result.fourth.im);
    }
}

/** Stores the first four lanes at index and the last four at index + gap. */
KORVEX_TARGET_AVX2 KORVEX_INLINE void storeFourAndFour (Split<float> to, std::ptrdiff_t index, std::ptrdiff_t gap,
                                                        Complex<EightLanes> value)
{
    constexpr auto half = sizeof (EightLanes) / 2;
    std::memcpy (to.re + index, &value.re, half);
    std::memcpy (to.im + index, &value.im, half);
    std::memcpy (to.re + index + gap, reinterpret_cast<const char*> (&value.re) + half, half);
    std::memcpy (to.im + index + gap, reinterpret_cast<const char*> (&value.im) + half, half);
}

/** The stage with four interleaved sequences, whose inner loop fills only half of an AVX vector of floats: it takes two
    twiddle positions at once. */
KORVEX_TARGET_AVX2 KORVEX_INLINE void fourSequenceStage (Split<float> from, Split<float> to, std::ptrdiff_t quarter,
                                                         const float* table)
{
    constexpr std::ptrdiff_t sequences = 4, outStep = sequences;
    const auto stride = sequences * quarter;

    for (std::ptrdiff_t p = 0; p < quarter; p += 2)
    {
        const auto twiddles = loadEightTwiddles<true> (table, quarter, p);
        const auto in = sequences * p, out = radix * sequences * p, gap = radix * sequences;
        const auto result = combine (loadEight (from, in), loadEight (from, in + stride),
                                     loadEight (from, in + 2 * stride), loadEight (from, in + 3 * stride), twiddles);

        storeFourAndFour (to, out, gap, result.first);
        storeFourAndFour (to, out + outStep, gap, result.second);
        storeFourAndFour (to, out + 2 * outStep, gap, result.third);
        storeFourAndFour (to, out + 3 * outStep, gap, result.fourth);
    }
}

/** A later stage whose interleaved sequences fill whole AVX vectors of floats. */
KORVEX_TARGET_AVX2 KORVEX_INLINE void laterStageOfEights (Split<float> from, Split<float> to, std::ptrdiff_t quarter,
                                                          std::ptrdiff_t sequences, const float* table)
{
    const auto stride = sequences * quarter;

    for (std::ptrdiff_t p = 0; p < quarter; ++p)
    {
        const auto twiddles = broadcastTwiddles (loadTwiddles (table, quarter, p));

        for (std::ptrdiff_t q = 0; q < sequences; q += lanes)
        {
            const auto in = sequences * p + q, out = radix * sequences * p + q;
            const auto result =
                combine (loadEight (from, in), loadEight (from, in + stride), loadEight (from, in + 2 * stride),
                         loadEight (from, in + 3 * stride), twiddles);

            storeEight (to, out, result.first);
            storeEight (to, out + sequences, result.second);
            storeEight (to, out + 2 * sequences, result.third);
            storeEight (to, out + 3 * sequences, result.fourth);
        }
    }
}

/** One stage of the single-precision AVX2 kernel, on whole vectors of eight floats. A call, not inlined into the
    loop over the stages, which is compiled for both kernels. */
KORVEX_TARGET_AVX2 void stageOfEights (Split<float> from, Split<float> to, std::ptrdiff_t quarter,
                                       std::ptrdiff_t sequences, const float* table, bool isFirstOfHalfZeros)
{
    if (sequences == 1 && isFirstOfHalfZeros)
        firstStageOfEight<true> (from, to, quarter, table);
    else if (sequences == 1)
        firstStageOfEight<false> (from, to, quarter, table);
    else if (sequences == 4)
        fourSequenceStage (from, to, quarter, table);
    else if (sequences == 16)
        laterStageOfEights (from, to, quarter, 16, table); // as a constant, so that its two vectors are unrolled
    else
        laterStageOfEights (from, to, quarter, sequences, table);
}
#endif

template <typename T>
KORVEX_INLINE void plainStage (Split<T> from, Split<T> to, std::ptrdiff_t quarter, std::ptrdiff_t sequences,
                               const T* table, bool isFirstOfHalfZeros)
{
    if (sequences == 1 && isFirstOfHalfZeros)
        firstStage<true> (from, to, quarter, table);
    else if (sequences == 1)
        firstStage<false> (from, to, quarter, table);
    else
        laterStage (from, to, quarter, sequences, table);
}

/** inEights: every radix-4 stage on whole vectors of eight floats (for the AVX2 kernel), which takes a size of at
    least 32. */
template <bool inEights = false, typename T>
KORVEX_INLINE Split<T> runStages (Split<T> from, Split<T> to, int size, const T* table, bool secondHalfIsZero)
{
    int length = size;

    for (; length >= radix; length /= radix)
    {
        const int quarter = length / radix, sequences = size / length;
        const bool isFirstOfHalfZeros = length == size && secondHalfIsZero;

#ifdef KORVEX_EIGHT_LANE_STAGES
        if constexpr (inEights)
            stageOfEights (from, to, quarter, sequences, table, isFirstOfHalfZeros);
        else
#endif
            plainStage (from, to, quarter, sequences, table, isFirstOfHalfZeros);

        table += twiddleRows * quarter;
        std::swap (from, to);
    }

    if (length == 1)
        return from;

    radixTwoStage (from, to, size / 2);
    return to;
}

template <typename T>
KORVEX_TARGET_AVX2 Split<T> runStagesAvx2 (Split<T> from, Split<T> to, int size, const T* table, bool secondHalfIsZero)
{
#ifdef KORVEX_EIGHT_LANE_STAGES
    if constexpr (std::is_same_v<T, float>)
        if (size >= radix * lanes)
            return runStages<true> (from, to, size, table, secondHalfIsZero);
#endif
    return runStages (from, to, size, table, secondHalfIsZero);
}
} // namespace

template <typename T>
void ComplexFFT<T>::setSize (int powerOfTwo)
{
    size = powerOfTwo;
    arrayStride = size + arrayPadding;
    work.assign (static_cast<std::size_t> (4 * arrayStride), T {});
    twiddles.clear();

    for (int length = size; length >= radix; length /= radix)
    {
        for (int power = 1; power < radix; ++power)
        {
            const double step = -2 * std::numbers::pi * power / length;

            for (int p = 0; p < length / radix; ++p)
                twiddles.push_back (static_cast<T> (std::cos (step * p)));

            for (int p = 0; p < length / radix; ++p)
                twiddles.push_back (static_cast<T> (std::sin (step * p)));
        }
    }
}

template <typename T>
auto ComplexFFT<T>::forward() -> Split
{
    return transform (getInput(), getScratch(), false);
}

template <typename T>
auto ComplexFFT<T>::forwardOfFirstHalf() -> Split
{
    // Below four values there is no radix-4 stage to leave the zeros out of.
    if (size < radix)
    {
        const auto input = getInput();
        std::fill (input.re + size / 2, input.re + size, T {});
        std::fill (input.im + size / 2, input.im + size, T {});
        return forward();
    }

    return transform (getInput(), getScratch(), true);
}

template <typename T>
auto ComplexFFT<T>::inverse() -> Split
{
    return transform (getInput().swapped(), getScratch().swapped(), false).swapped();
}

template <typename T>
auto ComplexFFT<T>::transform (Split data, Split scratch, bool secondHalfIsZero) const -> Split
{
    return platform::hasAvx2() ? runStagesAvx2 (data, scratch, size, twiddles.data(), secondHalfIsZero)
                               : runStages (data, scratch, size, twiddles.data(), secondHalfIsZero);
}

template class ComplexFFT<float>;
template class ComplexFFT<double>;
} // namespace Halden
