#include "halden/dsp/InPieces.h"
#include "halden/dsp/reverb/ModulatedDelay.h"
#include "support/Signals.h"

#include <bit>
#include <gtest/gtest.h>

namespace
{
constexpr size_t length = 20000;
const std::vector<int> pieces { 1, 7, 300, 513, 5000, 0, 97, 98, 99, 64 };

std::vector<float> makeInput (size_t channel)
{
    auto input = support::makeNoiseAndBurstsWithNanAndInfinity<float> (length)[channel];

    // Often enough to meet every place where a tap's older sample matters even with no weight, at the ring's ends.
    for (size_t i = channel; i < length; i += 61)
        input[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();

    return input;
}

size_t countDifferences (const std::vector<float>& output, const std::vector<float>& expected)
{
    size_t differing = 0;

    for (size_t i = 0; i < length; ++i)
        differing += std::bit_cast<std::uint32_t> (output[i]) != std::bit_cast<std::uint32_t> (expected[i])
                     && ! (std::isnan (output[i]) && std::isnan (expected[i]));

    return differing;
}
} // namespace

// A block goes through the vibrato as its samples go one by one, still or swept, in any blocks, NaN and infinity
// included (any NaN counts as any other), with room in its line for blocks or without, across changes of rate that
// lengthen its delay beyond its first ring and shorten it again, and across room for longer blocks made meanwhile.
TEST (ModulatedDelay, TakesABlockAsItTakesEachOfItsSamples)
{
    const auto input = makeInput (0);

    for (const float rate : { 44100.0f, 96000.0f })
    {
        for (const float depth : { 0.0f, 0.3f, 1.0f })
        {
            for (const int room : { 0, 512 })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, depth " << depth << ", room " << room);
                ModulatedDelay one (rate), block (rate);
                block.setMaximumBlockSize (room);

                for (auto* delay : { &one, &block })
                {
                    delay->setDepth (depth);
                    delay->setRate (2.5f);
                }

                auto expected = input, output = input;

                for (const auto& [start, end, newRate, roomFactor] : { std::tuple (0ul, 7000ul, rate, 1),
                                                                       { 7000ul, 14000ul, 2.5f * rate, 1 },
                                                                       { 14000ul, length, rate, 8 } })
                {
                    for (auto* delay : { &one, &block })
                        delay->setSampleRate (newRate);

                    block.setMaximumBlockSize (room * roomFactor);

                    for (size_t i = start; i < end; ++i)
                        expected[i] = one.processSample (expected[i]);

                    forEachPiece (end - start, pieces,
                                  [&] (size_t at, int count) { block.process (&output[start + at], count); });
                }

                EXPECT_EQ (countDifferences (output, expected), 0u);
            }
        }
    }
}

// Two vibratos in one call, each still or swept, play what each one plays alone, and a sweep that starts after a still
// stretch takes up its phase where it would be.
TEST (ModulatedDelay, TakesTwoChannelsAsEachTakesItsOwn)
{
    constexpr size_t half = length / 2;
    const std::array inputs { makeInput (0), makeInput (1) };

    for (const auto& depths : { std::array { 0.0f, 0.0f }, { 0.0f, 0.5f }, { 0.7f, 0.0f }, { 0.2f, 0.9f } })
    {
        SCOPED_TRACE (testing::Message() << "depths " << depths[0] << " and " << depths[1]);
        std::array<ModulatedDelay, 2> alone { ModulatedDelay (96000), ModulatedDelay (96000) };
        auto paired = alone;
        auto expected = inputs, output = inputs;

        for (size_t side = 0; side < 2; ++side)
        {
            for (auto* delay : { &alone[side], &paired[side] })
            {
                delay->setDepth (depths[side]);
                delay->setRate (side == 0 ? 0.7f : 3.1f);
            }

            for (size_t i = 0; i < length; ++i)
            {
                if (i == half)
                    alone[side].setDepth (0.4f);

                expected[side][i] = alone[side].processSample (expected[side][i]);
            }
        }

        const auto process = [&] (size_t start, int count)
        { ModulatedDelay::processPair (paired[0], paired[1], &output[0][start], &output[1][start], count); };

        forEachPiece (half, pieces, process);

        for (auto& delay : paired)
            delay.setDepth (0.4f);

        forEachPiece (length - half, pieces, [&] (size_t start, int count) { process (half + start, count); });

        for (size_t side = 0; side < 2; ++side)
            EXPECT_EQ (countDifferences (output[side], expected[side]), 0u) << "side " << side;
    }
}
