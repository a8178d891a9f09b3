#include "korvex/modules/dynamics/compressor/Compressor1176GainComputer.h"

#include "halden/dsp/Decibels.h"

namespace Halden
{
namespace
{
constexpr float attackShareOfRelease = 1.2f;
constexpr float autoReleaseSpeedUp = 8.2f;
constexpr float slowEnvelopeSlowDown = 14.5f;
} // namespace

Compressor1176GainComputer::Compressor1176GainComputer()
{
    updateThreshold();
    updateRates();
}

void Compressor1176GainComputer::setSampleRate (float rate)
{
    sampleRate = rate;
    reset();
    updateRates();
}

void Compressor1176GainComputer::setThreshold (float decibels)
{
    thresholdDb = decibels;
    updateThreshold();
}

void Compressor1176GainComputer::setRatio (float newRatio)
{
    ratio = newRatio;
    updateThreshold();
}

void Compressor1176GainComputer::setAttack (float ms)
{
    attackMs = ms;
    updateRates();
}

void Compressor1176GainComputer::setRelease (float ms)
{
    releaseMs = ms;
    updateRates();
}

void Compressor1176GainComputer::setAutoRelease (bool shouldBeAutomatic)
{
    // Switched off, the slow envelope no longer decays, and a charge left in it would freeze the gain reduction.
    clearSlowEnvelopes();
    autoRelease = shouldBeAutomatic;
    updateRates();
}

void Compressor1176GainComputer::resetIfNotFinite()
{
    for (auto& channel : channels)
        if (! std::isfinite (channel.envelope + channel.slowEnvelope + channel.gain))
            channel = {};
}

// Scales the loop so that a full-scale input comes out where the ratio puts it.
void Compressor1176GainComputer::updateThreshold()
{
    threshold = decibelsToGain (thresholdDb);

    // In double precision, because the two levels all but cancel at a threshold just below 0 dB.
    const double fullScaleGainDb = thresholdDb * (1.0 - 1.0 / ratio);
    const double fullScaleExcess = decibelsToGain (fullScaleGainDb) - decibelsToGain<double> (thresholdDb);

    // A positive scale never reduces the gain: presets rely on a threshold of 0 dB doing nothing.
    const double decadesPerUnit = thresholdDb == 0.0f ? 1.0 : fullScaleGainDb / 20.0 / fullScaleExcess;
    gainScale = static_cast<float> (decadesPerUnit * std::numbers::ln10);
}

void Compressor1176GainComputer::updateRates()
{
    const float attackRate = 1000.0f / (attackMs * sampleRate);
    const float releaseRate = 1000.0f / ((attackShareOfRelease * attackMs + releaseMs) * sampleRate);

    if (! autoRelease)
    {
        rates = { .attack = attackRate, .release = releaseRate };
        return;
    }

    rates = { .attack = attackRate,
              .release = releaseRate * autoReleaseSpeedUp,
              .slowAttack = attackRate / slowEnvelopeSlowDown,
              .slowCoupling = releaseRate * autoReleaseSpeedUp / slowEnvelopeSlowDown,
              .slowDecay = releaseRate / slowEnvelopeSlowDown };
    clearSlowEnvelopes();
}

void Compressor1176GainComputer::clearSlowEnvelopes()
{
    for (auto& channel : channels)
        channel.slowEnvelope = 0.0f;
}
} // namespace Halden
