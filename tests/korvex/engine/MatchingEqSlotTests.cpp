#include "korvex/engine/MatchingEq.h"
#include "platform/Cpu.h"
#include "support/PlainHalfBand.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
/** Plays a double signal through the slot in ragged pieces, one longer than it was prepared for. */
std::array<std::vector<double>, 2> play (Halden::MatchingEq& slot, bool isStereo,
                                         std::array<std::vector<double>, 2> signal)
{
    const int pieces[] { 1024, 0, 2, 1, 77, 3000, 511 };
    auto& [left, right] = signal;
    auto& processor = slot.getProcessor();

    for (size_t at = 0, piece = 0; at < left.size(); ++piece)
    {
        const int n = (int) std::min ((size_t) pieces[piece % std::size (pieces)], left.size() - at);

        if (isStereo)
            processor.processStereo (&left[at], &right[at], &left[at], &right[at], n);
        else
            processor.processMono (&left[at], &left[at], n);

        at += (size_t) n;
    }

    return signal;
}
} // namespace

TEST (MatchingEqSlot, EmptyPlaysItsResamplingInSinglePrecisionToTheBit)
{
    const support::PlainHalfBand<float> plain;
    const auto signal = support::makeNoiseAndBurstsWithNanAndInfinity<double> (8000);

    // Up to 100 kHz the filters run at half the chain's rate, above it at a quarter.
    for (const float rate : { 96000.0f, 192000.0f })
    {
        for (const bool portable : { false, true })
        {
            for (const bool isStereo : { true, false })
            {
                platform::setPortableKernelsOnly (portable);
                Halden::MatchingEq slot (rate);
                slot.getProcessor().setMaximumBlockSize (1024);
                slot.setResponses ("");
                const auto played = play (slot, isStereo, signal);

                for (size_t side = 0; side < 2; ++side)
                {
                    std::vector<float> resampled (signal[side].begin(), signal[side].end());
                    const int halvings = rate > 100000 ? 2 : 1;

                    for (int i = 0; i < halvings; ++i)
                        resampled = plain.halveRate (resampled);

                    for (int i = 0; i < halvings; ++i)
                        resampled = plain.doubleRate (resampled);

                    std::vector<double> expected (resampled.begin(), resampled.end());

                    if (! isStereo && side == 1)
                        expected = signal[1];

                    EXPECT_EQ (support::findFirstDifferentBits (played[side], expected), expected.size())
                        << rate << " Hz, portable " << portable << ", stereo " << isStereo << ", side " << side;
                }
            }
        }
    }

    platform::setPortableKernelsOnly (false);
}
