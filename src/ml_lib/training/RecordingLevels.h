#pragma once

#include <algorithm>
#include <cmath>
#include <span>

/** The largest magnitude; 0 for no samples. */
inline float findPeak (std::span<const float> samples)
{
    float peak = 0;

    for (const float sample : samples)
        peak = std::max (peak, std::abs (sample));

    return peak;
}

/** Whether two samples in a row lie near full scale on the same side. */
inline bool hasClipping (std::span<const float> samples)
{
    constexpr float clippingLevel = 0.96f;

    const auto bothClip = [] (float a, float b)
    { return std::min (a, b) > clippingLevel || std::max (a, b) < -clippingLevel; };

    return std::ranges::adjacent_find (samples, bothClip) != samples.end();
}
