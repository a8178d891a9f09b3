#pragma once

#include "halden/dsp/dynamics/Ballistics.h"

namespace Halden
{
/** The smoothed square of a side-chain signal. It starts without smoothing. */
template <typename Real>
class PowerDetector
{
public:
    static constexpr Real shortestTimeMs = Real (1e-9);

    void setSmoothingTime (Real timeMs, Real sampleRate) { coefficient = onePoleCoefficient (timeMs, sampleRate); }

    void reset() { power = 0; }
    void resetIfNotFinite() { restoreIfNotFinite (power); }

    Real process (Real sample)
    {
        const Real square = sample * sample;
        return power = coefficient < 1 ? coefficient * square + (1 - coefficient) * power : square;
    }

private:
    Real coefficient = 1, power = 0;
};
} // namespace Halden
