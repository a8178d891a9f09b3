#pragma once

#include "halden/core/RelaxedAtomic.h"
#include "korvex/processor/audio/WaveformColumn.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Condenses blocks into columns on the audio thread and queues them for one reader. A full queue drops columns.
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

    /** The view keeps this current, and clears it when it goes. Clipper columns are made even while it is false. */
    void setShowing (bool isShowing) { showing = isShowing; }

    /** With 0, no columns are made at all. */
    void setSamplesPerColumn (int numSamples) { samplesPerColumn = numSamples; }

    /** Takes the oldest waiting column. False if there is none. */
    bool pop (WaveformColumn& column);

    // For the audio thread.
    void pushLimiterBlock (Signal<float> output, Signal<double> gains, int numChannels, int numSamples);
    void pushGateBlock (Signal<double> input, Signal<double> output, int numChannels, int numSamples);
    void pushClipperBlock (Signal<double> input, Signal<double> clipped, int numChannels, int numSamples);
    void pushClipperBlockFloat (Signal<float> output, int numChannels, int numSamples);

private:
    /** One channel of the column being filled. It stays linear, so that logarithms are taken once a column. */
    struct Extremes
    {
        float level = 0.0f, gateInput = 0.0f, gain = 0.0f;
        WaveformColumn::Pair clipperInput {}, clipperOutput {};
    };

    template <WaveformColumn::Kind kind, typename First, typename Second>
    void push (Signal<First> first, Signal<Second> second, int numChannels, int numSamples);

    void finishColumn (WaveformColumn::Kind kind);

    Halden::RelaxedAtomic<bool> showing;
    Halden::RelaxedAtomic<int> samplesPerColumn { 1 };

    std::array<Extremes, 2> extremes;
    bool hasSignal = false;
    int numCollected = 0;

    juce::AbstractFifo fifo { queueSize };
    std::vector<WaveformColumn> columns { queueSize };
};
