#include "korvex/modules/dynamics/deesser/DeesserCore.h"

namespace
{
// The gain follows almost at once: what is heard as attack and release is the detector's time.
constexpr double attackMs = 0.0001;
constexpr double releaseMs = static_cast<double> (1.2f) * attackMs + 0.001;
constexpr double detectorMs = 40.0;
} // namespace

void DeesserCore::setSampleRate (float rate)
{
    sampleRate = rate;
    updateCoefficients();
}

void DeesserCore::updateCoefficients()
{
    attackStep = -Halden::tenDecibelStep<double> (attackMs, sampleRate);
    releaseStep = Halden::tenDecibelStep<double> (releaseMs, sampleRate);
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
