#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

namespace Halden
{
/** The nearest whole number of samples, halves to even. */
template <typename T>
int roundToSamples (T samples)
{
    return static_cast<int> (std::lrint (samples));
}

/** The nearest whole number of samples to a time, computed in the precision of the arguments. */
template <typename T>
int millisecondsToSamples (T milliseconds, T sampleRate)
{
    return roundToSamples (milliseconds * sampleRate / 1000);
}

/** The count that lasts at least as long at another rate. */
inline int rescaleSamplesUp (int samples, float fromRate, float toRate)
{
    return static_cast<int> (std::ceil (static_cast<double> (samples) * toRate / fromRate));
}

/** The smallest power of two that is not below a size; 1 for sizes below 1. */
inline int powerOfTwoAtLeast (int size)
{
    return static_cast<int> (std::bit_ceil (static_cast<unsigned> (std::max (size, 1))));
}
} // namespace Halden
