#pragma once

#include "halden/dsp/dynamics/StaticCurve.h"
#include "korvex/modules/dynamics/PowerDetector.h"
#include "korvex/modules/dynamics/deesser/BandSplitFilter.h"

/** The de-esser's signal path: a 4:1 compressor that listens to a band, and turns down that band or everything.
    The channels are fully linked, so they share one detector and one gain. Starts at 44.1 kHz; never allocates.
*/
class DeesserCore
{
public:
    DeesserCore() { updateCoefficients(); }

    void setSampleRate (float rate);
    void setFrequency (double frequency);
    void setBandPassMode (bool shouldUseBandPass);
    void setThreshold (double decibels) { curve.setThreshold (decibels); }
    void setMix (double wetShare) { mix = wetShare; }
    void setWideband (bool shouldReduceEverything) { wideband = shouldReduceEverything; }

    /** Part of the reduction's gain, so outside wideband mode it acts on the band alone. */
    void setOutputGain (double decibels) { outputGain = Halden::decibelsToGain (decibels); }

    /** While listening, the output is the bare band. */
    void setListen (bool shouldListen);

    void reset();

    /** Linear, with the output gain; 0 from a reset until the next sample. */
    double getCurrentGain() const { return currentGain; }

    double processMonoSample (double input)
    {
        const auto split = filters[0].processSample (input);
        return listen ? split.band : combine (split, computeMonoGain (split.band));
    }

    void processStereoSample (double& left, double& right)
    {
        const auto splitLeft = filters[0].processSample (left);
        const auto splitRight = filters[1].processSample (right);

        if (listen)
        {
            left = splitLeft.band;
            right = splitRight.band;
            return;
        }

        const double gain = computeMonoGain (0.5 * (splitLeft.band + splitRight.band));
        left = combine (splitLeft, gain);
        right = combine (splitRight, gain);
    }

private:
    void updateCoefficients();

    double computeGainDb (double power) const { return curve.getGainDbForPower (power); }

    void smoothGainDb (double targetDb)
    {
        gainDb = Halden::stepTowards (gainDb, targetDb, targetDb > gainDb ? releaseStep : attackStep);
    }

    double computeMonoGain (double sideChain)
    {
        smoothGainDb (computeGainDb (detector.process (sideChain)));
        return currentGain = gainDb == 0.0 ? outputGain : Halden::decibelsToGainPerSample (gainDb) * outputGain;
    }

    double combine (const BandSplitFilter::Output& split, double gain) const
    {
        const double processed = wideband ? (split.rest + split.band) * gain : split.band * gain + split.rest;
        return (1.0 - mix) * split.all + mix * processed;
    }

    float sampleRate = 44100.0f;
    double outputGain = 1.0, mix = 1.0;
    bool listen = false, wideband = false;
    double attackStep = 0.0, releaseStep = 0.0;

    BandSplitFilter filters[2];
    Halden::PowerDetector<double> detector;
    Halden::StaticCurve<double> curve { 0.0, 4.0, 0.0 };
    double gainDb = 0.0, currentGain = 1.0;
};
