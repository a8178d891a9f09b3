#pragma once

#include "halden/core/RelaxedAtomic.h"
#include "korvex/processor/audio/WaveformBin.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Condenses blocks into bins on the audio thread and queues them for one reader. A full queue drops bins.
    Only construction allocates, and nobody waits.
*/
class WaveformFeed
{
public:
    static constexpr int queueSize = 2048;

    /** Two channels of a signal. One that was made at a multiple of the host's rate has that multiple as its step. */
    template <typename Sample>
    struct Signal
    {
        float get (std::size_t channel, int index) const
        {
            return static_cast<float> (channels[channel][index * step]);
        }

        std::array<const Sample*, 2> channels;
        int step = 1;
    };

    /** The view keeps this current, and clears it when it goes. Clipper bins are made even while it is false. */
    void setShowing (bool isShowing) { showing = isShowing; }

    /** With 0, no bins are made at all. */
    void setSamplesPerBin (int numSamples) { samplesPerBin = numSamples; }

    /** Takes the oldest waiting bin. False if there is none. */
    bool pop (WaveformBin& bin);

    // For the audio thread.
    void pushLimiterBlock (Signal<float> output, Signal<double> gains, int numChannels, int numSamples);
    void pushGateBlock (Signal<double> input, Signal<double> output, int numChannels, int numSamples);
    void pushClipperBlock (Signal<double> input, Signal<double> clipped, int numChannels, int numSamples);
    void pushClipperBlockFloat (Signal<float> output, int numChannels, int numSamples);

private:
    enum class Mode
    {
        limiter,
        gate,
        linear
    };

    /** One channel of the bin being filled. Levels stay linear, so that logarithms are taken once a bin. */
    struct Extremes
    {
        float firstLevel = 0.0f, secondLevel = 0.0f;
        WaveformBin::Pair first {}, second {};
    };

    template <Mode mode, typename First, typename Second>
    void push (Signal<First> first, Signal<Second> second, int numChannels, int numSamples);

    template <Mode mode>
    void finishBin();

    Halden::RelaxedAtomic<bool> showing;
    Halden::RelaxedAtomic<int> samplesPerBin { 1 };

    std::array<Extremes, 2> extremes;
    bool hasSignal = false;
    int numCollected = 0;

    juce::AbstractFifo fifo { queueSize };
    std::vector<WaveformBin> bins { queueSize };
};
