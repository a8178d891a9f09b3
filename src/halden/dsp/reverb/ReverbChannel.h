#pragma once

#include "halden/dsp/delay/DelayMixer.h"
#include "halden/dsp/delay/ProcessorCrossfader.h"
#include "halden/dsp/delay/ToneFilters.h"
#include "halden/dsp/reverb/DelayLinePitchShifter.h"
#include "halden/dsp/reverb/ModulatedDelay.h"
#include "halden/dsp/reverb/OnePoleHighPass.h"

namespace Halden
{
/** Everything of one side of the convolution reverb but its convolver. */
struct ReverbChannel
{
    using CrossfadedDelay = ProcessorCrossfader<DelayMixer<float>, float>;

    explicit ReverbChannel (float sampleRate);

    void setSampleRate (float rate);
    void setMaximumBlockSize (int n);
    void reset();

    /** A change is faded in; 0 takes the delay out of the path at once. */
    static void setDelay (CrossfadedDelay& delay, float milliseconds);

    /** Delays, thins and transposes a stretch of the convolver's output into the same stretch of shimmerFeed. */
    void makeShimmerFeed (const float* convolved, int start, int n);

    /** Turns the convolver's output, in place, into the channel's output. */
    void finish (float* samples, float wetGain, float dryGain, int n);

    CrossfadedDelay preDelay, shimmerDelay;
    OnePoleHighPass shimmerHighPass;
    DelayLinePitchShifter pitchShifter;
    ToneFilters filters;
    ModulatedDelay modulation;
    std::vector<float> dry, shimmerFeed;
};
} // namespace Halden
