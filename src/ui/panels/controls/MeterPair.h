#pragma once

#include "ui/widgets/meters/VectorVerticalMeter.h"

/** The height of a meter's bar, from 0 to 1, for what the engine reports. */
namespace MeterScale
{
constexpr double rangeDb = 30.0;

/** Full at 0 dBFS. */
inline float fromLevel (double gain)
{
    return (float) (1.0 + juce::Decibels::gainToDecibels (gain, -rangeDb) / rangeDb);
}

inline float fromReductionDb (double reductionDb)
{
    return (float) juce::jlimit (0.0, 1.0, reductionDb / rangeDb);
}

/** Empty at a gain of 1. */
inline float fromReductionGain (double gain)
{
    return fromReductionDb (-juce::Decibels::gainToDecibels (gain, -rangeDb));
}
} // namespace MeterScale

/** The meters of a left and a right channel, which belong to a panel. */
struct MeterPair
{
    void show (float leftLevel, float rightLevel) const
    {
        left.setLevel (leftLevel);
        right.setLevel (rightLevel);
    }

    void show (float level) const { show (level, level); }

    VectorVerticalMeter& left;
    VectorVerticalMeter& right;
};
