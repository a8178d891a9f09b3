#include "halden/dsp/spectral/ComplexFFT.h"

#include "platform/Cpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

/** lastTwoAreZero: c and d are zeros, which are not read. */
template <bool lastTwoAreZero = false, typename T>
KORVEX_INLINE void butterfly (Split<T> from, std::ptrdiff_t in, std::ptrdiff_t inStep, Split<T> to, std::ptrdiff_t out,
                              std::ptrdiff_t outStep, const Twiddles<T>& twiddles)
{
    constexpr Complex<T> zero {};
    const Complex<T> a = load (from, in), b = load (from, in + inStep);
    const Complex<T> c = lastTwoAreZero ? zero : load (from, in + 2 * inStep);
    const Complex<T> d = lastTwoAreZero ? zero : load (from, in + 3 * inStep);
    const Complex<T> evenSum = a + c, evenDifference = a - c, oddSum = b + d;
    const Complex<T> oddDifferenceTimesI { d.im - b.im, b.re - d.re };

    store (to, out, evenSum + oddSum);
    store (to, out + outStep, twiddles.first * (evenDifference - oddDifferenceTimesI));
    store (to, out + 2 * outStep, twiddles.second * (evenSum - oddSum));
    store (to, out + 3 * outStep, twiddles.third * (evenDifference + oddDifferenceTimesI));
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

#if ! defined(_MSC_VER) || defined(__clang__)
#define KORVEX_EIGHT_LANE_STAGE 1

/** Eight floats, one AVX vector: the operators on them are the scalar ones lane by lane, so the bits stay the same. */
using EightLanes = float __attribute__ ((vector_size (32)));

KORVEX_INLINE Complex<EightLanes> loadEight (Split<float> from, std::ptrdiff_t index)
{
    Complex<EightLanes> value;
    std::memcpy (&value.re, from.re + index, sizeof (EightLanes));
    std::memcpy (&value.im, from.im + index, sizeof (EightLanes));
    return value;
}

/** Stores the first four lanes at index and the last four at index + gap. */
KORVEX_INLINE void storeFourAndFour (Split<float> to, std::ptrdiff_t index, std::ptrdiff_t gap,
                                     Complex<EightLanes> value)
{
    constexpr auto half = sizeof (EightLanes) / 2;
    std::memcpy (to.re + index, &value.re, half);
    std::memcpy (to.im + index, &value.im, half);
    std::memcpy (to.re + index + gap, reinterpret_cast<const char*> (&value.re) + half, half);
    std::memcpy (to.im + index + gap, reinterpret_cast<const char*> (&value.im) + half, half);
}

/** Four lanes of one position's twiddle and four of the next one's. */
KORVEX_INLINE Complex<EightLanes> pairTwiddle (Complex<float> first, Complex<float> second)
{
    return { EightLanes { first.re, first.re, first.re, first.re, second.re, second.re, second.re, second.re },
             EightLanes { first.im, first.im, first.im, first.im, second.im, second.im, second.im, second.im } };
}

/** The stage with four interleaved sequences, whose inner loop fills only half of an AVX vector of floats: it takes two
    twiddle positions at once, with the butterfly's operations in the same order as in the loop. */
KORVEX_INLINE void fourSequenceStage (Split<float> from, Split<float> to, std::ptrdiff_t quarter, const float* table)
{
    constexpr std::ptrdiff_t sequences = 4, outStep = sequences;
    const auto stride = sequences * quarter;

    for (std::ptrdiff_t p = 0; p < quarter; p += 2)
    {
        const auto near = loadTwiddles (table, quarter, p), far = loadTwiddles (table, quarter, p + 1);
        const auto first = pairTwiddle (near.first, far.first), second = pairTwiddle (near.second, far.second);
        const auto third = pairTwiddle (near.third, far.third);

        const auto in = sequences * p, out = radix * sequences * p, gap = radix * sequences;
        const auto a = loadEight (from, in), b = loadEight (from, in + stride);
        const auto c = loadEight (from, in + 2 * stride), d = loadEight (from, in + 3 * stride);
        const auto evenSum = a + c, evenDifference = a - c, oddSum = b + d;
        const Complex<EightLanes> oddDifferenceTimesI { d.im - b.im, b.re - d.re };

        storeFourAndFour (to, out, gap, evenSum + oddSum);
        storeFourAndFour (to, out + outStep, gap, first * (evenDifference - oddDifferenceTimesI));
        storeFourAndFour (to, out + 2 * outStep, gap, second * (evenSum - oddSum));
        storeFourAndFour (to, out + 3 * outStep, gap, third * (evenDifference + oddDifferenceTimesI));
    }
}
#endif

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

template <typename T, bool eightLanes>
constexpr bool takesEightLanes ([[maybe_unused]] int sequences, [[maybe_unused]] std::ptrdiff_t quarter)
{
#ifdef KORVEX_EIGHT_LANE_STAGE
    if constexpr (eightLanes && std::is_same_v<T, float>)
        return sequences == 4 && quarter % 2 == 0;
#endif
    return false;
}

/** For the stages of other types, which takesEightLanes never picks. */
template <typename T>
void fourSequenceStage (Split<T>, Split<T>, std::ptrdiff_t, const T*)
{
}

/** eightLanes: whether the stage of four sequences takes eight floats at once (for the AVX kernel). */
template <typename T, bool eightLanes = false>
KORVEX_INLINE Split<T> runStages (Split<T> from, Split<T> to, int size, const T* table, bool secondHalfIsZero)
{
    int length = size;

    for (; length >= radix; length /= radix)
    {
        const int quarter = length / radix;

        if (length == size && secondHalfIsZero)
            firstStage<true> (from, to, quarter, table);
        else if (length == size)
            firstStage<false> (from, to, quarter, table);
        else if (takesEightLanes<T, eightLanes> (size / length, quarter))
            fourSequenceStage (from, to, quarter, table);
        else
            laterStage (from, to, quarter, size / length, table);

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
    return runStages<T, true> (from, to, size, table, secondHalfIsZero);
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
