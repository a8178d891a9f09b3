#pragma once

#include "halden/dsp/dynamics/BaseDynamicProcessor.h"

namespace Halden
{
/** A hard-knee feed-forward compressor that smooths the excess over its threshold in decibels.
    The slope is the inverse of the ratio: 0.25 is 4:1. Never allocates.
*/
template <typename T>
class Compressor final : public BaseDynamicProcessor<T>
{
public:
    Compressor (T initialSlope, T initialThresholdDb, T attackMs, T releaseMs, float sampleRate)
        : BaseDynamicProcessor<T> (initialThresholdDb, attackMs, releaseMs, sampleRate),
          slope (initialSlope)
    {
    }

    void setSlope (T newSlope) { slope = newSlope; }

    /** The linear gain of the latest sample. */
    T getGain() const { return lastGain; }

    void reset() override
    {
        BaseDynamicProcessor<T>::reset();
        lastGain = 1;
    }

    /** Advances the detector by a side-chain sample, sets `gain` and returns the input times that gain. */
    T computeGain (T sidechain, T input, T& gain)
    {
        const T magnitude = std::abs (sidechain);
        const T excessDb =
            magnitude > this->getLinearThreshold() ? gainToDecibels (magnitude) - this->getThreshold() : 0;
        const T envelopeDb = this->follow (excessDb);

        gain = envelopeDb < restingDb ? 1 : decibelsToGainPerSample (envelopeDb * slope - envelopeDb);
        return gain * input;
    }

    T processSample (T input) override { return processSampleSidechain (input, input); }
    T processSampleSidechain (T sidechain, T input) { return computeGain (sidechain, input, lastGain); }
    T processSampleWithGain (T input, T& gain) { return processSampleWithGain (input, input, gain); }

    T processSampleWithGain (T sidechain, T input, T& gain)
    {
        const T output = computeGain (sidechain, input, gain);
        lastGain = gain;
        return output;
    }

    void processBlockSidechain (const T* sidechain, const T* input, T* output, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = processSampleSidechain (sidechain[i], input[i]);
    }

    void processBlockWithGains (const T* sidechain, const T* input, T* output, T* gains, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = processSampleWithGain (sidechain[i], input[i], gains[i]);
    }

    void processBlockWithGains (const T* input, T* output, T* gains, int numSamples)
    {
        processBlockWithGains (input, input, output, gains, numSamples);
    }

private:
    // The envelope only ever approaches zero; below this it no longer changes a sample.
    static constexpr T restingDb = T (1e-15);

    T slope, lastGain = 1;
};
} // namespace Halden
