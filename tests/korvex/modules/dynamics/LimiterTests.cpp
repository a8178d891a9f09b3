#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/limiter/StudioLimiterModel.h"

#include <gtest/gtest.h>

namespace
{
using namespace support;
using Limiter = ModuleRig<Halden::StudioLimiterModel>;
using Index = Limiter::Index;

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
} // namespace
