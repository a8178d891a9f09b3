#include "korvex/processor/audio/LevelMeterState.h"

#include <algorithm>

namespace
{
constexpr float heldPeakFallFactor = 3.0f;

float getCoefficient (float timeMs, float sampleRate)
{
    return static_cast<float> (-std::expm1 (-1000.0 / (static_cast<double> (sampleRate) * timeMs)));
}
} // namespace

void LevelMeterState::clearPeak()
{
    shouldClearPeak = true;
    shown.peak = 0.0f;
}

void LevelMeterState::clearRms()
{
    shouldClearRms = true;
    shown.meanSquare = 0.0f;
    shown.sumOfSquares = 0.0f;
    shown.sampleCount = 0;
}

void LevelMeterState::computeCoefficients (float sampleRate)
{
    rmsCoefficient = getCoefficient (rmsTimeMs, sampleRate);
    releaseCoefficient = getCoefficient (releaseTimeMs, sampleRate);
    holdSamples = static_cast<std::int64_t> (holdTimeMs / 1000.0f * sampleRate);
}

void LevelMeterState::update (const float* samples, int numSamples)
{
    takeClearRequests();

    auto levels = measured;
    auto counter = holdCounter;
    const float release = releaseCoefficient, smoothing = rmsCoefficient;

    for (int i = 0; i < numSamples; ++i)
    {
        const float level = std::abs (samples[i]);
        const float square = level * level;

        levels.peak = std::max (levels.peak, level);
        levels.sumOfSquares += square;
        levels.meanSquare += (square - levels.meanSquare) * smoothing;
        levels.envelope = std::max (level, levels.envelope + (level - levels.envelope) * release);

        if (level > levels.heldPeak)
        {
            levels.heldPeak = level;
            counter = holdSamples;
        }
        else if (counter != 0)
        {
            --counter;
        }
        else
        {
            levels.heldPeak += (level - levels.heldPeak) * heldPeakFallFactor * release;
        }
    }

    // A square can overflow, and would then spoil the display for good.
    if (! std::isfinite (levels.meanSquare))
        levels = {};

    levels.sampleCount += numSamples;
    measured = levels;
    holdCounter = counter;
    publish();
}

void LevelMeterState::clear()
{
    measured = { .envelope = measured.envelope };
    publish();
}

void LevelMeterState::mirror (const LevelMeterState& other)
{
    const float envelope = measured.envelope;
    measured = other.measured;
    measured.envelope = envelope;
    publish();
}

void LevelMeterState::takeClearRequests()
{
    if (shouldClearPeak.exchange (false))
        measured.peak = 0.0f;

    if (shouldClearRms.exchange (false))
    {
        measured.meanSquare = measured.sumOfSquares = 0.0f;
        measured.sampleCount = 0;
    }
}

void LevelMeterState::publish()
{
    shown.peak = measured.peak;
    shown.heldPeak = measured.heldPeak;
    shown.envelope = measured.envelope;
    shown.meanSquare = measured.meanSquare;
    shown.sumOfSquares = measured.sumOfSquares;
    shown.sampleCount = measured.sampleCount;
}
