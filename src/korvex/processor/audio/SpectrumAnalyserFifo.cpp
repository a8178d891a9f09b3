/*
 * Keeps the latest samples of each channel in a ring and, at hop boundaries, copies the rings out
 * in time order as one frame. The rings and the write index belong to the pushing thread. The
 * ready flag lends the frame to the reader, and until it is cleared, boundaries pass without a
 * copy.
 */
#include "korvex/processor/audio/SpectrumAnalyserFifo.h"

#include <algorithm>

SpectrumAnalyserFifo::SpectrumAnalyserFifo()
{
    rings.fill (std::vector<float> (largestWindow));
    frameSamples = rings;
}

void SpectrumAnalyserFifo::setWindow (int windowSize, int hopSize)
{
    window = std::min (windowSize, largestWindow);
    hop = hopSize;
}

void SpectrumAnalyserFifo::pushSamples (const float* const* channels, int numChannels, int numSamples)
{
    const int windowSize = window, hopSize = hop;

    if (! showing || windowSize < 1 || hopSize < 1)
        return;

    numChannels = std::min (numChannels, maxChannels);

    // A window that shrank can leave the index past its end, which would make the run below
    // negative.
    if (writeIndex > windowSize)
        writeIndex = 0;

    for (int done = 0; done < numSamples;)
    {
        // Tested before the wrap, so that the window's end counts too: with window 8 and hop 4,
        // frames fall at 4 and 8. A block ending on a boundary leaves that frame to the next push.
        if (writeIndex != 0 && writeIndex % hopSize == 0 && ! isFrameReady.load (std::memory_order_acquire))
            takeFrame (numChannels, windowSize);

        if (writeIndex == windowSize)
            writeIndex = 0;

        const int run = std::min ({ numSamples - done, windowSize - writeIndex, hopSize - writeIndex % hopSize });

        for (std::size_t channel = 0; channel < static_cast<std::size_t> (numChannels); ++channel)
            std::copy_n (channels[channel] + done, run, rings[channel].begin() + writeIndex);

        writeIndex += run;
        done += run;
    }
}

void SpectrumAnalyserFifo::takeFrame (int numChannels, int windowSize)
{
    frame = { numChannels, {} };

    for (std::size_t channel = 0; channel < static_cast<std::size_t> (numChannels); ++channel)
    {
        const auto ring = rings[channel].begin();
        std::rotate_copy (ring, ring + writeIndex, ring + windowSize, frameSamples[channel].begin());
        frame.channels[channel] = { frameSamples[channel].data(), static_cast<std::size_t> (windowSize) };
    }

    isFrameReady.store (true, std::memory_order_release);
}
