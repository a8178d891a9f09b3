#pragma once

#include "korvex/tracing/compressor/CompressorFitValues.h"
#include "platform/Cpu.h"

#include <cmath>

// The steps of the capture's compressor, free of state and of branches, so that the dynamic fit can run many side by
// side.

/** The ratio of a slope coefficient: 0 is 1:1, 0.5 limits (with a finite ratio), and more gives negative ratios. */
inline float compressorRatioFromCoefficient (float coefficient)
{
    constexpr float belowPole = 0.4999999f, abovePole = 0.5000001f;

    if (coefficient > belowPole && coefficient < abovePole)
        coefficient = coefficient <= 0.5f ? belowPole : abovePole;

    return 1 / (1 - 2 * coefficient);
}

/** The shape of the static curve: times the slope, its excess is the gain reduction. */
template <typename Real>
class KneeCurve
{
public:
    static constexpr Real widestHardKneeDb = Real (0.1);

    KneeCurve (Real thresholdDb, Real kneeDb)
        : threshold (thresholdDb),
          halfKnee (kneeDb > widestHardKneeDb ? kneeDb / 2 : 0),
          curvature (kneeDb > widestHardKneeDb ? 1 / (2 * kneeDb) : 0)
    {
    }

    /** How far a level is above the threshold: 0 below it, and a parabola across the knee. */
    KORVEX_INLINE Real getExcessDb (Real levelDb) const
    {
        const Real over = levelDb - threshold;
        const Real intoKnee = over + halfKnee > 0 ? over + halfKnee : 0;
        return over < halfKnee ? intoKnee * intoKnee * curvature : over;
    }

private:
    Real threshold, halfKnee, curvature;
};

/** One sample of the power detector. */
KORVEX_INLINE float smoothPower (float power, float sample, float coefficient)
{
    return (1 - coefficient) * power + coefficient * (sample * sample);
}

/** Keeps the logarithm of silence finite: a ratio of 1 would turn it into NaN. */
KORVEX_INLINE float floorPower (float power)
{
    constexpr float lowestPower = 1e-10f;
    return power > lowestPower ? power : lowestPower;
}

/** The times as steps per sample. */
struct CaptureBallistics
{
    /** No attack or release time may be zero. */
    static CaptureBallistics fromTimes (const CompressorDynamicValues& times, float sampleRate)
    {
        return { .attackShare = 1000 / (times.attackFb * sampleRate),
                 .releaseShare = 1000 / (times.releaseFb * sampleRate),
                 .attackSlewDb = 10000 / (times.attackFf * sampleRate),
                 .releaseSlewDb = 10000 / (times.releaseFf * sampleRate),
                 .detectorCoefficient = times.tau > 0 ? -std::expm1 (-1000 / (times.tau * sampleRate)) : 1 };
    }

    /** The next gain, which never passes its target. Beside the slew, an attack covers a share of the distance left
        and a release a share of the reduction reached.
    */
    KORVEX_INLINE float followGain (float gainDb, float targetDb) const
    {
        const float released = gainDb + (releaseSlewDb - gainDb * releaseShare);
        const float attacked = gainDb + ((targetDb - gainDb) * attackShare - attackSlewDb);
        const float rising = released < targetDb ? released : targetDb;
        const float falling = attacked > targetDb ? attacked : targetDb;
        return targetDb > gainDb ? rising : falling;
    }

    float attackShare = 0, releaseShare = 0, attackSlewDb = 0, releaseSlewDb = 0, detectorCoefficient = 1;
};
