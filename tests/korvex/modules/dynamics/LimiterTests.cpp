#include "halden/dsp/Decibels.h"
#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/dynamics/Ballistics.h"
#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/limiter/StudioLimiterModel.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{
using namespace support;
using Limiter = ModuleRig<Halden::StudioLimiterModel>;
using Index = Limiter::Index;

/** A block's length, with the limiter on or off, in stereo or mono. */
struct Block
{
    int length;
    bool isOn, isStereo;
};

TEST (StudioLimiter, NeverExceedsItsCeiling)
{
    for (const double ceilingDb : { 0.0, -0.3, -18.0 })
    {
        Limiter limiter { { Index::threshold, -30 }, { Index::ceiling, ceilingDb }, { Index::release, 50 } };

        for (const auto& channel : limiter.play (makeNoise (20000, 4), makeImpulse (20000, 999, 100)))
        {
            EXPECT_LE (getPeak (channel), fromDecibels (ceilingDb));
            EXPECT_GT (getPeak (channel), fromDecibels (ceilingDb - 0.5));
        }
    }
}

TEST (StudioLimiter, DelaysByFiveMillisecondsAtAnyLookAheadAndWhileOff)
{
    Limiter limiter;

    for (const auto& [rate, latency] : { std::pair { 44100.0f, 220u }, { 96000.0f, 480u }, { 768000.0f, 3840u } })
    {
        for (const auto& [status, lookAheadMs] : { std::pair { 0.5, 1.2 }, { 1.0, 4.9 }, { 0.0, 3.0 } })
        {
            limiter.setSampleRate (rate);
            limiter.set (Index::status, status);
            limiter.set (Index::lookAhead, lookAheadMs);

            EXPECT_EQ (limiter.getCurrentLatency(), (float) latency);
            EXPECT_EQ (limiter.play (makeImpulse (8000, 0, 0.5)), makeImpulse (8000, latency, 0.5));
        }
    }
}

TEST (StudioLimiter, HasTurnedDownBeforeAPeakArrivesAndReleasesLinearly)
{
    Limiter limiter { { Index::threshold, -10 }, { Index::release, 100 } };
    const double reductionDb = 10.2 * 0.99;

    EXPECT_NEAR (toDecibels (getPeak (limiter.play (makeSteadyLevel (0, 50)))), 10 - reductionDb, 0.001);
    EXPECT_NEAR (limiter.getInputLevelLeft(), 1, 1e-9);
    EXPECT_NEAR (toDecibels (limiter.getOutputLevelLeft()), 10 - reductionDb, 0.001);

    limiter.reset();
    limiter.play (makeSteadyLevel (-40, 50));
    EXPECT_NEAR (toDecibels (limiter.getGainLeft()), 5 - reductionDb, 0.01);
}

TEST (StudioLimiter, LinksItsChannelsAndShowsNoReductionWhileOff)
{
    Limiter limiter { { Index::threshold, -10 } };
    limiter.play (makeSteadyLevel (0, 10), makeSteadyLevel (-40, 10));
    EXPECT_EQ (limiter.getGainRight(), 1);

    limiter.set (Index::stereoLink, 1);
    limiter.play (makeSteadyLevel (0, 10), makeSteadyLevel (-40, 10));
    EXPECT_LT (limiter.getGainBufferRight()[100], 0.4);
    EXPECT_EQ (limiter.getGainRight(), limiter.getGainLeft());

    limiter.set (Index::status, 0);
    limiter.play (makeSteadyLevel (0, 10));
    EXPECT_EQ (limiter.getGainBufferRight()[100], 1);
}

// The input meters follow the input as the plain envelope does, sample for sample, in blocks of any length, on and
// off, in stereo and, on the left, in mono.
TEST (StudioLimiter, ShowsItsInputLevelsToTheBitOnAndOff)
{
    Limiter limiter { { Index::threshold, -20 } };
    const double fall = Halden::onePoleCoefficient<double> (300, Limiter::rate);
    std::array<double, 2> plain {};
    unsigned seed = 30;

    const Block blocks[] { { 512, true, true },   { 0, false, true },    { 1, false, true },   { 7, true, true },
                           { 333, false, false }, { 1400, false, true }, { 511, true, false }, { 300, false, true } };

    for (const auto& [length, isOn, isStereo] : blocks)
    {
        limiter.set (Index::status, isOn ? 1 : 0);
        auto left = makeNoise ((size_t) length, 0.9, ++seed), right = makeNoise ((size_t) length, 0.3, ++seed);

        for (size_t i = 0; i < left.size(); ++i)
            for (auto [channel, sample] : { std::pair { 0, left[i] }, { 1, right[i] } })
            {
                const double level = std::abs (sample);
                auto& envelope = plain[(size_t) channel];

                if (channel == 0 || isStereo)
                    envelope = level > envelope ? level : envelope * (1 - fall) + level * fall;
            }

        if (isStereo)
            limiter.processStereo (left.data(), right.data(), left.data(), right.data(), length);
        else
            limiter.processMono (left.data(), left.data(), length);

        EXPECT_EQ (limiter.getInputLevelLeft(), plain[0]) << length;
        EXPECT_EQ (limiter.getInputLevelRight(), plain[1]) << length;
    }
}

// Switched off, each channel that a block has goes through a plain delay in blocks of any length, and every gain of
// each block reads 1, also where an active block or a longer one wrote last. While no view shows the input levels,
// they stay where they were.
TEST (StudioLimiter, SwitchedOffDelaysEveryBlockExactlyAndShowsUnityGains)
{
    Limiter limiter { { Index::threshold, -20 } };
    limiter.setInputLevelsShown (false);
    const auto latency = (size_t) limiter.getCurrentLatency();
    std::array<std::deque<double>, 2> plainDelays { std::deque<double> (latency), std::deque<double> (latency) };

    const auto delay = [&] (size_t channel, std::vector<double> signal)
    {
        for (auto& sample : signal)
        {
            plainDelays[channel].push_back (sample);
            sample = plainDelays[channel].front();
            plainDelays[channel].pop_front();
        }

        return signal;
    };

    const auto unity = [] (const double* gains, int length) {
        return std::vector (gains, gains + std::min (length, 512))
               == std::vector ((size_t) std::min (length, 512), 1.0);
    };

    unsigned seed = 10;

    const Block blocks[] { { 400, true, true },   { 0, false, true },   { 1, false, true },    { 301, false, true },
                           { 1400, false, true }, { 150, true, false }, { 299, false, false }, { 511, false, true } };

    for (const auto& [length, isOn, isStereo] : blocks)
    {
        limiter.set (Index::status, isOn ? 1 : 0);
        const auto left = makeNoise ((size_t) length, 0.9, ++seed), right = makeNoise ((size_t) length, 0.4, ++seed);
        const double inputLevel = limiter.getInputLevelLeft();
        auto outLeft = left, outRight = right;

        if (isStereo)
            limiter.processStereo (outLeft.data(), outRight.data(), outLeft.data(), outRight.data(), length);
        else
            limiter.processMono (outLeft.data(), outLeft.data(), length);

        if (isOn)
            continue;

        EXPECT_EQ (outLeft, delay (0, left)) << length;
        EXPECT_EQ (outRight, isStereo ? delay (1, right) : right) << length;
        EXPECT_TRUE (unity (limiter.getGainBufferLeft(), length) && unity (limiter.getGainBufferRight(), length));
        EXPECT_EQ (limiter.getInputLevelLeft(), inputLevel);
    }
}

// Switched on, the output is the driven input delayed by the look-ahead, times the block's gains, clamped and at the
// ceiling, then delayed by the rest of the latency: the plain form here copies each delay out of a whole history. The
// output levels follow the limited signal before that last delay, as the plain envelope does. The blocks wrap the
// look-ahead's ring, outgrow the room beside its delayed samples and come with a new look-ahead.
TEST (StudioLimiter, LimitsTheLookAheadToTheBitAsAPlainCopyOfItsHistory)
{
    constexpr float thresholdDb = -18, ceilingDb = -0.5;
    Limiter limiter { { Index::threshold, thresholdDb }, { Index::ceiling, ceilingDb }, { Index::stereoLink, 0.5 } };
    limiter.setMaximumBlockSize (4096);
    const auto latency = (size_t) limiter.getCurrentLatency();
    const double drive = Halden::decibelsToGain (-thresholdDb), level = Halden::decibelsToGain (ceilingDb);

    struct Block
    {
        int length;
        double lookAheadMs;
        bool isStereo;
    };

    const Block blocks[] { { 512, 4.9, true }, { 333, 4.9, true },  { 1, 1.2, true },    { 2000, 3.0, true },
                           { 0, 3.0, true },   { 4096, 1.2, true }, { 777, 4.9, false }, { 1500, 2.5, false },
                           { 300, 2.5, true }, { 2047, 1.2, true }, { 129, 4.9, true } };

    // Each channel's whole driven input and limited output, from silence on, and the plain envelope of the latter.
    std::array<std::vector<double>, 2> driven, limited;
    std::array<double, 2> envelopes {};
    const double fall = Halden::onePoleCoefficient<double> (200, Limiter::rate);
    const auto before = [] (const std::vector<double>& history, size_t age)
    { return age <= history.size() ? history[history.size() - age] : 0.0; };
    unsigned seed = 50;

    for (const auto& [length, lookAheadMs, isStereo] : blocks)
    {
        limiter.set (Index::lookAhead, lookAheadMs);
        const auto lookAhead = (size_t) Halden::millisecondsToSamples<double> (
            std::clamp ((double) (float) lookAheadMs, 0.1, 5.0), Limiter::rate);
        const auto input =
            std::array { makeNoise ((size_t) length, 0.5, ++seed), makeNoise ((size_t) length, 0.2, ++seed) };
        auto output = input;

        if (isStereo)
            limiter.processStereo (output[0].data(), output[1].data(), output[0].data(), output[1].data(), length);
        else
            limiter.processMono (output[0].data(), output[0].data(), length);

        for (size_t channel = 0; channel < (isStereo ? 2u : 1u); ++channel)
        {
            const double* gains = channel == 0 ? limiter.getGainBufferLeft() : limiter.getGainBufferRight();
            std::vector<double> expected;

            for (size_t i = 0; i < (size_t) length; ++i)
            {
                driven[channel].push_back (drive * input[channel][i]);
                const double delayed = before (driven[channel], lookAhead + 1);
                limited[channel].push_back (std::clamp (delayed * gains[i], -0.999999, 0.999999) * level);
                expected.push_back (before (limited[channel], latency - lookAhead + 1));

                const double magnitude = std::abs (limited[channel].back());
                auto& envelope = envelopes[channel];
                envelope = magnitude > envelope ? magnitude : envelope * (1 - fall) + magnitude * fall;
            }

            EXPECT_EQ (output[channel], expected) << length << " samples, channel " << channel;
        }

        EXPECT_EQ (limiter.getOutputLevelLeft(), envelopes[0]) << length;
        EXPECT_EQ (limiter.getOutputLevelRight(), envelopes[1]) << length;
    }
}
} // namespace
