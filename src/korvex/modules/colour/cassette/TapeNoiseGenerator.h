#pragma once

#include <array>
#include <cstdint>
#include <random>

/** A slow random drift within about ±0.25: held random values through eight one-pole smoothers. */
class TapeNoiseGenerator
{
public:
    explicit TapeNoiseGenerator (std::uint32_t seed = std::random_device {}()) : engine (seed) {}

    void setSampleRate (double sampleRate);
    double nextModulation();

    /** A new value is drawn every holdLength + 1 calls. */
    std::int64_t holdLength = 0;
    std::array<double, 8> smootherStates {};

private:
    std::mt19937 engine;
    std::uniform_real_distribution<double> uniform { -1, 1 };
    std::int64_t count = 0;
    double heldValue = 2; // beyond the range of the draws: warble starts with a lurch
    double coefficient = 0;
};
