#pragma once

#include "halden/dsp/VectorOperations.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

/** The index of the first sample of the largest magnitude; between equal magnitudes, the positive one. */
template <typename T>
int findPeakIndex (const T* samples, int n)
{
    if (n <= 1)
        return 0;

    const T* lowest = std::min_element (samples, samples + n);
    const T* highest = std::max_element (samples, samples + n);
    return static_cast<int> ((std::abs (*lowest) > std::abs (*highest) ? lowest : highest) - samples);
}

template <typename T>
int lengthWithoutTrailingZeros (const T* samples, int n)
{
    while (n > 0 && samples[n - 1] == 0)
        --n;

    return n;
}

/** The gain that brings a kernel's sum of magnitudes to 1; 1 for a silent kernel. */
template <typename T>
T unitSumGain (const T* kernel, int n)
{
    const T gain = 1 / vectorSumAbs (kernel, n);
    return std::isfinite (gain) ? gain : 1;
}

/** The kernel's DFT bin nearest to a frequency, by Goertzel's recurrence (whose phase is one sample off), in single
    precision: the matching EQ's level rests on this design. */
template <typename T>
std::complex<T> goertzel (const T* kernel, int n, float frequency, float sampleRate)
{
    const auto bin = static_cast<int> (static_cast<float> (n) * frequency / sampleRate + 0.5);
    const float angle = static_cast<float> (bin) * 2 * std::numbers::pi_v<float> / static_cast<float> (n);
    const float cosine = std::cos (angle), twiceCosine = 2 * cosine;
    float last = 0, beforeLast = 0;

    for (int i = 0; i < n; ++i)
    {
        const float next = static_cast<float> (kernel[i]) + twiceCosine * last - beforeLast;
        beforeLast = last;
        last = next;
    }

    return { static_cast<T> (last - beforeLast * cosine), static_cast<T> (beforeLast * std::sin (angle)) };
}

/** Kernel A's magnitude at 440 Hz over kernel B's; not finite when B has none there. */
template <typename T>
T gainRatioAt440Hz (const T* kernelA, int lengthA, float rateA, const T* kernelB, int lengthB, float rateB)
{
    constexpr float frequency = 440;

    // The plain root of the squares, whose last bit the matching EQ's level rests on, where std::abs rounds otherwise.
    const auto magnitude = [] (std::complex<T> bin)
    { return std::sqrt (bin.real() * bin.real() + bin.imag() * bin.imag()); };

    return magnitude (goertzel (kernelA, lengthA, frequency, rateA))
           / magnitude (goertzel (kernelB, lengthB, frequency, rateB));
}
