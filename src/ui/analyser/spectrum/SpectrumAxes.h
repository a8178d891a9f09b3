#pragma once

#include <cmath>
#include <vector>

/** The logarithmic frequency axis of the spectrum and of the EQ curves. Positions run from 0 to 1. */
namespace FrequencyAxis
{
constexpr float minimumHz = 18.5f;
constexpr float maximumHz = 22000.0f;

inline float toPosition (float frequency)
{
    return std::log2 (frequency / minimumHz) / std::log2 (maximumHz / minimumHz);
}

inline float toFrequency (float position)
{
    return minimumHz * std::pow (maximumHz / minimumHz, position);
}

/** Frequencies at equal distances along the axis, from one end to the other. */
inline std::vector<float> makeGrid (size_t numPoints)
{
    std::vector<float> grid (numPoints, minimumHz);

    for (size_t i = 1; i < numPoints; ++i)
        grid[i] = toFrequency ((float) i / (float) (numPoints - 1));

    return grid;
}
} // namespace FrequencyAxis

/** A level axis, with the maximum at the top and a grid line at each step. */
struct DecibelRange
{
    float toY (float decibels, float height) const { return (maximum - decibels) / (maximum - minimum) * height; }
    float toDecibels (float y, float height) const { return maximum - y / height * (maximum - minimum); }

    float minimum, maximum, step;
};
