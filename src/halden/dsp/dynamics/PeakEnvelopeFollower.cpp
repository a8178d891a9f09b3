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

/** One follower's levels while a block goes by, held apart from the follower so that they can stay in registers. */
struct PeakEnvelopeFollower::Run
{
    explicit Run (const PeakEnvelopeFollower& follower)
        : fall (follower.releaseCoefficient),
          heldFall (heldPeakFallFactor * fall),
          averaging (follower.meanSquareCoefficient),
          holdSamples (follower.holdSamples),
          levels (follower.statistics),
          holdLeft (follower.holdCounter),
          peak (follower.getEnvelope())
    {
    }

    void take (double sample)
    {
        const double magnitude = std::abs (sample);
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

    void finish (PeakEnvelopeFollower& follower) const
    {
        follower.statistics = levels;
        follower.holdCounter = holdLeft;
        follower.envelope.store (peak, std::memory_order_relaxed);
    }

    const double fall, heldFall, averaging;
    const std::int64_t holdSamples;
    Statistics levels;
    std::int64_t holdLeft;
    double peak;
};

void PeakEnvelopeFollower::processBlock (const double* samples, int numSamples)
{
    Run run (*this);

    for (int i = 0; i < numSamples; ++i)
        run.take (samples[i]);

    run.finish (*this);
}

void PeakEnvelopeFollower::processBlocks (PeakEnvelopeFollower& first, const double* firstSamples,
                                          PeakEnvelopeFollower& second, const double* secondSamples, int numSamples)
{
    Run firstRun (first), secondRun (second);

    for (int i = 0; i < numSamples; ++i)
    {
        firstRun.take (firstSamples[i]);
        secondRun.take (secondSamples[i]);
    }

    firstRun.finish (first);
    secondRun.finish (second);
}
