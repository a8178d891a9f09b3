/*
 * Resamples half a second of a 20 kHz sine and compares it with one made directly at the target
 * rate; a source rate of 0 must throw.
 */
#include "halden/dsp/resampling/OfflineResampler.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

TEST (OfflineResampler, KeepsASinesLevelAndTimingAndGivesTheLengthAskedFor)
{
    for (const double rate : { 44100, 96000 })
    {
        const auto length = (size_t) rate / 2 + 1;
        const auto output = Halden::resampleOffline (support::makeSine (20000, 48000, 24000), 48000, rate, length);
        const auto expected = support::makeSine (20000, rate, length);

        ASSERT_EQ (output.size(), length);
        // Only samples 5000 to 14999 are compared, as resampling near the ends lacks input on one
        // side.
        EXPECT_LT (support::getLargestDifference (std::span (output).subspan (5000, 10000),
                                                  std::span (expected).subspan (5000)),
                   1e-6);
    }

    EXPECT_THROW (Halden::resampleOffline (support::makeNoise<float> (8), 0, 48000, 8), std::runtime_error);
}
