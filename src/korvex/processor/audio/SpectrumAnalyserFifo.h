#pragma once

#include "halden/core/RelaxedAtomic.h"

#include <array>
#include <atomic>
#include <span>
#include <utility>
#include <vector>

/** Hands the newest window of the output from the audio thread to one reader, at every hop. While the reader has not
    taken a frame, further ones are dropped. Only construction allocates, and nobody waits.
*/
class SpectrumAnalyserFifo
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int largestWindow = 65536;

    /** Oldest sample first, and as long as the window was when the frame was taken. */
    struct Frame
    {
        int numChannels = 0;
        std::array<std::span<const float>, maxChannels> channels;
    };

    SpectrumAnalyserFifo();

    /** The view keeps this current, and clears it when it goes: nothing is pushed while it is false. */
    void setShowing (bool isShowing) { showing = isShowing; }

    /** In samples. Nothing is pushed until both are set. */
    void setWindow (int windowSize, int hopSize);

    /** Calls the reader with the waiting frame, which is valid for that call only. False if there is none. */
    template <typename Reader>
    bool readFrame (Reader&& reader)
    {
        if (! isFrameReady.load (std::memory_order_acquire))
            return false;

        reader (std::as_const (frame));
        isFrameReady.store (false, std::memory_order_release);
        return true;
    }

    /** For the audio thread. Channels past the second are left out. */
    void pushSamples (const float* const* channels, int numChannels, int numSamples);

private:
    void takeFrame (int numChannels, int windowSize);

    Halden::RelaxedAtomic<bool> showing;
    Halden::RelaxedAtomic<int> window, hop;

    std::array<std::vector<float>, maxChannels> rings, frameSamples;
    int writeIndex = 0;

    Frame frame;
    std::atomic<bool> isFrameReady { false };
};
