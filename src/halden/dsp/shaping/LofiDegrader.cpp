/*
 * Adds noise to each sample and rounds it to a grid set by the bit depth. The noise scales with
 * the same depth, and the gate keeps it off near-silent samples.
 */
#include "halden/dsp/shaping/LofiDegrader.h"

#include <cmath>
#include <utility>

namespace
{
constexpr double silenceThreshold = 1e-5;
}

void LofiDegrader::setBits (float bits)
{
    levels = std::exp2 (std::round (static_cast<double> (bits)));
    noiseStep = 2 / std::exp2 (static_cast<double> (bits));
}

double LofiDegrader::rectangularNoise()
{
    return noiseAmount * noiseStep * uniform (engine);
}

double LofiDegrader::triangularNoise()
{
    const double draw = uniform (engine);
    // The difference of two successive draws; the exchange keeps this draw for the next call.
    return noiseAmount * noiseStep * (draw - std::exchange (previousUniform, draw));
}

double LofiDegrader::gaussianNoise()
{
    return noiseAmount * noiseStep * (normal (engine) * 2 - 1);
}

double LofiDegrader::nextNoise()
{
    switch (noiseType)
    {
        case NoiseType::rectangular: return rectangularNoise();
        case NoiseType::triangular: return triangularNoise();
        case NoiseType::gaussian: return gaussianNoise();
    }

    return 0;
}

double LofiDegrader::processSample (double input, bool gate)
{
    if (! gate || std::abs (input) > silenceThreshold)
        input += nextNoise();

    // Maps -1..1 to 0..1, rounds there and maps back: with 4 levels, 0.3 becomes 2.6, then 3, and
    // comes out as 0.5.
    return std::round ((input * 0.5 + 0.5) * levels) / levels * 2 - 1;
}

void LofiDegrader::processBlock (double* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = processSample (samples[i], true);
}
