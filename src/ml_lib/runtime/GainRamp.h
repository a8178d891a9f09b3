#pragma once

#include <cmath>

/** Glides to each new gain at a constant rate in decibels, over 50 ms. Starts at -60 dB, so a new model fades in. */
class GainRamp
{
public:
    explicit GainRamp (double sampleRate) : length (static_cast<int> (seconds * sampleRate)) {}

    /** The gain must be positive. */
    void setTarget (float gain)
    {
        if (gain == target)
            return;

        target = gain;
        remaining = length;
        factor =
            std::exp ((std::log (std::abs (target)) - std::log (std::abs (current))) / static_cast<float> (length));
    }

    float next()
    {
        if (remaining > 0)
            current = --remaining > 0 ? current * factor : target;

        return current;
    }

private:
    static constexpr double seconds = 0.05;

    int length, remaining = 0;
    float current = 0.001f, target = 0.001f, factor = 1;
};
