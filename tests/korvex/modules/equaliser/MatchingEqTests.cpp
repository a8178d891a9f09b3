/*
 * Checks a convolver that plays an impulse response as an equaliser, through a fixture that holds
 * one convolver at 48 kHz and a fixed noise. Each test hands it responses and rates, then plays a
 * mono signal in one block and compares the result with a direct convolution, a spectrum or the
 * untouched input. A later response replaces an earlier one, so some tests set two in a row.
 */
#include "korvex/modules/equaliser/KorvexMatchingEqIRConvolver.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Signal = std::vector<float>;

struct MatchingEq : testing::Test
{
    MatchingEq() { eq.setMaximumBlockSize (300); }

    void set (const Signal& response, float rate)
    {
        eq.setImpulseResponse (response.data(), (int) response.size(), rate);
    }

    Signal play (Signal signal)
    {
        eq.processMono (signal.data(), signal.data(), (int) signal.size());
        return signal;
    }

    Halden::KorvexMatchingEqIRConvolver<float> eq { 48000 };
    const Signal noise = support::makeNoise<float> (3000);
};
} // namespace

TEST_F (MatchingEq, PlaysTheLastResponseAtItsOwnRateUnchanged)
{
    const auto response = support::makeNoise<float> (1000, 0.05, 2);
    set (noise, 48000);
    set (response, 48000);
    eq.setMaximumBlockSize (64);
    EXPECT_LT (support::getLargestDifference (play (noise), support::convolve (noise, response)), 1e-5);

    eq.resetToDefault();
    eq.setSampleRate (96000);
    eq.setOutputGain (0.5f);
    EXPECT_EQ (play ({ 1, -2, 0 }), (Signal { 0.5f, -1, 0 }));
}

TEST_F (MatchingEq, KeepsTheMagnitudesButLosesTheDelayAtAnyRateThatIsSet)
{
    Signal response (2048);

    for (size_t i = 100; i < 600; ++i)
        response[i] = 0.2f * std::pow (0.9f, (float) (i - 100));

    set (response, 48000);

    for (const float rate : { 48000.0f, 96000.0f, 44100.0f })
    {
        eq.setSampleRate (rate);
        const auto played = play (support::makeImpulse<float> (5000));
        // The response starts at sample 100, yet the output must peak before sample 10: the
        // leading delay is dropped while the magnitudes checked below stay.
        EXPECT_LT (support::findPeakIndex (played), 10u);

        for (const double frequency : { 100, 440, 5000 })
        {
            const auto ratio =
                support::getSpectrumAt (played, frequency, rate) / support::getSpectrumAt (response, frequency, 48000);
            EXPECT_NEAR (std::abs (ratio), 1, 0.03) << frequency << " Hz at " << rate;
        }
    }
}

TEST_F (MatchingEq, AnImpossibleResponseMakesItTransparent)
{
    const std::pair<Signal, float> cases[] {
        { noise, 0 },
        { noise, 1e-3f },
        { noise, 1e9f },
        { noise, std::nanf ("") },
        { {}, 48000 },
        { { 1, std::nanf ("") }, 48000 },
        { Signal (100000, 0.1f), 4096 },
    };

    for (const auto& [response, rate] : cases)
    {
        // A usable response goes in first, so an unchanged signal shows that the impossible one
        // also ended the earlier filter.
        set (noise, 48000);
        set (response, rate);
        EXPECT_EQ (play (noise), noise) << rate;
    }
}
