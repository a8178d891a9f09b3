/*
 * Recovers known filters from noise that was sent through them, then feeds matchSpectra input that
 * invites division by zero or overflow. The results must be finite filters or a TracingError.
 */
#include "halden/core/encoding/Base64.h"
#include "korvex/tracing/matching/MatchingEq.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace support;

TEST (MatchingEq, GivesEachChannelItsOwnMinimumPhaseFilter)
{
    const auto noise = makeNoise<float> (200'000);
    const auto record = [&] (std::vector<double> response)
    {
        // Dropping 1000 samples makes the recording start early, which the offset of -1000 given
        // to matchSpectra makes up for.
        const auto output = convolve (noise, response);
        return std::vector<float> (output.begin() + 1000, output.end());
    };

    // The right device is the left one's maximum-phase twin, at half its level.
    const CaptureAudio recording { { record ({ 1, 0.5 }), record ({ 0.25, 0.5 }) }, 48000 };
    const auto eq = matchSpectra (recording, { { noise, noise }, 48000 }, -1000);

    ASSERT_EQ (eq.channels.size(), 2u);
    EXPECT_LT (getLargestDifference (eq.channels[0], std::array { 1.0, 0.5, 0.0, 0.0 }), 0.005);
    // 0.25, 0.5 has the magnitude response of 0.5, 0.25 with the delay at its largest. Spectra
    // alone can't tell them apart, so the minimum-phase one comes back.
    EXPECT_LT (getLargestDifference (eq.channels[1], std::array { 0.5, 0.25, 0.0, 0.0 }), 0.005);
    EXPECT_NE (eq.channels[0][2611], 0);
    EXPECT_EQ (getPeak (std::span (eq.channels[0]).subspan (2612)), 0);

    const auto text = eq.toText();
    // 87388 Base64 characters hold 16385 floats of four bytes: the sample rate and 16384
    // coefficients. The extra character is the separator.
    ASSERT_EQ (text.size(), 2u * 87388 + 1);
    EXPECT_EQ (text[87388], '|');

    float firstValues[2];
    std::memcpy (firstValues, Base64::decode (text.substr (87389)).data(), sizeof (firstValues));
    EXPECT_EQ (firstValues[0], 48000);
    EXPECT_EQ (firstValues[1], eq.channels[1][0]);
}

TEST (MatchingEq, StaysFiniteOrRefuses)
{
    const CaptureAudio noise { { makeNoise<float> (40000) }, 44100 }, silence { { std::vector<float> (40000) }, 44100 };
    // Squares of values near 1e30 exceed the largest float, about 3.4e38.
    const CaptureAudio overflowing { { makeNoise<float> (40000, 1e30) }, 44100 };

    EXPECT_TRUE (isFinite (matchSpectra (noise, silence, 0).channels[0]));
    EXPECT_TRUE (isFinite (matchSpectra (silence, silence, 0).channels[0]));
    EXPECT_THROW (matchSpectra (noise, noise, 30000), TracingError);
    EXPECT_THROW (matchSpectra (overflowing, noise, 0), TracingError);
}
