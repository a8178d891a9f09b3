#pragma once

#include <cmath>

namespace Halden
{
/** The share of the remaining distance that a one-pole smoother with this time constant covers in one sample. */
template <typename Real>
Real onePoleCoefficient (Real timeMs, Real sampleRate)
{
    return 1 - std::exp (-1000 / (sampleRate * timeMs));
}

/** The step per sample, in dB, of a gain that moves by 10 dB in this time. */
template <typename Real>
Real tenDecibelStep (Real timeMs, Real sampleRate)
{
    return 10000 / (sampleRate * timeMs);
}

/** Moves a value by `step`, or onto the target if that is nearer. */
template <typename Real>
Real stepTowards (Real value, Real target, Real step)
{
    return std::abs (step) > std::abs (target - value) ? target : value + step;
}

/** For state that outlives a reset: a NaN or an infinity in it must not. */
template <typename Real>
void restoreIfNotFinite (Real& state, Real restingValue = 0)
{
    if (! std::isfinite (state))
        state = restingValue;
}
} // namespace Halden
