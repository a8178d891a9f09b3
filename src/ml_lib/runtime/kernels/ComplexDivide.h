#pragma once

#include <cstddef>

/** Divides the fftSize / 2 + 1 interleaved bins of two half spectra. A bin that is zero in both gives zero.
    The denominator comes first. Works in place. */
inline void complexDivide (float* destination, const float* denominator, const float* numerator, std::size_t fftSize)
{
    for (std::size_t i = 0; i <= fftSize; i += 2)
    {
        const float nr = numerator[i], ni = numerator[i + 1];
        const float dr = denominator[i], di = denominator[i + 1];
        const bool bothZero = nr == 0 && ni == 0 && dr == 0 && di == 0;
        const float power = di * di + dr * dr;

        destination[i] = bothZero ? 0.0f : (nr * dr + di * ni) / power;
        destination[i + 1] = bothZero ? 0.0f : (ni * dr - di * nr) / power;
    }
}
