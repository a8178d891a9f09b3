/*
 * Draws a random value, holds it for a number of calls, and smooths the jumps between draws into a
 * drift.
 */
#include "korvex/modules/colour/cassette/TapeNoiseGenerator.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double smootherHz = 1.3542555469368927 / 0.25;
constexpr double outputScale = 0.25;
} // namespace

void TapeNoiseGenerator::setSampleRate (double sampleRate)
{
    count = 0;
    coefficient = std::exp (-2 * std::numbers::pi * smootherHz / sampleRate);
}

double TapeNoiseGenerator::nextModulation()
{
    if (count++ >= holdLength)
    {
        count = 0;
        heldValue = uniform (engine);
    }

    double value = heldValue;

    // Each smoother's new output is the next one's target, so the order of the states matters.
    for (auto& state : smootherStates)
        value = state = (state - value) * coefficient + value;

    return value * outputScale;
}
