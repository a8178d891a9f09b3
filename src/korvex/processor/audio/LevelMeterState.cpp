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

/** One meter's levels while a block goes by, held apart from the meter so that they can stay in registers. */
struct LevelMeterState::Run
{
    explicit Run (LevelMeterState& meterToUpdate)
        : meter (meterToUpdate),
          release (meter.releaseCoefficient),
          smoothing (meter.rmsCoefficient),
          holdSamples (meter.holdSamples)
    {
        meter.takeClearRequests();
        levels = meter.measured;
        counter = meter.holdCounter;
    }

    void take (float sample)
    {
        const float level = std::abs (sample);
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

    void finish (int numSamples)
    {
        // A square can overflow, and would then spoil the display for good.
        if (! std::isfinite (levels.meanSquare))
            levels = {};

        levels.sampleCount += numSamples;
        meter.measured = levels;
        meter.holdCounter = counter;
        meter.publish();
    }

    LevelMeterState& meter;
    const float release, smoothing;
    const std::int64_t holdSamples;
    Levels<Plain> levels;
    std::int64_t counter;
};

void LevelMeterState::update (const float* samples, int numSamples)
{
    Run run (*this);

    for (int i = 0; i < numSamples; ++i)
        run.take (samples[i]);

    run.finish (numSamples);
}

void LevelMeterState::updateBoth (LevelMeterState& first, const float* firstSamples, LevelMeterState& second,
                                  const float* secondSamples, int numSamples)
{
    Run firstRun (first), secondRun (second);

    for (int i = 0; i < numSamples; ++i)
    {
        firstRun.take (firstSamples[i]);
        secondRun.take (secondSamples[i]);
    }

    firstRun.finish (numSamples);
    secondRun.finish (numSamples);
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
