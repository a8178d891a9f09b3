/*
 * Derives four gain computer times from two time parameters and four divisors, and sets the
 * detector's smoothing directly.
 */
#include "korvex/modules/dynamics/compressor/CompressorTracerModel.h"

#include <limits>

namespace Halden
{
CompressorTracerModel::CompressorTracerModel (float sampleRate)
    : FeedForwardCompressorModel ("Tracer Compressor", sampleRate)
{
    // Redefined to give the slot a range in milliseconds. The default of 0 is raised by the gain
    // computer to its shortest smoothing time.
    defineParameter (Index::smoothing, "SmoothingParam", 0.0f, { 0.0f, 400.0f });
    notifyAllValues();
}

void CompressorTracerModel::applyParameter (int index)
{
    switch (index)
    {
        // Attack and release each feed two of the times, so a change to any of these six
        // recomputes all four.
        case Index::attack:
        case Index::release:
        case Index::invRatioAttackFF:
        case Index::invRatioAttackFB:
        case Index::invRatioReleaseFF:
        case Index::invRatioReleaseFB: applyTimes(); break;

        case Index::smoothing: gainComputer.setSmoothingTime (getParameterPlainValue (index)); break;
        default: FeedForwardCompressorModel::applyParameter (index); break;
    }
}

float CompressorTracerModel::getDividedTime (int timeIndex, int divisorIndex) const
{
    const float divisor = getParameterValue (divisorIndex);
    // A divisor of 0 switches its part off, since an infinite time yields a step of 0. For
    // example, 400 ms with a divisor of 0.5 becomes 800 ms.
    return divisor > 0.0f ? getParameterPlainValue (timeIndex) / divisor : std::numeric_limits<float>::infinity();
}

void CompressorTracerModel::applyTimes()
{
    gainComputer.setAttack (getDividedTime (Index::attack, Index::invRatioAttackFF));
    gainComputer.setRelease (getDividedTime (Index::release, Index::invRatioReleaseFF));
    gainComputer.setAttackTimeConstant (getDividedTime (Index::attack, Index::invRatioAttackFB));
    gainComputer.setReleaseTimeConstant (getDividedTime (Index::release, Index::invRatioReleaseFB));
}
} // namespace Halden
