#pragma once

#include "halden/core/RelaxedAtomic.h"

namespace Halden
{

/** Holds a sample rate and a maximum block size. The owner sets both outside block processing; subclasses override
    the protected hooks, never the public entries.
*/
class AudioComponent
{
public:
    static constexpr int initialMaximumBlockSize = 128;

    explicit AudioComponent (float initialSampleRate) : currentSampleRate (initialSampleRate) {}
    virtual ~AudioComponent() = default;

    float getSampleRate() const { return currentSampleRate; }
    int getMaximumBlockSize() const { return currentMaximumBlockSize; }

    /** The hook runs even when the rate is unchanged. */
    virtual void setSampleRate (float rate)
    {
        currentSampleRate = rate;
        sampleRateChanged (rate);
    }

    /** A size below 1 is ignored. */
    virtual void setMaximumBlockSize (int numSamples)
    {
        if (numSamples < 1)
            return;

        currentMaximumBlockSize = numSamples;
        maximumBlockSizeChanged (numSamples);
    }

    virtual void reset() { resetState(); }
    void triggerAuxiliaryHook() { auxiliaryHook(); }

protected:
    virtual void sampleRateChanged (float /*rate*/) {}
    virtual void maximumBlockSizeChanged (int /*numSamples*/) {}
    virtual void resetState() {}
    virtual void auxiliaryHook() {}

private:
    RelaxedAtomic<float> currentSampleRate;
    int currentMaximumBlockSize = initialMaximumBlockSize;
};

} // namespace Halden
