/*
 * Checks that a player loops its region or falls silent at its end, and that a stereo player keeps
 * its place and pitch when the file or the sample rate changes. Reads move the position on, so an
 * expected signal depends on the reads since the last reset.
 */
#include "halden/dsp/players/AudioPlayerStereo.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Signal = std::vector<double>;

std::pair<Signal, Signal> read (Halden::AudioPlayerStereo<double>& player, int n)
{
    // The -1 fill makes samples that the player leaves unwritten show up in the comparisons.
    Signal left ((size_t) n, -1), right (left);
    EXPECT_EQ (support::countHeapOperations ([&] { player.readStereo (left.data(), right.data(), n); }), 0);
    return { left, right };
}
} // namespace

TEST (SamplePlayer, LoopsItsRegionOrStopsAtItsEnd)
{
    const Signal samples { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

    for (const bool looping : { true, false })
    {
        Halden::SamplePlayer<double> player;
        player.setSamples (samples);
        player.setLooping (looping);
        player.setLength (10);
        player.setRegion (2, 5);
        player.skip (2);

        Signal output (7, -1);
        player.read (output.data(), 7);
        // The region includes both ends: skip (2) moves from 2 to 4, and after 5 comes 2 again or
        // silence. The position ends at 3, or stops at 6, one past the region.
        EXPECT_EQ (output, (looping ? Signal { 4, 5, 2, 3, 4, 5, 2 } : Signal { 4, 5, 0, 0, 0, 0, 0 }));
        EXPECT_EQ (player.getPosition(), looping ? 3 : 6);
    }
}

TEST (AudioPlayerStereo, PadsItsFileAndKeepsItsPlaceInTheNextOne)
{
    Halden::AudioPlayerStereo<double> player (1000);
    player.setAudioFile ({ { { 1, 2, 3, 4 } }, 1000 });
    EXPECT_EQ (read (player, 2).first, Signal (2));

    player.setLength (6);
    player.setLoopEnd (1);
    player.reset();
    // At 1000 Hz, 6 ms are 6 samples: four from the file, two of padding, then the loop starts
    // again.
    EXPECT_EQ (read (player, 8), std::pair (Signal { 1, 2, 3, 4, 0, 0, 1, 2 }, Signal (8)));

    player.setAudioFile ({ { { 11, 12, 13, 14 }, { 21, 22, 23, 24 } }, 1000 });
    // The last read stopped at position 2, so the new file starts at its third sample.
    EXPECT_EQ (read (player, 2), std::pair (Signal { 13, 14 }, Signal { 23, 24 }));

    player.setLoopStart (0.5f);
    player.reset();
    // Half of the length of 6 is index 3, so the loop holds 14 and the two padding zeros.
    EXPECT_EQ (read (player, 4).first, (Signal { 14, 0, 0, 14 }));
}

TEST (AudioPlayerStereo, ARateChangeKeepsPitchAndRegion)
{
    Halden::AudioPlayerStereo<double> player (44100);
    player.setAudioFile ({ { support::makeSine (1001, 44100, 44100) }, 44100 });
    player.setLength (player.getFileLengthMs());
    player.setLoopEnd (1);
    player.setLoopStart (0.5f);
    player.setSampleRate (48000);

    const auto expected = support::makeSine (1001, 48000, 48000);
    EXPECT_EQ (player.getLength(), 48000);
    EXPECT_LT (support::getLargestDifference (read (player, 1000).first, std::span (expected).subspan (24000)), 1e-6);
}
