#pragma once

#include "halden/dsp/Decibels.h"
#include "halden/dsp/ExpLogBlocks.h"

#include <emmintrin.h>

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

    /** The same for each of a block of powers, with the logarithms taken together and rounded once (ExpLogBlocks), and
        the rest four at a time in the same operations. The gains go to an array of their own. */
    void getGainsDbForPowers (const float* powers, float* gainsDb,
                              int numSamples) const requires std::same_as<Real, float>
    {
        constexpr float decibelsPerNeper = 10 / std::numbers::ln10_v<float>;

        // A quiet block costs no logarithm.
        if (std::none_of (powers, powers + numSamples, [this] (float power) { return power > onsetPower; }))
        {
            std::fill_n (gainsDb, numSamples, 0.0f);
            return;
        }

        ExpLogBlocks::logOfEach (powers, gainsDb, numSamples);
        int i = 0;

        const auto threshold = _mm_set1_ps (thresholdDb), knee = _mm_set1_ps (kneeDb),
                   halfKnee = _mm_set1_ps (kneeDb / 2);
        const auto slopes = _mm_set1_ps (slope), onset = _mm_set1_ps (onsetPower), zero = _mm_setzero_ps();

        for (; i + 4 <= numSamples; i += 4)
        {
            // Both sides of getGainDb's choice, and then the choice, with the same roundings.
            const auto levelDb = _mm_mul_ps (_mm_loadu_ps (gainsDb + i), _mm_set1_ps (decibelsPerNeper));
            const auto intoKnee = _mm_add_ps (_mm_sub_ps (levelDb, threshold), halfKnee);
            const auto inKnee = _mm_and_ps (_mm_cmpgt_ps (intoKnee, zero), _mm_cmplt_ps (intoKnee, knee));
            const auto kneeGain = _mm_mul_ps (
                _mm_div_ps (_mm_mul_ps (_mm_mul_ps (_mm_set1_ps (-0.5f), intoKnee), intoKnee), knee), slopes);
            const auto lineGain = _mm_min_ps (_mm_mul_ps (_mm_sub_ps (threshold, levelDb), slopes), zero);
            const auto gain = _mm_or_ps (_mm_and_ps (inKnee, kneeGain), _mm_andnot_ps (inKnee, lineGain));
            _mm_storeu_ps (gainsDb + i, _mm_and_ps (_mm_cmpgt_ps (_mm_loadu_ps (powers + i), onset), gain));
        }

        for (; i < numSamples; ++i)
            gainsDb[i] = powers[i] > onsetPower ? getGainDb (gainsDb[i] * decibelsPerNeper) : 0;
    }

private:
    void updateOnset() { onsetPower = decibelsToGain (2 * thresholdDb - kneeDb); }

    Real thresholdDb, widestHardKneeDb;
    Real kneeDb = 0, slope = 0, onsetPower = 0;
};
} // namespace Halden
