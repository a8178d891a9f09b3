/*
 * Turns the time settings into per-sample steps of the gain and repairs channels whose state is no
 * longer finite.
 */
#include "korvex/modules/dynamics/compressor/CompressorGainComputer.h"

namespace Halden
{
void CompressorGainComputer::updateCoefficients()
{
    // The attack step and proportion are negative because the gain in decibels falls during an
    // attack. An infinite time constant makes its proportion 0.
    attackStep = -tenDecibelStep (attackMs, sampleRate);
    releaseStep = tenDecibelStep (releaseMs, sampleRate);
    attackProportion = -1000.0f / (sampleRate * attackTimeConstantMs);
    releaseProportion = 1000.0f / (sampleRate * releaseTimeConstantMs);

    for (auto& channel : channels)
        channel.detector.setSmoothingTime (smoothingMs, sampleRate);
}

void CompressorGainComputer::resetIfNotFinite()
{
    for (auto& channel : channels)
    {
        channel.detector.resetIfNotFinite();
        restoreIfNotFinite (channel.gainDb);
        restoreIfNotFinite (channel.gain, 1.0f);
    }
}
} // namespace Halden
