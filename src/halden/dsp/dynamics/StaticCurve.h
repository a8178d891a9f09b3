#pragma once

#include "halden/dsp/Decibels.h"

#include <algorithm>

namespace Halden
{
/** The gain law of the compressors, the limiter, the de-esser and the clipper: no change below the threshold, a
    straight line above it, and a quadratic knee between the two. A negative ratio makes the output fall as the
    input rises; an infinite one holds it at the threshold.
*/
template <typename Real>
class StaticCurve
{
public:
    /** A knee is hard up to a width of `hardKneeLimitDb`. */
    StaticCurve (Real initialThresholdDb, Real ratio, Real initialKneeDb, Real hardKneeLimitDb = Real (0.1f))
        : thresholdDb (initialThresholdDb),
          widestHardKneeDb (hardKneeLimitDb)
    {
        setRatio (ratio);
        setKnee (initialKneeDb);
    }

    void setThreshold (Real newThresholdDb)
    {
        thresholdDb = newThresholdDb;
        updateOnset();
    }

    void setKnee (Real widthDb)
    {
        kneeDb = widthDb > widestHardKneeDb ? widthDb : 0;
        updateOnset();
    }

    void setRatio (Real ratio) { slope = 1 - 1 / ratio; }

    /** The gain for a level, both in dB. Never above 0. */
    Real getGainDb (Real levelDb) const
    {
        const Real intoKnee = levelDb - thresholdDb + kneeDb / 2;

        if (intoKnee > 0 && intoKnee < kneeDb)
            return Real (-0.5) * intoKnee * intoKnee / kneeDb * slope;

        return std::min (Real (0), (thresholdDb - levelDb) * slope);
    }

    /** The gain in dB for a squared amplitude. A signal below the knee costs no logarithm. */
    Real getGainDbForPower (Real power) const { return power > onsetPower ? getGainDb (powerToDecibels (power)) : 0; }

private:
    void updateOnset() { onsetPower = decibelsToGain (2 * thresholdDb - kneeDb); }

    Real thresholdDb, widestHardKneeDb;
    Real kneeDb = 0, slope = 0, onsetPower = 0;
};
} // namespace Halden
