#include "korvex/processor/audio/WaveformFeed.h"

namespace
{
using Kind = WaveformColumn::Kind;

constexpr float silenceThreshold = 1e-6f;

float toGainDb (float gain)
{
    return gain > 0.0f ? 20.0f * std::log10 (gain) : WaveformColumn::noGainDb;
}

float toLevelDb (float magnitude)
{
    return std::max (toGainDb (magnitude), WaveformColumn::floorDb);
}

void widen (WaveformColumn::Pair& pair, float value)
{
    pair = { std::min (pair.low, value), std::max (pair.high, value) };
}
} // namespace

bool WaveformFeed::pop (WaveformColumn& column)
{
    const auto read = fifo.read (1);

    if (read.blockSize1 > 0)
        column = columns[static_cast<std::size_t> (read.startIndex1)];

    return read.blockSize1 > 0;
}

void WaveformFeed::pushLimiterBlock (Signal<float> output, Signal<double> gains, int numChannels, int numSamples)
{
    if (showing)
        push<Kind::limiter> (output, gains, numChannels, numSamples);
}

void WaveformFeed::pushGateBlock (Signal<double> input, Signal<double> output, int numChannels, int numSamples)
{
    if (showing)
        push<Kind::gate> (input, output, numChannels, numSamples);
}

void WaveformFeed::pushClipperBlock (Signal<double> input, Signal<double> clipped, int numChannels, int numSamples)
{
    push<Kind::clipper> (input, clipped, numChannels, numSamples);
}

void WaveformFeed::pushClipperBlockFloat (Signal<float> output, int numChannels, int numSamples)
{
    push<Kind::clipper> (output, output, numChannels, numSamples);
}

template <Kind kind, typename First, typename Second>
void WaveformFeed::push (Signal<First> first, Signal<Second> second, int numChannels, int numSamples)
{
    const int columnLength = samplesPerColumn;
    const auto channelCount = std::min (static_cast<std::size_t> (numChannels), extremes.size());

    if (columnLength < 1)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        for (std::size_t channel = 0; channel < channelCount; ++channel)
        {
            const float a = first.get (channel, i), b = second.get (channel, i);
            auto& seen = extremes[channel];

            if constexpr (kind == Kind::limiter)
            {
                seen.level = std::max (seen.level, std::abs (a));
                seen.gain = std::max (seen.gain, b);
            }
            else if constexpr (kind == Kind::gate)
            {
                seen.gateInput = std::max (seen.gateInput, std::abs (a));
                seen.level = std::max (seen.level, std::abs (b));
            }
            else
            {
                widen (seen.clipperInput, a);
                widen (seen.clipperOutput, b);
            }

            hasSignal = hasSignal || std::abs (a) > silenceThreshold;
        }

        if (channelCount == 1)
            extremes[1] = {};

        if (++numCollected >= columnLength)
            finishColumn (kind);
    }
}

void WaveformFeed::finishColumn (Kind kind)
{
    if (const auto write = fifo.write (1); write.blockSize1 > 0)
    {
        auto& column = columns[static_cast<std::size_t> (write.startIndex1)];

        for (std::size_t channel = 0; channel < extremes.size(); ++channel)
        {
            const auto& seen = extremes[channel];
            column.levelDb[channel].high = toLevelDb (seen.level);
            column.gateInputDb[channel].high = toLevelDb (seen.gateInput);
            column.gainDb[channel].high = toGainDb (seen.gain);
            column.clipperInput[channel] = seen.clipperInput;
            column.clipperOutput[channel] = seen.clipperOutput;
        }

        column.kind = kind;
        column.hasSignal = hasSignal;
    }

    extremes.fill ({});
    hasSignal = false;
    numCollected = 0;
}
