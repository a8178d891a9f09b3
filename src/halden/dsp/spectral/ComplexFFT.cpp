#include "halden/dsp/spectral/ComplexFFT.h"

#include "platform/Cpu.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Halden
{
namespace
{
using Split = ComplexFFT::Split;

constexpr int radix = 4;
constexpr int twiddleRows = 6;   // the real and imaginary parts of w, w^2 and w^3
constexpr int arrayPadding = 24; // keeps the four arrays out of each other's cache sets

struct Complex
{
    double re, im;
};

KORVEX_INLINE Complex operator+ (Complex a, Complex b)
{
    return { a.re + b.re, a.im + b.im };
}
KORVEX_INLINE Complex operator- (Complex a, Complex b)
{
    return { a.re - b.re, a.im - b.im };
}

KORVEX_INLINE Complex operator* (Complex a, Complex b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

KORVEX_INLINE Complex load (Split from, std::ptrdiff_t index)
{
    return { from.re[index], from.im[index] };
}

KORVEX_INLINE void store (Split to, std::ptrdiff_t index, Complex value)
{
    to.re[index] = value.re;
    to.im[index] = value.im;
}

struct Twiddles
{
    Complex first, second, third;
};

KORVEX_INLINE Twiddles loadTwiddles (const double* table, std::ptrdiff_t rowLength, std::ptrdiff_t index)
{
    const double* column = table + index;
    return { { column[0], column[rowLength] },
             { column[2 * rowLength], column[3 * rowLength] },
             { column[4 * rowLength], column[5 * rowLength] } };
}

KORVEX_INLINE void butterfly (Split from, std::ptrdiff_t in, std::ptrdiff_t inStep, Split to, std::ptrdiff_t out,
                              std::ptrdiff_t outStep, const Twiddles& twiddles)
{
    const Complex a = load (from, in), b = load (from, in + inStep);
    const Complex c = load (from, in + 2 * inStep), d = load (from, in + 3 * inStep);
    const Complex evenSum = a + c, evenDifference = a - c, oddSum = b + d;
    const Complex oddDifferenceTimesI { d.im - b.im, b.re - d.re };

    store (to, out, evenSum + oddSum);
    store (to, out + outStep, twiddles.first * (evenDifference - oddDifferenceTimesI));
    store (to, out + 2 * outStep, twiddles.second * (evenSum - oddSum));
    store (to, out + 3 * outStep, twiddles.third * (evenDifference + oddDifferenceTimesI));
}

/** There is only one sequence yet, so this stage vectorises along it. */
KORVEX_INLINE void firstStage (Split from, Split to, std::ptrdiff_t quarter, const double* table)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t p = 0; p < quarter; ++p)
        butterfly (from, p, quarter, to, radix * p, 1, loadTwiddles (table, quarter, p));
}

/** Later stages vectorise across their interleaved sequences, of which there is a multiple of four. */
KORVEX_INLINE void laterStage (Split from, Split to, std::ptrdiff_t quarter, std::ptrdiff_t sequences,
                               const double* table)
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

KORVEX_INLINE void radixTwoStage (Split from, Split to, std::ptrdiff_t half)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t q = 0; q < half; ++q)
    {
        const Complex a = load (from, q), b = load (from, q + half);
        store (to, q, a + b);
        store (to, q + half, a - b);
    }
}

KORVEX_INLINE Split runStages (Split from, Split to, int size, const double* table)
{
    int length = size;

    for (; length >= radix; length /= radix)
    {
        const int quarter = length / radix;

        if (length == size)
            firstStage (from, to, quarter, table);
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

KORVEX_TARGET_AVX2 Split runStagesAvx2 (Split from, Split to, int size, const double* table)
{
    return runStages (from, to, size, table);
}
} // namespace

void ComplexFFT::setSize (int powerOfTwo)
{
    size = powerOfTwo;
    arrayStride = size + arrayPadding;
    work.assign (static_cast<std::size_t> (4 * arrayStride), 0.0);
    twiddles.clear();

    for (int length = size; length >= radix; length /= radix)
    {
        for (int power = 1; power < radix; ++power)
        {
            const double step = -2 * std::numbers::pi * power / length;

            for (int p = 0; p < length / radix; ++p)
                twiddles.push_back (std::cos (step * p));

            for (int p = 0; p < length / radix; ++p)
                twiddles.push_back (std::sin (step * p));
        }
    }
}

Split ComplexFFT::forward()
{
    return transform (getInput(), getScratch());
}

Split ComplexFFT::inverse()
{
    return transform (getInput().swapped(), getScratch().swapped()).swapped();
}

Split ComplexFFT::transform (Split data, Split scratch) const
{
    return platform::hasAvx2() ? runStagesAvx2 (data, scratch, size, twiddles.data())
                               : runStages (data, scratch, size, twiddles.data());
}
} // namespace Halden
