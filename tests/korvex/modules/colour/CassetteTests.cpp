/*
 * Measures the parts of the cassette module one at a time, then the module as a whole. The
 * hysteresis stage, the transport's delay, its oscillator and the age filter are set up directly
 * and fed a tone, a ramp or an impulse whose correct result is known in numbers. The remaining
 * tests cover the input limiter and the hiss, which loops a recording and is added to the signal.
 */
#include "korvex/modules/colour/KorvexCassetteProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Cassette = Halden::KorvexCassetteProcessor;

TEST (TapeHysteresis, DriveRaisesQuietTonesAndSaturatesLoudOnes)
{
    // At drive 2 the quiet tone gains a factor of 3.6 but the loud one only 1.39, which is the
    // saturation; at drive 0.5 both stay close to 0.95.
    for (const auto& [drive, input, output] :
         { std::tuple { 0.5f, 0.1, 0.095 }, { 0.5f, 1.0, 0.935 }, { 2.0f, 0.1, 0.36 }, { 2.0f, 1.0, 1.39 } })
    {
        TapeHysteresisStage stage;
        stage.setSampleRate (48000);
        stage.saturation = 1;
        stage.width = 0.5f;
        stage.drive = drive;
        stage.updateCoefficients();

        auto tone = support::makeSine (1000, 48000, 48000, input);
        stage.process (tone.data(), (int) tone.size());
        EXPECT_NEAR (support::getPeak (std::span (tone).last (480)), output, 0.02 * output);
    }
}

TEST (CassetteTransport, SwingsItsDelayByTheDepthAtTheRate)
{
    for (const float depthMs : { 0.0f, 0.5f })
    {
        CassetteTapeState transport (1);
        transport.setSampleRate (48000);
        transport.wow = { depthMs, 6 };

        // A ramp comes out lower by exactly the delay.
        std::vector<double> ramp (20000);
        std::iota (ramp.begin(), ramp.end(), 0.0);
        transport.process (ramp.data(), (int) ramp.size());
        const auto swing = support::makeSine (6, 48000, ramp.size());

        // The delay swings between 2 and 2 + 96 * depthMs samples, so 2 to 50 at half a
        // millisecond, following the sine one sample late. The first 100 samples are skipped
        // because the delay line still reads from before the ramp began.
        for (size_t i = 100; i < ramp.size(); i += 50)
            ASSERT_NEAR ((double) i - ramp[i], 2 + 48 * depthMs * (1 + swing[i - 1]), 0.1 * depthMs + 1e-9);
    }
}

TEST (CassetteTransport, WarbleOnASlowWowStaysWithinTheDepth)
{
    TapeLfo oscillator;
    oscillator.setSampleRate (100);
    oscillator.amplitude = 1;
    // A negative frequency must run the sine backwards. At 100 Hz this is 0.002 of a turn per
    // sample, so the loop covers four periods.
    oscillator.frequency = -0.2f;

    for (int i = 0; i < 2000; ++i)
        ASSERT_NEAR (oscillator.next(), -std::sin (2 * std::numbers::pi * 0.002 * i), 0.002);
}

TEST (CassetteAgeFilter, KeepsItsShapeAcrossARateChange)
{
    for (const auto& [age, frequency, decibels] : { std::tuple { 0.0f, 2250.0, 6.0 },
                                                    { 0.0f, 500.0, -2.9 },
                                                    { 0.0f, 8000.0, -2.7 },
                                                    { 1.0f, 2250.0, 0.0 },
                                                    { 1.0f, 22050.0, -3.0 } })
    {
        CassetteAgeFilter filter;
        filter.setSampleRate (44100);
        filter.setAge (age);
        // The age is not set again after the rate changes, so the filter has to work out its
        // coefficients anew from the age it remembers.
        filter.setSampleRate (96000);

        auto response = support::makeImpulse (16384);
        filter.process (response.data(), (int) response.size());
        EXPECT_NEAR (support::toDecibels (std::abs (support::getSpectrumAt (response, frequency, 96000))), decibels,
                     0.15);
    }
}

TEST (Cassette, LimitsItsInputAndLoopsTheSharedHiss)
{
    Cassette cassette (48000, 1);
    const auto& recording = getSharedHissLoader()->getForSampleRate (48000);
    ASSERT_EQ (recording.size(), 2u);

    // The input is silent and 100 samples longer than the recording, so the output is the hiss
    // alone and its end shows the wrap to the start.
    std::vector<double> left (recording[0].size() + 100), right (left);
    cassette.setParameterValue (Cassette::hiss, 0.5f);
    cassette.processStereo (left.data(), right.data(), left.data(), right.data(), (int) left.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], 0.5f * recording[0][i % recording[0].size()]);
        ASSERT_EQ (right[i], 0.5f * recording[1][i % recording[0].size()]);
    }

    double loud[] { -2, 0.5 };
    cassette.processMono (loud, loud, 2);
    // The ceiling lies at +1 dB, about 1.122, and the sign survives. The gain for the next,
    // quieter sample is exactly 1, so the limiter does not hold on after a peak.
    EXPECT_NEAR (cassette.getLimiterOutput (0)[0], -support::fromDecibels (1), 1e-12);
    EXPECT_EQ (cassette.getLimiterGains (0)[1], 1);
}

TEST (TapeHiss, ARecordingOfOneChannelFeedsBothAndOneOfNoneAddsNothing)
{
    for (const auto& [channels, expected] :
         { std::pair { TapeHiss::Channels { { 0.5f, -0.25f } }, std::vector { 1.5, 0.75, 1.5 } },
           { TapeHiss::Channels {}, std::vector { 1.0, 1.0, 1.0 } } })
    {
        platform::AudioFile<float> recording;
        recording.samples = channels;
        recording.sampleRate = 48000;
        TapeHissPlayer player (48000, std::make_shared<TapeHiss::WAVFileLoader> (recording));

        // Both channels expect 1.5, 0.75, 1.5, so each needs its own place in the recording. With
        // a shared one, channel 1 would begin at the second sample after the three of channel 0.
        for (const std::size_t channel : { 0u, 1u })
        {
            std::vector<double> block (3, 1.0);
            player.addHiss (block.data(), (int) block.size(), channel);
            EXPECT_EQ (block, expected);
        }
    }
}
} // namespace
