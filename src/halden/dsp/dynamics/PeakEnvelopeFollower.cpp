#include "halden/dsp/dynamics/PeakEnvelopeFollower.h"

#include "halden/dsp/dynamics/Ballistics.h"

#include <algorithm>

namespace
{
constexpr double meanSquareTimeMs = 300.0;
constexpr double heldPeakFallFactor = 3.0;
} // namespace

PeakEnvelopeFollower::PeakEnvelopeFollower (double holdTimeMs, double releaseTimeMs, float sampleRate)
    : holdMs (holdTimeMs),
      releaseMs (releaseTimeMs)
{
    setSampleRate (sampleRate);
}

void PeakEnvelopeFollower::setSampleRate (float sampleRate)
{
    meanSquareCoefficient = Halden::onePoleCoefficient<double> (meanSquareTimeMs, sampleRate);
    releaseCoefficient = Halden::onePoleCoefficient<double> (releaseMs, sampleRate);
    holdSamples = static_cast<std::int64_t> (holdMs / 1000.0 * sampleRate);
}

void PeakEnvelopeFollower::reset()
{
    statistics = {};

    if (! std::isfinite (getEnvelope()))
        envelope.store (0.0, std::memory_order_relaxed);
}

double PeakEnvelopeFollower::process (double sample)
{
    processBlock (&sample, 1);
    return sample;
}

void PeakEnvelopeFollower::processBlock (const double* samples, int numSamples)
{
    const double fall = releaseCoefficient;
    const double heldFall = heldPeakFallFactor * fall;
    const double averaging = meanSquareCoefficient;

    auto levels = statistics;
    auto holdLeft = holdCounter;
    double peak = getEnvelope();

    for (int i = 0; i < numSamples; ++i)
    {
        const double magnitude = std::abs (samples[i]);
        const double power = magnitude * magnitude;

        levels.maximum = std::max (levels.maximum, magnitude);
        levels.sumOfSquares += power;
        levels.meanSquare = levels.meanSquare * (1.0 - averaging) + power * averaging;
        ++levels.sampleCount;

        peak = magnitude > peak ? magnitude : peak * (1.0 - fall) + magnitude * fall;

        if (magnitude > levels.heldPeak)
        {
            levels.heldPeak = magnitude;
            holdLeft = holdSamples;
        }
        else if (holdLeft > 0)
        {
            --holdLeft;
        }
        else
        {
            levels.heldPeak = levels.heldPeak * (1.0 - heldFall) + magnitude * heldFall;
        }
    }

    statistics = levels;
    holdCounter = holdLeft;
    envelope.store (peak, std::memory_order_relaxed);
}
