#pragma once

#include <cstdint>
#include <random>

/** Adds noise, then rounds to a grid of 2^bits steps over -1..1, without clipping. Never allocates. */
class LofiDegrader
{
public:
    enum class NoiseType : std::uint64_t
    {
        rectangular,
        triangular,
        gaussian
    };

    explicit LofiDegrader (std::uint32_t seed = std::random_device {}()) : engine (seed) {}

    /** The grid uses the nearest whole depth; the noise follows the fraction too. */
    void setBits (float bits);

    /** In quantisation steps. */
    void setNoiseAmount (float amount) { noiseAmount = amount; }

    double rectangularNoise();
    double triangularNoise();
    double gaussianNoise();

    /** With the gate on, silence gets no noise. */
    double processSample (double input, bool gate);

    /** In place, with the gate on. */
    void processBlock (double* samples, int count);

    /** A value without a name adds no noise. */
    NoiseType noiseType = NoiseType::rectangular;

private:
    double nextNoise();

    std::mt19937 engine;
    std::uniform_real_distribution<double> uniform { -1, 1 };
    std::normal_distribution<double> normal { 0.5, 0.2 };
    double previousUniform = 0;
    double levels = 1, noiseStep = 0, noiseAmount = 1;
};
