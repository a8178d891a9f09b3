#pragma once

#include "halden/core/processors/SpecializedAudioProcessor.h"
#include "halden/dsp/delay/DelayLine.h"

namespace Halden
{
/** Two delay lines as a processor, of one second until told otherwise. It reports no latency. */
template <typename T>
class StereoDelayLineProcessor : public SpecializedAudioProcessor<T>
{
public:
    /** The rings start with room for twice the initial delay, which is in samples. */
    explicit StereoDelayLineProcessor (float sampleRate, int initialDelay = initialRate)
        : SpecializedAudioProcessor<T> (2, 2, sampleRate),
          leftLine (initialDelay, initialRate),
          rightLine (initialDelay, initialRate)
    {
    }

    /** Truncated to whole samples. DelayLine tells when it may be called. */
    void setDelay (float samples)
    {
        leftLine.setDelay (samples, DelayUnit::samples);
        rightLine.setDelay (samples, DelayUnit::samples);
    }

    int getDelay() const { return leftLine.getDelay(); }

    /** For a caller that reads the delayed samples where they stand. Mono blocks use the first. */
    DelayLine<T>& getLine (int channel) { return channel == 0 ? leftLine : rightLine; }

private:
    void sampleRateChanged (float rate) override
    {
        leftLine.setSampleRate (rate);
        rightLine.setSampleRate (rate);
    }

    void resetState() override
    {
        leftLine.clear();
        rightLine.clear();
    }

    void renderMono (const T* input, T* output, int n) override { leftLine.process (input, output, n); }

    void renderStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) override
    {
        leftLine.process (inLeft, outLeft, n);
        rightLine.process (inRight, outRight, n);
    }

    static constexpr int initialRate = 44100;

    DelayLine<T> leftLine, rightLine;
};
} // namespace Halden
