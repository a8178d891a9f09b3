#pragma once

#include "halden/dsp/delay/DelayMixer.h"
#include "halden/dsp/delay/ProcessorCrossfader.h"
#include "halden/dsp/delay/ToneFilters.h"
#include "halden/dsp/reverb/DelayLinePitchShifter.h"
#include "halden/dsp/reverb/ModulatedDelay.h"
#include "halden/dsp/reverb/OnePoleHighPass.h"

namespace Halden
{
/** The paths that cost megabytes of delay memory. One that is left out acts as if its controls stayed at 0. */
struct ReverbPaths
{
    bool preDelay = true, shimmer = true;
};

/** A delay whose changes are faded in. Allocates only for a new rate or block size. */
class ReverbDelay
{
public:
    ReverbDelay (float longestMilliseconds, float sampleRate);

    void setSampleRate (float rate);
    void setMaximumBlockSize (int n) { crossfader.setMaximumBlockSize (n); }
    void reset() { crossfader.reset(); }

    /** 0 takes the delay out of the path at once. */
    void setDelay (float milliseconds);

    /** Input and output may be the same array. */
    void process (const float* input, float* output, int n) { crossfader.process (input, output, n); }

private:
    const float longestMs;
    ProcessorCrossfader<DelayMixer<float>, float> crossfader;
};

/** Delays, thins and transposes one convolver's output, to be fed into the other one. */
struct ShimmerPath
{
    explicit ShimmerPath (float sampleRate);

    void setSampleRate (float rate);
    void setMaximumBlockSize (int n);
    void reset();

    /** Turns a stretch of the convolver's output into the same stretch of the feed. */
    void makeFeed (const float* convolved, int start, int n);

    ReverbDelay delay;
    OnePoleHighPass highPass;
    DelayLinePitchShifter pitchShifter;
    std::vector<float> feed;
};

/** Everything of one side of the convolution reverb but its convolver. */
struct ReverbChannel
{
    ReverbChannel (float sampleRate, ReverbPaths paths);

    void setSampleRate (float rate);
    void setMaximumBlockSize (int n);
    void reset();

    /** Turns the dry signal into the convolver's input. The two must not overlap. */
    void start (const float* drySamples, float* samples, float inputGain, int n);

    /** A block's arrays at its end: the convolver's output, which the filters and the vibrato take in place, the dry
        signal, and where the mix of the two goes, which may be either of them. */
    struct Ending
    {
        float* wet;
        const float* dry;
        float* output;
    };

    /** Turns the convolver's output into the channel's output, with the dry signal. */
    void finish (const Ending& block, float wetGain, float dryGain, int n);

    /** finish on both sides, their tone filters together. */
    static void finishPair (ReverbChannel& left, ReverbChannel& right, const Ending& leftBlock,
                            const Ending& rightBlock, float wetGain, float dryGain, int n);

    std::optional<ReverbDelay> preDelay;
    std::optional<ShimmerPath> shimmer;
    ToneFilters filters;
    ModulatedDelay modulation;
    /** The dry signal of a block whose output overwrites its input; or its wet signal, where the convolver reads the
        input as it stands. */
    std::vector<float> scratch;

private:
    /** The mix of a still vibrato's taps, read where they lie, with the dry signal. */
    static void mixStillTaps (const ModulatedDelay::StillTaps& taps, const Ending& block, float wetGain, float dryGain,
                              int n);
};
} // namespace Halden
