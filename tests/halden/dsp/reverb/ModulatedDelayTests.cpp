#include "halden/dsp/InPieces.h"
#include "halden/dsp/reverb/ModulatedDelay.h"
#include "support/Signals.h"

#include <bit>
#include <gtest/gtest.h>

// A block goes through the vibrato as its samples go one by one, still or swept, in any blocks, NaN and infinity
// included (any NaN counts as any other).
TEST (ModulatedDelay, TakesABlockAsItTakesEachOfItsSamples)
{
    constexpr size_t length = 20000;
    auto input = support::makeNoiseAndBurstsWithNanAndInfinity<float> (length)[0];

    // Often enough to meet every place where a tap's older sample matters even with no weight, at the ring's ends.
    for (size_t i = 0; i < length; i += 61)
        input[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();

    const std::vector<int> pieces { 1, 7, 300, 513, 5000, 0, 97, 98, 99, 64 };

    for (const float rate : { 44100.0f, 96000.0f })
    {
        for (const float depth : { 0.0f, 0.3f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, depth " << depth);
            ModulatedDelay one (rate), block (rate);

            for (auto* delay : { &one, &block })
            {
                delay->setDepth (depth);
                delay->setRate (2.5f);
            }

            auto expected = input;

            for (auto& sample : expected)
                sample = one.processSample (sample);

            auto output = input;
            forEachPiece (length, pieces, [&] (size_t start, int count) { block.process (&output[start], count); });

            size_t differing = 0;

            for (size_t i = 0; i < length; ++i)
                differing += std::bit_cast<std::uint32_t> (output[i]) != std::bit_cast<std::uint32_t> (expected[i])
                             && ! (std::isnan (output[i]) && std::isnan (expected[i]));

            EXPECT_EQ (differing, 0u);
        }
    }
}
