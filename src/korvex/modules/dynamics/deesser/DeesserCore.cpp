#include "korvex/modules/dynamics/deesser/DeesserCore.h"

namespace
{
// The gain follows almost at once: what is heard as attack and release is the detector's time.
constexpr double attackMs = 0.0001, releaseMs = 0.001;
constexpr double detectorMs = 40.0;

// The release step is taken over the attack, at 1.2 times in single precision, and the release together.
constexpr double attackAndReleaseMs = static_cast<double> (1.2f) * attackMs + releaseMs;
} // namespace

void DeesserCore::setSampleRate (float rate)
{
    sampleRate = rate;
    updateCoefficients();
}

void DeesserCore::updateCoefficients()
{
    attackStep = -Halden::tenDecibelStep<double> (attackMs, sampleRate);
    releaseStep = Halden::tenDecibelStep<double> (attackAndReleaseMs, sampleRate);
    detector.setSmoothingTime (detectorMs, sampleRate);

    for (auto& filter : filters)
    {
        filter.sampleRate = sampleRate;
        filter.updateCoefficients();
    }
}

void DeesserCore::setFrequency (double frequency)
{
    for (auto& filter : filters)
    {
        filter.frequency = frequency;
        filter.updateCoefficients();
    }
}

void DeesserCore::setBandPassMode (bool shouldUseBandPass)
{
    for (auto& filter : filters)
    {
        filter.bandPassMode = shouldUseBandPass;
        filter.updateCoefficients();
    }
}

void DeesserCore::setListen (bool shouldListen)
{
    listen = shouldListen;

    if (listen)
        currentGain = 1.0;
}

void DeesserCore::reset()
{
    gainDb = currentGain = 0.0;
    detector.reset();

    for (auto& filter : filters)
        filter.reset();
}
