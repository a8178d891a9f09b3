#include "korvex/modules/dynamics/GateChannel.h"

#include "halden/dsp/Decibels.h"

namespace Halden
{
namespace
{
constexpr float lowestCutoffHz = 10.0f;
constexpr float silenceDb = -100.0f;

/** The pole of a smoother that takes this long from 10 % to 90 % of a step. */
float riseTimeCoefficient (float timeMs, double sampleRate)
{
    return static_cast<float> (std::exp (-std::log (9.0) / (sampleRate * timeMs * 0.001)));
}
} // namespace

GateChannel::GateChannel()
{
    sideChainFilter.init (MatchedBiquad::Type::highPass, lowestCutoffHz, MatchedBiquad::butterworthQ,
                          static_cast<float> (sampleRate));
    updateCoefficients();
}

void GateChannel::setSampleRate (double rate)
{
    sampleRate = rate;
    updateCoefficients();
    outputFollower.setSampleRate (static_cast<float> (rate));
    sideChainFilter.setSampleRate (static_cast<float> (rate));
}

void GateChannel::setBlockSize (int numSamples)
{
    inputCopy.setSize (numSamples);
    outputCopy.setSize (numSamples);
}

void GateChannel::setAttack (float ms)
{
    attackMs = ms;
    updateCoefficients();
}

void GateChannel::setRelease (float ms)
{
    releaseMs = ms;
    updateCoefficients();
}

void GateChannel::setThreshold (float decibels)
{
    threshold = decibels > silenceDb ? decibelsToGain (decibels) : 0.0f;
}

void GateChannel::setCutoff (float frequency)
{
    isFilterOn = frequency >= lowestCutoffHz;
    sideChainFilter.setFrequency (std::max (frequency, lowestCutoffHz));
}

void GateChannel::updateCoefficients()
{
    attackCoefficient = riseTimeCoefficient (attackMs, sampleRate);
    releaseCoefficient = riseTimeCoefficient (releaseMs, sampleRate);
}

void GateChannel::reset()
{
    inputCopy.clear();
    outputCopy.clear();
    outputFollower.reset();
    sideChainFilter.resetIfNotFinite();
}

void GateChannel::process (const double* input, double* output, int numSamples)
{
    gate (input, output, numSamples);
    outputFollower.processBlock (output, numSamples);
}

void GateChannel::processPair (GateChannel& left, const double* inLeft, double* outLeft, GateChannel& right,
                               const double* inRight, double* outRight, int numSamples)
{
    left.gate (inLeft, outLeft, numSamples);
    right.gate (inRight, outRight, numSamples);
    PeakEnvelopeFollower::followEnvelopes (left.outputFollower, outLeft, right.outputFollower, outRight, numSamples);
}

void GateChannel::gate (const double* input, double* output, int numSamples)
{
    std::copy_n (input, numSamples, inputCopy.getBuffer());
    const double* sideChain = input;

    // The output's copy is free until the block is done.
    if (isFilterOn)
    {
        sideChainFilter.process (input, outputCopy.getBuffer(), numSamples);
        sideChain = outputCopy.getBuffer();
    }

    const auto samplePeriod = static_cast<float> (1.0 / sampleRate);
    const double attack = attackCoefficient, release = releaseCoefficient;
    double level = gain;

    for (int i = 0; i < numSamples; ++i)
    {
        const double target = std::abs (sideChain[i]) < threshold ? closedGain : 1.0;

        // The hold runs from the last sample on which the gain rose, not from the end of the sound. Presets rely on it.
        if (level < target)
        {
            level = (1.0 - attack) * target + attack * level;
            holdTimer = 0.0f;
        }
        else if (holdTimer > holdSeconds)
        {
            level = (1.0 - release) * target + release * level;
        }
        else
        {
            holdTimer += samplePeriod;
        }

        output[i] = level * input[i];
    }

    gain = level;
    std::copy_n (output, numSamples, outputCopy.getBuffer());
}
} // namespace Halden
