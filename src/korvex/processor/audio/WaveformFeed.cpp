/*
 * Reduces two signals, sample by sample, to running extremes for each channel, and turns them into
 * one queued bin whenever enough samples have been collected. The extremes, the signal flag and
 * the count outlast a block, so a bin may span several blocks. The mode is a template argument
 * that selects both what is collected and which pairs of the bin are filled. The queue is the only
 * path from the pushing side to pop().
 */
#include "korvex/processor/audio/WaveformFeed.h"

namespace
{
constexpr float silenceThreshold = 1e-6f;

float toGainDb (float gain)
{
    // The logarithm of zero is avoided by giving the floor instead; a gain of 0.5 gives about -6
    // dB.
    return gain > 0.0f ? 20.0f * std::log10 (gain) : Halden::decibelFloor;
}

float toLevelDb (float magnitude)
{
    return std::max (toGainDb (magnitude), WaveformBin::levelFloorDb);
}

void widen (WaveformBin::Pair& pair, float value)
{
    pair = { std::min (pair.minimum, value), std::max (pair.maximum, value) };
}
} // namespace

bool WaveformFeed::pop (WaveformBin& bin)
{
    // The slot is handed back when this object leaves scope, so the bin must be copied out before
    // then.
    const auto read = fifo.read (1);

    if (read.blockSize1 > 0)
        bin = bins[static_cast<std::size_t> (read.startIndex1)];

    return read.blockSize1 > 0;
}

void WaveformFeed::pushLimiterBlock (Signal<float> output, Signal<double> gains, int numChannels, int numSamples)
{
    if (showing)
        push<Mode::limiter> (output, gains, numChannels, numSamples);
}

void WaveformFeed::pushGateBlock (Signal<double> input, Signal<double> output, int numChannels, int numSamples)
{
    if (showing)
        push<Mode::gate> (input, output, numChannels, numSamples);
}

void WaveformFeed::pushClipperBlock (Signal<double> input, Signal<double> clipped, int numChannels, int numSamples)
{
    push<Mode::linear> (input, clipped, numChannels, numSamples);
}

void WaveformFeed::pushClipperBlockFloat (Signal<float> output, int numChannels, int numSamples)
{
    push<Mode::linear> (output, output, numChannels, numSamples);
}

template <WaveformFeed::Mode mode, typename First, typename Second>
void WaveformFeed::push (Signal<First> first, Signal<Second> second, int numChannels, int numSamples)
{
    const int binLength = samplesPerBin;
    const auto channelCount = std::min (static_cast<std::size_t> (numChannels), extremes.size());

    if (binLength < 1)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        for (std::size_t channel = 0; channel < channelCount; ++channel)
        {
            const float a = first.get (channel, i), b = second.get (channel, i);
            auto& seen = extremes[channel];

            if constexpr (mode == Mode::linear)
            {
                // The pairs start at zero, so a bin's range always includes it: samples between
                // 0.2 and 0.5 give 0 to 0.5.
                widen (seen.first, a);
                widen (seen.second, b);
            }
            else
            {
                seen.firstLevel = std::max (seen.firstLevel, std::abs (a));
                // The limiter's second signal is a gain and is taken as it stands. The largest one
                // is kept, so a bin shows the moment of least reduction.
                seen.secondLevel = std::max (seen.secondLevel, mode == Mode::limiter ? b : std::abs (b));
            }

            hasSignal = hasSignal || std::abs (a) > silenceThreshold;
        }

        // Clears what an earlier stereo block may have left in the unfinished bin, so that a mono
        // bin has an empty second channel.
        if (channelCount == 1)
            extremes[1] = {};

        // The bin length may have dropped below the count since the last block, so equality alone
        // could miss the end.
        if (++numCollected >= binLength)
            finishBin<mode>();
    }
}

template <WaveformFeed::Mode mode>
void WaveformFeed::finishBin()
{
    // With no free slot the bin is lost, but the collecting below still starts afresh. The slot
    // reaches the reader only when this scope ends, after it has been filled.
    if (const auto write = fifo.write (1); write.blockSize1 > 0)
    {
        auto& bin = bins[static_cast<std::size_t> (write.startIndex1)];
        // The slot may hold an older bin of another mode, whose pairs would otherwise show
        // through.
        bin = {};

        for (std::size_t channel = 0; channel < extremes.size(); ++channel)
        {
            const auto& seen = extremes[channel];

            if constexpr (mode == Mode::limiter)
            {
                bin.dbPairs[channel].maximum = toLevelDb (seen.firstLevel);
                bin.gainDbPairs[channel].maximum = toGainDb (seen.secondLevel);
            }
            else if constexpr (mode == Mode::gate)
            {
                bin.dbPairs[channel + 2].maximum = toLevelDb (seen.firstLevel);
                bin.dbPairs[channel].maximum = toLevelDb (seen.secondLevel);
            }
            else
            {
                bin.linearPairs[channel] = seen.first;
                bin.linearPairs[channel + 2] = seen.second;
            }
        }

        bin.modeLimiter = mode == Mode::limiter;
        bin.modeGate = mode == Mode::gate;
        bin.modeLinear = mode == Mode::linear;
        bin.hasSignal = hasSignal;
    }

    extremes.fill ({});
    hasSignal = false;
    numCollected = 0;
}
